#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vorka {
class SubtitleDocument;
}

namespace vorka::cli {

enum ExitCode { Success = 0, FileError = 1, UsageError = 2, NothingDone = 3 };

// The command line split into the command, its options and its plain arguments. Options may
// stand before or after the plain arguments; an option's value may begin with a minus.
struct Arguments {
    std::string command;
    std::map<std::string, std::string> options; // "--by" -> "00:00:01,500", "-o" -> "out.srt"
    // Every option in command-line order, repeats kept, for the options that may be given more than once.
    std::vector<std::pair<std::string, std::string>> optionList;
    std::vector<std::string> inputs;
};

// Options that take a value; anything else starting with "-" is a usage error.
bool takesValue(const std::string &option);

// Parses argv[1..]; returns false with a reason on a malformed line.
bool parseArguments(int argc, const char *const *argv, Arguments &arguments, std::string &error);

// Writes the document to the -o file, or to standard output when there is none; the exit status.
int writeResult(const SubtitleDocument &document, const Arguments &arguments, std::ostream &out, std::ostream &err);

// Runs the tool; out receives the result (an .srt when no -o is given), err the messages.
int run(int argc, const char *const *argv, std::ostream &out, std::ostream &err);

} // namespace vorka::cli
