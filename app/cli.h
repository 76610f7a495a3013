#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorka {
class SubtitleDocument;
struct ReadResult;
} // namespace vorka

namespace vorka::cli {

enum ExitCode { Success = 0, FileError = 1, UsageError = 2, NothingDone = 3 };

// The command line split into the command, its options and its plain arguments. Options may
// stand before or after the plain arguments; an option's value may begin with a minus. A flag
// (an option without a value) is stored with an empty value.
struct Arguments {
    std::string command;
    std::map<std::string, std::string> options; // "--by" -> "00:00:01,500", "-o" -> "out.srt"
    // Every option in command-line order, repeats kept, for the options that may be given more than once.
    std::vector<std::pair<std::string, std::string>> optionList;
    std::vector<std::string> inputs;

    bool has(const std::string &option) const { return options.count(option) > 0; }
};

// Options that take a value, and flags; anything else starting with "-" is a usage error.
bool takesValue(const std::string &option);
bool isFlag(const std::string &option);

// Parses argv[1..]; returns false with a reason on a malformed line (an unknown or repeated
// option, a missing or empty value).
bool parseArguments(int argc, const char *const *argv, Arguments &arguments, std::string &error);

// The options every command that writes a file takes besides its own.
extern const std::set<std::string> kWritingOptions;

// The first option of arguments that is not in accepted, as "COMMAND does not take OPTION".
std::optional<std::string> unacceptedOption(const Arguments &arguments, const std::set<std::string> &accepted);

// Prints the usage reason on err and gives the usage exit status.
int usageError(std::ostream &err, const std::string &reason);

// When a command that writes will not work from what the reader made of a file.
enum class Refuse {
    LeftOutOrNone, // subtitles were left out, or none were found
    LeftOut,       // subtitles were left out (a file to append may have none)
    Never,         // the command writes nothing
};

// The reader's notes on a file, one a line, each after prefix.
void printNotes(const ReadResult &result, std::ostream &err, const std::string &prefix);

// The --encoding given, as the reader takes it: nothing inside when there is none; nothing at all
// (after saying why) when the system does not know it.
std::optional<std::optional<std::string>> chosenEncoding(const Arguments &arguments, std::ostream &err);

// Reads an input file as every command does: in the --encoding given or the one recognised, the
// reader's notes on err. Refuses (the exit status) as refuse says unless --force is given, and
// when the file cannot be read.
std::optional<int> readInput(const std::string &fileName, const Arguments &arguments, std::ostream &err,
                             ReadResult &result, Refuse refuse = Refuse::LeftOutOrNone);

// Writes the document to the -o file, or to standard output when there is none, in the
// --output-encoding given or the document's own; the exit status. A character the encoding
// cannot hold is refused before anything is written.
int writeResult(const SubtitleDocument &document, const Arguments &arguments, std::ostream &out, std::ostream &err);

// Runs the tool; out receives the result (an .srt when no -o is given), err the messages.
int run(int argc, const char *const *argv, std::ostream &out, std::ostream &err);

} // namespace vorka::cli
