#pragma once

#include <functional>
#include <optional>

#include <QString>

namespace vorka {

// The one file dialog object that the open, save and join commands share. Its settings stay on
// the object between uses: a command that does not set one finds what the previous command left,
// and each dialog starts with the file name the previous one returned.
class FileDialog {
public:
    enum Mode { Open, Save };
    // Asks before the name of an existing file is returned from a Save dialog.
    static constexpr int OverwritePrompt = 2;

    virtual ~FileDialog() = default;

    void setDialogTitle(const QString &title) { m_dialogTitle = title; }
    QString dialogTitle() const { return m_dialogTitle; }
    // "Description|*.pattern"
    void setFilter(const QString &filter) { m_filter = filter; }
    QString filter() const { return m_filter; }
    // A folder; the bare name "My Documents" stands for the user's Documents folder.
    void setInitDir(const QString &dir) { m_initDir = dir; }
    QString initDir() const { return m_initDir; }
    // True: cancelling makes show() return false. False: show() returns true with the name unchanged.
    void setCancelError(bool on) { m_cancelError = on; }
    bool cancelError() const { return m_cancelError; }
    void setFlags(int flags) { m_flags = flags; }
    int flags() const { return m_flags; }
    void setFileName(const QString &name) { m_fileName = name; }
    QString fileName() const { return m_fileName; }
    // Applied to the name chosen in a Save dialog before the overwrite question, so the question
    // is about the file that will really be written. Identity when unset.
    void setSaveNameRule(std::function<QString(const QString &)> rule) { m_saveNameRule = std::move(rule); }

    // Modal. On true, fileName() holds the chosen full path; false when the user cancelled.
    bool show(Mode mode);
    bool showOpen() { return show(Open); }
    bool showSave() { return show(Save); }

    // The folder the dialog opens in for initDir.
    static QString resolveFolder(const QString &initDir);

protected:
    // Shows the platform dialog with the current settings; nullopt when cancelled.
    virtual std::optional<QString> pick(Mode mode) = 0;
    // Asks whether the existing file path may be replaced.
    virtual bool confirmOverwrite(const QString &path) = 0;

private:
    QString m_dialogTitle;
    QString m_filter;
    QString m_initDir;
    bool m_cancelError = false;
    int m_flags = 0;
    QString m_fileName;
    std::function<QString(const QString &)> m_saveNameRule;
};

} // namespace vorka
