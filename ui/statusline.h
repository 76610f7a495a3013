#pragma once

#include <QStatusBar>

class QLabel;
class QUndoStack;

namespace vorka {

class RangeController;
class SubtitleModel;

// The window's status bar: what was done last, in words, and, kept at the right, the open file
// with a mark while it has unsaved changes, the number of subtitles and the selected range.
class StatusLine : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusLine(QWidget *parent);

    void setFileName(const QString &path);
    void setModified(bool modified);
    void setCount(int subtitles);
    // The file's encoding (with its byte-order mark) and its line ends; empty for no file.
    void setFormat(const QString &encoding, bool byteOrderMark, const QString &lineEnds);
    // 0 for no range.
    void setRange(int startTitle, int endTitle);
    // The outcome of the last command; it stays until the next one.
    void say(const QString &text);

    // Shows the modified mark from the stack's clean state and names each step done or undone.
    void followUndoStack(const QUndoStack &stack);
    // followUndoStack, and the subtitle count and the range kept as the document and the range
    // change. The window disconnects the stack from this bar before its parts go.
    void followDocument(const SubtitleModel &model, const RangeController &range, const QUndoStack &stack);

    QString lastMessage() const;
    QString fileText() const;
    QString countText() const;
    QString formatText() const;
    QString rangeText() const;

private:
    void showFile();

    QLabel *m_message = nullptr;
    QLabel *m_file = nullptr;
    QLabel *m_format = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_range = nullptr;
    QString m_fileName;
    bool m_modified = false;
    int m_undoIndex = 0;
};

} // namespace vorka
