/*
 * Keeps a film's analysis findings in a folder, one file per film key, consumer and track. Each
 * file is a fixed header followed by the raw findings bytes. filmKey identifies a film by its
 * size, its modification time and an FNV-1a hash of sampled pieces of its content, and entryFor
 * turns that key into a file name. store writes to a temporary file and renames it over the entry.
 * load checks the magic, both checksums, the key, the version and the lengths before it returns
 * the bytes, and tells a plain miss apart from damage.
 */
#include "platform/audio/analysiscache.h"

#include <cerrno>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <utility>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorka::audio {

namespace {

// The edge pieces are 1 MiB each, and the 64 inner pieces 16 KiB each.
constexpr std::uint64_t kEdgeBytes = 1 << 20;
constexpr int kInnerPieces = 64;
constexpr std::uint64_t kPieceBytes = 16 << 10;
constexpr char kMagic[8] = {'V', 'R', 'K', 'C', 'A', 'C', 'H', '2'};
constexpr std::uint64_t kFnvStart = 14695981039346656037ULL;

// The hash parameter lets one hash run across several buffers, as filmKey does.
std::uint64_t fnv1a(const void *data, std::size_t size, std::uint64_t hash = kFnvStart)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (std::size_t k = 0; k < size; ++k) {
        hash ^= bytes[k];
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::uint64_t hashText(const std::string &text)
{
    return fnv1a(text.data(), text.size());
}

// What an entry's findings are: the consumer, its version and, past the first, the track.
std::uint64_t versionHash(const std::string &consumer, const std::string &version, int track)
{
    // Track 0 adds nothing, so first-track entries hash only the consumer and version; track 2
    // appends "\ntrack 2".
    return hashText(consumer + '\n' + version + (track == 0 ? std::string() : "\ntrack " + std::to_string(track)));
}

// Written and read as raw struct bytes, so this layout, FilmKey's included, is the file format.
struct EntryHeader {
    char magic[8];
    FilmKey key;
    std::uint64_t versionHash;
    std::uint64_t bytes;
    std::uint64_t findingsHash;
    std::uint64_t headerHash; // over everything above it
};

std::uint64_t headerHash(const EntryHeader &header)
{
    // Covers the bytes from the start of the struct up to, but not including, headerHash.
    return fnv1a(&header, offsetof(EntryHeader, headerHash));
}

// Closes the descriptor on destruction unless release() has handed it out first.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Reads at an explicit offset without moving the file position and retries on EINTR. Running into
// the end of the file or any other error returns false.
bool readAll(int fd, void *data, std::size_t size, off_t at)
{
    auto *out = static_cast<char *>(data);
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Loops because write may put fewer bytes than asked; EINTR is retried.
bool writeAll(int fd, const void *data, std::size_t size)
{
    const auto *in = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, in, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        in += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace

std::optional<FilmKey> filmKey(const std::filesystem::path &film)
{
    const Fd fd(::open(film.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    FilmKey key;
    key.size = static_cast<std::uint64_t>(status.st_size);
    // Modification time in nanoseconds, so a rewrite within the same second still changes the key.
    key.modifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    // One kEdgeBytes buffer is reused for every piece.
    std::vector<char> piece(kEdgeBytes);
    std::uint64_t hash = kFnvStart;
    const auto hashPiece = [&](std::uint64_t at, std::uint64_t length) {
        // Clamps the piece to the file's end, so the last whole-file step of a small file reads
        // only what is left.
        length = std::min(length, key.size - at);
        if (!readAll(fd.get(), piece.data(), static_cast<std::size_t>(length), static_cast<off_t>(at)))
            return false;
        hash = fnv1a(piece.data(), static_cast<std::size_t>(length), hash);
        return true;
    };
    // Files up to 3 MiB (2 MiB of edges plus 64 × 16 KiB) are hashed whole in 1 MiB steps. An
    // empty file reads nothing.
    if (key.size <= 2 * kEdgeBytes + kInnerPieces * kPieceBytes) {
        for (std::uint64_t at = 0; at < key.size; at += kEdgeBytes) {
            if (!hashPiece(at, kEdgeBytes))
                return std::nullopt;
        }
    } else {
        // inner is the span over which inner pieces may start. Piece k starts at kEdgeBytes +
        // inner·k/63, so the first starts right after the head and the last ends exactly where the
        // tail edge begins.
        const std::uint64_t inner = key.size - 2 * kEdgeBytes - kPieceBytes;
        bool read = hashPiece(0, kEdgeBytes);
        for (int k = 0; read && k < kInnerPieces; ++k)
            read = hashPiece(kEdgeBytes + inner * static_cast<std::uint64_t>(k) / (kInnerPieces - 1), kPieceBytes);
        if (!read || !hashPiece(key.size - kEdgeBytes, kEdgeBytes))
            return std::nullopt;
    }
    key.contentHash = hash;
    return key;
}

AnalysisCache::AnalysisCache(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path AnalysisCache::entryFor(const FilmKey &key, const std::string &consumer, int track) const
{
    char name[64];
    // The name is 16 hex digits of a hash of the key's raw bytes, mixed with the track only when
    // it is not 0, then a dot and the consumer.
    std::uint64_t hash = fnv1a(&key, sizeof key);
    if (track != 0)
        hash = fnv1a(&track, sizeof track, hash);
    std::snprintf(name, sizeof name, "%016llx.", static_cast<unsigned long long>(hash));
    return m_folder / (name + consumer);
}

CacheLookup AnalysisCache::load(const FilmKey &key, const std::string &consumer, const std::string &version, std::uint64_t maxBytes,
                                int track) const
{
    // An empty folder turns the cache off, so every lookup is a miss.
    if (m_folder.empty())
        return CacheMiss{};
    const Fd fd(::open(entryFor(key, consumer, track).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return CacheMiss{};
    EntryHeader header{};
    // Only a missing or non-regular file is a miss; from here on, an unreadable or inconsistent
    // file is reported as damage.
    if (static_cast<std::uint64_t>(status.st_size) < sizeof header || !readAll(fd.get(), &header, sizeof header, 0))
        return CacheDamage{"the entry is shorter than its header"};
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.headerHash != headerHash(header))
        return CacheDamage{"its header does not match its checksum"};
    // Another film whose key lands on the same name, or findings of an older version: not
    // damage, only not ours; the next store replaces them.
    if (!(header.key == key) || header.versionHash != versionHash(consumer, version, track))
        return CacheMiss{};
    // Checked before the findings vector is allocated, so a damaged length cannot ask for more
    // memory than maxBytes.
    if (header.bytes > maxBytes)
        return CacheDamage{"it holds more than the film's duration allows"};
    // The file must hold exactly one header and its findings, with no bytes missing or left over.
    if (static_cast<std::uint64_t>(status.st_size) != sizeof header + header.bytes)
        return CacheDamage{"its length does not match its header"};
    std::vector<std::uint8_t> findings(static_cast<std::size_t>(header.bytes));
    if (!readAll(fd.get(), findings.data(), findings.size(), sizeof header))
        return CacheDamage{"it cannot be read whole"};
    if (fnv1a(findings.data(), findings.size()) != header.findingsHash)
        return CacheDamage{"its findings do not match their checksum"};
    return findings;
}

bool AnalysisCache::store(const FilmKey &key, const std::string &consumer, const std::string &version,
                          const std::vector<std::uint8_t> &findings, int track) const
{
    if (m_folder.empty())
        return false;
    std::error_code error;
    // Any error is ignored here; if the folder cannot be made, mkstemp fails and store returns
    // false.
    std::filesystem::create_directories(m_folder, error);
    const std::filesystem::path entry = entryFor(key, consumer, track);
    // The temporary file sits beside the entry, so the rename stays within one folder. A reader
    // then sees either the old entry or the whole new one.
    std::string aside = entry.string() + ".XXXXXX";
    Fd fd(::mkstemp(aside.data()));
    if (fd.get() < 0)
        return false;
    EntryHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = key;
    header.versionHash = versionHash(consumer, version, track);
    header.bytes = findings.size();
    header.findingsHash = fnv1a(findings.data(), findings.size());
    header.headerHash = headerHash(header);
    // close is called through release() so that its result can be checked and the destructor does
    // not close the descriptor a second time.
    const bool written = writeAll(fd.get(), &header, sizeof header) && writeAll(fd.get(), findings.data(), findings.size())
        && ::close(fd.release()) == 0;
    if (!written || ::rename(aside.c_str(), entry.c_str()) != 0) {
        ::unlink(aside.c_str());
        return false;
    }
    return true;
}

void AnalysisCache::remove(const FilmKey &key, const std::string &consumer, int track) const
{
    std::error_code error;
    // The error_code overload does not throw, and removing an entry that does not exist is not
    // treated as a failure.
    std::filesystem::remove(entryFor(key, consumer, track), error);
}

} // namespace vorka::audio
