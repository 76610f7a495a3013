/*
 * Implements the retiming commands and the helpers load and finish, which the sync commands also
 * use. Each command checks its options with checkOptions, against its kAccepted entry plus
 * kWritingOptions, and parses its values before loading. It then loads the document and the
 * optional --range through load, runs one timing operation and hands the TimingResult to finish.
 * finish prints the outcome's messages on standard error; it applies and writes for an Applied
 * outcome and returns NothingDone for the other kinds. join does not go through finish: it appends
 * a second file and writes the result itself.
 */
#include "app/cli_timing.h"

#include <iostream>
#include <optional>
#include <set>

#include "core/join.h"
#include "core/srtreader.h"
#include "core/timecode.h"
#include "messages/commands.h"
#include "messages/outcometext.h"
#include "timing/cut.h"
#include "timing/fitend.h"
#include "timing/fixoverlaps.h"
#include "timing/replace.h"
#include "timing/shift.h"
#include "timing/stretch.h"

namespace vorka::cli {

// This is the timing part of --help; the options it lists have to match kAccepted below.
const char *const kTimingUsage =
    "Retiming commands (the result goes to OUTPUT.srt, or to standard output without -o):\n"
    "  shift --by [-]HH:MM:SS,mmm FILE   Move every subtitle later by the time given, or earlier\n"
    "                        when it begins with a minus. Times that would fall below zero\n"
    "                        become 00:00:00,000.\n"
    "  stretch --by HH:MM:SS,mmm FILE    Spread the subtitles out evenly from time zero, so that\n"
    "                        the last one of the range starts about that much later.\n"
    "  shrink --by HH:MM:SS,mmm FILE     Draw them together the same way, so that the last one\n"
    "                        of the range starts a little less than that much earlier.\n"
    "  fit-end --at HH:MM:SS,mmm FILE    Rescale the whole list until its last subtitle starts\n"
    "                        within about a second of the video position given.\n"
    "  fix-overlaps FILE     End each subtitle no later than the next one starts, lengthen\n"
    "                        subtitles shown for less than 0.7 s, and report how many changed.\n"
    "  cut --range FIRST:LAST FILE       Remove those subtitles and move the later ones earlier,\n"
    "                        so the gap after the cut is the one that followed the last removed.\n"
    "  replace --find TEXT --with TEXT FILE   Replace a piece of text in the subtitle texts\n"
    "                        (case-sensitive; neither text may be blank).\n"
    "  join FILE SECOND.srt  Append SECOND.srt, its times moved after the end of FILE.\n"
    "\n"
    "  --range FIRST:LAST    Work on subtitles FIRST to LAST only (counting from 1); without it\n"
    "                        the whole list. fit-end and join take no range: they always work\n"
    "                        on the whole list.\n"
    "  -o OUTPUT.srt         Write the result there instead of to standard output.\n"
    "\n"
    "What the editor would show in a message box goes to standard error, one line each. Nothing\n"
    "is written when the command refuses, has nothing to do (an offset of zero, a text not\n"
    "found), a result would pass the largest time a subtitle can have (596:31:23,647) or the\n"
    "reader left subtitles out (see --force).\n";

namespace {

// The options each command needs or accepts besides the ones every writing command takes.
const std::map<std::string, std::set<std::string>> kAccepted = {
    {"shift", {"--by", "--range"}},
    {"stretch", {"--by", "--range"}},
    {"shrink", {"--by", "--range"}},
    {"fit-end", {"--at"}},
    {"fix-overlaps", {"--range"}},
    {"cut", {"--range"}},
    {"replace", {"--find", "--with", "--range"}},
    {"join", {}},
};

struct UsageProblem {
    std::string reason;
};

// Only spaces, CR and LF are stripped from the two ends; tabs are kept. A text that is all blank
// gives an empty string. For example, "\n Done.\r\n" becomes "Done.".
std::string trimmedLine(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \r\n");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \r\n");
    return text.substr(first, last - first + 1);
}

// Every option in the command's own set is required except --range, which only cut requires; for
// example, shift without --by gives "shift needs --by". inputs is 2 for join and 1 for every other
// command.
std::optional<UsageProblem> checkOptions(const Arguments &arguments, std::size_t inputs)
{
    const auto &own = kAccepted.at(arguments.command);
    std::set<std::string> accepted = kWritingOptions;
    accepted.insert(own.begin(), own.end());
    if (auto problem = unacceptedOption(arguments, accepted))
        return UsageProblem{std::move(*problem)};
    for (const std::string &option : own) {
        if (arguments.options.count(option))
            continue;
        if (option != "--range" || arguments.command == "cut")
            return UsageProblem{arguments.command + " needs " + option};
    }
    if (arguments.inputs.size() != inputs) {
        return UsageProblem{arguments.command + (inputs == 1 ? " takes one input file" : " takes the file and the file to append")};
    }
    return std::nullopt;
}

const std::string &largestTime()
{
    // The largest time is formatted only once, on the first call, and the result is kept in a
    // function-local static.
    static const std::string text = formatTimeCode(Milliseconds::max());
    return text;
}

// A duration option's value, or why it is not one: a time past the largest a subtitle can have
// is said to be so, not taken for a slip of the fingers.
Expected<Milliseconds, std::string> parseDuration(const std::string &option, const std::string &text, const std::string &expected)
{
    const auto time = parseTimeCode(text);
    if (time)
        return *time;
    // Only overflow gets its own message; any other parse error falls back to the expected-format
    // message.
    if (time.error() == TimeError::Overflow)
        return unexpected(option + " " + text + " is past the largest time a subtitle can have, " + largestTime());
    return unexpected(option + " needs " + expected);
}

// "FIRST:LAST", both counted from 1.
std::optional<SubtitleRange> parseRange(const std::string &text)
{
    // Each number may have up to nine digits, and the range must satisfy 1 <= first <= last. "3:7"
    // gives {3, 7}, while "7:3" and "0:2" are refused. The upper end is checked against the
    // document later, by rangeProblem.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    auto number = [](const std::string &digits) -> std::optional<int> {
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoi(digits);
    };
    const auto first = number(text.substr(0, colon));
    const auto last = number(text.substr(colon + 1));
    if (!first || !last || *first < 1 || *last < *first)
        return std::nullopt;
    return SubtitleRange{*first, *last};
}

} // namespace

