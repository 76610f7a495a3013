/*
 * Creates, names and places the temporary file a save writes before it takes the target's place.
 * create opens it unnamed through O_TMPFILE when the kernel and /proc allow, otherwise under a
 * fresh hidden name. giveName links an unnamed file into the folder, replaceTarget renames it over
 * the target, and linkAs gives it another name instead. Each hidden name is registered with the
 * SaveGuard before the file exists under it and cleared once it no longer does, and m_named tells
 * the destructor whether a name is left to unlink.
 */
#include "core/temporaryfile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "core/saveguard.h"

namespace vorka {

namespace {

// EEXIST is the only failure that earns another name; after the last attempt a run of collisions
// is returned as EEXIST.
constexpr int kAttempts = 100;
constexpr std::size_t kSuffixLength = 6;

std::string randomSuffix()
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kSuffixLength] = {};
    // A short read or a failure from getrandom falls back to bytes mixed from the process id and a
    // counter kept across calls.
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        static unsigned counter = 0;
        for (std::size_t k = 0; k < kSuffixLength; ++k)
            bytes[k] = static_cast<unsigned char>((::getpid() >> (k * 4)) + counter++ * 7);
    }
    std::string suffix;
    for (unsigned char byte : bytes)
        suffix += kAlphabet[byte % (sizeof kAlphabet - 1)];
    return suffix;
}

} // namespace

TemporaryFile::TemporaryFile(int folderFd, std::string targetName, SaveGuard &guard)
    : m_folderFd(folderFd), m_targetName(std::move(targetName)), m_guard(guard)
{
}

TemporaryFile::~TemporaryFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_named) {
        ::unlinkat(m_folderFd, m_name.c_str(), 0);
        m_guard.clearTemporary();
    }
}

std::string TemporaryFile::freshName() const
{
    // "." + name + "." + suffix must fit in NAME_MAX even for a target name at the limit; cut the
    // name at a character boundary so the hidden file still reads as UTF-8.
    constexpr std::size_t kRoom = NAME_MAX - 2 - kSuffixLength;
    std::size_t cut = std::min(m_targetName.size(), kRoom);
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut steps back until it
    // lands on a character's first byte; with NAME_MAX 255 the room is 247 bytes.
    while (cut > 0 && cut < m_targetName.size() && (static_cast<unsigned char>(m_targetName[cut]) & 0xC0) == 0x80)
        --cut;
    std::string name;
    name.reserve(cut + 2 + kSuffixLength);
    name += '.';
    name.append(m_targetName, 0, cut);
    name += '.';
    name += randomSuffix();
    return name;
}

int TemporaryFile::create(bool allowUnnamed)
{
    // Naming an unnamed file goes through /proc; without it the file would stay nameless.
    if (allowUnnamed && ::access("/proc/self/fd", X_OK) == 0) {
        m_fd = ::openat(m_folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            return 0;
        // These errors mean unnamed files are not available here, so a named file is tried
        // instead; any other error is returned.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return errno;
    }
    return underFreshName([this](const char *name) {
        m_fd = ::openat(m_folderFd, name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        return m_fd >= 0;
    });
}

int TemporaryFile::giveName()
{
    if (m_named)
        return 0;
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    return underFreshName([this, &self](const char *name) {
        return ::linkat(AT_FDCWD, self.c_str(), m_folderFd, name, AT_SYMLINK_FOLLOW) == 0;
    });
}

int TemporaryFile::underFreshName(const std::function<bool(const char *name)> &create)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        m_name = freshName();
        m_guard.setTemporary(m_folderFd, m_name);
        if (create(m_name.c_str())) {
            m_named = true;
            return 0;
        }
        if (errno != EEXIST)
            break;
    }
    // errno is saved first because clearing the guard could change it.
    const int error = errno;
    m_guard.clearTemporary();
    return error;
}

int TemporaryFile::replaceTarget()
{
    if (::renameat(m_folderFd, m_name.c_str(), m_folderFd, m_targetName.c_str()) != 0)
        return errno;
    // The hidden name now belongs to the target, so the destructor must not unlink it.
    m_named = false;
    m_guard.clearTemporary();
    return 0;
}

int TemporaryFile::linkAs(const std::string &name)
{
    const bool linked = m_named ? ::linkat(m_folderFd, m_name.c_str(), m_folderFd, name.c_str(), 0) == 0
                                : ::linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(m_fd)).c_str(), m_folderFd,
                                           name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    if (!linked)
        return errno;
    if (m_named) {
        ::unlinkat(m_folderFd, m_name.c_str(), 0);
        m_named = false;
        m_guard.clearTemporary();
    }
    return 0;
}

void TemporaryFile::keep()
{
    m_named = false;
    m_guard.clearTemporary();
}

} // namespace vorka
