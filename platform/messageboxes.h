#pragma once

#include <QString>
#include <QStringList>

namespace vorka {

// The window's message boxes. Every box shows the application title "Vorka SRT" unless it names
// its own; the window never builds a QMessageBox itself, so the tests can read the texts and
// answer through FakeMessageBoxes.
class MessageBoxes {
public:
    enum class SaveChoice { Save, Discard, Cancel };
    enum class ChangedChoice { Reload, Overwrite, SaveAs, Cancel };

    static QString applicationTitle() { return QStringLiteral("Vorka SRT"); }

    virtual ~MessageBoxes() = default;

    // Information icon and an OK button.
    virtual void information(const QString &text, const QString &title = {}) = 0;
    // No icon, an OK button.
    virtual void plain(const QString &text, const QString &title = {}) = 0;
    // Question icon, Yes and No with No as the default; true for Yes.
    virtual bool question(const QString &text, const QString &title = {}) = 0;
    // "Save changes to FILE?" with Save, Discard and Cancel (Cancel is the default and Escape).
    virtual SaveChoice askSaveChanges(const QString &fileName) = 0;
    // changedOnDiskText(FILE) with Reload, Overwrite, Save As and Cancel (the default and Escape).
    virtual ChangedChoice askChangedOnDisk(const QString &fileName) = 0;
    // A short list under a heading, dismissed with OK: what the reader mended in a file.
    virtual void list(const QString &text, const QStringList &items) = 0;
    // The plain beep of a refused action.
    virtual void beep() = 0;

    static QString saveChangesText(const QString &fileName)
    {
        return QStringLiteral("Save changes to %1?").arg(fileName);
    }
    static QString changedOnDiskText(const QString &fileName)
    {
        return QStringLiteral("%1 was changed by another program after it was opened here.\r\n"
                              "Reload it (Undo brings the changes made here back), overwrite it with the text here, "
                              "or save the text here under another name?")
            .arg(fileName);
    }
};

} // namespace vorka