// Shows the outcome's messages and turns it into the exit status; applies the change and writes
// the document when there is one (or when the operation always writes, as fit-end does).
int finish(TimingResult result, SubtitleDocument &document, const Arguments &arguments, std::ostream &out,
           std::ostream &err, bool writeWhenUnchanged)
{
    const Outcome &outcome = result.outcome;
    // finish reads only the first input for its messages, so every caller must have at least one
    // input.
    const std::string input = arguments.inputs.front();
    const std::vector<UserMessage> messages = outcomeMessages(outcome);
    // A failure has the one note that says why; past the largest time the user needs to know where it lies.
    const bool pastLimit = outcome.isFailed() && !outcome.notes().empty() && outcome.notes().front().reason == OutcomeReason::TimeOutOfRange;
    for (const UserMessage &message : messages) {
        // Messages for a failed outcome are prefixed with the program and input name, while other
        // messages print bare; each is trimmed to a single line.
        err << (outcome.isFailed() ? "vorka-srt-cli: " + input + ": " : std::string()) << trimmedLine(message.text)
            << (pastLimit ? " (" + largestTime() + ")" : std::string()) << '\n';
    }
    switch (outcome.kind()) {
    case Outcome::Kind::Applied:
        // An Applied outcome without an edit still writes the document unchanged.
        if (result.edit)
            result.edit->apply(document);
        return writeResult(document, arguments, out, err);
    case Outcome::Kind::Unchanged:
        // fit-end passes writeWhenUnchanged as true; every other command writes nothing when the
        // outcome is Unchanged.
        if (writeWhenUnchanged)
            return writeResult(document, arguments, out, err);
        // The generic line appears only when the outcome brought no message of its own.
        if (messages.empty())
            err << "vorka-srt-cli: nothing to change; nothing was written\n";
        return NothingDone;
    // Refused and Failed outcomes write nothing; their reasons were already printed above.
    case Outcome::Kind::Refused:
    case Outcome::Kind::Failed:
        break;
    }
    return NothingDone;
}

