/*
 * Exercises writeFileSafely on each kind of target it may meet: pipes and open descriptors,
 * folders, sockets, device nodes, symbolic and hard links, other users' files, read-only files and
 * folders, names at the length limit, and writers that fail. The fixture gives each test a fresh
 * folder under /tmp. save feeds kNew through contentsOf in two pieces, and outcome turns the
 * result into "saved" or the error text. Tests needing another user run as root, and
 * asOrdinaryUser forks a child that drops to nobody and pipes its answer back. names() lists
 * recursively, so leftover temporaries show.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/safefile.h"
#include "support/files.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

namespace fs = std::filesystem;

const std::string kNew = "new contents\r\n";

void writeBytes(const fs::path &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Hands text over in two pieces, as the writer hands over its megabyte pieces.
FileContents contentsOf(std::string text)
{
    // The text is moved into the lambda, so the returned FileContents owns it. For kNew, 14 bytes,
    // the pieces are the first 7 and the last 7. && skips the second write when the first reports
    // failure, and the lambda then returns false.
    return [text = std::move(text)](const std::function<bool(std::string_view)> &write, std::string &) {
        const std::string_view all(text);
        return write(all.substr(0, all.size() / 2)) && write(all.substr(all.size() / 2));
    };
}

Expected<bool, std::string> save(const fs::path &path, bool unnamed = true)
{
    return writeFileSafely(path.string(), contentsOf(kNew), SafeWriteOptions{unnamed});
}

struct stat statOf(const fs::path &path, bool followLinks = true)
{
    // Failures are not checked and leave a zeroed struct, so a missing path shows up as a mode or
    // inode mismatch. With followLinks false, lstat looks at a fifo or link itself rather than
    // what it leads to.
    struct stat info {};
    (followLinks ? ::stat : ::lstat)(path.c_str(), &info);
    return info;
}

uid_t nobodyUid()
{
    const passwd *entry = ::getpwnam("nobody");
    // A fixed fallback id is used when the system has no entry for nobody.
    return entry ? entry->pw_uid : 65534;
}

gid_t nobodyGid()
{
    const passwd *entry = ::getpwnam("nobody");
    return entry ? entry->pw_gid : 65534;
}

// Runs body as an ordinary user: as root in a child that became "nobody", otherwise right here.
// Gives back what body returned.
std::string asOrdinaryUser(const std::function<std::string()> &body)
{
    // Without root there is nothing to drop, so body runs in this process.
    if (::geteuid() != 0)
        return body();
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string result = "cannot become nobody";
        // The order matters: supplementary groups and the group are changed while the process is
        // still root, because after setuid it may no longer change them. If any step fails, body
        // does not run and the parent receives the failure text instead.
        if (::setgroups(0, nullptr) == 0 && ::setgid(nobodyGid()) == 0 && ::setuid(nobodyUid()) == 0)
            result = body();
        // The write result is ignored; a short write would only shorten the text the parent
        // compares.
        const ssize_t ignored = ::write(channel[1], result.data(), result.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    // The parent closed its write end just above, so read returns 0 once the child exits and the
    // loop ends.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}

std::string outcome(const Expected<bool, std::string> &saved) { return saved ? "saved" : saved.error(); }

class SafeFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/vorka-safe-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_folder = name;
        // mkdtemp makes the folder 0700; opening it to group and others lets the nobody child of
        // asOrdinaryUser reach the files inside.
        fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override
    {
        // Tests leave folders read-only, which would stop remove_all from deleting their entries,
        // so write access is given back first. Links are skipped because fs::permissions would
        // follow them and change their targets.
        for (const auto &entry : fs::recursive_directory_iterator(m_folder)) {
            if (entry.is_directory() && !entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        }
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }
    // Every name in the folder (and its sub-folders), so a left-over temporary shows up.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto &entry : fs::recursive_directory_iterator(m_folder))
            found.insert(entry.path().lexically_relative(m_folder).string());
        return found;
    }
    fs::path m_folder;
};

} // namespace

TEST_F(SafeFile, pipesAndOpenDescriptorsAreWrittenIntoNotReplaced)
{
    const fs::path fifo = m_folder / "fifo.srt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The reading end open first, so the save neither blocks nor could pass unnoticed.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(outcome(save(fifo)), "saved");
    char buffer[256] = {};
    // The max with 0 turns a failed read's -1 into an empty string instead of a huge length.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(0, ::read(reader, buffer, sizeof buffer)))), kNew);
    ::close(reader);
    // lstat confirms the path is still the fifo and was not replaced by a regular file.
    EXPECT_TRUE(S_ISFIFO(statOf(fifo, false).st_mode));

    // What /dev/stdout stands for: a pipe, and a regular file the caller has open.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    // /proc/self/fd/N names the write end of the pipe, and the save is expected to put kNew into
    // the pipe itself.
    ASSERT_EQ(outcome(save("/proc/self/fd/" + std::to_string(channel[1]))), "saved");
    ::close(channel[1]);
    const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
    ::close(channel[0]);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(0, got))), kNew);

    const fs::path redirected = m_folder / "redirected.srt";
    const int out = ::open(redirected.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The inode is recorded before the save; the same inode afterwards shows the bytes went
    // through the descriptor rather than into a new file put in its place.
    const ino_t inode = statOf(redirected).st_ino;
    ASSERT_EQ(outcome(save("/dev/fd/" + std::to_string(out))), "saved");
    ::close(out);
    EXPECT_EQ(readBytes(redirected), kNew);
    EXPECT_EQ(statOf(redirected).st_ino, inode) << "the file behind the descriptor was replaced";
    // Only the two targets remain, so nothing was created beside them.
    EXPECT_EQ(names(), (std::set<std::string>{"fifo.srt", "redirected.srt"}));
}

TEST_F(SafeFile, foldersAndSocketsAreRefusedAndLeftAsTheyWere)
{
    fs::create_directory(m_folder / "taken.srt");
    const fs::path socketPath = m_folder / "socket.srt";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // snprintf cuts the path to the size of sun_path; the mkdtemp path plus socket.srt fits well
    // within it.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    // Each target is refused with its own message, and the checks below show that neither was
    // removed or replaced.
    EXPECT_EQ(outcome(save(m_folder / "taken.srt")), "it is a folder");
    EXPECT_EQ(outcome(save(socketPath)), "it is a socket, not a file");
    ::close(sock);
    EXPECT_TRUE(fs::is_directory(m_folder / "taken.srt"));
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_EQ(names(), (std::set<std::string>{"taken.srt", "socket.srt"}));
}

TEST_F(SafeFile, deviceNodesStayDevices)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making device nodes needs root";
    const fs::path null = m_folder / "null";
    const fs::path disk = m_folder / "disk";
    // If either mknod fails, the test is skipped rather than failed.
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 || ::mknod(disk.c_str(), S_IFBLK | 0600, makedev(7, 0)) != 0)
        GTEST_SKIP() << "no device nodes here: " << std::strerror(errno);

    // The character device is written to and stays a device; the block device is refused.
    EXPECT_EQ(outcome(save(null)), "saved");
    EXPECT_EQ(outcome(save(disk)), "it is a block device, not a file");
    EXPECT_TRUE(S_ISCHR(statOf(null).st_mode));
    EXPECT_TRUE(S_ISBLK(statOf(disk).st_mode));
    EXPECT_EQ(names(), (std::set<std::string>{"null", "disk"}));
}

TEST_F(SafeFile, symbolicLinksStayLinksToTheNewContents)
{
    fs::create_directories(m_folder / "real");
    fs::create_directories(m_folder / "links");
    const struct {
        const char *link;
        const char *pointsTo;
        const char *file; // what the chain ends at
    } cases[] = {
        {"links/absolute.srt", "", "real/a.srt"}, // filled in with the absolute path below
        {"links/relative.srt", "../real/b.srt", "real/b.srt"},
        {"links/chain.srt", "relative.srt", "real/b.srt"},
        {"links/dangling.srt", "../real/new.srt", "real/new.srt"},
    };
    writeBytes(m_folder / "real/a.srt", "old");
    writeBytes(m_folder / "real/b.srt", "old");
    for (const auto &c : cases) {
        // An empty pointsTo marks the absolute case, whose target depends on the mkdtemp name and
        // so is built here.
        const fs::path target = *c.pointsTo ? fs::path(c.pointsTo) : m_folder / c.file;
        fs::create_symlink(target, m_folder / c.link);
    }
    for (const auto &c : cases) {
        const fs::path target = fs::read_symlink(m_folder / c.link);
        // relative.srt and chain.srt both end at b.srt, so it is reset before each case; otherwise
        // a save through the chain would find kNew already there.
        writeBytes(m_folder / "real/b.srt", "old");
        ASSERT_EQ(outcome(save(m_folder / c.link)), "saved") << c.link;
        EXPECT_TRUE(fs::is_symlink(m_folder / c.link)) << c.link;
        // The link's own text is unchanged, so the save wrote through the link instead of
        // replacing it with a file.
        EXPECT_EQ(fs::read_symlink(m_folder / c.link), target) << c.link;
        EXPECT_EQ(readBytes(m_folder / c.file), kNew) << c.link;
    }
    // real/new.srt exists only because the save through the dangling link created it.
    EXPECT_EQ(names(), (std::set<std::string>{"real", "real/a.srt", "real/b.srt", "real/new.srt", "links", "links/absolute.srt",
                                              "links/relative.srt", "links/chain.srt", "links/dangling.srt"}));
}

TEST_F(SafeFile, hardLinksKeepSharingTheFile)
{
    for (const bool unnamed : {true, false}) {
        const fs::path first = m_folder / "first.srt";
        const fs::path second = m_folder / "second.srt";
        // These old contents are longer than kNew, so second reading exactly kNew also shows that
        // the old tail was cut off.
        writeBytes(first, "old contents that are longer than the new ones\r\n");
        fs::create_hard_link(first, second);
        const ino_t inode = statOf(first).st_ino;

        ASSERT_EQ(outcome(save(first, unnamed)), "saved");
        EXPECT_EQ(readBytes(second), kNew);
        // The same inode and two links mean the file was rewritten, not replaced, whether or not
        // an unnamed temporary was asked for.
        EXPECT_EQ(statOf(first).st_ino, inode);
        EXPECT_EQ(statOf(second).st_nlink, 2u);

        // A failure halfway puts the old contents back into both names.
        const auto broken = writeFileSafely(first.string(),
                                            [](const std::function<bool(std::string_view)> &write, std::string &error) {
                                                // The write's result is ignored. The writer fails
                                                // after handing over part of the text, and its error
                                                // text comes back as the outcome.
                                                write("half of it");
                                                error = "no more";
                                                return false;
                                            },
                                            SafeWriteOptions{unnamed});
        EXPECT_EQ(outcome(broken), "no more");
        EXPECT_EQ(readBytes(second), kNew);
        EXPECT_EQ(names(), (std::set<std::string>{"first.srt", "second.srt"})) << "unnamed " << unnamed;
        // Both names are removed so the next pass can create the hard link again, since
        // create_hard_link fails when the name exists.
        fs::remove(first);
        fs::remove(second);
    }
}

TEST_F(SafeFile, rootSavingSomeoneElsesFileKeepsTheirOwnerAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const fs::path path = m_folder / "theirs.srt";
    // 04640 includes the set-user-ID bit, so the check on st_mode & 07777 also covers the special
    // bits.
    for (const mode_t mode : {0600, 04640}) {
        writeBytes(path, "old");
        ASSERT_EQ(::chown(path.c_str(), nobodyUid(), nobodyGid()), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(outcome(save(path)), "saved");
        const struct stat info = statOf(path);
        EXPECT_EQ(info.st_uid, nobodyUid());
        EXPECT_EQ(info.st_gid, nobodyGid());
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(readBytes(path), kNew);
    }
}

TEST_F(SafeFile, aFileWeMayWriteButNotOwnIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user, made as root";
    // Root's file, writable by everyone, in a folder everyone may write: a new file would be
    // nobody's, so the old one is rewritten and stays root's.
    fs::permissions(m_folder, fs::perms::all);
    const fs::path path = m_folder / "shared.srt";
    writeBytes(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                              fs::perms::others_read | fs::perms::others_write);
    EXPECT_EQ(asOrdinaryUser([&] { return outcome(save(path)); }), "saved");
    EXPECT_EQ(statOf(path).st_uid, 0u);
    EXPECT_EQ(readBytes(path), kNew);
    EXPECT_EQ(names(), std::set<std::string>{"shared.srt"});
}

TEST_F(SafeFile, readOnlyFileIsAFailedSave)
{
    const fs::path path = m_folder / "locked.srt";
    writeBytes(path, "old");
    // Mode 0444: nobody has write permission on the file itself.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(outcome(save(path)), "the file is read-only");
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(names(), std::set<std::string>{"locked.srt"});
}

TEST_F(SafeFile, readOnlyFolderIsNamedAsTheProblem)
{
    const fs::path folder = m_folder / "closed";
    fs::create_directory(folder);
    writeBytes(folder / "old.srt", "old");
    // The file itself is open to everyone, so a refusal can only come from the folder.
    fs::permissions(folder / "old.srt", fs::perms::all);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    // Both the new name and the existing one must give this same message naming the folder. The
    // saves run as an ordinary user because root would pass the folder's permission bits.
    const std::string expected = "the folder " + folder.string() + " is not writable (Permission denied)";
    EXPECT_EQ(asOrdinaryUser([&] { return outcome(save(folder / "new.srt")); }), expected);
    EXPECT_EQ(asOrdinaryUser([&] { return outcome(save(folder / "old.srt")); }), expected);
    EXPECT_EQ(readBytes(folder / "old.srt"), "old");
    EXPECT_EQ(names(), (std::set<std::string>{"closed", "closed/old.srt"}));
}

TEST_F(SafeFile, namesAtTheLengthLimitStillSave)
{
    // 251 + 4 = 255 bytes, the usual longest file name on Linux file systems.
    const std::string ascii = std::string(251, 'x') + ".srt";
    std::string wide; // two-byte letters up to the limit, so a cut could split one
    // Pairs are added while they fit in 251 bytes: 125 pairs make 250, so with .srt the name is
    // 254 bytes, and shortening it by a byte would fall inside a pair.
    while (wide.size() + 2 <= 251)
        wide += "\xC5\xBE";
    wide += ".srt";
    for (const std::string &name : {ascii, wide}) {
        for (const bool unnamed : {true, false}) {
            writeBytes(m_folder / name, "old");
            EXPECT_EQ(outcome(save(m_folder / name, unnamed)), "saved") << name.size() << " bytes, unnamed " << unnamed;
            EXPECT_EQ(readBytes(m_folder / name), kNew);
            // The exact set shows that no temporary, with a longer or shortened name, was left
            // behind.
            EXPECT_EQ(names(), std::set<std::string>{name});
            fs::remove(m_folder / name);
        }
    }
}

TEST_F(SafeFile, failedWriteLeavesTheOldFileAndNoTemporary)
{
    const fs::path path = m_folder / "kept.srt";
    writeBytes(path, "old");
    for (const bool unnamed : {true, false}) {
        // The writer hands over part of the text and then fails; with either kind of temporary,
        // the file must keep its old bytes and the temporary must vanish.
        const auto saved = writeFileSafely(path.string(),
                                           [](const std::function<bool(std::string_view)> &write, std::string &error) {
                                               write("partly");
                                               error = "the text cannot be written";
                                               return false;
                                           },
                                           SafeWriteOptions{unnamed});
        EXPECT_EQ(outcome(saved), "the text cannot be written");
        EXPECT_EQ(readBytes(path), "old");
        EXPECT_EQ(names(), std::set<std::string>{"kept.srt"}) << "unnamed " << unnamed;
    }
}
