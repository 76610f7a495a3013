/*
 * Parses the tool's command line and hands it to one command function, which returns one of the
 * ExitCode values. run answers --help first. It then has parseArguments split argv into the
 * command, its options and its plain arguments, and looks the command up in a name-to-function
 * map. That map holds the local check, copy and restore plus whatever the add...Command calls
 * register. Each command checks its options with unacceptedOption and its number of inputs, and
 * reports a wrong line through usageError. An option spelling is known only through kValued,
 * kFlags and kRepeatable, so a new option must be listed there before any command can accept it.
 */
#include "app/cli.h"

#include <functional>
#include <iostream>

#include "core/formatregistry.h"
#include "core/interruptedsave.h"
#include "app/cli_autosync.h"
#include "app/cli_info.h"
#include "app/cli_quality.h"
#include "app/cli_sync.h"
#include "app/cli_timing.h"

namespace vorka::cli {

namespace {

// Printed by --help together with the other command groups' usage texts, and after every parse or
// unknown-command error. The exit statuses it lists are the ExitCode values the commands return.
const char *const kUsage =
    "Usage: vorka-srt-cli COMMAND [OPTIONS] INPUT.srt [-o OUTPUT.srt]\n"
    "\n"
    "Commands:\n"
    "  check FILE            Read FILE and report what was found: the number of subtitles, the\n"
    "                        encoding, and every line the reader had to repair or leave out.\n"
    "  copy IN -o OUT        Read IN and write it to OUT as the editor would save it.\n"
    "  restore FILE          Put back the text from before a save of FILE that was interrupted\n"
    "                        (kept beside it as FILE.vorka-backup), and remove that copy.\n"
    "\n"
    "  --force               Write the result even when the reader left subtitles out of the\n"
    "                        input or found none (without it nothing is written then).\n"
    "  --encoding NAME       Read the input in NAME (WINDOWS-1250, IBM852, ISO-8859-2, UTF-8 ...)\n"
    "                        instead of the encoding it looks like.\n"
    "  --output-encoding NAME  Write the result in NAME (UTF-8, WINDOWS-1250, ...) instead of\n"
    "                        the encoding the input was read in; needed when the result holds a\n"
    "                        character that encoding cannot hold, which is refused otherwise.\n"
    "                        An encoding the result would not read back the same in (UTF-7)\n"
    "                        is refused; UTF-16 and UTF-32 are written little-endian after\n"
    "                        one byte-order mark.\n"
    "\n"
    "  --                    Everything after it is a file name, even when it begins with -.\n"
    "\n"
    "Every command shows on standard error what the reader repaired or left out.\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 the command line is wrong,\n"
    "3 the command refused or had nothing to do (nothing was written).\n";

// Each of these consumes the next argv word as its value. A word starting with a minus that is in
// neither this set nor kFlags is rejected as an unknown option.
const std::set<std::string> kValued = {"-o",       "--by", "--at", "--range", "--find",  "--with",      "--encoding", "--output-encoding",
                                       "--point", "--from", "--to", "--video", "--reference", "--max-offset", "--track", "--preset", "--rules", "--only"};
// Options that stand alone; each is stored with an empty value.
const std::set<std::string> kFlags = {"--force", "--json", "--no-breaks", "--no-cache", "--move-starts"};
// Options that may be given more than once; their values are in Arguments::optionList.
const std::set<std::string> kRepeatable = {"--point"};

// Reports what the reader made of one file and never writes. Unlike readInput it refuses nothing,
// and it names an interrupted-save backup on standard output rather than on standard error.
int check(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (const auto problem = unacceptedOption(arguments, {"--encoding"}))
        return usageError(err, *problem);
    if (arguments.inputs.size() != 1)
        return usageError(err, "check takes one file");
    // When chosenEncoding returns nothing it has already printed the reason. An inner empty
    // optional means no encoding was given, and the reader picks one.
    const auto encoding = chosenEncoding(arguments, err);
    if (!encoding)
        return UsageError;
    const auto read = loadSubtitles(arguments.inputs.front(), *encoding);
    if (!read) {
        err << read.error().message() << '\n';
        return FileError;
    }
    const SubtitleDocument &document = read->document;
    out << document.subtitleCount() << " subtitles\n";
    out << "encoding: " << document.encoding().name << (document.encoding().bom ? " with BOM" : "") << '\n';
    // The notes go to standard output here, without the file-name prefix readInput adds, since
    // they are the report itself.
    printNotes(*read, out, "");
    if (const auto backup = interruptedSaveBackup(arguments.inputs.front()))
        out << "a save was interrupted; the text from before it is in " << *backup << '\n';
    return Success;
}

// Looks for the backup first, so that a file with no interrupted save gives NothingDone (3). Only
// a failed restore itself is a FileError.
int restore(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (const auto problem = unacceptedOption(arguments, {}))
        return usageError(err, *problem);
    if (arguments.inputs.size() != 1)
        return usageError(err, "restore takes one file");
    const std::string &fileName = arguments.inputs.front();
    const auto backup = interruptedSaveBackup(fileName);
    if (!backup) {
        err << "vorka-srt-cli: " << fileName << ": no interrupted save to restore\n";
        return NothingDone;
    }
    const auto restored = restoreInterruptedSave(fileName);
    if (!restored) {
        err << "vorka-srt-cli: " << fileName << ": cannot restore: " << restored.error() << '\n';
        return FileError;
    }
    out << "restored " << fileName << " from " << *backup << '\n';
    return Success;
}

// Reading and writing are left to readInput and writeResult. copy therefore refuses exactly as the
// other writing commands do (left-out or no subtitles, an interrupted save) unless --force is
// given.
int copy(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (const auto problem = unacceptedOption(arguments, kWritingOptions))
        return usageError(err, *problem);
    if (arguments.inputs.size() != 1)
        return usageError(err, "copy takes one input file");
    ReadResult read;
    if (const auto status = readInput(arguments.inputs.front(), arguments, err, read))
        return *status;
    return writeResult(read.document, arguments, out, err);
}

} // namespace

// Each writing command adds its own options to these before calling unacceptedOption.
const std::set<std::string> kWritingOptions = {"-o", "--force", "--encoding", "--output-encoding"};

// options is a std::map, so the option reported is the first in sorting order, not the first
// typed. For example, copy given --json and -o is told about --json, since "--json" sorts before
// "-o".
std::optional<std::string> unacceptedOption(const Arguments &arguments, const std::set<std::string> &accepted)
{
    for (const auto &[option, value] : arguments.options) {
        if (!accepted.count(option)) {
            // Only --range gets a reason appended in parentheses. Every other refusal is the bare
            // sentence, e.g. "check does not take -o".
            const char *why = option == "--range" ? " (it always works on the whole list)" : "";
            return arguments.command + " does not take " + option + why;
        }
    }
    return std::nullopt;
}

int usageError(std::ostream &err, const std::string &reason)
{
    err << "vorka-srt-cli: " << reason << "\n(see vorka-srt-cli --help)\n";
    return UsageError;
}

bool takesValue(const std::string &option)
{
    return kValued.count(option) > 0;
}

bool isFlag(const std::string &option)
{
    return kFlags.count(option) > 0;
}

// Walks argv once from index 2, so options and plain arguments may be interleaved. The first "--"
// is dropped and ends option parsing; any later "--" is kept as an input. A lone "-" is also an
// input, because only words longer than one character that begin with a minus are treated as
// options.
bool parseArguments(int argc, const char *const *argv, Arguments &arguments, std::string &error)
{
    if (argc < 2) {
        error = "no command given";
        return false;
    }
    arguments.command = argv[1];
    bool optionsEnded = false;
    for (int k = 2; k < argc; ++k) {
        const std::string word = argv[k];
        if (word == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            const bool valued = takesValue(word);
            if (!valued && !isFlag(word)) {
                error = "unknown option " + word;
                return false;
            }
            // Repeats are refused except for kRepeatable options. For those, options keeps only
            // the last value, while optionList keeps every one in order.
            if (arguments.has(word) && !kRepeatable.count(word)) {
                error = "option " + word + " given twice";
                return false;
            }
            if (!valued) {
                // operator[] inserts the flag with an empty value, which is all has() looks at.
                arguments.options[word];
                arguments.optionList.emplace_back(word, "");
                continue;
            }
            // Tested before ++k, so argv is never read at or past argc. Once taken, the value word
            // is skipped by the loop and is never parsed as an option or an input.
            if (k + 1 >= argc) {
                error = "option " + word + " needs a value";
                return false;
            }
            // An empty text may be a replacement; anything else empty is a slip on the command line.
            const std::string value = argv[++k];
            if (value.empty() && word != "--with") {
                error = "option " + word + " needs a value, not an empty text";
                return false;
            }
            arguments.options[word] = value;
            arguments.optionList.emplace_back(word, value);
            continue;
        }
        // Every word not taken as an option or its value is an input file name, including every
        // word after the first "--".
        arguments.inputs.push_back(word);
    }
    return true;
}

// Help is recognised either as the command itself or as a "--help" anywhere before the first "--".
// So "copy x.srt --help" prints help instead of going through parsing and the command.
int run(int argc, const char *const *argv, std::ostream &out, std::ostream &err)
{
    if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h" || std::string(argv[1]) == "help")) {
        out << kUsage << '\n' << kInfoUsage << kQualityUsage << '\n' << kTimingUsage << '\n' << kSyncUsage << '\n' << kAutosyncUsage;
        return Success;
    }
    // The scan stops at "--", so a file literally named --help after it is still treated as a
    // file.
    for (int k = 2; k < argc && std::string(argv[k]) != "--"; ++k) {
        if (std::string(argv[k]) == "--help") {
            out << kUsage << '\n' << kInfoUsage << kQualityUsage << '\n' << kTimingUsage << '\n' << kSyncUsage << '\n' << kAutosyncUsage;
            return Success;
        }
    }
    Arguments arguments;
    std::string error;
    if (!parseArguments(argc, argv, arguments, error)) {
        err << "vorka-srt-cli: " << error << "\n" << kUsage;
        return UsageError;
    }
    // Rebuilt on each call. The add functions register the remaining commands into this same map
    // before the lookup.
    std::map<std::string, Command> commands = {
        {"check", check},
        {"copy", copy},
        {"restore", restore},
    };
    addTimingCommands(commands);
    addInfoCommand(commands);
    addQualityCommands(commands);
    addSyncCommands(commands);
    addAutosyncCommand(commands);
    // An unknown command is a usage error, reported together with the full usage text.
    const auto command = commands.find(arguments.command);
    if (command == commands.end()) {
        err << "vorka-srt-cli: unknown command " << arguments.command << "\n" << kUsage;
        return UsageError;
    }
    return command->second(arguments, out, err);
}

} // namespace vorka::cli
