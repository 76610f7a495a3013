/*
 * Implements the sync and fps commands, which move every time in a range onto another timeline.
 * Each one checks its options with optionProblem, parses its option values before touching the
 * file, loads the document and the optional range through load, then passes the timing operation's
 * result to finish, which reports it and writes the output. sync collects every --point in the
 * order given and can check their subtitle numbers only after loading; fps parses its --from and
 * --to frame rates.
 */
#include "app/cli_sync.h"

#include <iostream>
#include <optional>
#include <set>
#include <vector>

#include "core/timecode.h"
#include "timing/framerate.h"
#include "timing/pointsync.h"

namespace vorka::cli {

// This is the sync part of --help; the limit it quotes matches largestTime in cli_timing.cpp.
const char *const kSyncUsage =
    "Synchronising commands (--range and -o as above):\n"
    "  sync --point N=HH:MM:SS,mmm [--point N=HH:MM:SS,mmm ...] FILE\n"
    "                        Move subtitle N (counted from 1) to start at the time given, and\n"
    "                        every other time along with it: one point moves all by the same\n"
    "                        amount; with more, each time moves along the straight line through\n"
    "                        its two neighbouring points (before the first and after the last\n"
    "                        point the nearest line goes on). The points may lie outside the\n"
    "                        range; only the range changes.\n"
    "  fps --from RATE --to RATE FILE    Retime for a video of another frame rate: each time\n"
    "                        becomes time x FROM / TO. A RATE is a number (24, 25, 50 ...),\n"
    "                        23.976, 29.97 or 59.94 (exactly 24000/1001, 30000/1001 and\n"
    "                        60000/1001; any other decimal, 23.9760 say, is taken as written),\n"
    "                        ntsc-film (24000/1001) or ntsc (30000/1001).\n"
    "\n"
    "Both refuse, and write nothing, when a new time would fall before 00:00:00,000 or past\n"
    "596:31:23,647; the message names the first subtitle that would.\n";

namespace {

// The options each command accepts; only --point may be given more than once.
const std::map<std::string, std::set<std::string>> kAccepted = {
    {"sync", {"--point", "--range", "-o"}},
    {"fps", {"--from", "--to", "--range", "-o"}},
};

// This works from optionList, which holds every occurrence in order, so a repeated option can be
// seen. Unknown options and repeats other than --point are rejected. Every accepted option that is
// neither a writing option nor --range is required; for example, fps without --to gives "fps needs
// --to". Exactly one input file is allowed.
std::optional<std::string> optionProblem(const Arguments &arguments)
{
    // at() would throw for a command missing from kAccepted; only sync and fps, the two commands
    // registered here, call this.
    std::set<std::string> accepted = kAccepted.at(arguments.command);
    accepted.insert(kWritingOptions.begin(), kWritingOptions.end());
    std::set<std::string> seen;
    for (const auto &[option, value] : arguments.optionList) {
        if (!accepted.count(option))
            return arguments.command + " does not take " + option;
        if (!seen.insert(option).second && option != "--point")
            return option + " is given twice";
    }
    // The set is walked in sorted order, so when several required options are missing the first in
    // that order is named.
    for (const std::string &option : accepted) {
        if (!kWritingOptions.count(option) && option != "--range" && !seen.count(option))
            return arguments.command + " needs " + option;
    }
    if (arguments.inputs.size() != 1)
        return arguments.command + " takes one input file";
    return std::nullopt;
}

// "N=HH:MM:SS,mmm": a subtitle counted from 1 and the time it should start at.
std::optional<StartPoint> parsePoint(const std::string &text)
{
    // The text is split at the first '='.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    const std::string digits = text.substr(0, equals);
    // At most nine digits, with no sign or spaces, so std::stoi cannot overflow an int (999999999
    // is below 2^31-1). "0" passes this check but is refused just below.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int subtitle = std::stoi(digits);
    // The rest is read as a time code: "12=00:01:02,500" gives subtitle 12, starting at 62500 ms.
    const auto start = parseTimeCode(std::string_view(text).substr(equals + 1));
    if (subtitle < 1 || !start)
        return std::nullopt;
    return StartPoint{subtitle, *start};
}

int sync(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (const auto problem = optionProblem(arguments))
        return usageError(err, *problem);
    std::vector<StartPoint> points;
    // The raw text of each point is kept at the same index as the parsed point, so an error
    // message can quote the point as the user typed it.
    std::vector<std::string> texts;
    for (const auto &[option, value] : arguments.optionList) {
        if (option != "--point")
            continue;
        const auto point = parsePoint(value);
        if (!point) {
            return usageError(err, "--point needs N=TIME, a subtitle number counted from 1 and the time it should start at, "
                                   "like 12=00:01:02,500 (got \"" + value + "\")");
        }
        points.push_back(*point);
        texts.push_back(value);
    }
    // Every point is parsed before the file is loaded, so a malformed --point fails without
    // reading the input.
    Loaded loaded;
    if (const auto status = load(arguments, err, loaded))
        return *status;
    const int count = loaded.document.subtitleCount();
    // The upper bound can be checked only once the subtitle count is known; the first offending
    // point, in the order given, is the one reported.
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (points[k].subtitle > count)
            return usageError(err, "--point " + texts[k] + ": the file has " + std::to_string(count) + " subtitles");
    }
    // The points are checked only against the whole file, not against the range, because sync may
    // use points that lie outside it.
    return finish(SyncToPoints(loaded.document, loaded.range, points), loaded.document, arguments, out, err);
}

int fps(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (const auto problem = optionProblem(arguments))
        return usageError(err, *problem);
    // rates[0] comes from --from and rates[1] from --to. at() cannot throw here, because
    // optionProblem has already required both.
    std::optional<FrameRate> rates[2];
    const char *const options[2] = {"--from", "--to"};
    for (int k = 0; k < 2; ++k) {
        const std::string &text = arguments.options.at(options[k]);
        rates[k] = parseFrameRate(text);
        if (!rates[k]) {
            return usageError(err, std::string(options[k]) + " needs a frame rate: a number like 25 or 23.976, or ntsc-film or ntsc (got \""
                                       + text + "\")");
        }
    }
    Loaded loaded;
    if (const auto status = load(arguments, err, loaded))
        return *status;
    return finish(ChangeFrameRate(loaded.document, loaded.range, *rates[0], *rates[1]), loaded.document, arguments, out, err);
}

} // namespace

void addSyncCommands(std::map<std::string, Command> &commands)
{
    commands["sync"] = sync;
    commands["fps"] = fps;
}

} // namespace vorka::cli
