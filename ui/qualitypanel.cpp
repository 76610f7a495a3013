/*
 * Builds the Quality dock: a preset chooser, a note shown while no shot changes are known, the
 * findings table over a QualityModel, and the two fix buttons. A preset becomes timing rules at
 * the current frame rate, goes onto the subtitle model, and only then is every finding recomputed.
 * setShotChanges settles the frame rate first and then hands the cuts and their tolerance to the
 * model. fix runs the general fixes and, when cuts are known, the shot-change fixes on the times
 * those leave. Each edit goes onto the undo stack, and the counts of fixed and remaining findings
 * go out through said().
 */
#include "ui/qualitypanel.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

#include "timing/qualityfix.h"
#include "timing/qualityrules.h"
#include "timing/shotquality.h"
#include "ui/editcommand.h"
#include "ui/qualitymodel.h"
#include "ui/settings.h"
#include "ui/subtitlemodel.h"

namespace vorka {

namespace {

// The preset is saved by its name rather than its index, so a saved name no longer offered falls
// back to the first preset.
constexpr const char *kPresetKey = "quality/preset";
// An edge this many frames or fewer beside a cut flickers across it.
constexpr int kShotChangeFrames = 3;

} // namespace

QualityPanel::QualityPanel(SubtitleModel &subtitles, QUndoStack &undoStack, QWidget *parent)
    : QDockWidget(QStringLiteral("Quality"), parent), m_subtitles(subtitles), m_undoStack(undoStack)
{
    setObjectName(QStringLiteral("qualityPanel"));
    toggleViewAction()->setObjectName(QStringLiteral("actionQuality"));
    toggleViewAction()->setText(QStringLiteral("&Quality"));
    toggleViewAction()->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Q")));

    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);

    m_preset = new QComboBox(body);
    m_preset->setObjectName(QStringLiteral("qualityPreset"));
    m_preset->setToolTip(QStringLiteral("The limits the checks and the table's marks use"));
    for (const QualityPreset &preset : qualityPresets())
        m_preset->addItem(QString::fromUtf8(preset.name));
    layout->addWidget(m_preset);

    m_shotNote = new QLabel(QStringLiteral("“Near a shot change” needs a video's cuts: load a video and show "
                                           "View → Timeline"),
                            body);
    m_shotNote->setObjectName(QStringLiteral("qualityShotNote"));
    m_shotNote->setWordWrap(true);
    layout->addWidget(m_shotNote);

