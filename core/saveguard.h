#pragma once

#include <string>

namespace vorka {

// While a save runs, SIGTERM, SIGHUP and SIGINT first undo what the save has done so far, then
// end the program as they would have: a named temporary file is removed, and a file that was
// being overwritten in place gets its old contents back from the copy beside it. A signal the
// program ignores stays ignored. The state is process-wide, so only one guard may live at a time.
class SaveGuard {
public:
    SaveGuard();
    ~SaveGuard();
    SaveGuard(const SaveGuard &) = delete;
    SaveGuard &operator=(const SaveGuard &) = delete;

    // The named temporary that a signal removes: name inside the folder open as folderFd. Set
    // before the file is created, so that no moment exists where it is on disk but unknown here.
    void setTemporary(int folderFd, const std::string &name);
    void clearTemporary();

    // From now on a signal copies the backup (open as backupFd) over the target (targetFd),
    // truncates the target to the copied size and removes the backup's name.
    void setRestore(int targetFd, int backupFd, int folderFd, const std::string &backupName);
    void clearRestore();

    // Brackets each write into the target while a restore is armed, so that a signal handled on
    // another thread restores only after that write and no write follows. enterWrite() is false
    // once a signal came: write nothing more then.
    bool enterWrite();
    void leaveWrite();

    // A handled signal arrived (the program keeps running only when it had a handler of its own).
    bool interrupted() const;
    // That signal also put the old contents back.
    bool restoredBySignal() const;

private:
    bool m_installed[3] = {};
};

} // namespace vorka
