// The window's size: specified at first and then its smallest, compact or full; larger as the
// user makes it, with the panels following (WindowLayout); the last size and place kept.
#include "ui/mainwindow.h"

#include <algorithm>

#include <QGuiApplication>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>

#include "ui/menus.h"
#include "ui/statusline.h"
#include "ui/windowlayout.h"

namespace vorka {

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kMaximizedKey = QStringLiteral("window/maximized");

} // namespace

void MainWindow::fitClientArea(QSize client)
{
    m_specifiedClient = client;
    const QSize smallest = client + QSize(0, m_menus->menuBar()->height() + m_status->sizeHint().height());
    setMinimumSize(smallest);
    // Compact, the window shows the top bar alone: it may get wider, not taller.
    setMaximumSize(QWIDGETSIZE_MAX, client == compactSize() ? smallest.height() : QWIDGETSIZE_MAX);
    resize(size().expandedTo(smallest).boundedTo(maximumSize()));
    arrangeControls();
}

void MainWindow::arrangeControls()
{
    if (!m_layout || !m_status)
        return;
    const int top = m_menus->menuBar()->height();
    const int statusHeight = m_status->sizeHint().height();
    m_menus->menuBar()->setGeometry(0, 0, width(), top);
    m_status->setGeometry(0, height() - statusHeight, width(), statusHeight);
    const QSize client(width(), height() - top - statusHeight);
    // Compact, nothing below the top bar is in view; it keeps its specified place.
    m_layout->arrange(m_expanded ? client - m_specifiedClient : QSize());
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeControls();
}

bool MainWindow::restorePlacement()
{
    const QSettings settings;
    m_savedGeometry = settings.value(kGeometryKey).toRect();
    m_savedMaximized = settings.value(kMaximizedKey, false).toBool();
    if (!m_savedGeometry.isValid())
        return false;
    // Compact until a file is opened: the last width now, the height when the window expands.
    resize(std::max(m_savedGeometry.width(), minimumWidth()), height());
    // A place on a screen that is no longer there is no place to go back to.
    if (!QGuiApplication::screenAt(m_savedGeometry.center()))
        return false;
    // The saved place is the client area's, as geometry() gives it; move() would place the frame.
    setGeometry(QRect(m_savedGeometry.topLeft(), size()));
    return true;
}

void MainWindow::savePlacement()
{
    QSettings settings;
    // The size to come back to is the window's own, not a maximised one.
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    settings.setValue(kGeometryKey, normal.isValid() ? normal : geometry());
    settings.setValue(kMaximizedKey, isMaximized());
}

void MainWindow::centreOnScreen()
{
    const QScreen *current = screen();
    if (!current)
        return;
    const QRect area = current->geometry();
    if (area.height() <= 600)
        return;
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void MainWindow::ExpandForm()
{
    const bool first = !m_expanded;
    m_expanded = true;
    fitClientArea(fullSize());
    if (first && m_savedGeometry.isValid()) {
        // A later start: the window as the user left it last time.
        resize(m_savedGeometry.size().expandedTo(minimumSize()));
        if (m_savedMaximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    } else if (!m_savedGeometry.isValid()) {
        centreOnScreen();
    }
    letWindowRepaint();
}

} // namespace vorka
