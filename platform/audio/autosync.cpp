/*
 * Runs one subtitle sync from start to finish and turns every way it can end into an
 * AutoSyncOutcome. A reference sync reads the subtitle file, turns its spans into speech activity
 * and fits once. A film sync reads each chosen audio track's speech through the caller's
 * SpeechReader and fits the subtitles to every track where enough speech was found. It keeps the
 * fit that moreTrustworthy ranks highest. Progress spends kReadingShare on reading, split evenly
 * among tracks, and the rest at the end. The cancel flag goes to the aligner and is also checked
 * after each read and fit.
 */
#include "platform/audio/autosync.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "core/srtreader.h"
#include "core/timecode.h"
#include "sync/documentsync.h"

namespace vorka {

namespace {

// Reading the speech is nearly all of the time; the fit takes the rest.
constexpr double kReadingShare = 0.9;

AutoSyncOutcome failed(AutoSyncOutcome::Status status, std::string detail = {})
{
    AutoSyncOutcome outcome;
    outcome.status = status;
    outcome.detail = std::move(detail);
    return outcome;
}

// Cancelled carries no detail. CannotOpen and CannotDecode both become CannotRead and keep the
// error's message.
AutoSyncOutcome failedToRead(const audio::AudioError &error)
{
    switch (error.kind) {
    case audio::AudioErrorKind::Cancelled:
        return failed(AutoSyncOutcome::Status::Cancelled);
    case audio::AudioErrorKind::NoAudioTrack:
        return failed(AutoSyncOutcome::Status::NoAudioTrack, error.message);
    case audio::AudioErrorKind::CannotOpen:
    case audio::AudioErrorKind::CannotDecode:
        break;
    }
    return failed(AutoSyncOutcome::Status::CannotRead, error.message);
}

Expected<sync::SpeechActivity, AutoSyncOutcome> referenceActivity(const std::string &path)
{
    const auto read = LoadSrt(path);
    if (!read)
        return unexpected(failed(AutoSyncOutcome::Status::CannotRead, read.error().message()));
    const auto spans = sync::documentSpans(read->document);
    if (!spans)
        return unexpected(failed(AutoSyncOutcome::Status::CannotRead, spans.error()));
    // A reference with no subtitles is NoSpeech rather than an error, as a silent film would be.
    if (spans->empty())
        return unexpected(failed(AutoSyncOutcome::Status::NoSpeech));
    return sync::activityFromSpans(*spans);
}

std::string secondsText(std::int64_t ms)
{
    char text[32];
    // One decimal: 2500 ms gives "2.5 s" and 61234 gives "61.2 s".
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms) / 1000.0);
    return text;
}

// What the fit did with the subtitles over sound that was not heard: nothing there pulled them,
// so they moved with their neighbours.
std::vector<std::string> unheardNotes(const sync::SpeechActivity &activity, const std::vector<sync::TimeSpan> &subtitles,
                                      const sync::SyncResult &result)
{
    std::vector<std::string> notes;
    // A subtitle counts for a span when its fitted start falls inside [start, end). The fitted
    // start is its original start scaled by its segment's rate, plus the segment's offset;
    // segments list subtitle indices first..last inclusive.
    for (const sync::TimeSpan &span : activity.unheard) {
        int lines = 0;
        for (const sync::SyncSegment &segment : result.segments) {
            for (int i = segment.first; i <= segment.last; ++i) {
                const std::int64_t start = sync::scaledTime(subtitles[static_cast<std::size_t>(i)].start, segment.rate) + segment.offset.count();
                lines += start >= span.start.count() && start < span.end.count() ? 1 : 0;
            }
        }
        const std::string there = lines == 0 ? std::string()
                                             : "; the " + std::to_string(lines) + " subtitle(s) there were moved with the ones around them";
        // A non-empty span that reaches the activity's duration is told as the sound stopping
        // early; any other span is told as data that could not be decoded.
        if (span.end >= activity.duration() && span.end > span.start) {
            notes.push_back("the sound ends at " + formatTimeCode(span.start) + ", " + secondsText(span.end.count() - span.start.count())
                            + " before the film does" + there);
        } else {
            notes.push_back(secondsText(span.end.count() - span.start.count()) + " of the sound from " + formatTimeCode(span.start)
                            + " could not be decoded" + there);
        }
    }
    return notes;
}

// Whether a's fit is to be kept over b's: a trusted fit over one that is not, then the fit
// that beats the film played backwards more clearly.
bool moreTrustworthy(const TrackFit &a, const TrackFit &b)
{
    // Speech ranks first: a track with speech beats any track without, whatever the fits. When all
    // three are equal b stays, so in runAutoSync the earlier track keeps the choice.
    if (a.speech != b.speech)
        return a.speech;
    if (a.result.trustworthy != b.result.trustworthy)
        return a.result.trustworthy;
    return a.result.margin > b.result.margin;
}

} // namespace

std::string trackName(const audio::AudioTrackInfo &track, std::size_t count)
{
    std::string name = "track " + std::to_string(track.number);
    // With no language, title or codec the name is just "track 3". Channels are shown only beside
    // a codec, and 1 channel is singular.
    if (count > 0)
        name += " of " + std::to_string(count);
    std::vector<std::string> about;
    if (!track.language.empty())
        about.push_back(track.language);
    if (!track.title.empty())
        about.push_back("\u201c" + track.title + "\u201d");
    if (!track.codec.empty()) {
        std::string codec = track.codec;
        if (track.channels > 0)
            codec.append(" ").append(std::to_string(track.channels)).append(track.channels == 1 ? " channel" : " channels");
        about.push_back(std::move(codec));
    }
    for (std::size_t k = 0; k < about.size(); ++k)
        name.append(k == 0 ? " (" : ", ").append(about[k]);
    if (!about.empty())
        name.append(")");
    return name;
}

