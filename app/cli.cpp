#include "app/cli.h"

#include <functional>
#include <iostream>
#include <set>

#include "core/srtreader.h"
#include "core/srtwriter.h"
#include "app/cli_sync.h"
#include "app/cli_autosync.h"
#include "app/cli_timing.h"

namespace vorka::cli {

namespace {

const char *const kUsage =
    "Usage: vorka-srt-cli COMMAND [OPTIONS] INPUT.srt [-o OUTPUT.srt]\n"
    "\n"
    "Commands:\n"
    "  check FILE            Read FILE and report what was found: the number of subtitles, the\n"
    "                        encoding, and every line the reader had to repair or leave out.\n"
    "  copy IN -o OUT        Read IN and write it to OUT as the editor would save it.\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 the command line is wrong,\n"
    "3 the command refused or had nothing to do (nothing was written).\n";

} // namespace

// Writes the document to the -o file, or to standard output when there is none.
int writeResult(const SubtitleDocument &document, const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    const auto target = arguments.options.find("-o");
    if (target == arguments.options.end()) {
        std::string error;
        const bool written = encodeSrt(
            document,
            [&](std::string_view bytes) {
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                return static_cast<bool>(out);
            },
            error);
        out.flush();
        if (!written || !out) {
            err << "Cannot write the result: " << (error.empty() ? "standard output failed" : error) << '\n';
            return FileError;
        }
        return Success;
    }
    const auto saved = SaveSrt(document, target->second);
    if (!saved) {
        err << saved.error().message() << '\n';
        return FileError;
    }
    return Success;
}

namespace {

int check(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (arguments.inputs.size() != 1 || !arguments.options.empty()) {
        err << "check takes one file and no options\n";
        return UsageError;
    }
    const auto read = LoadSrt(arguments.inputs.front());
    if (!read) {
        err << read.error().message() << '\n';
        return FileError;
    }
    const SubtitleDocument &document = read->document;
    out << document.subtitleCount() << " subtitles\n";
    out << "encoding: " << document.encoding().name << (document.encoding().bom ? " with BOM" : "") << '\n';
    for (const ReadNote &note : read->notes) {
        if (note.line > 0)
            out << "line " << note.line << ": ";
        out << note.message << '\n';
    }
    if (read->notesOmitted > 0)
        out << "and " << read->notesOmitted << " more\n";
    return Success;
}

int copy(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (arguments.inputs.size() != 1) {
        err << "copy takes one input file\n";
        return UsageError;
    }
    const auto read = LoadSrt(arguments.inputs.front());
    if (!read) {
        err << read.error().message() << '\n';
        return FileError;
    }
    return writeResult(read->document, arguments, out, err);
}

} // namespace

bool takesValue(const std::string &option)
{
    static const std::set<std::string> valued = {"-o", "--by", "--at", "--range", "--find", "--with", "--point", "--from", "--to", "--video", "--reference", "--max-offset"};
    return valued.count(option) > 0;
}

bool parseArguments(int argc, const char *const *argv, Arguments &arguments, std::string &error)
{
    if (argc < 2) {
        error = "no command given";
        return false;
    }
    arguments.command = argv[1];
    for (int k = 2; k < argc; ++k) {
        const std::string word = argv[k];
        if (word.size() > 1 && word[0] == '-') {
            if (word == "--no-breaks") {
                arguments.options[word] = "";
                continue;
            }
            if (!takesValue(word)) {
                error = "unknown option " + word;
                return false;
            }
            if (k + 1 >= argc) {
                error = "option " + word + " needs a value";
                return false;
            }
            arguments.options[word] = argv[++k];
            arguments.optionList.emplace_back(word, argv[k]);
            continue;
        }
        arguments.inputs.push_back(word);
    }
    return true;
}

int run(int argc, const char *const *argv, std::ostream &out, std::ostream &err)
{
    if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h" || std::string(argv[1]) == "help")) {
        out << kUsage << '\n' << kTimingUsage << '\n' << kSyncUsage << '\n' << kAutosyncUsage;
        return Success;
    }
    for (int k = 2; k < argc; ++k) {
        if (std::string(argv[k]) == "--help") {
            out << kUsage << '\n' << kTimingUsage << '\n' << kSyncUsage << '\n' << kAutosyncUsage;
            return Success;
        }
    }
    Arguments arguments;
    std::string error;
    if (!parseArguments(argc, argv, arguments, error)) {
        err << "vorka-srt-cli: " << error << "\n" << kUsage;
        return UsageError;
    }
    std::map<std::string, Command> commands = {
        {"check", check},
        {"copy", copy},
    };
    addTimingCommands(commands);
    addSyncCommands(commands);
    addAutosyncCommand(commands);
    const auto command = commands.find(arguments.command);
    if (command == commands.end()) {
        err << "vorka-srt-cli: unknown command " << arguments.command << "\n" << kUsage;
        return UsageError;
    }
    return command->second(arguments, out, err);
}

} // namespace vorka::cli
