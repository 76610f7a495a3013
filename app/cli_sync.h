#pragma once

#include <map>
#include <string>

#include "app/cli_timing.h"

namespace vorka::cli {

// The commands that move a whole list onto another timeline: sync (through points the user
// names) and fps (from one frame rate to another).
void addSyncCommands(std::map<std::string, Command> &commands);

// Their part of --help.
extern const char *const kSyncUsage;

} // namespace vorka::cli
