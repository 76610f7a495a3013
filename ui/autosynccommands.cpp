/*
 * Adds the automatic sync commands to a menu and runs at most one sync at a time. start takes a
 * snapshot of the document's subtitle spans and passes it, with the source file, break options and
 * cache folder, to a SyncWorker thread. A non-modal progress dialog shows meanwhile, and its
 * Cancel reaches the worker. finished reports a failed or cancelled outcome, or checks a found one
 * against the current spans and offers it in an AutoSyncDialog; accepting pushes the chosen
 * segments as one undoable EditCommand. A set m_worker blocks starting and clearing the cache; a
 * set m_dialog also blocks starting.
 */
#include "ui/autosynccommands.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QUndoStack>

#include "platform/audio/cachefolder.h"
#include "platform/filedialog.h"
#include "platform/messageboxes.h"
#include "sync/documentsync.h"
#include "ui/autosyncdialog.h"
#include "ui/editcommand.h"
#include "ui/menus.h"
#include "ui/rangecontroller.h"
#include "ui/settings.h"
#include "ui/subtitlemodel.h"
#include "ui/syncworker.h"
#include "ui/videopreview.h"

namespace vorka {

namespace {

// The settings keys under which the break choices are kept between runs.
const char *const kFindBreaksKey = "sync/findBreaks";
const char *const kBreakRangeKey = "sync/breakRangeSeconds";
constexpr int kDefaultBreakRange = 0; // seconds either side of the overall offset; 0 for the whole film

// From here on the worker only fits the subtitles (see runAutoSync).
constexpr int kMatchingPercent = 90;

// Compares in order by start and end only; lists of different length always differ.
bool sameSpans(const std::vector<sync::TimeSpan> &a, const std::vector<sync::TimeSpan> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const sync::TimeSpan &x, const sync::TimeSpan &y) { return x.start == y.start && x.end == y.end; });
}

} // namespace

AutoSyncCommands::AutoSyncCommands(QMenu &menu, SubtitleModel &model, QUndoStack &undoStack, RangeController &range,
                                   VideoPreview &preview, FileDialog &fileDialog, MessageBoxes &messages, QWidget &window)
    : QObject(&window),
      m_model(model),
      m_undoStack(undoStack),
      m_range(range),
      m_preview(preview),
      m_fileDialog(fileDialog),
      m_messages(messages),
      m_window(window),
      m_readSpeech([](const std::string &film, const audio::FilmSpeechOptions &options) { return audio::filmSpeech(film, options); }),
      m_listTracks([](const std::string &film) { return audio::filmTracks(film); })
{
    // Adds a separator only after existing entries, so the group never opens with a line.
    if (!menu.isEmpty())
        menu.addSeparator();
    m_toAudio = menu.addAction(QStringLiteral("Sync to a&udio..."));
    m_toAudio->setObjectName(QStringLiteral("actionSyncToAudio"));
    connect(m_toAudio, &QAction::triggered, this, &AutoSyncCommands::syncToAudio);
    m_toSubtitleFile = menu.addAction(QStringLiteral("Sync to another su&btitle file..."));
    m_toSubtitleFile->setObjectName(QStringLiteral("actionSyncToSubtitleFile"));
    connect(m_toSubtitleFile, &QAction::triggered, this, &AutoSyncCommands::syncToSubtitleFile);
    // Both entries are greyed by canStart, and their slots test it again before starting.
    greyWhileOpen(menu, m_toAudio, [this] { return canStart(); });
    greyWhileOpen(menu, m_toSubtitleFile, [this] { return canStart(); });
    addBreakOptions(menu);

    // A damaged or unwanted entry is found again by the next sync; a running sync may be
    // writing one.
    m_clearCache = menu.addAction(QStringLiteral("Clear cache"));
    m_clearCache->setObjectName(QStringLiteral("actionClearCache"));
    connect(m_clearCache, &QAction::triggered, this, &AutoSyncCommands::clearCache);
    greyWhileOpen(menu, m_clearCache, [this] { return !isRunning(); });
}

void AutoSyncCommands::clearCache()
{
    if (isRunning())
        return;
    const std::filesystem::path folder = audio::defaultCacheFolder();
    // With no cache folder known, nothing is removed and the message says the cache was already
    // empty.
    const std::size_t removed = folder.empty() ? 0 : audio::clearCacheFolder(folder);
    emit said(removed == 0 ? QStringLiteral("The cache was already empty")
                           : QStringLiteral("%1 file(s) removed from the cache").arg(static_cast<qulonglong>(removed)));
}

