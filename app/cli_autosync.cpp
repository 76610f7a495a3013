/*
 * Provides the autosync command, which retimes one subtitle file to the speech of a film or to a
 * reference subtitle file, and clear-cache, which empties the folder where decoded speech is kept.
 * autosync checks its options, reads the input through readInput, turns the document into spans
 * and hands an AutoSyncRequest to runAutoSync, along with the film speech and track functions from
 * the audio layer. It then prints the notes, the per-track outcomes, the chosen track and the
 * fit's segments, score and evidence on standard error. The segments are applied and the result
 * written through writeResult only when the fit is trusted, or when --force is given and at least
 * one segment exists.
 */
#include "app/cli_autosync.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <set>

#include "core/readresult.h"
#include "core/timecode.h"
#include "platform/audio/autosync.h"
#include "platform/audio/cachefolder.h"
#include "sync/documentsync.h"

namespace vorka::cli {

// Appended last to the --help text by run. The refusal reasons it lists come from the SyncResult
// that runAutoSync returns; this file only prints them.
const char *const kAutosyncUsage =
    "Automatic sync:\n"
    "  autosync --video FILM FILE          Retime FILE to the speech in FILM: one offset and\n"
    "                        frame-rate change for the whole list, then breaks where a cut or an\n"
    "                        insert moved later subtitles. Each audio track is tried and the most\n"
    "                        trustworthy fit kept; the track used is named.\n"
    "  --track N             Sync to FILM's audio track N (from 1) only.\n"
    "  autosync --reference RIGHT.srt FILE Retime FILE to another subtitle file that is already\n"
    "                        right for the film (its subtitles stand in for the speech).\n"
    "  --no-breaks           One offset and rate for the whole list.\n"
    "  --max-offset SECONDS  How far a break may move subtitles from the overall fit (by default\n"
    "                        anywhere in the film).\n"
    "  -o OUTPUT.srt         Write the result there instead of to standard output.\n"
    "  The segments found, the score (the share of subtitle time over speech before and after) and\n"
    "  the evidence go to standard error. Exit 3 and nothing written when the fit is not trusted:\n"
    "  a subtitle would start before the film or out of order, another fit is about as good (the\n"
    "  film's speech repeats), a break lies at the edge of --max-offset, the fit hardly beats the\n"
    "  film played backwards, or most parts of the subtitles fit better elsewhere.\n"
    "  --force               Also apply a fit that is not trusted, after saying why.\n"
    "  --no-cache            Decode the film afresh; neither read nor keep its speech in the cache.\n"
    "  Sound that could not be decoded (damaged data, a file cut short) is named with its place;\n"
    "  the subtitles over it move with the ones around them.\n"
    "  The speech found in a film is kept under $XDG_CACHE_HOME/vorka-srt (or ~/.cache/vorka-srt);\n"
    "  a damaged entry there is noted, dropped and found again.\n"
    "  clear-cache           Remove everything kept there.\n";

namespace {

int usageProblem(std::ostream &err, const std::string &reason)
{
    err << "vorka-srt-cli: " << reason << "\n(see vorka-srt-cli --help)\n";
    return UsageError;
}

// Signed seconds to three decimals from a millisecond count: 1500 gives "+1.500 s" and -250 gives
// "-0.250 s".
std::string seconds(Milliseconds time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.3f s", static_cast<double>(time.count()) / 1000.0);
    return text;
}

// An unchanged rate (numerator equal to denominator) prints as "1". Otherwise the decimal from
// value() is printed to six places, followed by the fraction in parentheses.
std::string rateText(const sync::Ratio &rate)
{
    if (rate.numerator == rate.denominator)
        return "1";
    char text[64];
    std::snprintf(text, sizeof text, "%.6f (%lld/%lld)", rate.value(), static_cast<long long>(rate.numerator),
                  static_cast<long long>(rate.denominator));
    return text;
}

// Rounds a share to a whole percentage, halves away from zero: 0.846 gives 84.6, which rounds to
// 85.
int percent(double share)
{
    return static_cast<int>(std::lround(share * 100.0));
}

// Segment indices are zero-based and printed plus one to match subtitle numbers, so first 0 and
// last 41 prints "subtitles 1-42". The refusal reason is printed only for an untrusted fit that
// gives one.
void report(const sync::SyncResult &result, std::ostream &err)
{
    for (const sync::SyncSegment &segment : result.segments) {
        err << "subtitles " << segment.first + 1 << "-" << segment.last + 1 << ": offset " << seconds(segment.offset) << ", rate "
            << rateText(segment.rate) << ", confidence " << percent(segment.confidence) << "%\n";
    }
    err << "score: " << percent(result.scoreBefore) << "% of subtitle time over speech before, " << percent(result.scoreAfter)
        << "% after; the fit beats chance by " << percent(result.margin) << "%\n";
    const sync::SyncEvidence &evidence = result.evidence;
    err << "evidence: " << evidence.agreeingBlocks << " of " << evidence.blocks
        << " parts of the subtitles fit best where the fit puts them; the next best fit (" << seconds(evidence.rivalShift)
        << " away) earns " << percent(evidence.rivalShare) << "% as much; " << evidence.linesBeforeStart
        << " subtitle(s) before the film, " << evidence.linesPastEnd << " past its end\n";
    if (!result.trustworthy && !result.refusal.empty())
        err << "refused: " << result.refusal << '\n';
}

// One line per track tried, when there was a choice.
void reportTracks(const AutoSyncOutcome &outcome, std::ostream &err)
{
    // With fewer than two tracks tried there was no choice to explain, so nothing is printed.
    // autosync names the chosen track separately.
    if (outcome.tracks.size() < 2)
        return;
    for (const TrackFit &fit : outcome.tracks) {
        err << trackName(fit.track, outcome.filmTracks) << ": ";
        if (!fit.speech)
            err << "no speech\n";
        else if (fit.result.trustworthy)
            err << "trusted, the fit beats chance by " << percent(fit.result.margin) << "%\n";
        else
            err << "refused (" << fit.result.refusal << ")\n";
    }
}

// Rejects trailing characters and values below 1: "2" gives 2, while "2x" and "0" give nothing.
// stoi's exceptions for text that is not a number, or is out of range, also give nothing.
std::optional<int> parseTrack(const std::string &text)
{
    std::size_t used = 0;
    try {
        const int value = std::stoi(text, &used);
        if (used != text.size() || value < 1)
            return std::nullopt;
        return value;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The test !(value > 0.0) rejects NaN as well as zero and negatives, and the upper bound is one
// hour. So "0.5" and "3600" pass, while "0" and "3601" do not.
std::optional<double> parseSeconds(const std::string &text)
{
    std::size_t used = 0;
    try {
        const double value = std::stod(text, &used);
        if (used != text.size() || !(value > 0.0) || value > 3600.0)
            return std::nullopt;
        return value;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

int autosync(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    std::set<std::string> accepted = {"--video", "--reference", "--no-breaks", "--max-offset", "--no-cache", "--track"};
    accepted.insert(kWritingOptions.begin(), kWritingOptions.end());
    // Checked here rather than through unacceptedOption, so an unaccepted --range gets no added
    // explanation.
    for (const auto &[option, value] : arguments.options) {
        if (!accepted.count(option))
            return usageProblem(err, "autosync does not take " + option);
    }
    if (arguments.inputs.size() != 1)
        return usageProblem(err, "autosync takes one input file");
    const auto video = arguments.options.find("--video");
    const auto reference = arguments.options.find("--reference");
    // Exactly one of --video and --reference must be given; the comparison is true both when both
    // are missing and when both are present.
    if ((video == arguments.options.end()) == (reference == arguments.options.end()))
        return usageProblem(err, "autosync needs either --video FILM or --reference RIGHT.srt");
    sync::AlignOptions options;
    // Breaks are on unless --no-breaks is given. --max-offset only sets how far they may search;
    // without it, searchRadius keeps AlignOptions' own default.
    options.allowBreaks = !arguments.options.count("--no-breaks");
    if (const auto limit = arguments.options.find("--max-offset"); limit != arguments.options.end()) {
        const auto value = parseSeconds(limit->second);
        if (!value)
            return usageProblem(err, "--max-offset takes seconds above 0 and up to 3600, not " + limit->second);
        options.breaks.searchRadius = secondsToMilliseconds(*value);
    }
    // -1 asks for every audio track to be tried. A track counts from 1 on the command line and
    // from 0 in the request, so --track 2 sends 1.
    int track = -1;
    if (const auto chosen = arguments.options.find("--track"); chosen != arguments.options.end()) {
        const auto number = parseTrack(chosen->second);
        if (!number)
            return usageProblem(err, "--track takes an audio track's number from 1, not " + chosen->second);
        // Tested only after the number parses, so a bad number is reported before its clash with
        // --reference.
        if (reference != arguments.options.end())
            return usageProblem(err, "--track goes with --video, not with --reference");
        track = *number - 1;
    }

    const std::string &input = arguments.inputs.front();
    ReadResult read;
    // The default refusal applies: left-out subtitles, an empty file or an interrupted save stop
    // the command here unless --force is given.
    if (const auto status = readInput(input, arguments, err, read))
        return *status;
    SubtitleDocument &document = read.document;
    const auto spans = sync::documentSpans(document);
    if (!spans) {
        err << "vorka-srt-cli: " << input << ": " << spans.error() << '\n';
        return FileError;
    }
    // An empty file gets this far only with --force, since readInput refuses it otherwise. With no
    // spans there is nothing to fit, so nothing is written.
    if (spans->empty()) {
        err << "vorka-srt-cli: " << input << " has no subtitles to sync; nothing was written\n";
        return NothingDone;
    }

    const bool toFilm = reference == arguments.options.end();
    AutoSyncRequest request;
    request.source = toFilm ? SyncSource::Film : SyncSource::Reference;
    request.path = toFilm ? video->second : reference->second;
    request.subtitles = *spans;
    request.options = options;
    request.track = track;
    if (!arguments.options.count("--no-cache"))
        request.cacheFolder = audio::defaultCacheFolder();
    // The command line shows no progress and cannot cancel. Progress therefore goes to an empty
    // callback, and the cancel flag stays false throughout.
    const std::atomic<bool> never{false};
    const AutoSyncOutcome outcome = runAutoSync(request, audio::filmSpeech, [](double) {}, never, audio::filmTracks);
    for (const std::string &note : outcome.notes)
        err << "vorka-srt-cli: " << note << '\n';
    reportTracks(outcome, err);
    const std::string &source = request.path;
    // Only Found goes on. A film without speech, or a reference without subtitles, gives
    // NothingDone; a missing track, an unreadable source or a cancel gives FileError. For a
    // reference the detail is prefixed with its path, for a film it is not.
    switch (outcome.status) {
    case AutoSyncOutcome::Status::Found:
        break;
    case AutoSyncOutcome::Status::NoSpeech:
        if (toFilm)
            err << "vorka-srt-cli: no speech was found in " << source << "; nothing was written\n";
        else
            err << "vorka-srt-cli: " << source << " has no subtitles to sync to; nothing was written\n";
        return NothingDone;
    case AutoSyncOutcome::Status::NoAudioTrack:
    case AutoSyncOutcome::Status::CannotRead:
    case AutoSyncOutcome::Status::Cancelled:
        err << "vorka-srt-cli: " << (toFilm ? "" : source + ": ") << outcome.detail << '\n';
        return FileError;
    }
    // chosen indexes tracks and is negative when no track was picked. The track total is passed
    // only when the film has more than one track, so a single-track film is named without it.
    if (outcome.chosen >= 0) {
        const TrackFit &used = outcome.tracks[static_cast<std::size_t>(outcome.chosen)];
        err << "audio: " << trackName(used.track, outcome.filmTracks > 1 ? outcome.filmTracks : 0) << '\n';
        for (const std::string &note : used.unheard)
            err << "vorka-srt-cli: " << source << ": " << note << '\n';
    }
    if (outcome.speechFromCache)
        err << "speech of " << source << " read from the cache\n";

    const sync::SyncResult &result = outcome.result;
    report(result, err);
    // --force applies an untrusted fit only if the fit produced segments. With none there is
    // nothing to apply, so the result is NothingDone even then.
    if (!result.trustworthy) {
        if (!arguments.has("--force") || result.segments.empty()) {
            err << "vorka-srt-cli: no trustworthy fit between " << input << " and the speech in " << source
                << "; nothing was written\n";
            return NothingDone;
        }
        err << "vorka-srt-cli: the fit between " << input << " and the speech in " << source
            << " is not trusted; applied all the same (--force)\n";
    }
    // applySegments returns a problem text on failure and nothing on success. The document is
    // written only after it succeeds.
    if (const auto problem = sync::applySegments(document, result.segments)) {
        err << "vorka-srt-cli: " << input << ": " << *problem << '\n';
        return FileError;
    }
    return writeResult(document, arguments, out, err);
}

// Accepts no options and no files. An empty folder path is not cleared, reports 0 files removed
// and is named "the cache".
int clearCache(const Arguments &arguments, std::ostream &, std::ostream &err)
{
    if (!arguments.options.empty() || !arguments.inputs.empty())
        return usageProblem(err, "clear-cache takes no files or options");
    const std::filesystem::path folder = audio::defaultCacheFolder();
    const std::size_t removed = folder.empty() ? 0 : audio::clearCacheFolder(folder);
    err << removed << " file(s) removed from " << (folder.empty() ? std::string("the cache") : folder.string()) << '\n';
    return Success;
}

} // namespace

// Registers both commands by name in run's command map; assigning by key replaces any entry
// already there under the same name.
void addAutosyncCommand(std::map<std::string, Command> &commands)
{
    commands["autosync"] = autosync;
    commands["clear-cache"] = clearCache;
}

} // namespace vorka::cli
