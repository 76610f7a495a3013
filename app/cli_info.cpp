/*
 * Provides the info command and the jsonString helper it uses to quote text. info reads one file
 * without refusing anything and prints its figures either as plain lines or as a single JSON
 * object. The figures come from the read document and its line-end counts. The fastest reading
 * speed is found by scanning every subtitle once.
 */
#include "app/cli_info.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "core/readingspeed.h"
#include "core/srtreader.h"
#include "core/timecode.h"
#include "core/timingrules.h"

namespace vorka::cli {

const char *const kInfoUsage =
    "  info FILE [--json]    Show what FILE holds, one figure a line: the number of subtitles, the\n"
    "                        encoding, the line ends, the first start and the last end, how many\n"
    "                        subtitles overlap the next one, and the fastest reading speed\n"
    "                        (characters per second); with --json as one JSON object.\n";

namespace {

// The highest speed found, and the 1-based number of the subtitle it belongs to.
struct Reading {
    double charactersPerSecond;
    int subtitle;
};

// The subtitle read fastest: its characters (line breaks and tags not counted, as the window's
// CPS column counts them) over the time it shows.
// Subtitles shown for no time at all cannot be read and are left out.
std::optional<Reading> fastestReading(const SubtitleDocument &document)
{
    // Stays empty when there are no subtitles, or when every subtitle is shown for zero or less
    // time. On equal speeds the earlier subtitle is kept, since only a strictly faster one
    // replaces it. Example: 30 readable characters shown for 2000 ms gives 30 * 1000 / 2000 =
    // 15.0.
    std::optional<Reading> fastest;
    for (int number = 1; number <= document.subtitleCount(); ++number) {
        const Subtitle &subtitle = document.subtitle(number);
        const std::int64_t shown = TimingRules::shownMs(subtitle);
        if (shown <= 0)
            continue;
        const long long characters = readableCharacters(subtitle.text);
        const double speed = static_cast<double>(characters) * 1000.0 / static_cast<double>(shown);
        if (!fastest || speed > fastest->charactersPerSecond)
            fastest = Reading{speed, number};
    }
    return fastest;
}

std::string oneDecimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

int info(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (const auto problem = unacceptedOption(arguments, {"--encoding", "--json"}))
        return usageError(err, *problem);
    if (arguments.inputs.size() != 1)
        return usageError(err, "info takes one file");
    ReadResult read;
    // With Refuse::Never, info reports on any readable file, even one with left-out subtitles or
    // none at all, without --force.
    if (const auto status = readInput(arguments.inputs.front(), arguments, err, read, Refuse::Never))
        return *status;
    const SubtitleDocument &document = read.document;
    const LineEnds *ends = &read.lineEnds;
    // Both come from the first subtitle's start and the last subtitle's end, not from a search for
    // the earliest and latest times. Both stay empty when there are no subtitles, and print as
    // "none" or as JSON null.
    const std::optional<std::string> firstStart =
        document.isEmpty() ? std::nullopt : std::optional(formatTimeCode(document.subtitle(1).start));
    const std::optional<std::string> lastEnd =
        document.isEmpty() ? std::nullopt : std::optional(formatTimeCode(document.subtitle(document.subtitleCount()).end));
    const auto fastest = fastestReading(document);

    // The JSON is built by hand. Only the encoding name and the time codes go through jsonString;
    // every other value is a number or a literal.
    if (arguments.has("--json")) {
        const auto orNull = [](const std::optional<std::string> &text) { return text ? jsonString(*text) : std::string("null"); };
        out << "{\"subtitles\": " << document.subtitleCount() << ", \"encoding\": " << jsonString(document.encoding().name)
            << ", \"bom\": " << (document.encoding().bom ? "true" : "false") << ", \"lineEnds\": {\"crLf\": " << ends->crLf
            << ", \"lf\": " << ends->lf << ", \"cr\": " << ends->cr << "}, \"firstStart\": " << orNull(firstStart)
            << ", \"lastEnd\": " << orNull(lastEnd) << ", \"overlaps\": " << countOverlaps(document) << ", \"fastestReading\": ";
        if (fastest)
            out << "{\"charactersPerSecond\": " << oneDecimal(fastest->charactersPerSecond) << ", \"subtitle\": " << fastest->subtitle << "}";
        else
            out << "null";
        out << "}\n";
        return Success;
    }
    out << "subtitles: " << document.subtitleCount() << '\n';
    out << "encoding: " << document.encoding().name << (document.encoding().bom ? " with BOM" : "") << '\n';
    out << "line ends: " << ends->name() << '\n';
    out << "first start: " << firstStart.value_or("none") << '\n';
    out << "last end: " << lastEnd.value_or("none") << '\n';
    out << "overlaps: " << countOverlaps(document) << '\n';
    out << "fastest reading: ";
    if (fastest)
        out << oneDecimal(fastest->charactersPerSecond) << " characters per second (subtitle " << fastest->subtitle << ")\n";
    else
        out << "none\n";
    return Success;
}

} // namespace

std::string jsonString(const std::string &text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Registers info by name in run's command map.
void addInfoCommand(std::map<std::string, Command> &commands)
{
    commands["info"] = info;
}

} // namespace vorka::cli