void AutoSyncCommands::addBreakOptions(QMenu &menu)
{
    m_findBreaks = menu.addAction(QStringLiteral("Find b&reaks"));
    m_findBreaks->setObjectName(QStringLiteral("actionFindBreaks"));
    m_findBreaks->setCheckable(true);
    // Find breaks is on until the user turns it off.
    m_findBreaks->setChecked(settings::value(QLatin1String(kFindBreaksKey), true).toBool());
    connect(m_findBreaks, &QAction::toggled, this, [](bool on) { settings::setValue(QLatin1String(kFindBreaksKey), on); });

    // A wider range finds longer cuts and breaks and costs time in proportion.
    QMenu *range = menu.addMenu(QStringLiteral("Breaks &within"));
    range->setObjectName(QStringLiteral("menuBreakRange"));
    m_breakRange = new QActionGroup(range);
    // A saved value matching no choice, say 45, leaves nothing checked, and the fallback below
    // picks Whole film.
    const int saved = settings::value(QLatin1String(kBreakRangeKey), kDefaultBreakRange).toInt();
    const struct {
        int seconds;
        const char *text;
    } choices[] = {{0, "Whole film"}, {30, "\u00b130 s"}, {60, "\u00b11 min"}, {120, "\u00b12 min"}, {300, "\u00b15 min"}};
    for (const auto &choice : choices) {
        QAction *item = range->addAction(QString::fromUtf8(choice.text));
        item->setObjectName(QStringLiteral("actionBreakRange%1").arg(choice.seconds));
        item->setCheckable(true);
        item->setData(choice.seconds);
        item->setChecked(choice.seconds == saved);
        m_breakRange->addAction(item);
    }
    if (!m_breakRange->checkedAction())
        m_breakRange->actions().at(0)->setChecked(true);
    connect(m_breakRange, &QActionGroup::triggered, this,
            [](QAction *item) { settings::setValue(QLatin1String(kBreakRangeKey), item->data().toInt()); });
}

sync::AlignOptions AutoSyncCommands::alignOptions() const
{
    sync::AlignOptions options;
    options.allowBreaks = m_findBreaks->isChecked();
    // Whole film (0) leaves searchRadius at the AlignOptions default; 30 s becomes 30000 ms.
    if (const int seconds = m_breakRange->checkedAction()->data().toInt(); seconds > 0)
        options.breaks.searchRadius = Milliseconds::clamped(seconds * 1000LL);
    return options;
}

AutoSyncCommands::~AutoSyncCommands()
{
    // Stops the thread before anything it reports to goes.
    delete m_worker;
}

QString AutoSyncCommands::undoLabel(SyncSource source)
{
    return source == SyncSource::Film ? QStringLiteral("Sync to audio") : QStringLiteral("Sync to subtitle file");
}

bool AutoSyncCommands::isRunning() const
{
    return m_worker != nullptr;
}

bool AutoSyncCommands::canStart() const
{
    return !isRunning() && !m_dialog && m_model.document().subtitleCount() > 0;
}

void AutoSyncCommands::syncToAudio()
{
    if (!canStart())
        return;
    // The preview's open video is used as it is; the file dialog appears only when none is loaded.
    QString film = m_preview.videoFile();
    if (film.isEmpty()) {
        m_fileDialog.setDialogTitle(QStringLiteral("Select the film to sync to"));
        m_fileDialog.setFilter(QStringLiteral("Video Files|*.mp4;*.mkv;*.avi;*.mpg;*.mpeg;*.mov;*.m4v;*.webm;*.ts;*.wmv"));
        m_fileDialog.setCancelError(true);
        m_fileDialog.setFlags(0);
        // A false showOpen ends the command with nothing started.
        if (!m_fileDialog.showOpen())
            return;
        film = m_fileDialog.fileName();
    }
    start(SyncSource::Film, film);
}

void AutoSyncCommands::syncToSubtitleFile()
{
    if (!canStart())
        return;
    m_fileDialog.setDialogTitle(QStringLiteral("Select the subtitle file to sync to"));
    m_fileDialog.setFilter(QStringLiteral("SRT Files|*.srt"));
    m_fileDialog.setCancelError(true);
    m_fileDialog.setFlags(0);
    if (!m_fileDialog.showOpen())
        return;
    start(SyncSource::Reference, m_fileDialog.fileName());
}

void AutoSyncCommands::start(SyncSource source, const QString &path)
{
    auto spans = sync::documentSpans(m_model.document());
    // Spans are taken before any member is set, so a document that cannot give them starts no
    // worker and leaves the last run's source as it was.
    if (!spans) {
        m_messages.information(QStringLiteral("The subtitles cannot be synced: %1.").arg(QString::fromStdString(spans.error())));
        return;
    }
    m_source = source;
    m_sourcePath = path;
    // Copied here because request takes *spans by move below; finished compares the document
    // against this copy.
    m_subtitles = *spans;
    // What the last run said (cancelled, a cache note) is not about this one.
    emit said(QString());

    AutoSyncRequest request;
    request.source = source;
    // encodeName gives the path in the local file-system encoding for the std::string the worker
    // takes.
    request.path = QFile::encodeName(path).toStdString();
    request.subtitles = std::move(*spans);
    request.options = alignOptions();
    request.cacheFolder = audio::defaultCacheFolder();
    // While m_worker stays set, until finished, isRunning is true and both starting and clearing
    // the cache are refused.
    m_worker = new SyncWorker(std::move(request), m_readSpeech, m_listTracks, this);
    connect(m_worker, &SyncWorker::progressed, this, &AutoSyncCommands::progressed);
    connect(m_worker, &SyncWorker::finished, this, &AutoSyncCommands::finished);

    const QString name = QFileInfo(path).fileName();
    const QString label = source == SyncSource::Film ? QStringLiteral("Listening to the speech in %1...").arg(name)
                                                     : QStringLiteral("Reading %1...").arg(name);
    m_progress = new QProgressDialog(label, QStringLiteral("Cancel"), 0, 100, &m_window);
    m_progress->setObjectName(QStringLiteral("syncProgress"));
    m_progress->setWindowTitle(undoLabel(source));
    // Not modal: the window stays usable, and the result is checked against it at the end.
    m_progress->setWindowModality(Qt::NonModal);
    // Reaching 100 neither hides nor resets the dialog; finished disposes of it.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // The dialog appears only when the sync looks set to last beyond 400 ms.
    m_progress->setMinimumDuration(400);
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, m_worker, &SyncWorker::cancel);
    m_worker->start();
}

