#pragma once

#include <map>
#include <string>

#include "app/cli_timing.h"

namespace vorka::cli {

// lint FILE [--rules FILE | --preset NAME] [--json]: the quality findings of a file; fix FILE
// ... -o OUT: what can be fixed of them.
void addQualityCommands(std::map<std::string, Command> &commands);

// Its part of --help.
extern const char *const kQualityUsage;

} // namespace vorka::cli
