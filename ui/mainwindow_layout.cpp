// The window's controls at their places, in twips.
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/mediaplayer.h"
#include "ui/mainwindow.h"
#include "ui/picturebutton.h"
#include "ui/rangeslider.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/svgicon.h"
#include "ui/twips.h"
#include "ui/windowfont.h"

namespace vorka {

namespace {

const QString kZeroTime = QStringLiteral("00:00:00,000");

// Gives the widget the object name it is known by and sets its geometry to the given rectangle, as
// made by twipsRect.
template <typename Widget>
Widget *place(Widget *widget, const char *name, QRect twipsGeometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(twipsGeometry);
    return widget;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, QRect where,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *result = place(new QLabel(caption, parent), name, where);
    result->setAlignment(alignment);
    return result;
}

// A null icon gives an empty path and so a button without a picture. Otherwise the name picks an
// SVG from the :/icons resources.
PictureButton *pictureButton(QWidget *parent, const char *name, const QString &caption, const char *icon,
                             QRect where)
{
    const QString path = icon ? QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon)) : QString();
    return place(new PictureButton(caption, path, parent), name, where);
}

// A group box drawn with its border, as each framed area of the form is.
QGroupBox *frame(QWidget *parent, const char *name, QRect where)
{
    auto *box = place(new QGroupBox(parent), name, where);
    box->setFlat(false);
    return box;
}

} // namespace

// Builds the table frame, the hidden scratch table, the two cell editors and the row popup menu.
// The editors and the menu are only created and named here.
void MainWindow::buildTablePanel()
{
    auto *panel = frame(this, "Frame2", twipsRect(4800, 4740, 8295, 4695));
    m_table = place(new SubtitleTableView(panel), "MSHFlexGrid1", twipsRect(120, 240, 8055, 4335));
    m_table->setSubtitleModel(m_model);
    // Hidden until a file has been read successfully.
    m_table->hide();

    // The scratch table holds the last joined file; it is never shown.
    auto *scratch = place(new QTableView(panel), "MSHFlexGrid2", twipsRect(5280, 600, 2415, 1335));
    scratch->setModel(m_scratchModel);
    scratch->hide();

    // The time editor and the text editor of the table, hidden until a cell is edited.
    QPalette yellow;
    yellow.setColor(QPalette::Window, Qt::yellow);
    yellow.setColor(QPalette::Base, Qt::yellow);
    auto *timeEditor = place(new QWidget(panel), "Picture1", twipsRect(1320, 1320, 1815, 255));
    timeEditor->setAutoFillBackground(true);
    timeEditor->setPalette(yellow);
    // One label draws the separators behind the four fields, which sit at 0, 270, 540 and 810
    // twips.
    label(timeEditor, "Label13", QStringLiteral("     :     :     ,"), twipsRect(15, 0, 1440, 255));
    const struct {
        const char *name;
        int left;
        int width;
        int maxLength;
        const char *text;
    } fields[] = {{"TxH", 0, 240, 2, "00"}, {"TxM", 270, 240, 2, "00"}, {"TxS", 540, 240, 2, "00"}, {"TxMs", 810, 350, 3, "000"}};
    for (const auto &field : fields) {
        auto *edit = place(new QLineEdit(QString::fromLatin1(field.text), timeEditor), field.name,
                           twipsRect(field.left, 0, field.width, 285));
        edit->setMaxLength(field.maxLength);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        edit->setPalette(yellow);
    }
    timeEditor->hide();
    auto *textEditor = place(new QPlainTextEdit(panel), "Text12", twipsRect(5280, 2520, 1575, 525));
    textEditor->setPalette(yellow);
    textEditor->setFont(windowFont(9.75));
    textEditor->hide();

    // The menu is owned by the window, and its actions carry the object names they are known by.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuMenu"));
    menu->addAction(QStringLiteral("Delete title"))->setObjectName(QStringLiteral("mnuDelete"));
    menu->addAction(QStringLiteral("Add before"))->setObjectName(QStringLiteral("mnuAddBefore"));
    menu->addAction(QStringLiteral("Add after "))->setObjectName(QStringLiteral("mnuAddAfter"));
}

} // namespace vorka
