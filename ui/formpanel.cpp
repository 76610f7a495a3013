#include "ui/formpanel.h"

#include <algorithm>

#include "ui/filebar.h"
#include "ui/offsetpanel.h"
#include "ui/playerpanel.h"
#include "ui/rangestrip.h"
#include "ui/stopwatch.h"
#include "ui/tablepanel.h"
#include "ui/timingbuttons.h"
#include "ui/twips.h"
#include "ui/windowlayout.h"

namespace vorka {

namespace {

// The form's heights were those of a window with 480 twips of title bar and borders; here they
// are the panel's own.
constexpr int kFrameTwips = 480;
constexpr int kCompactHeightTwips = 2300;
constexpr int kClientWidthTwips = 13215;
constexpr int kClientHeightTwips = 9585;

} // namespace

QSize FormPanel::compactSize()
{
    return {twips(kClientWidthTwips), twips(kCompactHeightTwips - kFrameTwips)};
}

QSize FormPanel::fullSize()
{
    return {twips(kClientWidthTwips), twips(kClientHeightTwips)};
}

// The order of building is the order of the window's tab chain.
FormPanel::FormPanel(SubtitleModel &model, MediaPlayer &player, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormPanel"));
    m_fileBar = new FileBar(*this);
    m_rangeStrip = new RangeStrip(*this);
    m_offset = new OffsetPanel(*this);
    m_stopwatch = new Stopwatch(*this);
    m_timingButtons = new TimingButtons(*this);
    m_playerPanel = new PlayerPanel(*this, player);
    m_tablePanel = new TablePanel(*this, model);
    m_layout = new WindowLayout(*m_playerPanel, *m_tablePanel, this);
    setMinimumSize(compactSize());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FormPanel::expand()
{
    m_expanded = true;
    setMinimumSize(fullSize());
    arrange();
}

void FormPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void FormPanel::arrange()
{
    // The bars across the top take any extra width, compact or not; compact, nothing below them
    // is in view, and it keeps its place.
    const int wider = std::max(0, width() - fullSize().width());
    m_fileBar->widen(wider);
    m_rangeStrip->widen(wider);
    m_layout->arrange(m_expanded ? size() - fullSize() : QSize());
}

} // namespace vorka
