#include "ui/rangestrip.h"

#include <QFrame>

#include "ui/placement.h"
#include "ui/rangeslider.h"
#include "ui/twips.h"
#include "ui/windowfont.h"

namespace vorka {

namespace {

const QString kZeroTime = QStringLiteral("00:00:00,000");

// A rule of the given colour across the window.
QWidget *rule(QWidget &window, const char *name, int top, int thickness, const QColor &colour)
{
    auto *line = place(new QFrame(&window), name, QRect(twips(240), top, twips(12960 - 240), thickness));
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

} // namespace

RangeStrip::RangeStrip(QWidget &window) : QObject(&window)
{
    setObjectName(QStringLiteral("RangeStrip"));
    auto *heading = placeLabel(&window, "Label1", QStringLiteral("S U B T I T L E     R A N G E"),
                               twipsRect(360, 1920, 12615, 255), Qt::AlignCenter);
    heading->setFont(windowFont(8.25, true, QStringLiteral("Tahoma")));
    m_selectStart = placePictureButton(&window, "Command4", QStringLiteral("Select Start"), "select-start",
                                       twipsRect(240, 2160, 735, 885));
    m_slider = place(new RangeSlider(&window), "Slider1", twipsRect(1080, 2160, 11055, 555));
    // The slider paints its background in the window's grey rather than the standard control colour.
    m_slider->setAutoFillBackground(true);
    QPalette sliderPalette = m_slider->palette();
    sliderPalette.setColor(QPalette::Window, window.palette().color(QPalette::Window));
    m_slider->setPalette(sliderPalette);
    m_slider->setRange(0, 10);
    // Nothing to step through until a file brings subtitles.
    m_slider->setEnabled(false);
    m_selectEnd = placePictureButton(&window, "Command5", QStringLiteral("Select End"), "select-end",
                                     twipsRect(12240, 2160, 735, 885));
    // The position labels have room for seven-digit row numbers: the start time moves right,
    // the end's position label reaches left and keeps its text next to the end time.
    m_startPosition = placeLabel(&window, "Label4", QStringLiteral("Position"), twipsRect(1200, 2880, 1800, 255));
    m_startTime = placeLabel(&window, "LabelStart", kZeroTime, twipsRect(3000, 2880, 1095, 255));
    m_videoTime = placeLabel(&window, "Label15", kZeroTime, twipsRect(6120, 2880, 1095, 255));
    m_endPosition = placeLabel(&window, "Label5", QStringLiteral("Position"), twipsRect(9000, 2880, 1980, 255));
    m_endPosition->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_endTime = placeLabel(&window, "LabelEnd", kZeroTime, twipsRect(11040, 2880, 1095, 255));

    // Line1 and Line2: a grey line two pixels wide with a white one over it, an etched rule.
    QWidget *grey = rule(window, "Line1", twips(3360), 2, QColor(0x80, 0x80, 0x80));
    QWidget *white = rule(window, "Line2", twips(3360) + 1, 1, Qt::white);

    for (auto [widget, follow] : {std::pair<QWidget *, Follow>{heading, Follow::Width}, {m_slider, Follow::Width},
                                  {grey, Follow::Width}, {white, Follow::Width}, {m_selectEnd, Follow::Place},
                                  {m_endPosition, Follow::Place}, {m_endTime, Follow::Place},
                                  {m_videoTime, Follow::HalfPlace}})
        m_built.push_back({widget, widget->geometry(), follow});
}

void RangeStrip::widen(int extra)
{
    for (const Built &built : m_built) {
        switch (built.follow) {
        case Follow::Width:
            built.widget->setGeometry(built.place.adjusted(0, 0, extra, 0));
            break;
        case Follow::Place:
            built.widget->setGeometry(built.place.translated(extra, 0));
            break;
        case Follow::HalfPlace:
            built.widget->setGeometry(built.place.translated(extra / 2, 0));
            break;
        }
    }
}

} // namespace vorka