AutoSyncOutcome runAutoSync(const AutoSyncRequest &request, const SpeechReader &readSpeech,
                            const std::function<void(double)> &progress, const std::atomic<bool> &cancel,
                            const TrackLister &listTracks)
{
    sync::AlignOptions options = request.options;
    options.cancel = &cancel;
    AutoSyncOutcome outcome;
    if (request.source == SyncSource::Reference) {
        auto read = referenceActivity(request.path);
        if (!read)
            return read.error();
        // A reference sync reports its reading done at once, at 0.9, and never calls readSpeech or
        // listTracks.
        progress(kReadingShare);
        outcome.result = sync::alignSubtitles(*read, request.subtitles, options);
        outcome.status = outcome.result.cancelled || cancel ? AutoSyncOutcome::Status::Cancelled : AutoSyncOutcome::Status::Found;
        progress(1.0);
        return outcome;
    }

    std::vector<audio::AudioTrackInfo> tracks;
    if (listTracks) {
        auto listed = listTracks(request.path);
        if (!listed)
            return failedToRead(listed.error());
        tracks = std::move(*listed);
        // request.track counts from 0 and the message counts from 1: asking for track 2 of a
        // 2-track film says "there is no track 3".
        if (request.track >= static_cast<int>(tracks.size()))
            return failed(AutoSyncOutcome::Status::NoAudioTrack, request.path + " has " + std::to_string(tracks.size())
                                                                     + " audio track(s); there is no track " + std::to_string(request.track + 1));
    }
    // Without a listing, tracks is empty here, so -1 reads only track 0 at first; the rest are
    // appended once that read reports the film's tracks.
    std::vector<int> toRead;
    if (request.track >= 0)
        toRead.push_back(request.track);
    else
        for (int k = 0; k < std::max<int>(1, static_cast<int>(tracks.size())); ++k)
            toRead.push_back(k);

    std::optional<AutoSyncOutcome> firstFailure;
    for (std::size_t i = 0; i < toRead.size(); ++i) {
        // Each read gets an equal slice of kReadingShare, taken from toRead's size at that moment:
        // with 3 tracks to read, the read at i = 1 reports from 0.3 to 0.6.
        const double base = kReadingShare * static_cast<double>(i) / static_cast<double>(toRead.size());
        const double span = kReadingShare / static_cast<double>(toRead.size());
        audio::FilmSpeechOptions read;
        read.track = toRead[i];
        read.cacheFolder = request.cacheFolder;
        read.cancel = &cancel;
        read.progress = [&](double share) { progress(base + share * span); };
        auto speech = readSpeech(request.path, read);
        if (!speech) {
            if (speech.error().kind == audio::AudioErrorKind::Cancelled || cancel)
                return failed(AutoSyncOutcome::Status::Cancelled);
            // One track that cannot be read (a codec without a decoder) leaves the others.
            if (!firstFailure)
                firstFailure = failedToRead(speech.error());
            outcome.notes.push_back(speech.error().message);
            continue;
        }
        // The tracks come with the first one read when nobody listed them.
        if (tracks.empty() && request.track < 0) {
            tracks = speech->tracks;
            for (int k = 1; k < static_cast<int>(tracks.size()); ++k)
                toRead.push_back(k);
        }
        outcome.notes.insert(outcome.notes.end(), speech->notes.begin(), speech->notes.end());
        progress(base + span);
        TrackFit fit;
        // When one track was asked for and nobody listed the tracks, tracks stays empty and the
        // fit names the track by its number alone.
        if (static_cast<std::size_t>(read.track) < tracks.size())
            fit.track = tracks[static_cast<std::size_t>(read.track)];
        else
            fit.track.number = read.track + 1;
        fit.speechFromCache = speech->fromCache;
        // Below kLeastSpeechShare no fit is attempted, and result and unheard stay empty.
        fit.speech = speech->activity.speechShare() >= sync::SpeechActivity::kLeastSpeechShare;
        if (fit.speech && !cancel) {
            fit.result = sync::alignSubtitles(speech->activity, request.subtitles, options);
            if (fit.result.cancelled)
                return failed(AutoSyncOutcome::Status::Cancelled);
            fit.unheard = unheardNotes(speech->activity, request.subtitles, fit.result);
        }
        if (cancel)
            return failed(AutoSyncOutcome::Status::Cancelled);
        outcome.tracks.push_back(std::move(fit));
    }
    // Every iteration either adds a fit, returns or records a failure, so an empty list here means
    // every read failed, and the first failure is returned.
    if (outcome.tracks.empty())
        return firstFailure ? *firstFailure : failed(AutoSyncOutcome::Status::CannotRead);

    outcome.filmTracks = tracks.size();
    outcome.chosen = 0;
    // The choice moves only to a strictly more trustworthy fit, so ties keep the earlier track.
    for (std::size_t k = 1; k < outcome.tracks.size(); ++k) {
        if (moreTrustworthy(outcome.tracks[k], outcome.tracks[static_cast<std::size_t>(outcome.chosen)]))
            outcome.chosen = static_cast<int>(k);
    }
    const TrackFit &chosen = outcome.tracks[static_cast<std::size_t>(outcome.chosen)];
    // NoSpeech results only when no track had speech, since moreTrustworthy ranks speech first.
    outcome.status = chosen.speech ? AutoSyncOutcome::Status::Found : AutoSyncOutcome::Status::NoSpeech;
    outcome.result = chosen.result;
    outcome.speechFromCache = chosen.speechFromCache;
    progress(1.0);
    return outcome;
}

} // namespace vorka
