/*
 * Builds the About dialog as a fixed-size tool window laid out in twips, and keeps one per main
 * window as a direct child. showFor finds that child or makes it, then centres it on the owner's
 * screen if hidden and raises it. OK only hides it, so the same box is found again later; closeFor
 * closes it along with the window.
 */
#include "ui/aboutbox.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "ui/svgicon.h"
#include "ui/twips.h"

namespace vorka {

AboutBox::AboutBox(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Vorka SRT ver.1.0"));
    setModal(false);
    setFixedSize(twips(4560), twips(5670));
    setAutoFillBackground(true);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setGeometry(twipsRect(360, 500, 3960, 1035));
    // The label's size comes from setGeometry above, so the pixmap is made at the final size and
    // the dialog's pixel ratio.
    logo->setPixmap(svgPixmap(QStringLiteral(":/icons/logo.svg"), logo->size(), devicePixelRatioF()));

    auto *text = new QLabel(QStringLiteral("Vorka SRT ver.1.0\n\nRetimes and edits SubRip (.srt) subtitles\n"
                                           "against the video they belong to."),
                            this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setWordWrap(true);
    text->setGeometry(twipsRect(360, 1800, 3960, 2400));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(twipsRect(1680, 5040, 1095, 375));
    ok->setDefault(true);
    // Hiding keeps the box as the window's child for showFor to find again.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}

void AboutBox::showCentred()
{
    const QWidget *owner = parentWidget();
    // A visible box keeps the place the user gave it and is only raised.
    if (const QScreen *current = owner ? owner->screen() : screen(); current && !isVisible())
        move(current->geometry().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    // Active, so that Escape and Enter reach it rather than the window behind.
    activateWindow();
}

void AboutBox::showFor(QWidget &window)
{
    // Only a direct child counts, so an AboutBox made for another widget is not reused.
    auto *box = window.findChild<AboutBox *>(QString(), Qt::FindDirectChildrenOnly);
    if (!box)
        box = new AboutBox(&window);
    box->showCentred();
}

void AboutBox::closeFor(QWidget &window)
{
    if (auto *box = window.findChild<AboutBox *>(QString(), Qt::FindDirectChildrenOnly))
        box->close();
}

} // namespace vorka
