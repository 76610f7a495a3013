#pragma once

#include <QObject>
#include <QString>

#include "ui/readnotes.h"
#include "ui/savechecks.h"

class QUndoStack;

namespace vorka {

class CellEditors;
class DiskWatch;
class FileDialog;
class FormPanel;
class MessageBoxes;
class RangeController;
class StatusLine;
class SubtitleModel;
class SubtitleTableView;
class VideoPreview;
class WindowPlacement;

// The file commands: opening (from the command line, "Open .srt", the recent files, a drop),
// reading the open file again in another encoding, saving ("Save .srt" asks for a name; Save
// writes the file the document came from), and the unsaved-work question before anything that
// would lose the document. SubtitleFile, the path the last file command chose, is kept here.
class FileCommands : public QObject {
    Q_OBJECT

public:
    // What the commands reach besides the document.
    struct Parts {
        FormPanel &form;
        WindowPlacement &placement;
        RangeController &range;
        VideoPreview &preview;
        CellEditors &editors;
        StatusLine &status;
    };
    FileCommands(const Parts &parts, SubtitleModel &model, QUndoStack &undoStack, FileDialog &fileDialog,
                 MessageBoxes &messages, QObject *parent);

    // Opens the file named by the program's first argument, when it names an .srt file.
    void OpenFromCommandLine(const QString &argument);
    // "Open .srt".
    void openCommand();
    // "Save .srt" and Save As: the dialog chooses the name.
    void saveCommand();
    // Save: the current file is written without a dialog; the dialog comes only when the
    // document has no file yet.
    void saveToCurrentFileCommand();
    // Opens path as "Open .srt" opens the file it chose, after the unsaved-work question; in the
    // given encoding (an iconv name) or, when it is empty, in the one the file looks like.
    // False when the question was cancelled or the file could not be read.
    bool openFile(const QString &path, const QString &encoding = {});
    // Reads the open file again in encoding.
    void reopenWithEncoding(const QString &encoding);
    // Plays path with the subtitles as they are (a video dropped on the window); a video the
    // player refuses is said in a message. False then.
    bool playVideo(const QString &path);
    // Video → "Open video...": any file, chosen in a dialog that starts in the subtitle file's
    // folder, played beside the subtitles and kept for that file, so that opening it again loads
    // the same video.
    void openVideoCommand();
    // Reads subtitleFile() into the table; false (with the reason shown) when it cannot be read.
    bool LoadSrt();

    // The encoding the open file was read in; "" when none is open.
    QString documentEncoding() const;
    QString subtitleFile() const { return m_subtitleFile; }
    void setSubtitleFile(const QString &path) { m_subtitleFile = path; }
    bool hasUnsavedChanges() const;
    // Asks about unsaved changes; true when the caller may go on (saved or discarded).
    bool settleUnsavedChanges();
    // When the open file has changed on disk since it was read or saved here, and the user was
    // not asked about that version yet: with nothing changed here, offers to reload it; with
    // changes, asks whether to reload, overwrite the file or save under another name. The file
    // watcher and the window coming to the front run it.
    void checkDisk();

signals:
    // A file was read into the table or the document written to one.
    void fileUsed(const QString &path);

private:
    SubtitleTableView &table() const;
    // Opening, once SubtitleFile names the file chosen.
    bool loadChosenFile();
    // The video for a subtitle file just read: the one chosen for it last, else the one of the
    // same name beside it.
    void openVideoFor(const QString &subtitleFile);
    // The video chosen for a subtitle file, kept in the settings; empty when none was.
    static QString chosenVideo(const QString &subtitleFile);
    static void rememberVideo(const QString &subtitleFile, const QString &videoFile);
    // Gives the table the focus when it is shown.
    void focusTable();
    // The range strip for a list just loaded: the whole list, or nothing when it is empty.
    void showNewRange();
    void showReadNotes();
    // The save command's work; true when the document was written.
    bool saveDocument();
    bool writeDocument(const QString &target);
    // Reads the document's file again in place of the text here (the file changed on disk): one
    // undo step back to that text when the file's encoding and header are the document's; the
    // plain reopening otherwise, after asking when changes here would be lost.
    void reloadFromDisk();
    // The reload as one undo step; false when the file now reads in another encoding or header.
    bool reloadAsUndoStep(ReadResult &read);
    // The document's encoding and the given line ends in the status bar; nothing for no line ends.
    void showFormat(const QString &lineEnds);

    Parts m_parts;
    SubtitleModel &m_model;
    QUndoStack &m_undoStack;
    FileDialog &m_fileDialog;
    MessageBoxes &m_messages;

    QString m_subtitleFile;
    // The file the document came from or was last saved to; named in the unsaved-work question.
    QString m_documentFile;
    PendingReadNotes m_notes;
    SaveChecks m_checks;
    DiskWatch *m_diskWatch = nullptr;
    // Up while checkDisk asks: the window's coming back from its question asks nothing.
    bool m_checkingDisk = false;
    // Up while the command line's file loads: its error message is shown once the window is.
    bool m_queueLoadMessage = false;
    // The encoding LoadSrt reads in; empty for the one the file looks like.
    QString m_readEncoding;
};

} // namespace vorka