    m_model = new QualityModel(subtitles, this);
    m_view = new QTableView(body);
    m_view->setObjectName(QStringLiteral("qualityFindings"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Measured once from the widest texts, not from the rows: a list of 100,000 findings stays quick.
    const QFontMetrics metrics = m_view->fontMetrics();
    m_view->setColumnWidth(QualityModel::SubtitleColumn, metrics.horizontalAdvance(QStringLiteral("0000000")));
    m_view->setColumnWidth(QualityModel::RuleColumn, metrics.horizontalAdvance(QStringLiteral("Too many lines  ")));
    layout->addWidget(m_view);

    auto *buttons = new QHBoxLayout;
    m_fixSelected = new QPushButton(QStringLiteral("&Fix"), body);
    m_fixSelected->setObjectName(QStringLiteral("qualityFix"));
    m_fixSelected->setToolTip(QStringLiteral("Fix the selected findings where there is room"));
    m_fixAll = new QPushButton(QStringLiteral("Fix &all"), body);
    m_fixAll->setObjectName(QStringLiteral("qualityFixAll"));
    m_fixAll->setToolTip(QStringLiteral("Fix every finding where there is room"));
    buttons->addWidget(m_fixSelected);
    buttons->addWidget(m_fixAll);
    buttons->addStretch();
    layout->addLayout(buttons);
    setWidget(body);

    // Any cell's UserRole gives the finding's subtitle number. Both a click and an activation,
    // such as from the keyboard, go to that subtitle.
    connect(m_view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { emit subtitleChosen(m_model->data(index, Qt::UserRole).toInt()); });
    connect(m_view, &QAbstractItemView::activated, this,
            [this](const QModelIndex &index) { emit subtitleChosen(m_model->data(index, Qt::UserRole).toInt()); });
    connect(m_fixSelected, &QPushButton::clicked, this, [this] { fix(true); });
    connect(m_fixAll, &QPushButton::clicked, this, [this] { fix(false); });

    const QString saved = settings::value(QLatin1String(kPresetKey), QStringLiteral("default")).toString();
    // findText gives -1 for an unknown name, and std::max turns that into index 0.
    m_preset->setCurrentIndex(std::max(0, m_preset->findText(saved)));
    // The preset is applied by hand before the signal is connected, so the start-up choice neither
    // writes the setting back nor recomputes twice.
    usePreset(m_preset->currentIndex());
    connect(m_preset, &QComboBox::currentIndexChanged, this, [this](int index) {
        settings::setValue(QLatin1String(kPresetKey), m_preset->itemText(index));
        usePreset(index);
    });
}

void QualityPanel::usePreset(int index)
{
    const auto &presets = qualityPresets();
    // An index outside the list, such as -1 from an empty combo box, changes nothing.
    if (index < 0 || index >= static_cast<int>(presets.size()))
        return;
    // The rules depend on m_frameRate because a preset's gap in frames follows it. They must reach
    // the subtitle model before recomputeAll, which reads them from there.
    m_subtitles.setTimingRules(presetRules(presets[static_cast<std::size_t>(index)], m_frameRate));
    m_model->recomputeAll();
}

void QualityPanel::setShotChanges(std::vector<std::int64_t> ms, double frameRate)
{
    // The note is visible only while no cuts are known.
    m_shotNote->setVisible(ms.empty());
    // Any frame-rate change re-applies the preset first. The model's setShotChanges then
    // recomputes every finding again with the new tolerance.
    setFrameRate(frameRate);
    m_model->setShotChanges(std::move(ms), shotChangeTolerance(kShotChangeFrames, frameRate));
}

void QualityPanel::setFrameRate(double frameRate)
{
    // The same rate returns early and avoids a full recompute.
    if (frameRate == m_frameRate)
        return;
    m_frameRate = frameRate;
    usePreset(m_preset->currentIndex());
}

void QualityPanel::fix(bool selectedOnly)
{
    const SubtitleDocument &document = m_subtitles.document();
    if (document.isEmpty())
        return;
    std::vector<int> numbers;
    if (selectedOnly) {
        // Only the subtitles of the selected findings; those between them stay as they are.
        const QModelIndexList rows = m_view->selectionModel()->selectedRows();
        // With nothing selected, nothing happens and nothing is said.
        if (rows.isEmpty())
            return;
        numbers.reserve(static_cast<std::size_t>(rows.size()));
        // The subtitle number is taken from each selected finding. A subtitle with several
        // selected findings appears once per finding.
        for (const QModelIndex &row : rows)
            numbers.push_back(m_model->data(row, Qt::UserRole).toInt());
    }
    // Fix all covers subtitles 1..subtitleCount, while numbers stays empty.
    QualityFixResult result = selectedOnly ? fixQuality(document, numbers, m_subtitles.timingRules())
                                           : fixQuality(document, 1, document.subtitleCount(), m_subtitles.timingRules());
    std::size_t fixed = result.fixed.size();
    std::size_t left = result.left.size();
    const QString caption = QStringLiteral("Fix quality");
    const bool shots = m_model->knowsShotChanges();
    // The edges beside shot changes are fixed in the times the other fixes leave; both are one
    // undo step.
    const bool both = shots && result.edit;
    // A macro is needed only when two commands may be pushed; a single push is already one undo
    // step.
    if (both)
        m_undoStack.beginMacro(caption);
    bool changed = false;
    if (result.edit) {
        // QUndoStack::push runs the command's redo, so the document that fixShotChanges reads
        // below already holds these fixed times.
        m_undoStack.push(new EditCommand(m_subtitles, caption, std::move(result.edit)));
        changed = true;
    }
    if (shots) {
        if (!selectedOnly) {
            // Fix all hands every number to the shot-change pass. For example, 3 subtitles give
            // {1, 2, 3}.
            numbers.resize(static_cast<std::size_t>(document.subtitleCount()));
            for (std::size_t k = 0; k < numbers.size(); ++k)
                numbers[k] = static_cast<int>(k) + 1;
        }
        QualityFixResult atCuts = fixShotChanges(document, std::move(numbers), m_model->shotRule(),
                                                 m_subtitles.timingRules());
        // The counts add both passes together for the message.
        fixed += atCuts.fixed.size();
        left += atCuts.left.size();
        if (atCuts.edit) {
            m_undoStack.push(new EditCommand(m_subtitles, caption, std::move(atCuts.edit)));
            changed = true;
        }
    }
    if (both)
        m_undoStack.endMacro();
    // Neither pass produced an edit, so nothing was pushed.
    if (!changed) {
        emit said(QStringLiteral("Nothing could be fixed; %1 left").arg(left));
        return;
    }
    emit said(QStringLiteral("Fixed %1, %2 left").arg(fixed).arg(left));
}

} // namespace vorka
