#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>

#include "app/cli.h"
#include "core/document.h"
#include "timing/outcome.h"
#include "timing/subtitlerange.h"

namespace vorka::cli {

using Command = std::function<int(const Arguments &, std::ostream &, std::ostream &)>;

// The retiming commands: shift, stretch, shrink, fit-end, fix-overlaps, cut, replace, join.
// Each reads one file, applies one operation as the window does, and writes the result.
void addTimingCommands(std::map<std::string, Command> &commands);

// Their part of --help.
extern const char *const kTimingUsage;

// What every command that changes one file shares with them:

// The input read and the --range chosen (the whole list without one).
struct Loaded {
    SubtitleDocument document;
    SubtitleRange range;
};

// Reads the input and the range; on a problem returns the exit status.
std::optional<int> load(const Arguments &arguments, std::ostream &err, Loaded &loaded);

// Shows the outcome's messages and turns it into the exit status; applies the change and writes
// the document when there is one (or when the operation always writes, as fit-end does).
int finish(TimingResult result, SubtitleDocument &document, const Arguments &arguments, std::ostream &out,
           std::ostream &err, bool writeWhenUnchanged = false);

} // namespace vorka::cli
