#include "core/savetarget.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace vorka {

namespace {

// Names that stand for a descriptor the program already holds (/dev/stdout leads here). Their
// links point at things like "pipe:[1234]" that are no path, and replacing what is behind them
// would cut the descriptor off, so they are written through as they are.
bool isDescriptorAlias(const std::string &path)
{
    if (path.rfind("/dev/fd/", 0) == 0)
        return true;
    if (path.rfind("/proc/", 0) != 0)
        return false;
    const std::size_t slash = path.find('/', 6);
    return slash != std::string::npos && path.compare(slash, 4, "/fd/") == 0;
}

std::string describeRefused(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    if (S_ISBLK(mode))
        return "it is a block device, not a file";
    return "it is not a regular file";
}

Expected<SaveTarget, std::string> classify(std::string path, const struct stat &info)
{
    SaveTarget target;
    target.path = std::move(path);
    target.info = info;
    if (S_ISREG(info.st_mode)) {
        target.way = SaveTarget::Way::Replace;
        return target;
    }
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
        target.way = SaveTarget::Way::Stream;
        return target;
    }
    return unexpected(describeRefused(info.st_mode));
}

} // namespace

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Expected<SaveTarget, std::string> resolveSaveTarget(const std::string &fileName)
{
    if (fileName.empty())
        return unexpected(std::string("no file name"));
    constexpr int kMaxLinks = 40; // as the kernel allows
    std::string current = fileName;
    for (int links = 0;; ++links) {
        if (isDescriptorAlias(current)) {
            struct stat info {};
            if (::stat(fileName.c_str(), &info) != 0)
                return unexpected(std::string(std::strerror(errno)));
            auto target = classify(fileName, info);
            if (target)
                target->way = SaveTarget::Way::Stream; // even a regular file behind it
            return target;
        }
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return unexpected(std::string(std::strerror(errno)));
            SaveTarget target; // a dangling link creates the file it names, as a shell would
            target.path = current;
            return target;
        }
        if (!S_ISLNK(info.st_mode))
            return classify(current, info);
        if (links == kMaxLinks)
            return unexpected(std::string(std::strerror(ELOOP)));
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0)
            return unexpected(std::string(std::strerror(errno)));
        if (length == 0 || static_cast<std::size_t>(length) == link.size())
            return unexpected(std::string(std::strerror(ENAMETOOLONG)));
        link.resize(static_cast<std::size_t>(length));
        current = link.front() == '/' ? link : folderOf(current) + "/" + link;
    }
}

} // namespace vorka
