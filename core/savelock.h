#pragma once

#include <string>
#include <sys/stat.h>

namespace vorka {

// An exclusive lock (flock) on an existing regular file, held from before a save reads anything
// of it until the save is done, so that two saves of one file, from one run or two, the window's
// or the batch tool's, follow each other instead of mixing. The lock sits on the file, not on its
// name: a save that renamed a new file over the name leaves it on the file it replaced, so once
// the lock is had, the name is looked at again.
class SaveLock {
public:
    SaveLock() = default;
    ~SaveLock();
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;

    // Waits for the lock on the file at path (a name with no symbolic link left in it). 0 once
    // the lock is held on the file the name leads to, with info that file's state; EAGAIN when
    // the name led to another file by then, ENOENT or ELOOP when it went or became a link: look
    // the name up again then. Another errno when the file cannot be opened: no lock is held.
    int lock(const std::string &path, struct stat &info);
    void unlock();

private:
    int m_fd = -1;
};

// Whether a save holds the lock on the file at path at this moment.
bool saveInProgress(const std::string &path);

} // namespace vorka