void AutoSyncCommands::progressed(int percent)
{
    // After Cancel, or once finished has cleared m_progress, late progress is ignored.
    if (!m_progress || m_progress->wasCanceled())
        return;
    // The label changes only as the value first crosses 90: 85 then 92 changes it, 92 then 95 does
    // not.
    if (percent >= kMatchingPercent && m_progress->value() < kMatchingPercent)
        m_progress->setLabelText(QStringLiteral("Matching the subtitles to the speech..."));
    m_progress->setValue(percent);
}

void AutoSyncCommands::finished(const AutoSyncOutcome &outcome)
{
    // deleteLater is used because this slot is still running inside the worker's own signal.
    // Clearing the pointers here makes isRunning false before any message is shown.
    m_worker->deleteLater();
    m_worker = nullptr;
    m_progress->deleteLater();
    m_progress = nullptr;

    const QString path = m_sourcePath;
    using Status = AutoSyncOutcome::Status;
    switch (outcome.status) {
    case Status::Cancelled:
        emit said(QStringLiteral("Sync cancelled: nothing was changed"));
        return;
    case Status::NoAudioTrack:
        m_messages.information(QStringLiteral("%1 has no sound to sync to. Nothing was changed.").arg(path));
        return;
    case Status::NoSpeech:
        m_messages.information(m_source == SyncSource::Film
                                   ? QStringLiteral("No speech was found in %1. Nothing was changed.").arg(path)
                                   : QStringLiteral("%1 has no subtitles to sync to. Nothing was changed.").arg(path));
        return;
    case Status::CannotRead:
        m_messages.information(QStringLiteral("%1 cannot be used for the sync: %2. Nothing was changed.")
                                   .arg(path, QString::fromStdString(outcome.detail)));
        return;
    case Status::Found:
        break;
    }
    // Only the first note is passed on through said.
    if (!outcome.notes.empty())
        emit said(QString::fromStdString(outcome.notes.front()));
    const auto now = sync::documentSpans(m_model.document());
    // A document that can no longer give spans counts as changed too.
    if (!now || !sameSpans(*now, m_subtitles)) {
        m_messages.information(QStringLiteral("The subtitles changed while the sync ran. Nothing was changed; "
                                              "run the sync again."));
        return;
    }
    showResult(outcome);
}

void AutoSyncCommands::showResult(const AutoSyncOutcome &outcome)
{
    m_dialog = new AutoSyncDialog(outcome, undoLabel(m_source), &m_window);
    // The dialog deletes itself once closed, whether the user accepts or not.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Picking a segment in the dialog highlights its row and seeks the preview there.
    connect(m_dialog, &AutoSyncDialog::segmentChosen, this, [this](int row) {
        m_range.highlightRow(row);
        m_preview.seekToRow(row);
    });
    // The handler captures this dialog's own pointer, not whatever m_dialog holds later.
    AutoSyncDialog *dialog = m_dialog;
    connect(dialog, &QDialog::accepted, this, [this, dialog] { apply(dialog->chosenSegments()); });
    // Window-modal: the document stays as the segments were found for until the user decides.
    dialog->open();
}

void AutoSyncCommands::apply(const std::vector<sync::SyncSegment> &segments)
{
    auto edit = sync::segmentsEdit(m_model.document(), segments);
    // segmentsEdit can still refuse the segments against the current document; its reason is shown
    // and nothing is pushed.
    if (!edit) {
        m_messages.information(QStringLiteral("Nothing was changed: %1.").arg(QString::fromStdString(edit.error())));
        return;
    }
    // An empty edit is not pushed, so undo gains no step that changes nothing.
    if ((*edit)->isEmpty()) {
        emit said(QStringLiteral("The subtitles were already in place: nothing was changed"));
        return;
    }
    // The command is named after the sync source and is given m_range.ShowRange as its callback.
    m_undoStack.push(new EditCommand(m_model, undoLabel(m_source), std::move(*edit), [this] { m_range.ShowRange(); }));
}

} // namespace vorka
