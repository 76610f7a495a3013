#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include "app/cli.h"

namespace vorka::cli {

using Command = std::function<int(const Arguments &, std::ostream &, std::ostream &)>;

// The retiming commands: shift, stretch, shrink, fit-end, fix-overlaps, cut, replace, join.
// Each reads one file, applies one operation as the window does, and writes the result.
void addTimingCommands(std::map<std::string, Command> &commands);

// Their part of --help.
extern const char *const kTimingUsage;

} // namespace vorka::cli
