/*
 * Holds the marked points for point sync, sorted by subtitle number, and keeps the status-bar
 * label and any open points dialog in step with them through pointsChanged. Mark, Apply and Clear
 * go into the menu. Apply opens a modal PointsDialog whose remove and apply signals come back to
 * removePoint and SyncToPoints. The sync runs through the TimingRunner as one undo step, and a
 * reset, insertion or removal of model rows clears the points.
 */
#include "ui/pointsynccommands.h"

#include <algorithm>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "platform/messageboxes.h"
#include "ui/menus.h"
#include "ui/rangecontroller.h"
#include "ui/statusline.h"
#include "ui/subtitlemodel.h"
#include "ui/videopreview.h"

namespace vorka {

namespace {

// The status bar and the undo step name this many points; the rest are counted.
constexpr std::size_t kPointsNamed = 4;

QString timeText(Milliseconds time)
{
    return QString::fromStdString(formatTimeCode(time));
}

} // namespace

PointSyncCommands::PointSyncCommands(QMenu &menu, QWidget &window, SubtitleModel &model, QUndoStack &undoStack,
                                     MessageBoxes &messages, RangeController &range, const VideoPreview &preview,
                                     StatusLine &status)
    : QObject(&window),
      m_window(window),
      m_model(model),
      m_messages(messages),
      m_range(range),
      m_preview(preview),
      m_status(status),
      m_runner(model, undoStack, messages)
{
    setObjectName(QStringLiteral("PointSyncCommands"));
    m_mark = menu.addAction(QStringLiteral("&Mark point at video position"), this, &PointSyncCommands::markPoint);
    m_mark->setObjectName(QStringLiteral("actionMarkPoint"));
    m_mark->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    // WindowShortcut makes Ctrl+M work anywhere in the window, not only while the menu has focus.
    m_mark->setShortcutContext(Qt::WindowShortcut);
    m_apply = menu.addAction(QStringLiteral("&Apply point sync..."), this, &PointSyncCommands::openPointsDialog);
    m_apply->setObjectName(QStringLiteral("actionApplyPointSync"));
    m_clear = menu.addAction(QStringLiteral("&Clear points"), this, &PointSyncCommands::clearPoints);
    m_clear->setObjectName(QStringLiteral("actionClearPoints"));

    greyWhileOpen(menu, m_mark, [this] { return m_preview.hasVideo(); });
    greyWhileOpen(menu, m_clear, [this] { return !m_points.empty(); });

    // The label belongs to the status line and stays hidden until pointsChanged gives it text.
    m_pointsLabel = new QLabel(&status);
    m_pointsLabel->setObjectName(QStringLiteral("statusPoints"));
    m_pointsLabel->hide();
    status.addPermanentWidget(m_pointsLabel);

    // A point names its subtitle by number, which no longer holds once rows came or went.
    connect(&model, &QAbstractItemModel::modelReset, this, &PointSyncCommands::clearPoints);
    connect(&model, &QAbstractItemModel::rowsInserted, this, &PointSyncCommands::clearPoints);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &PointSyncCommands::clearPoints);
}

void PointSyncCommands::markPoint()
{
    if (!m_preview.hasVideo()) {
        m_status.say(QStringLiteral("Points are marked at the video's position: no video is loaded"));
        return;
    }
    const int row = m_range.highlightedRow();
    // A highlighted row that the document does not contain marks nothing and says nothing.
    if (!m_model.document().contains(row))
        return;
    const Milliseconds position = m_preview.videoPosition();
    // lower_bound keeps m_points sorted: the first point at or after row is either that subtitle's
    // own point, whose start is replaced, or the place for the new one. With points 3 and 7,
    // marking 5 inserts between them, and marking 7 overwrites its start.
    const auto at = std::lower_bound(m_points.begin(), m_points.end(), row,
                                     [](const StartPoint &point, int subtitle) { return point.subtitle < subtitle; });
    if (at != m_points.end() && at->subtitle == row)
        at->newStart = position;
    else
        m_points.insert(at, StartPoint{row, position});
    pointsChanged();
    m_status.say(QStringLiteral("Subtitle %1 is to start at %2").arg(row).arg(timeText(position)));
}

void PointSyncCommands::clearPoints()
{
    // Returning early skips refreshing the label and the dialog when there is nothing to clear,
    // since every model reset or row change calls this.
    if (m_points.empty())
        return;
    m_points.clear();
    pointsChanged();
}

