/*
 * Declares the QMessageBox-based message boxes, which keep only a guarded pointer to their parent
 * widget.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/messageboxes.h"

namespace vorka {

// Message boxes as modal QMessageBox dialogs over the window.
class QtMessageBoxes : public MessageBoxes {
public:
    // The QPointer becomes null if the widget is destroyed; boxes shown after that have no parent.
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    void information(const QString &text, const QString &title = {}) override;
    void plain(const QString &text, const QString &title = {}) override;
    bool question(const QString &text, const QString &title = {}) override;
    SaveChoice askSaveChanges(const QString &fileName) override;
    ChangedChoice askChangedOnDisk(const QString &fileName) override;
    void list(const QString &text, const QStringList &items) override;
    void beep() override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace vorka
