#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace vorka {

// Writes all of data to fd, at *offset (moved on) when given, at the file position otherwise.
// False with the reason when a write failed.
bool writeAll(int fd, std::string_view data, off_t *offset, std::string &error);

// Copies all of from (read from its start) over to, cuts to at the copied length and syncs it.
bool copyContents(int from, int to, std::string &error);

// Makes a name just created, renamed or removed in folder durable; file systems that cannot sync
// a folder lose nothing by it.
void syncFolder(const std::string &folder);

} // namespace vorka