void PointSyncCommands::removePoint(int subtitle)
{
    // Removing a number that has no point still refreshes the label and the dialog.
    std::erase_if(m_points, [subtitle](const StartPoint &point) { return point.subtitle == subtitle; });
    pointsChanged();
}

void PointSyncCommands::pointsChanged()
{
    const QString text = pointsText();
    m_pointsLabel->setText(text);
    // The label hides when there are no points, because pointsText is then empty.
    m_pointsLabel->setVisible(!text.isEmpty());
    QStringList all;
    for (const StartPoint &point : m_points)
        all.append(QStringLiteral("%1 → %2").arg(point.subtitle).arg(timeText(point.newStart)));
    // The tooltip lists every point, while the label names only the first kPointsNamed.
    m_pointsLabel->setToolTip(all.join(QLatin1Char('\n')));
    if (m_dialog)
        m_dialog->setPoints(m_points);
}

QString PointSyncCommands::pointsText() const
{
    if (m_points.empty())
        return {};
    QStringList named;
    // With six points, four are named and then "… (6 points)" follows.
    for (std::size_t k = 0; k < m_points.size() && k < kPointsNamed; ++k)
        named.append(QStringLiteral("%1 → %2").arg(m_points[k].subtitle).arg(timeText(m_points[k].newStart)));
    if (m_points.size() > kPointsNamed)
        named.append(QStringLiteral("… (%1 points)").arg(m_points.size()));
    return QStringLiteral("Points: ") + named.join(QStringLiteral(", "));
}

QString PointSyncCommands::undoName() const
{
    QStringList numbers;
    for (std::size_t k = 0; k < m_points.size() && k < kPointsNamed; ++k)
        numbers.append(QString::number(m_points[k].subtitle));
    if (m_points.size() > kPointsNamed)
        numbers.append(QStringLiteral("…"));
    // Points 2, 5 and 9 give the detail "(2, 5, 9)"; with more than four, the list ends in "…".
    return TimingRunner::undoLabel(TimingCommand::PointSync, QStringLiteral("(%1)").arg(numbers.join(QStringLiteral(", "))));
}

void PointSyncCommands::openPointsDialog()
{
    if (m_points.empty()) {
        // The key in force, which the Keyboard settings may have changed or taken away.
        const QKeySequence key = m_mark->shortcut();
        const QString keyText = key.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(key.toString(QKeySequence::NativeText));
        m_messages.information(QStringLiteral("No points are marked. Highlight a subtitle, bring the video to where it "
                                              "should start and choose \"Mark point at video position\"%1.")
                                   .arg(keyText));
        return;
    }
    auto *dialog = new PointsDialog(m_model.document(), m_range.range(), &m_window);
    // WA_DeleteOnClose frees the dialog once it closes; m_dialog is a QPointer, so it then reads
    // null and pointsChanged stops feeding it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &PointsDialog::removeRequested, this, &PointSyncCommands::removePoint);
    connect(dialog, &PointsDialog::applyRequested, this, &PointSyncCommands::SyncToPoints);
    // Set before setPoints and exec so that removals made during the modal loop reach the dialog.
    m_dialog = dialog;
    dialog->setPoints(m_points);
    dialog->exec();
}

void PointSyncCommands::SyncToPoints()
{
    const SubtitleRange selected = m_range.range();
    // The sync reads these copies, so they stay fixed for the run even if m_points is cleared
    // meanwhile.
    const std::vector<StartPoint> points = m_points;
    // kind stays Refused unless the lambda runs and records another outcome, and a Refused outcome
    // leaves the dialog open.
    Outcome::Kind kind = Outcome::Kind::Refused;
    m_runner.run(
        undoName(),
        [&] {
            TimingResult result = vorka::SyncToPoints(m_model.document(), selected, points);
            kind = result.outcome.kind();
            return result;
        },
        [this] { m_range.ShowRange(); });
    if (kind == Outcome::Kind::Unchanged)
        m_status.say(QStringLiteral("No time of the range changes: nothing was changed"));
    // A refused sync keeps the dialog and its points on show; an applied or unchanged sync closes
    // it.
    if (m_dialog && (kind == Outcome::Kind::Applied || kind == Outcome::Kind::Unchanged))
        m_dialog->accept();
}

} // namespace vorka
