// Reading a command's input file and writing its result, as every command does.
#include <iostream>

#include "app/cli.h"
#include "core/encoding.h"
#include "core/formatregistry.h"
#include "core/interruptedsave.h"
#include "core/readback.h"

namespace vorka::cli {

namespace {

// How many line numbers of left-out subtitles a refusal names.
constexpr std::size_t kLinesNamed = 5;

// Why the document, in the encoding the user chose for it, would not read back the same.
std::optional<std::string> encodingProblem(const SubtitleDocument &document, const std::string &fileName)
{
    // Writes the whole document into memory in the format chosen for fileName (an empty name when
    // writing to standard output). readBackProblem then judges whether those bytes read back as
    // the same document. A write error is itself returned as the problem.
    const SubtitleFormat &format = FormatRegistry::standard().forWriting(fileName, document);
    std::string bytes;
    std::string error;
    if (!format.write(document, [&](std::string_view piece) { bytes.append(piece); return true; }, error))
        return error;
    return readBackProblem(bytes, document, format);
}

} // namespace

void printNotes(const ReadResult &result, std::ostream &err, const std::string &prefix)
{
    for (const ReadNote &note : result.notes) {
        err << prefix;
        if (note.line > 0)
            err << "line " << note.line << ": ";
        err << note.message << '\n';
    }
    if (result.notesOmitted > 0)
        err << prefix << "and " << result.notesOmitted << " more\n";
}

// Has three outcomes: an inner empty optional when --encoding is absent, the system's name for the
// encoding when it is known, and nothing at all after a usage error has been printed. Callers turn
// that last case into UsageError without printing again.
std::optional<std::optional<std::string>> chosenEncoding(const Arguments &arguments, std::ostream &err)
{
    const auto option = arguments.options.find("--encoding");
    if (option == arguments.options.end())
        return std::optional<std::string>();
    auto name = encodingName(option->second);
    if (!name) {
        usageError(err, "--encoding " + option->second + ": the encoding is not known to this system");
        return std::nullopt;
    }
    return name;
}

std::optional<int> readInput(const std::string &fileName, const Arguments &arguments, std::ostream &err,
                             ReadResult &result, Refuse refuse)
{
    const auto encoding = chosenEncoding(arguments, err);
    if (!encoding)
        return UsageError;
    auto read = loadSubtitles(fileName, *encoding);
    if (!read) {
        err << read.error().message() << '\n';
        return FileError;
    }
    result = std::move(*read);
    const std::string prefix = "vorka-srt-cli: " + fileName + ": ";
    printNotes(result, err, prefix);
    // A save killed while rewriting the file in place may have left it part new, part old.
    const auto backup = interruptedSaveBackup(fileName);
    if (backup) {
        err << prefix << "a save of this file was interrupted; the text from before it is in " << *backup
            << " (vorka-srt-cli restore " << fileName << " puts it back)\n";
    }
    // Refuse::Never and --force both skip every refusal below, the interrupted-save one included.
    // The notes and the backup warning have already been printed by then.
    if (refuse == Refuse::Never || arguments.has("--force"))
        return std::nullopt;
    // When a backup exists, the command refuses even if no subtitle was left out.
    if (backup) {
        err << prefix << "nothing was written (--force works from the file as it is)\n";
        return NothingDone;
    }
    // Line numbers of skipped blocks, taken only from the notes that were kept. When notes were
    // omitted the count is a lower bound, hence "at least".
    std::vector<long long> leftOut;
    for (const ReadNote &note : result.notes) {
        if (note.kind == ReadNote::Kind::SkippedBlock)
            leftOut.push_back(note.line);
    }
    if (!leftOut.empty()) {
        err << prefix << (result.notesOmitted > 0 ? "at least " : "") << leftOut.size()
            << (leftOut.size() == 1 ? " subtitle was" : " subtitles were") << " left out (line";
        for (std::size_t k = 0; k < leftOut.size() && k < kLinesNamed; ++k)
            err << (k == 0 ? leftOut.size() == 1 ? " " : "s " : ", ") << leftOut[k];
        err << (leftOut.size() > kLinesNamed ? ", ..." : "") << "); nothing was written (--force writes the rest)\n";
        return NothingDone;
    }
    // Refuse::LeftOut lets an empty document through, for a file that may have no subtitles.
    if (refuse == Refuse::LeftOutOrNone && result.document.isEmpty()) {
        err << prefix << "no subtitles found; nothing was written (--force writes it anyway)\n";
        return NothingDone;
    }
    return std::nullopt;
}

// Converts only when --output-encoding names an encoding other than the document's own. The
// conversion works on a copy, so the caller's document keeps its encoding.
int writeResult(const SubtitleDocument &original, const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    const SubtitleDocument *chosen = &original;
    SubtitleDocument converted;
    if (const auto option = arguments.options.find("--output-encoding"); option != arguments.options.end()) {
        const auto name = encodingName(option->second);
        if (!name)
            return usageError(err, "--output-encoding " + option->second + ": the encoding is not known to this system");
        if (*name != original.encoding().name) {
            converted = original;
            converted.setEncoding(savingEncoding(*name));
            chosen = &converted;
        }
    }
    const SubtitleDocument &document = *chosen;
    // Tests the document that will be written: a converted one in its new encoding, an unconverted
    // one in the encoding it was read in.
    if (const auto unwritable = findUnwritableCharacter(document, document.encoding().name)) {
        err << "vorka-srt-cli: " << unwritable->message() << "; nothing was written (--output-encoding UTF-8 writes it)\n";
        return NothingDone;
    }
    const auto target = arguments.options.find("-o");
    // The read-back test runs only after a conversion; a document kept in its own encoding is not
    // tested again.
    if (chosen == &converted) {
        const std::string fileName = target == arguments.options.end() ? std::string() : target->second;
        if (const auto problem = encodingProblem(document, fileName)) {
            err << "vorka-srt-cli: --output-encoding " << arguments.options.at("--output-encoding") << ": " << *problem
                << "; nothing was written\n";
            return NothingDone;
        }
    }
    // Without -o, the bytes stream to out, and the callback stops the encoding as soon as the
    // stream fails. A failure that leaves no error text is reported as a failure of standard
    // output.
    if (target == arguments.options.end()) {
        std::string error;
        const bool written = encodeSubtitles(
            document, {},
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
    // With -o, saveSubtitles writes the file and any error it gives is printed unchanged.
    const auto saved = saveSubtitles(document, target->second);
    if (!saved) {
        err << saved.error().message() << '\n';
        return FileError;
    }
    return Success;
}

} // namespace vorka::cli
