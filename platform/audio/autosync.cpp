#include "platform/audio/autosync.h"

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
    if (spans->empty())
        return unexpected(failed(AutoSyncOutcome::Status::NoSpeech));
    return sync::activityFromSpans(*spans);
}

Expected<audio::FilmSpeech, AutoSyncOutcome> filmActivity(const AutoSyncRequest &request, const SpeechReader &readSpeech,
                                                          const std::function<void(double)> &progress, const std::atomic<bool> &cancel)
{
    audio::FilmSpeechOptions options;
    options.cacheFolder = request.cacheFolder;
    options.cancel = &cancel;
    options.progress = [&progress](double share) { progress(share * kReadingShare); };
    auto speech = readSpeech(request.path, options);
    if (!speech) {
        switch (speech.error().kind) {
        case audio::AudioErrorKind::Cancelled:
            return unexpected(failed(AutoSyncOutcome::Status::Cancelled));
        case audio::AudioErrorKind::NoAudioTrack:
            return unexpected(failed(AutoSyncOutcome::Status::NoAudioTrack, speech.error().message));
        case audio::AudioErrorKind::CannotOpen:
        case audio::AudioErrorKind::CannotDecode:
            break;
        }
        return unexpected(failed(AutoSyncOutcome::Status::CannotRead, speech.error().message));
    }
    return std::move(*speech);
}

} // namespace

AutoSyncOutcome runAutoSync(const AutoSyncRequest &request, const SpeechReader &readSpeech,
                            const std::function<void(double)> &progress, const std::atomic<bool> &cancel)
{
    AutoSyncOutcome outcome;
    sync::SpeechActivity activity;
    if (request.source == SyncSource::Reference) {
        auto read = referenceActivity(request.path);
        if (!read)
            return read.error();
        activity = std::move(*read);
    } else {
        auto speech = filmActivity(request, readSpeech, progress, cancel);
        if (!speech)
            return speech.error();
        activity = std::move(speech->activity);
        outcome.speechFromCache = speech->fromCache;
        outcome.notes = std::move(speech->notes);
    }
    if (cancel || activity.speechShare() < sync::SpeechActivity::kLeastSpeechShare) {
        outcome.status = cancel ? AutoSyncOutcome::Status::Cancelled : AutoSyncOutcome::Status::NoSpeech;
        return outcome;
    }
    progress(kReadingShare);

    sync::AlignOptions options = request.options;
    options.cancel = &cancel;
    outcome.result = sync::alignSubtitles(activity, request.subtitles, options);
    outcome.status = outcome.result.cancelled || cancel ? AutoSyncOutcome::Status::Cancelled : AutoSyncOutcome::Status::Found;
    progress(1.0);
    return outcome;
}

} // namespace vorka
