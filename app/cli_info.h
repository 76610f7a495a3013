#pragma once

#include <map>
#include <string>

#include "app/cli_timing.h"

namespace vorka::cli {

// info FILE [--json]: what a file holds, one figure a line.
void addInfoCommand(std::map<std::string, Command> &commands);

// text as a JSON string, quotes and escapes included.
std::string jsonString(const std::string &text);

// Its part of --help.
extern const char *const kInfoUsage;

} // namespace vorka::cli