// Returns an exit status to stop with, or nothing once loaded holds the document and its range.
// The range is the whole document unless --range parses and rangeProblem accepts it. Any problem
// is worded through Cut's note text.
std::optional<int> load(const Arguments &arguments, std::ostream &err, Loaded &loaded)
{
    ReadResult read;
    if (const auto status = readInput(arguments.inputs.front(), arguments, err, read))
        return *status;
    loaded.document = std::move(read.document);
    loaded.range = SubtitleRange::whole(loaded.document);
    const auto option = arguments.options.find("--range");
    if (option != arguments.options.end()) {
        const auto range = parseRange(option->second);
        if (!range)
            return usageError(err, "--range needs FIRST:LAST, two subtitle numbers counted from 1 (got \"" + option->second + "\")");
        if (const auto problem = rangeProblem(loaded.document, *range))
            return usageError(err, "--range " + option->second + ": " + noteText(TimingCommand::Cut, *problem));
        loaded.range = *range;
    }
    return std::nullopt;
}

namespace {

enum class Scale { Shift, Stretch, Shrink };

int scaleCommand(const Arguments &arguments, std::ostream &out, std::ostream &err, Scale scale)
{
    if (const auto problem = checkOptions(arguments, 1))
        return usageError(err, problem->reason);
    std::string by = arguments.options.at("--by");
    // Only shift takes a leading minus. For stretch and shrink the minus stays in the text and
    // fails to parse: "-00:00:01,500" shifts earlier by 1500 ms, but is rejected by stretch.
    const bool earlier = scale == Scale::Shift && !by.empty() && by.front() == '-';
    if (earlier)
        by.erase(0, 1);
    const auto offset = parseDuration("--by", by,
                                      "a time like 00:00:01,500" + std::string(scale == Scale::Shift ? ", a minus in front for earlier" : "")
                                          + " (got \"" + arguments.options.at("--by") + "\")");
    if (!offset)
        return usageError(err, offset.error());
    Loaded loaded;
    if (const auto status = load(arguments, err, loaded))
        return *status;
    // The offset buttons do nothing for a zero offset.
    if (offset->count() == 0) {
        err << "vorka-srt-cli: the offset is zero; nothing was written\n";
        return NothingDone;
    }
    // Shrink breaks out of the switch and reaches the final return, so every path through the
    // lambda returns a TimingResult.
    TimingResult result = [&] {
        switch (scale) {
        case Scale::Shift:
            return earlier ? ShiftEarlier(loaded.document, loaded.range, *offset) : ShiftLater(loaded.document, loaded.range, *offset);
        case Scale::Stretch:
            return StretchRange(loaded.document, loaded.range, *offset);
        case Scale::Shrink:
            break;
        }
        return ShrinkRange(loaded.document, loaded.range, *offset);
    }();
    return finish(std::move(result), loaded.document, arguments, out, err);
}

int fitEnd(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (const auto problem = checkOptions(arguments, 1))
        return usageError(err, problem->reason);
    const auto position = parseDuration("--at", arguments.options.at("--at"),
                                        "the video position as a time like 01:23:45,600 (got \"" + arguments.options.at("--at") + "\")");
    if (!position)
        return usageError(err, position.error());
    Loaded loaded;
    if (const auto status = load(arguments, err, loaded))
        return *status;
    // A refusal from checkFitEnd goes through finish with no edit, so its message is printed and
    // nothing is written.
    if (auto refusal = checkFitEnd(loaded.range, *position))
        return finish({std::move(*refusal), nullptr}, loaded.document, arguments, out, err);
    const Milliseconds at = *position;
    // FitEndToVideo takes the video position as a callable, which here always gives the parsed
    // time. The final true makes finish write even when the outcome is Unchanged.
    return finish(FitEndToVideo(loaded.document, [at] { return at; }), loaded.document, arguments, out, err, true);
}

int fixOverlaps(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (const auto problem = checkOptions(arguments, 1))
        return usageError(err, problem->reason);
    Loaded loaded;
    if (const auto status = load(arguments, err, loaded))
        return *status;
    return finish(FixOverlaps(loaded.document, loaded.range), loaded.document, arguments, out, err);
}

int cut(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (const auto problem = checkOptions(arguments, 1))
        return usageError(err, problem->reason);
    Loaded loaded;
    if (const auto status = load(arguments, err, loaded))
        return *status;
    // Asking on the command line would stop scripts; naming the range is the confirmation.
    return finish(CutTitles(loaded.document, loaded.range), loaded.document, arguments, out, err);
}

int replace(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (const auto problem = checkOptions(arguments, 1))
        return usageError(err, problem->reason);
    Loaded loaded;
    if (const auto status = load(arguments, err, loaded))
        return *status;
    // --find and --with are required by checkOptions, so at() finds both.
    return finish(ZamjeniString(loaded.document, loaded.range, arguments.options.at("--find"), arguments.options.at("--with")),
                  loaded.document, arguments, out, err);
}

int join(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (const auto problem = checkOptions(arguments, 2))
        return usageError(err, problem->reason);
    Loaded loaded;
    if (const auto status = load(arguments, err, loaded))
        return *status;
    ReadResult second;
    // The file to append is read with Refuse::LeftOut, where the first file was read with load's
    // default.
    if (const auto status = readInput(arguments.inputs[1], arguments, err, second, Refuse::LeftOut))
        return *status;
    // AppendJoined gives either the number of subtitles appended or an error message, which is
    // reported as a FileError.
    const auto appended = AppendJoined(loaded.document, second.document);
    if (!appended) {
        err << "vorka-srt-cli: " << arguments.inputs[1] << ": " << appended.error() << '\n';
        return FileError;
    }
    // Appending an empty second file leaves the first unchanged, so nothing is written.
    if (*appended == 0) {
        err << "vorka-srt-cli: " << arguments.inputs[1] << " has no subtitles to append; nothing was written\n";
        return NothingDone;
    }
    // join writes directly without finish, so no outcome messages are printed for it.
    return writeResult(loaded.document, arguments, out, err);
}

} // namespace

void addTimingCommands(std::map<std::string, Command> &commands)
{
    // Every command name except join's comes from the command table's cliName. The three scale
    // commands share scaleCommand, each through a lambda that fixes its Scale value.
    const auto name = [](TimingCommand command) { return std::string(commandEntry(command).cliName); };
    commands[name(TimingCommand::ShiftLater)] = [](const Arguments &a, std::ostream &o, std::ostream &e) {
        return scaleCommand(a, o, e, Scale::Shift);
    };
    commands[name(TimingCommand::Stretch)] = [](const Arguments &a, std::ostream &o, std::ostream &e) {
        return scaleCommand(a, o, e, Scale::Stretch);
    };
    commands[name(TimingCommand::Shrink)] = [](const Arguments &a, std::ostream &o, std::ostream &e) {
        return scaleCommand(a, o, e, Scale::Shrink);
    };
    commands[name(TimingCommand::FitEnd)] = fitEnd;
    commands[name(TimingCommand::FixOverlaps)] = fixOverlaps;
    commands[name(TimingCommand::Cut)] = cut;
    commands[name(TimingCommand::Replace)] = replace;
    commands["join"] = join;
}

} // namespace vorka::cli
