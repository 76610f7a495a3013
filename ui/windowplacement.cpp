#include "ui/windowplacement.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDockWidget>
#include <QLayout>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include "ui/formpanel.h"

namespace vorka {

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kMaximizedKey = QStringLiteral("window/maximized");

} // namespace

WindowPlacement::WindowPlacement(QMainWindow &window, FormPanel &form) : QObject(&window), m_window(window), m_form(form)
{
    setObjectName(QStringLiteral("WindowPlacement"));
}

void WindowPlacement::start()
{
    fitForm(FormPanel::compactSize());
    if (!restore())
        centreOnScreen();
}

void WindowPlacement::fitForm(QSize form)
{
    const int bars = m_window.menuBar()->sizeHint().height() + m_window.statusBar()->sizeHint().height();
    QSize smallest = form + QSize(0, bars);
    // Docks stand beside the form and tool bars under it: once laid out, whatever of the window
    // is not the form's area is theirs and the bars'.
    const bool docked = std::any_of(m_window.children().begin(), m_window.children().end(), [](const QObject *child) {
        const auto *part = qobject_cast<const QWidget *>(child);
        return part && part->isVisible() && (qobject_cast<const QDockWidget *>(part) || qobject_cast<const QToolBar *>(part));
    });
    if (docked && m_window.layout() && m_window.centralWidget()) {
        m_window.layout()->activate();
        smallest = smallest.expandedTo(form + m_window.size() - m_window.centralWidget()->size());
    }
    m_window.setMinimumSize(smallest);
    // Compact, the window shows the top bar alone: it may get wider, not taller.
    const bool compact = !m_form.isExpanded();
    m_window.setMaximumSize(QWIDGETSIZE_MAX, compact ? smallest.height() : QWIDGETSIZE_MAX);
    m_window.resize(m_window.size().expandedTo(smallest).boundedTo(m_window.maximumSize()));
    // The docks' separators take a pixel or two of their own: grow by what the form still lacks.
    for (int pass = 0; docked && pass < 3; ++pass) {
        m_window.layout()->activate();
        const QSize lacking = (form - m_window.centralWidget()->size()).expandedTo(QSize(0, 0));
        if (lacking.isNull())
            break;
        m_window.setMinimumSize(m_window.minimumSize() + lacking);
        m_window.resize((m_window.size() + lacking).boundedTo(m_window.maximumSize()));
    }
}

void WindowPlacement::refit()
{
    fitForm(m_form.isExpanded() ? FormPanel::fullSize() : FormPanel::compactSize());
}

bool WindowPlacement::restore()
{
    const QSettings settings;
    m_saved = settings.value(kGeometryKey).toRect();
    m_savedMaximized = settings.value(kMaximizedKey, false).toBool();
    if (!m_saved.isValid())
        return false;
    // Compact until a file is opened: the last width now, the height when the window expands.
    m_window.resize(std::max(m_saved.width(), m_window.minimumWidth()), m_window.height());
    // A place on a screen that is no longer there is no place to go back to.
    if (!QGuiApplication::screenAt(m_saved.center()))
        return false;
    // The saved place is the client area's, as geometry() gives it; move() would place the frame.
    m_window.setGeometry(QRect(m_saved.topLeft(), m_window.size()));
    return true;
}

void WindowPlacement::save()
{
    QSettings settings;
    // The size to come back to is the window's own, not a maximised one.
    const bool grown = m_window.isMaximized() || m_window.isFullScreen();
    const QRect normal = grown ? m_window.normalGeometry() : m_window.geometry();
    settings.setValue(kGeometryKey, normal.isValid() ? normal : m_window.geometry());
    settings.setValue(kMaximizedKey, m_window.isMaximized());
}

void WindowPlacement::centreOnScreen()
{
    const QScreen *current = m_window.screen();
    if (!current)
        return;
    const QRect area = current->geometry();
    if (area.height() <= 600)
        return;
    const QSize outer = m_window.frameGeometry().size();
    m_window.move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void WindowPlacement::expand()
{
    const bool first = !m_form.isExpanded();
    m_form.expand();
    fitForm(FormPanel::fullSize());
    if (first && m_saved.isValid()) {
        // A later start: the window as the user left it last time.
        m_window.resize(m_saved.size().expandedTo(m_window.minimumSize()));
        if (m_savedMaximized)
            m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
    } else if (!m_saved.isValid()) {
        centreOnScreen();
    }
    repaintNow();
}

void WindowPlacement::repaintNow()
{
    m_window.repaint();
    // Draw the grown window before the file is read; the user's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vorka
