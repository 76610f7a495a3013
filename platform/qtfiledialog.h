#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/filedialog.h"

namespace vorka {

// The file dialog as Qt's own (non-native) QFileDialog.
class QtFileDialog : public FileDialog {
public:
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    // "List Files|*.srt" as a Qt name filter; the pattern matches in any letter case.
    static QString qtNameFilter(const QString &filter);

protected:
    std::optional<QString> pick(Mode mode) override;
    bool confirmOverwrite(const QString &path) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace vorka
