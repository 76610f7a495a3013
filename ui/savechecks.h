#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "core/filestamp.h"

namespace vorka {

class MessageBoxes;
struct ReadResult;

// What the window makes sure of around the file it works on, so that a save loses nothing
// unasked: before a file is read, a copy that an interrupted save left beside it is offered back;
// before the document is written over the file it came from, a change another program made there
// since, and the subtitles the reader left out of it, are put to the user.
class SaveChecks {
public:
    enum class Go { Save, Reload, SaveAs, Cancel };

    explicit SaveChecks(MessageBoxes &messages) : m_messages(messages) {}

    // Before path is read: when a save of it was interrupted, offers to put the text from before
    // that save back (No opens the file as it is and keeps the copy).
    void offerInterruptedSave(const QString &path);
    // path was read into the document, with what the reader left out of it.
    void read(const QString &path, const ReadResult &result);
    // The document was written to path: that is what the file holds now, nothing left out.
    void saved(const QString &path);
    // No file is open.
    void forget();
    // Before the document is written to target: what the user chose (Save goes on).
    Go beforeSave(const QString &target);
    // Whether the file read or saved last has changed on disk since, and not into a version the
    // user already declined to reload (dismiss()).
    bool changedOnDisk() const;
    // The file as it is now needs no further question until it changes again; a save over it
    // still asks.
    void dismiss();
    // The file as it is now is the one a save may write over (the user chose to overwrite it).
    void acceptDiskVersion();

private:
    void remember(const QString &path);

    MessageBoxes &m_messages;
    QString m_path;
    std::optional<FileStamp> m_stamp;
    // The version of the file whose change the user has been asked about.
    std::optional<FileStamp> m_dismissed;
    // Lines where the reader left a subtitle out, until a save without them was agreed to.
    std::vector<long long> m_leftOut;
};

} // namespace vorka
