/*
 * Finds the copy of a file's old text that an in-place save leaves beside the file, and writes it
 * back. backupPathFor builds the copy's path from backupNameFor. backupBeside looks for the copy
 * under the file's own name first, then under the file's other hard links in the same folder,
 * matched by device and inode. interruptedSaveBackup reports a copy only while no save holds the
 * file's lock. restoreInterruptedSave takes that lock itself before it copies the text back and
 * unlinks the copy.
 */
#include "core/interruptedsave.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fileio.h"
#include "core/savelock.h"
#include "core/savetarget.h"

namespace vorka {

namespace {

constexpr const char kBackupSuffix[] = ".vorka-backup";

std::string backupPathFor(const std::string &path)
{
    const std::string folder = folderOf(path);
    // A folder of "/" is dropped before the slash is added, so a file in the root gives
    // "/NAME.vorka-backup" with one slash.
    return (folder == "/" ? "" : folder) + "/" + backupNameFor(baseNameOf(path));
}

bool isRegularFile(const std::string &path)
{
    struct stat info {};
    // lstat does not follow symbolic links, so a symbolic link that carries the copy's name does
    // not count as the copy.
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string backupNameFor(const std::string &baseName)
{
    // The bytes left for the base name once the suffix, without its terminating zero, fits within
    // NAME_MAX.
    constexpr std::size_t kRoom = NAME_MAX - (sizeof kBackupSuffix - 1);
    std::size_t cut = std::min(baseName.size(), kRoom);
    // Steps back past UTF-8 continuation bytes (10xxxxxx) so the cut lands before a character's
    // first byte. A name within kRoom is kept whole, because cut then equals its size.
    while (cut > 0 && cut < baseName.size() && (static_cast<unsigned char>(baseName[cut]) & 0xC0) == 0x80)
        --cut;
    return baseName.substr(0, cut) + kBackupSuffix;
}

std::optional<std::string> backupBeside(const SaveTarget &target)
{
    std::string own = backupPathFor(target.path);
    if (isRegularFile(own))
        return own;
    // A file with fewer than two links has no other name, so the folder is not scanned.
    if (target.info.st_nlink < 2)
        return std::nullopt;
    // The file's other names in its folder, each of which a save may have gone through.
    const std::string folder = folderOf(target.path);
    const std::string ownName = baseNameOf(target.path);
    std::error_code error;
    // On an error the iterator is the end iterator, so a folder that cannot be listed yields no
    // copy.
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        struct stat info {};
        // The file's own name was already tried, and entries that cannot be examined or that
        // belong to another file are passed over.
        if (name == ownName || ::lstat(entry.path().c_str(), &info) != 0 || info.st_dev != target.info.st_dev
            || info.st_ino != target.info.st_ino)
            continue;
        std::string backup = backupPathFor(entry.path().string());
        if (isRegularFile(backup))
            return backup;
    }
    return std::nullopt;
}

std::optional<std::string> interruptedSaveBackup(const std::string &fileName)
{
    const auto target = resolveSaveTarget(fileName);
    if (!target || target->way != SaveTarget::Way::Replace)
        return std::nullopt;
    auto backup = backupBeside(*target);
    // A running save holds the lock on the file for as long as its copy exists.
    if (!backup || saveInProgress(target->path))
        return std::nullopt;
    return backup;
}

Expected<bool, std::string> restoreInterruptedSave(const std::string &fileName)
{
    SaveLock lock;
    auto target = resolveSaveTarget(fileName);
    // Up to 100 tries. EAGAIN, ENOENT or ELOOP makes it resolve the path again and retry, and any
    // other error ends the restore.
    for (int attempt = 0; target && target->way == SaveTarget::Way::Replace && attempt < 100; ++attempt) {
        const int error = lock.lock(target->path, target->info);
        if (error == 0)
            break;
        if (error != EAGAIN && error != ENOENT && error != ELOOP)
            return unexpected(std::string(std::strerror(error)));
        target = resolveSaveTarget(fileName);
    }
    if (!target)
        return unexpected(target.error());
    if (target->way != SaveTarget::Way::Replace)
        return unexpected(std::string("it is not a regular file"));
    const auto found = backupBeside(*target);
    // The message names the copy path for the file's own name, even though other names were
    // searched too.
    if (!found)
        return unexpected(backupPathFor(target->path) + ": " + std::strerror(ENOENT));
    const std::string backupPath = *found;
    const int backup = ::open(backupPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (backup < 0)
        return unexpected(backupPath + ": " + std::strerror(errno));
    std::string error;
    // The existing file is opened rather than replaced, so its inode stays and every hard link
    // sees the text written into it.
    const int file = ::open(target->path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        error = std::strerror(errno);
    else if (!copyContents(backup, file, error))
        error = "the copy in " + backupPath + " stays: " + error;
    if (file >= 0)
        ::close(file);
    ::close(backup);
    if (!error.empty())
        return unexpected(error);
    // The copy is unlinked only after the copy back succeeded and both descriptors are closed. On
    // any earlier failure the copy stays.
    if (::unlink(backupPath.c_str()) != 0)
        return unexpected(backupPath + ": " + std::strerror(errno));
    syncFolder(folderOf(target->path));
    return true;
}

} // namespace vorka
