/*
 * Runs one automatic sync outside the window. It reads speech activity either by loading a
 * reference SRT file and turning its subtitle spans into activity, or through the given
 * SpeechReader for a film. It then fits the request's subtitles to that activity with
 * alignSubtitles. Each failure comes back as an AutoSyncOutcome with a status and detail, carried
 * on the Expected's error side. Progress runs from 0 to 0.9 while a film is read, then from 0.9 to
 * 1 around the fit.
 */
#include "ui/autosyncjob.h"

#include "core/srtreader.h"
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

Expected<sync::SpeechActivity, AutoSyncOutcome> referenceActivity(const std::string &path)
{
    const auto read = LoadSrt(path);
    if (!read)
        return unexpected(failed(AutoSyncOutcome::Status::CannotRead, read.error().message()));
    const auto spans = sync::documentSpans(read->document);
    if (!spans)
        return unexpected(failed(AutoSyncOutcome::Status::CannotRead, spans.error()));
    // A reference with no subtitle spans has nothing to fit to and counts as no speech.
    if (spans->empty())
        return unexpected(failed(AutoSyncOutcome::Status::NoSpeech));
    return sync::activityFromSpans(*spans);
}

Expected<sync::SpeechActivity, AutoSyncOutcome> filmActivity(const AutoSyncRequest &request, const SpeechReader &readSpeech,
                                                             const std::function<void(double)> &progress,
                                                             const std::atomic<bool> &cancel)
{
    audio::FilmSpeechOptions options;
    options.cacheFolder = request.cacheFolder;
    options.cancel = &cancel;
    // The reader's own share is scaled into the first 90%: a reader halfway through reports 0.45.
    options.progress = [&progress](double share) { progress(share * kReadingShare); };
    auto speech = readSpeech(request.path, options);
    if (!speech) {
        // Cancelling and a missing audio track each get their own status. Open and decode errors
        // fall through to CannotRead with the reader's message.
        switch (speech.error().kind) {
        case audio::AudioErrorKind::Cancelled:
            return unexpected(failed(AutoSyncOutcome::Status::Cancelled));
        case audio::AudioErrorKind::NoAudioTrack:
            return unexpected(failed(AutoSyncOutcome::Status::NoAudioTrack));
        case audio::AudioErrorKind::CannotOpen:
        case audio::AudioErrorKind::CannotDecode:
            break;
        }
        return unexpected(failed(AutoSyncOutcome::Status::CannotRead, speech.error().message));
    }
    return std::move(speech->activity);
}

} // namespace

AutoSyncOutcome runAutoSync(const AutoSyncRequest &request, const SpeechReader &readSpeech,
                            const std::function<void(double)> &progress, const std::atomic<bool> &cancel)
{
    auto activity = request.source == SyncSource::Reference ? referenceActivity(request.path)
                                                            : filmActivity(request, readSpeech, progress, cancel);
    if (!activity)
        return activity.error();
    // A cancel that arrives after reading has finished is caught here, before the fit starts.
    if (cancel)
        return failed(AutoSyncOutcome::Status::Cancelled);
    // Activity with too little speech is reported as NoSpeech instead of being fitted.
    if (activity->speechShare() < sync::SpeechActivity::kLeastSpeechShare)
        return failed(AutoSyncOutcome::Status::NoSpeech);
    progress(kReadingShare);

    AutoSyncOutcome outcome;
    outcome.result = sync::alignSubtitles(*activity, request.subtitles, request.options);
    // The fit cannot be stopped halfway; a cancel during it still drops its result.
    outcome.status = cancel ? AutoSyncOutcome::Status::Cancelled : AutoSyncOutcome::Status::Found;
    progress(1.0);
    return outcome;
}

} // namespace vorka
