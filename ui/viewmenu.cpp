#include "ui/viewmenu.h"

#include <QGridLayout>
#include <QMainWindow>
#include <QMenu>

#include "ui/formpanel.h"
#include "ui/menus.h"
#include "ui/qualitypanel.h"
#include "ui/rangecontroller.h"
#include "ui/rangeslider.h"
#include "ui/rangestrip.h"
#include "ui/statusline.h"
#include "ui/subtitleoverlay.h"
#include "ui/tablepanel.h"
#include "ui/timelinestrip.h"
#include "ui/timelineview.h"
#include "ui/videopreview.h"
#include "ui/windowparts.h"
#include "ui/windowplacement.h"

namespace vorka {

ViewMenu::ViewMenu(const WindowParts &parts) : QObject(&parts.window)
{
    m_menu = parts.menus.addMenu(QStringLiteral("&View"));
    m_menu->setObjectName(QStringLiteral("menuView"));
    m_menu->addAction(parts.form.tablePanel().readingColumnsAction());
    m_menu->addAction((new SubtitleOverlay(parts.form.playerPanel(), parts.model, parts.preview))->toggleAction());
    addQualityDock(parts);
    addTimeline(parts);
}

void ViewMenu::addQualityDock(const WindowParts &parts)
{
    auto *quality = m_quality = new QualityPanel(parts.model, parts.undoStack, &parts.window);
    parts.window.addDockWidget(Qt::RightDockWidgetArea, quality);
    quality->hide();
    m_menu->addAction(quality->toggleViewAction());
    connect(quality, &QualityPanel::subtitleChosen, &parts.range, &RangeController::highlightRow);
    connect(quality, &QualityPanel::said, &parts.status, &StatusLine::say);
    // A preset's gap in frames follows the loaded film.
    VideoPreview &preview = parts.preview;
    connect(&preview, &VideoPreview::videoChanged, quality, [quality, &preview] { quality->setFrameRate(preview.frameRate()); });
    // The form keeps its size beside the dock: the window grows for it.
    connect(quality, &QDockWidget::visibilityChanged, &parts.placement, &WindowPlacement::refit);
}

void ViewMenu::addTimeline(const WindowParts &parts)
{
    // The timeline in the row under the form, across the whole width; it takes the height the
    // window has beyond the form's.
    QWidget *centre = parts.window.centralWidget();
    m_timeline = new TimelineStrip(parts.model, parts.range, *parts.form.rangeStrip().slider(), parts.preview, centre);
    auto *grid = static_cast<QGridLayout *>(centre->layout());
    grid->addWidget(m_timeline, 1, 0, 1, -1);
    // Hidden, its row must not take the height from the form.
    const auto stretch = [grid](bool shown) { grid->setRowStretch(1, shown ? 1 : 0); };
    stretch(m_timeline->toggleAction()->isChecked());
    connect(m_timeline->toggleAction(), &QAction::toggled, this, stretch);
    connect(&parts.placement, &WindowPlacement::expanded, m_timeline, &TimelineStrip::takeHeight);
    m_timeline->addViewItems(*m_menu);
    connect(m_timeline, &TimelineStrip::said, &parts.status, &StatusLine::say);
    // The quality checks look for edges beside the shot changes the timeline knows.
    const TimelineView &view = m_timeline->view();
    VideoPreview &preview = parts.preview;
    connect(&view, &TimelineView::shotChangesChanged, m_quality,
            [this, &view, &preview] { m_quality->setShotChanges(view.shotChanges(), preview.frameRate()); });
}

} // namespace vorka
