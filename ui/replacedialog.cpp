/*
 * Builds a fixed-size tool window with two centred, bold text fields laid out in twips. Paste
 * copies the clipboard's text into the find field. Replace passes both texts to the callback given
 * at construction and then accepts, while Cancel rejects. The dialog opens centred on its parent's
 * screen, or on the primary screen when it has no parent.
 */
#include "ui/replacedialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "ui/picturebutton.h"
#include "ui/placement.h"
#include "ui/twips.h"
#include "ui/windowfont.h"

namespace vorka {

namespace {

// The two text fields share one look: centred text in a bold window font.
QLineEdit *textField(QWidget *parent, const char *name, QRect where)
{
    auto *field = place(new QLineEdit(parent), name, where);
    field->setAlignment(Qt::AlignCenter);
    field->setFont(windowFont(9.75, true));
    return field;
}

} // namespace

ReplaceDialog::ReplaceDialog(Replace replace, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_replace(std::move(replace))
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("  Replace text in title"));
    setFont(windowFont(8.25));
    setFixedSize(twips(6360), twips(1800));
    // A background colour in the palette paints nothing on its own; autoFillBackground makes the
    // dialog fill itself with it.
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(grey);
    setAutoFillBackground(true);

    auto *heading = place(new QLabel(QStringLiteral("Find and replace with "), this), "Label1", twipsRect(2040, 120, 2175, 375));
    heading->setFont(windowFont(9.75));
    m_find = textField(this, "Text1", twipsRect(240, 600, 2415, 360));
    auto *paste = place(new PictureButton(QString(), QStringLiteral(":/icons/paste.svg"), this), "Command4",
                        twipsRect(2680, 640, 375, 300));
    paste->setToolTip(QStringLiteral("Ljepljenje podataka o korisniku"));
    place(new QLabel(QStringLiteral(" - - - >"), this), "Label2", twipsRect(3120, 680, 495, 255));
    m_replacement = textField(this, "Text2", twipsRect(3720, 600, 2415, 360));
    auto *replaceButton = place(new QPushButton(QStringLiteral("Replace"), this), "Command1", twipsRect(1680, 1200, 975, 375));
    auto *cancel = place(new QPushButton(QStringLiteral("Cancel"), this), "Command2", twipsRect(3720, 1200, 975, 375));
    // With auto-default off, focusing Cancel does not make it the button that Enter presses.
    replaceButton->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // Enter in either field replaces.
    replaceButton->setDefault(true);

    connect(paste, &QAbstractButton::clicked, this, &ReplaceDialog::pasteClipboard);
    connect(replaceButton, &QAbstractButton::clicked, this, &ReplaceDialog::replaceClicked);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);

    // Centred on the screen's full geometry, taskbar area included. When no screen can be found,
    // the dialog keeps the position the window system gives it.
    if (const QScreen *current = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = current->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void ReplaceDialog::pasteClipboard()
{
    // A clipboard without text leaves the field as it is.
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty())
        m_find->setText(text);
}

void ReplaceDialog::replaceClicked()
{
    // An empty callback is skipped, but the dialog still closes as accepted. Either text may be
    // empty and is passed as it is.
    if (m_replace)
        m_replace(m_find->text(), m_replacement->text());
    accept();
}

} // namespace vorka
