#pragma once

#include <functional>
#include <string>

namespace vorka {

class SaveGuard;

// A temporary file beside the file being saved. Where the file system allows, it starts without a
// name (O_TMPFILE), so a kill while it is written leaves nothing behind; it gets a hidden name
// (".NAME.XXXXXX", kept within NAME_MAX) only for the moment before it replaces the target. Every
// name it carries is known to the guard, so a terminating signal removes it. Whatever is left
// when the object goes away is removed, unless keep() was called.
class TemporaryFile {
public:
    TemporaryFile(int folderFd, std::string targetName, SaveGuard &guard);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    // Opens it for reading and writing, mode 0600. 0 or the errno.
    int create(bool allowUnnamed);
    int fd() const { return m_fd; }
    // Gives an unnamed file its hidden name; a named one has it already. 0 or the errno.
    int giveName();
    const std::string &name() const { return m_name; }
    // Renames it over the target. 0 or the errno.
    int replaceTarget();
    // Gives the file the name given, never in place of another file (EEXIST then), and drops its
    // hidden name: from then on the file is the caller's to remove. 0 or the errno.
    int linkAs(const std::string &name);
    // Leaves the named file on disk for the user.
    void keep();

private:
    std::string freshName() const;
    // Tries fresh names until create makes the file under one (true) or fails for a reason other
    // than the name being taken; the guard knows each name before it exists. 0 or the errno.
    int underFreshName(const std::function<bool(const char *name)> &create);

    int m_folderFd;
    std::string m_targetName;
    SaveGuard &m_guard;
    int m_fd = -1;
    std::string m_name;
    bool m_named = false;
};

} // namespace vorka
