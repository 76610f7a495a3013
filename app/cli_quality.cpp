/*
 * Implements the lint and fix commands, which addQualityCommands registers by name. Both pick
 * their timing limits the same way through chosenRules: a named preset, a rules file read up to a
 * size limit, or the default TimingRules. lint checks each subtitle in turn and writes its
 * findings either as text lines with a closing count or as one JSON object, buffering the output
 * and writing it a chunk at a time; its exit status says whether anything was found. fix also
 * reads --only and --move-starts, runs fixQuality over every subtitle, reports on standard error
 * what it fixed and left, and applies and writes the document only when fixQuality returned an
 * edit.
 */
#include "app/cli_quality.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>

#include "app/cli_info.h"
#include "core/srtreader.h"
#include "messages/qualitytext.h"
#include "core/edit.h"
#include "timing/quality.h"
#include "timing/qualityfix.h"
#include "timing/qualityrules.h"

namespace vorka::cli {

// This is the quality part of --help; the options it names have to match the sets that lint and
// fix pass to unacceptedOption below.
const char *const kQualityUsage =
    "  lint FILE [--preset NAME | --rules RULES] [--json]\n"
    "                        List every subtitle that breaks a timing or reading rule: overlap,\n"
    "                        gap, minimum and maximum duration, reading speed, characters per\n"
    "                        line, lines. The limits are a preset's (default, streaming,\n"
    "                        broadcast, lenient) or a rules file's (\"key = value\" lines).\n"
    "                        Exit status 0 when nothing is found, 3 when something is.\n"
    "  fix FILE [--preset NAME | --rules RULES] [--only RULE,...] [--move-starts] -o OUT\n"
    "                        Fix what lint finds where it can without making anything worse:\n"
    "                        ends moved into free time or back to the gap, long lines split at\n"
    "                        a word break, extra lines joined; starts move only with\n"
    "                        --move-starts. --only takes rule names as lint prints them.\n"
    "                        Prints what was fixed and what was left.\n";

namespace {

// A rules file is a few lines; anything much larger is not one.
constexpr std::streamsize kRulesFileLimit = 64 * 1024;
// How many findings fix names that it could not fix.
constexpr std::size_t kLeftNamed = 20;
// How much of lint's list is held before it is written.
constexpr std::size_t kChunk = 1 << 20;

// Writes the value in decimal straight onto out, with no temporary string; 24 bytes hold any
// 64-bit integer with its sign.
template <typename Number> void appendNumber(std::string &out, Number value)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

// text as a JSON string; the texts of findings seldom hold anything to escape.
void appendJsonString(std::string &out, const std::string &text)
{
    // Only a text with no quote, no backslash and no control byte below 0x20 is copied between
    // quotes as it is; any other text goes through jsonString to be escaped. For example, 7 s
    // becomes "7 s".
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
    });
    if (!plain) {
        out += jsonString(text);
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

// The rules the options ask for; nothing (after saying why) when they cannot be had.
std::optional<TimingRules> chosenRules(const Arguments &arguments, std::ostream &err, int &status)
{
    // usageError both prints the message and gives back the status, which the caller returns when
    // the result is empty.
    if (arguments.has("--preset") && arguments.has("--rules")) {
        status = usageError(err, "give --preset or --rules, not both");
        return std::nullopt;
    }
    if (const auto preset = arguments.options.find("--preset"); preset != arguments.options.end()) {
        if (auto rules = qualityPreset(preset->second))
            return rules;
        std::string names;
        // An unknown name is answered with every known preset name, joined by ", ".
        for (const QualityPreset &known : qualityPresets())
            names += std::string(names.empty() ? "" : ", ") + known.name;
        status = usageError(err, "--preset " + preset->second + ": no such preset (" + names + ")");
        return std::nullopt;
    }
    const auto file = arguments.options.find("--rules");
    if (file == arguments.options.end())
        return TimingRules{};
    std::ifstream in(file->second, std::ios::binary);
    // The buffer is one byte larger than the limit, so a file of exactly 64 KiB reads whole and
    // fits, while a larger file fills all 65537 bytes and is turned away below.
    std::string text(static_cast<std::size_t>(kRulesFileLimit) + 1, '\0');
    if (in)
        in.read(text.data(), kRulesFileLimit + 1);
    // A file shorter than the buffer sets both failbit and eofbit, which is the normal case here.
    // Only a stream that failed without reaching the end, such as a file that could not be opened,
    // counts as unreadable.
    if (!in && !in.eof()) {
        err << "vorka-srt-cli: " << file->second << ": the rules file cannot be read\n";
        status = FileError;
        return std::nullopt;
    }
    // gcount is the number of bytes the read actually got, so the unused zero padding is cut off.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (static_cast<std::streamsize>(text.size()) > kRulesFileLimit) {
        err << "vorka-srt-cli: " << file->second << ": too large for a rules file\n";
        status = FileError;
        return std::nullopt;
    }
    // Read errors, an oversized file and a rules file that does not parse all give FileError, each
    // with its own message.
    auto rules = parseRules(text);
    if (!rules) {
        err << "vorka-srt-cli: " << file->second << ": " << rulesFileErrorText(rules.error()) << '\n';
        status = FileError;
        return std::nullopt;
    }
    return *rules;
}

int lint(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    // lint writes no document, so it takes none of the writing options; --encoding is accepted for
    // reading the input.
    if (const auto problem = unacceptedOption(arguments, {"--encoding", "--json", "--preset", "--rules"}))
        return usageError(err, *problem);
    if (arguments.inputs.size() != 1)
        return usageError(err, "lint takes one file");
    int status = Success;
    const std::optional<TimingRules> rules = chosenRules(arguments, err, status);
    if (!rules)
        return status;
    ReadResult read;
    // lint asks readInput with Refuse::Never, where fix uses the default. A returned value is the
    // exit status to stop with.
    if (const auto refused = readInput(arguments.inputs.front(), arguments, err, read, Refuse::Never))
        return *refused;
    const int subtitles = read.document.subtitleCount();
    // Each subtitle's findings are written as it is checked: no list of them all is kept.
    std::vector<QualityFinding> findings;
    std::size_t found = 0;

    // A million findings make tens of megabytes of text: it goes out a chunk at a time, each
    // line appended in place.
    std::string text;
    // The extra 4096 bytes leave room for one subtitle's lines past the threshold, so they rarely
    // force a reallocation before the next spill.
    text.reserve(kChunk + 4096);
    // The size is checked once per subtitle, so a write can run past kChunk by that subtitle's
    // findings; spill(true) at the end writes whatever is left.
    const auto spill = [&](bool all) {
        if (all || text.size() >= kChunk) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    };
    // The JSON has the shape {"subtitles": N, "findings": [ ... ]}, with each finding on its own
    // line, indented two spaces.
    if (arguments.has("--json")) {
        std::string said;
        text += "{\"subtitles\": ";
        appendNumber(text, subtitles);
        text += ", \"findings\": [";
        for (int number = 1; number <= subtitles; ++number) {
            findings.clear();
            checkSubtitle(read.document, number, *rules, findings);
            for (const QualityFinding &finding : findings) {
                // found counts findings across all subtitles. The first finding is preceded by a
                // bare newline and every later one by a comma and a newline, so no comma ever
                // trails.
                text += found++ == 0 ? "\n  " : ",\n  ";
                text += "{\"subtitle\": ";
                appendNumber(text, finding.subtitle);
                text += ", \"rule\": \"";
                text += qualityRuleKey(finding.rule);
                text += "\", \"figure\": ";
                appendNumber(text, finding.figure);
                text += ", \"limit\": ";
                appendNumber(text, finding.limit);
                text += ", \"text\": ";
                // The finding text is built in a scratch string first, so that it can be checked
                // for characters that need escaping before it goes into the output.
                said.clear();
                appendQualityFindingText(said, finding);
                appendJsonString(text, said);
                text += '}';
            }
            spill(false);
        }
        // With no findings the array closes on the same line, as in {"subtitles": 3, "findings":
        // []}; otherwise "]}" gets a line of its own.
        text += found == 0 ? "]}\n" : "\n]}\n";
    } else {
        // The text form has one line per finding, such as "subtitle 4: RULE: text", then a summary
        // line.
        for (int number = 1; number <= subtitles; ++number) {
            findings.clear();
            checkSubtitle(read.document, number, *rules, findings);
            for (const QualityFinding &finding : findings) {
                text += "subtitle ";
                appendNumber(text, finding.subtitle);
                text += ": ";
                text += qualityRuleKey(finding.rule);
                text += ": ";
                appendQualityFindingText(text, finding);
                text += '\n';
                ++found;
            }
            spill(false);
        }
        appendNumber(text, found);
        // Only a count of exactly one is singular: "1 finding in 10 subtitles", but "0 findings in
        // 10 subtitles".
        text += found == 1 ? " finding in " : " findings in ";
        appendNumber(text, subtitles);
        text += " subtitles\n";
    }
    spill(true);
    // The exit status is NothingDone whenever at least one finding was listed.
    return found == 0 ? Success : NothingDone;
}

// The rules --only names, all of them without it; nothing (after saying why) for an unknown one.
std::optional<QualityFixOptions> fixOptions(const Arguments &arguments, std::ostream &err)
{
    QualityFixOptions options;
    options.moveStarts = arguments.has("--move-starts");
    const auto only = arguments.options.find("--only");
    if (only == arguments.options.end())
        return options;
    // With --only, every rule is switched off first and then each named one is switched on again,
    // so naming a rule twice does no harm.
    options.rules.fill(false);
    std::string_view list = only->second;
    // Each piece up to a comma is looked up; the last piece has no comma, which ends the loop. For
    // example, "gap,overlap" enables gap and then overlap.
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view key = list.substr(0, comma);
        const auto rule = qualityRuleFromKey(key);
        if (!rule) {
            // The status usageError returns is dropped here; fix returns UsageError itself when
            // this gives nothing.
            usageError(err, "--only: no rule named \"" + std::string(key) + "\"");
            return std::nullopt;
        }
        options.rules[static_cast<int>(*rule)] = true;
        if (comma == std::string_view::npos)
            return options;
        list.remove_prefix(comma + 1);
    }
}

