#pragma once

#include <map>
#include <string>

#include "app/cli_timing.h"

namespace vorka::cli {

// autosync: retimes a file to a film's speech, or to another .srt that is already right.
void addAutosyncCommand(std::map<std::string, Command> &commands);

// Its part of --help.
extern const char *const kAutosyncUsage;

} // namespace vorka::cli
