#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace vorka {

// Writes all of data to fd, at *offset (moved on) when given, at the file position otherwise.
// False with the reason when a write failed.
bool writeAll(int fd, std::string_view data, off_t *offset, std::string &error);

// Asks the system to start writing bytes [from, from + length) of fd to the disk now, without
// waiting for it; a later fsync then has less left to wait for. Does nothing where the system
// has no such request.
void startWriteback(int fd, off_t from, std::size_t length);

// Copies all of from (read from its start) over to, cuts to at the copied length and syncs it.
bool copyContents(int from, int to, std::string &error);

// Makes a name just created, renamed or removed in folder durable; file systems that cannot sync
// a folder lose nothing by it.
void syncFolder(const std::string &folder);

} // namespace vorka