int fix(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    // fix writes a document, so it takes the writing options as well as its own four.
    std::set<std::string> accepted = kWritingOptions;
    accepted.insert({"--preset", "--rules", "--only", "--move-starts"});
    if (const auto problem = unacceptedOption(arguments, accepted))
        return usageError(err, *problem);
    if (arguments.inputs.size() != 1)
        return usageError(err, "fix takes one file");
    int status = Success;
    const std::optional<TimingRules> rules = chosenRules(arguments, err, status);
    if (!rules)
        return status;
    // The rules are checked before --only and the input, so a bad preset or rules file is reported
    // before anything else.
    const std::optional<QualityFixOptions> options = fixOptions(arguments, err);
    if (!options)
        return UsageError;
    ReadResult read;
    if (const auto refused = readInput(arguments.inputs.front(), arguments, err, read))
        return *refused;
    SubtitleDocument &document = read.document;
    // Subtitles 1 to subtitleCount cover the whole document. fixQuality returns the findings it
    // fixed, the findings it left, and an edit that may be absent.
    const QualityFixResult result = fixQuality(document, 1, document.subtitleCount(), *rules, *options);

    // Counts by rule, then the first findings left by name; lint on the result lists them all.
    std::array<std::size_t, kQualityRuleCount> fixedBy{}, leftBy{};
    // The rule's enum value is used as the array index, so every rule must have a value below
    // kQualityRuleCount.
    for (const QualityFinding &finding : result.fixed)
        ++fixedBy[static_cast<int>(finding.rule)];
    for (const QualityFinding &finding : result.left)
        ++leftBy[static_cast<int>(finding.rule)];
    std::string said = "fixed " + std::to_string(result.fixed.size()) + ", left " + std::to_string(result.left.size()) + '\n';
    for (int rule = 0; rule < kQualityRuleCount; ++rule) {
        // A rule with nothing fixed and nothing left gets no line in the summary.
        if (fixedBy[rule] + leftBy[rule] > 0)
            said += std::string("  ") + qualityRuleKey(static_cast<QualityRule>(rule)) + ": fixed "
                    + std::to_string(fixedBy[rule]) + ", left " + std::to_string(leftBy[rule]) + '\n';
    }
    // At most kLeftNamed (20) of the findings left are named. With 25 left, for example, 20 lines
    // are printed, then "and 5 more left".
    for (std::size_t k = 0; k < result.left.size() && k < kLeftNamed; ++k) {
        const QualityFinding &finding = result.left[k];
        said += "left subtitle " + std::to_string(finding.subtitle) + ": " + qualityRuleKey(finding.rule) + ": "
                + qualityFindingText(finding) + '\n';
    }
    if (result.left.size() > kLeftNamed)
        said += "and " + std::to_string(result.left.size() - kLeftNamed) + " more left\n";
    // The report goes to standard error so that it does not mix with the document, which
    // writeResult may send to out.
    err << said;
    // Without an edit nothing is written, even though the report above has been printed.
    if (!result.edit) {
        err << "vorka-srt-cli: nothing to fix; nothing was written\n";
        return NothingDone;
    }
    // The edit changes the document in place before it is written.
    result.edit->apply(document);
    return writeResult(document, arguments, out, err);
}

} // namespace

void addQualityCommands(std::map<std::string, Command> &commands)
{
    commands["lint"] = lint;
    commands["fix"] = fix;
}

} // namespace vorka::cli
