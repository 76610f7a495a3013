#pragma once

#include <functional>

#include <QDialog>

class QLineEdit;

namespace vorka {

// Form3, "  Replace text in title": the text to find (Text1, with a paste button Command4), the
// replacement (Text2), "Replace" (Command1) and "Cancel" (Command2). Made afresh for each use,
// so both fields start empty. "Replace" hands the two texts to replace and closes the dialog.
class ReplaceDialog : public QDialog {
    Q_OBJECT

public:
    using Replace = std::function<void(const QString &find, const QString &replacement)>;

    ReplaceDialog(Replace replace, QWidget *parent = nullptr);

    QLineEdit *findField() const { return m_find; }
    QLineEdit *replacementField() const { return m_replacement; }

    // The buttons' work.
    void pasteClipboard();
    void replaceClicked();

private:
    Replace m_replace;
    QLineEdit *m_find = nullptr;
    QLineEdit *m_replacement = nullptr;
};

} // namespace vorka
