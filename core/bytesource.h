#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace vorka {

// Where the reader's bytes come from: a file read piece by piece, or memory.
class ByteSource {
public:
    // Files are read in pieces of this size.
    static constexpr std::size_t kPieceSize = 1 << 20;

    virtual ~ByteSource() = default;
    // The next piece, valid until the next call; empty at the end. Sets error on failure.
    virtual std::string_view next(std::string &error) = 0;
    // Back to the first byte, for a second pass in another encoding.
    virtual bool rewind(std::string &error) = 0;
    // The size announced before reading (a file's size when it was opened).
    virtual std::uint64_t size() const = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view data) : m_data(data) {}

    std::string_view next(std::string &error) override;
    bool rewind(std::string &error) override;
    std::uint64_t size() const override { return m_data.size(); }

private:
    std::string_view m_data;
    std::size_t m_position = 0;
};

class FileSource : public ByteSource {
public:
    // Opens a regular file for reading; the reason (the system's error text) when it cannot.
    static Expected<std::unique_ptr<FileSource>, std::string> open(const std::string &fileName);
    ~FileSource() override;
    FileSource(const FileSource &) = delete;
    FileSource &operator=(const FileSource &) = delete;

    std::string_view next(std::string &error) override;
    bool rewind(std::string &error) override;
    std::uint64_t size() const override { return m_size; }

private:
    FileSource(int fd, std::uint64_t size);

    int m_fd;
    std::uint64_t m_size;
    std::string m_buffer;
};

} // namespace vorka
