/*
 * Implements the message boxes as modal QMessageBox dialogs over the widget set with
 * setParentWidget. Each method builds a box, runs it with exec and maps the pressed button onto
 * the interface's answer. An empty title falls back to the application title, while the
 * save-changes, changed-on-disk and list boxes always use that title, with their text taken from
 * the base class.
 */
#include "platform/qtmessageboxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vorka {

namespace {

QString titleOr(const QString &title)
{
    return title.isEmpty() ? MessageBoxes::applicationTitle() : title;
}

} // namespace

void QtMessageBoxes::information(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Information, titleOr(title), text, QMessageBox::Ok, m_parent);
    box.exec();
}

void QtMessageBoxes::plain(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, titleOr(title), text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtMessageBoxes::question(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                    m_parent);
    // No is both the default and the escape button, so Enter or Escape answers false.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

MessageBoxes::SaveChoice QtMessageBoxes::askSaveChanges(const QString &fileName)
{
    QMessageBox box(QMessageBox::Warning, applicationTitle(), saveChangesText(fileName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_parent);
    // Cancel is the default and escape button, and any other exec result falls to Cancel as well.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

MessageBoxes::ChangedChoice QtMessageBoxes::askChangedOnDisk(const QString &fileName)
{
    QMessageBox box(QMessageBox::Warning, applicationTitle(), changedOnDiskText(fileName), QMessageBox::Cancel, m_parent);
    QPushButton *reload = box.addButton(QStringLiteral("&Reload"), QMessageBox::DestructiveRole);
    QPushButton *overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton *saveAs = box.addButton(QStringLiteral("Save &As..."), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    // clickedButton is compared with the added buttons because exec's return value does not
    // identify added buttons. Escape clicks Cancel, which matches none of them and so gives
    // Cancel.
    box.exec();
    if (box.clickedButton() == reload)
        return ChangedChoice::Reload;
    if (box.clickedButton() == overwrite)
        return ChangedChoice::Overwrite;
    if (box.clickedButton() == saveAs)
        return ChangedChoice::SaveAs;
    return ChangedChoice::Cancel;
}

void QtMessageBoxes::list(const QString &text, const QStringList &items)
{
    QMessageBox box(QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok, m_parent);
    // The items go into the informative text, one per line.
    box.setInformativeText(items.join(QLatin1Char('\n')));
    box.exec();
}

void QtMessageBoxes::beep()
{
    QApplication::beep();
}

} // namespace vorka
