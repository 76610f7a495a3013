/*
 * Draws the current subtitle over the video picture, as a transparent widget that an event filter
 * keeps on the picture's geometry. refresh runs on every model change, position change, video
 * change and toggle. When the toggle is checked and a video is loaded, it looks up the subtitle at
 * the video position in m_index and turns its text into markup; the index is rebuilt only after
 * the model has changed. The widget hides when no subtitle is current and repaints only when the
 * row or the markup differs. paintEvent lays the markup out in a QTextDocument and draws it twice:
 * first a black outline, then white text over it.
 */
#include "ui/subtitleoverlay.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/playerpanel.h"
#include "ui/settings.h"
#include "ui/showntext.h"
#include "ui/subtitlemarkup.h"
#include "ui/subtitlemodel.h"
#include "ui/videopreview.h"

namespace vorka {

namespace {

// The toggle's state persists under this key and is off when nothing was saved.
const QString kShownKey = QStringLiteral("view/subtitlesOnPicture");

// The characters of a subtitle drawn at most: a line of millions would stall the window.
constexpr qsizetype kShownCharacters = 500;

} // namespace

SubtitleOverlay::SubtitleOverlay(PlayerPanel &panel, const SubtitleModel &model, VideoPreview &preview)
    : QWidget(panel.frame()), m_model(model), m_preview(preview)
{
    setObjectName(QStringLiteral("subtitleOverlay"));
    // Clicks pass through to the picture and the click area beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // Over the picture, under the position label on its lower edge and the click area.
    m_picture = panel.video() ? panel.video() : panel.pictureLabel();
    stackUnder(panel.positionLabel());
    // Moves and resizes of the picture reach eventFilter, which keeps this widget over it;
    // followPicture sets the first geometry.
    m_picture->installEventFilter(this);
    followPicture();

    m_toggle = new QAction(QStringLiteral("Show subtitles on the &picture"), this);
    m_toggle->setObjectName(QStringLiteral("actionSubtitlesOnPicture"));
    m_toggle->setCheckable(true);
    m_toggle->setChecked(settings::value(kShownKey, false).toBool());
    connect(m_toggle, &QAction::toggled, this, [this](bool on) {
        settings::setValue(kShownKey, on);
        refresh();
    });

    const auto changed = [this] {
        // Any model change can move subtitles in time, so the index is only marked stale here and
        // is rebuilt at the next lookup.
        m_indexStale = true;
        refresh();
    };
    connect(&model, &QAbstractItemModel::dataChanged, this, changed);
    connect(&model, &QAbstractItemModel::modelReset, this, changed);
    connect(&model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, changed);
    // A position change only looks the time up and reuses the index.
    connect(&preview, &VideoPreview::positionChanged, this, &SubtitleOverlay::refresh);
    connect(&preview, &VideoPreview::videoChanged, this, &SubtitleOverlay::refresh);
    refresh();
}

bool SubtitleOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        followPicture();
    return QWidget::eventFilter(watched, event);
}

void SubtitleOverlay::followPicture()
{
    setGeometry(m_picture->geometry());
}

void SubtitleOverlay::refresh()
{
    int row = 0;
    // With the toggle off or no video, row stays 0 and the overlay hides.
    if (m_toggle && m_toggle->isChecked() && m_preview.hasVideo()) {
        if (m_indexStale) {
            m_index.rebuild(m_model.document());
            m_indexStale = false;
        }
        // Any row that is not above 0 is treated as no subtitle at that time.
        row = m_index.rowAt(m_preview.videoPosition());
    }
    // shownText is given kShownCharacters as its limit, so the markup never starts from a text of
    // megabytes.
    const QString markup = row > 0 ? subtitleMarkup(shownText(m_model.document().subtitle(row).text,
                                                                       kShownCharacters))
                                   : QString();
    setVisible(row > 0);
    // Position updates arrive often; an unchanged subtitle skips the repaint.
    if (row == m_row && markup == m_markup)
        return;
    m_row = row;
    m_markup = markup;
    update();
}

void SubtitleOverlay::paintEvent(QPaintEvent *)
{
    if (m_markup.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = this->font();
    // The font scales with the picture: a picture 280 px high gives 20 px, and the size never
    // drops below 10 px.
    font.setPixelSize(std::max(10, height() / 14));
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    // A width of 90% together with the 5% offset below centres the block, leaving a margin on each
    // side.
    document.setTextWidth(width() * 0.9);
    document.setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    // First a black outline (the text drawn thick in black), then the text in white over it.
    document.setHtml(QStringLiteral("<span style=\"color:#000\">%1</span>").arg(m_markup));
    QTextCharFormat stroke;
    // The outline is an eighth of the font size and at least 2 px; a 20 px font gives 2 px.
    stroke.setTextOutline(QPen(Qt::black, std::max(2, font.pixelSize() / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    all.mergeCharFormat(stroke);
    // Bottom centre, clear of the position label on the picture's lower edge.
    const qreal margin = std::max<qreal>(height() * 0.08, 20);
    painter.translate(width() * 0.05, height() - margin - document.size().height());
    document.drawContents(&painter);
    // The layout is the same, so the white text falls exactly on the outline; setHtml replaces the
    // content and with it the merged outline format, so this pass draws plain white text.
    document.setHtml(QStringLiteral("<span style=\"color:#fff\">%1</span>").arg(m_markup));
    document.drawContents(&painter);
}

} // namespace vorka
