#include "ui/menus.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

#include "ui/aboutbox.h"
#include "ui/encodingmenu.h"
#include "ui/filebar.h"
#include "ui/filecommands.h"
#include "ui/joincommand.h"
#include "ui/keymap.h"
#include "ui/offsetpanel.h"
#include "ui/picturebutton.h"
#include "ui/rangecontroller.h"
#include "ui/recentfiles.h"
#include "ui/settingsdialog.h"
#include "ui/shortcutsdialog.h"
#include "ui/timingbuttons.h"
#include "ui/timingcommands.h"

namespace vorka {

namespace {

QAction *addItem(QMenu *menu, const char *name, const QString &text, const QList<QKeySequence> &keys = {})
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // The window is one widget holding every control: its shortcuts must work wherever the focus is.
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

// The offset fields hold a few digits each, where selecting by words means nothing: the keys of
// the shift commands, which would select words there, run the commands instead, so that an
// offset is typed and applied without leaving the field.
class OffsetFieldKeys : public QObject {
public:
    using QObject::QObject;
    QList<QAction *> actions;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *action : actions) {
            if (action->shortcuts().contains(pressed)) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void greyWhileOpen(QMenu &menu, QAction *action, std::function<bool()> ready)
{
    QObject::connect(&menu, &QMenu::aboutToShow, action, [action, ready = std::move(ready)] { action->setEnabled(ready()); });
    QObject::connect(&menu, &QMenu::aboutToHide, action, [action] { action->setEnabled(true); });
}

WindowMenus::WindowMenus(QWidget &window, FileBar &fileBar, FileCommands &files, JoinCommand &join,
                         QUndoStack &undoStack, TimingCommands &timing, RangeController &range)
    : QObject(&window)
{
    m_menuBar = new QMenuBar(&window);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    // The bar must not turn into a native one: it is part of the window's fixed height.
    m_menuBar->setNativeMenuBar(false);
    buildFileMenu(window, fileBar, files, join);
    buildEditMenu(undoStack, timing, range);
}

QMenu *WindowMenus::addMenu(const QString &title)
{
    return m_menuBar->addMenu(title);
}

void WindowMenus::buildFileMenu(QWidget &window, FileBar &fileBar, FileCommands &files, JoinCommand &join)
{
    m_fileMenu = m_menuBar->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("menuFile"));
    // An item runs only while its button could be clicked: the window turns the buttons off
    // while a file is being chosen and before the first one is open.
    const auto item = [this](const char *name, const QString &text, QAbstractButton *button,
                             std::function<void()> command, const QList<QKeySequence> &keys) {
        QAction *action = addItem(m_fileMenu, name, text, keys);
        connect(action, &QAction::triggered, button, [button, command = std::move(command)] {
            if (button->isEnabled())
                command();
        });
        greyWhileOpen(*m_fileMenu, action, [button] { return button->isEnabled(); });
        return action;
    };
    item("actionOpen", QStringLiteral("&Open..."), fileBar.openButton(), [&files] { files.openCommand(); },
         {QKeySequence(Qt::CTRL | Qt::Key_O)});
    item("actionSave", QStringLiteral("&Save"), fileBar.saveButton(), [&files] { files.saveToCurrentFileCommand(); },
         {QKeySequence(Qt::CTRL | Qt::Key_S)});
    item("actionSaveAs", QStringLiteral("Save &As..."), fileBar.saveButton(), [&files] { files.saveCommand(); },
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    item("actionJoin", QStringLiteral("&Join..."), fileBar.joinButton(), [&join] { join.run(); }, {});
    m_fileMenu->addSeparator();
    QMenu *encodings = m_fileMenu->addMenu(QStringLiteral("Reopen with &encoding"));
    markAsChoices(*encodings);
    m_encodings = new EncodingMenu(*encodings, [&files] { return files.documentEncoding(); }, this);
    connect(m_encodings, &EncodingMenu::reopenRequested, &files, &FileCommands::reopenWithEncoding);
    QMenu *recent = m_fileMenu->addMenu(QStringLiteral("&Recent files"));
    markAsChoices(*recent);
    m_recent = new RecentFiles(*recent, this);
    connect(&files, &FileCommands::fileUsed, m_recent, &RecentFiles::add);
    connect(m_recent, &RecentFiles::openRequested, &files, [&files, &fileBar](const QString &path) {
        // Not while a file is being chosen.
        if (fileBar.openButton()->isEnabled())
            files.openFile(path);
    });
    m_fileMenu->addSeparator();
    QAction *exit = addItem(m_fileMenu, "actionExit", QStringLiteral("E&xit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    // Closing asks about unsaved work, as the Exit button does.
    connect(exit, &QAction::triggered, &window, &QWidget::close);
}

void WindowMenus::buildEditMenu(QUndoStack &undoStack, TimingCommands &timing, RangeController &range)
{
    m_editMenu = m_menuBar->addMenu(QStringLiteral("&Edit"));
    m_editMenu->setObjectName(QStringLiteral("menuEditBar"));
    QAction *undo = undoStack.createUndoAction(m_editMenu);
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_editMenu->addAction(undo);
    QAction *redo = undoStack.createRedoAction(m_editMenu);
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_editMenu->addAction(redo);
    m_editMenu->addSeparator();
    QAction *replace = addItem(m_editMenu, "actionReplace", QStringLiteral("Find and &replace..."),
                               {QKeySequence(Qt::CTRL | Qt::Key_H)});
    connect(replace, &QAction::triggered, &timing, &TimingCommands::replaceClicked);
    QAction *all = m_selectAll = addItem(m_editMenu, "actionSelectAll", QStringLiteral("Select &all as range"),
                           {QKeySequence(Qt::CTRL | Qt::Key_A)});
    connect(all, &QAction::triggered, &range, &RangeController::selectWholeList);
}

void WindowMenus::addOffsetItems(OffsetPanel &offset, TimingButtons &buttons)
{
    m_editMenu->addSeparator();
    // The seconds, as most shifts are a few seconds; the text is selected so typing replaces it,
    // and Tab goes on to the milliseconds.
    QAction *enter = addItem(m_editMenu, "actionEnterOffset", QStringLiteral("Enter &offset"),
                             {QKeySequence(Qt::CTRL | Qt::Key_T)});
    connect(enter, &QAction::triggered, this, [&offset] {
        QLineEdit *seconds = offset.secondsField();
        seconds->setFocus(Qt::ShortcutFocusReason);
        seconds->selectAll();
    });
    // Ctrl+Shift with the arrows: Shift+arrows alone move the video, Alt+arrows step frames, and
    // Alt+Shift, Ctrl+Alt and Super with the arrows belong to the desktops (Openbox and LXQt send
    // the window to another desktop with Alt+Shift).
    const auto shiftItem = [this](const char *name, const QString &text, QAbstractButton *button, QKeyCombination key) {
        QAction *action = addItem(m_editMenu, name, text, {QKeySequence(key)});
        connect(action, &QAction::triggered, button, [button] {
            if (button->isEnabled())
                button->click();
        });
        greyWhileOpen(*m_editMenu, action, [button] { return button->isEnabled(); });
        return action;
    };
    auto *keys = new OffsetFieldKeys(this);
    keys->actions = {shiftItem("actionShiftLater", QStringLiteral("Shift &later by the offset"), buttons.later(),
                               Qt::CTRL | Qt::SHIFT | Qt::Key_Right),
                     shiftItem("actionShiftEarlier", QStringLiteral("Shift &earlier by the offset"), buttons.earlier(),
                               Qt::CTRL | Qt::SHIFT | Qt::Key_Left)};
    for (QLineEdit *field : {offset.hoursField(), offset.minutesField(), offset.secondsField(), offset.millisecondsField()})
        field->installEventFilter(keys);
}

void WindowMenus::addSettingsItem(QWidget &window)
{
    m_editMenu->addSeparator();
    QAction *settings = addItem(m_editMenu, "actionSettings", QStringLiteral("&Settings..."));
    connect(settings, &QAction::triggered, &window, [this, &window] {
        auto *dialog = new SettingsDialog(*m_menuBar, &window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    keymap::start(*m_menuBar);
}

void WindowMenus::addEditPopup(QWidget &window, QUndoStack &undoStack)
{
    // The keys of Undo and Redo belong to the menu bar's Edit menu.
    auto *popup = new QMenu(QStringLiteral("Edit"), &window);
    popup->setObjectName(QStringLiteral("mnuEdit"));
    QAction *undo = undoStack.createUndoAction(popup);
    undo->setObjectName(QStringLiteral("mnuUndo"));
    QAction *redo = undoStack.createRedoAction(popup);
    redo->setObjectName(QStringLiteral("mnuRedo"));
    popup->addAction(undo);
    popup->addAction(redo);
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&window, &QWidget::customContextMenuRequested, popup,
            [&window, popup](const QPoint &where) { popup->popup(window.mapToGlobal(where)); });
}

void WindowMenus::addHelpMenu(QWidget &window)
{
    QMenu *help = m_menuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    QAction *keys = addItem(help, "actionShortcuts", QStringLiteral("&Keyboard shortcuts"), {QKeySequence(Qt::Key_F1)});
    connect(keys, &QAction::triggered, &window, [this, &window] {
        auto *dialog = new ShortcutsDialog(*m_menuBar, &window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
    m_about = addItem(help, "actionAbout", QStringLiteral("&About"));
    connect(m_about, &QAction::triggered, &window, [&window] { AboutBox::showFor(window); });
}

} // namespace vorka
