#include "ui/windowplacement.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDockWidget>
#include <QLayout>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "ui/formpanel.h"
#include "ui/settings.h"

namespace vorka {

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kMaximizedKey = QStringLiteral("window/maximized");

// The geometry as the settings keep it: x, y, width and height.
QRect rectOf(const QVariant &value)
{
    const QVariantList numbers = value.toList();
    if (numbers.size() != 4)
        return {};
    return QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
}

QVariantList numbersOf(const QRect &rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// A saved place (of the client area) on the screens there are now: with its frame, no larger than
// the screen it was on (the first one when it is gone) and moved onto it; nothing when there is no
// screen at all.
QRect fittedToScreens(const QRect &saved, const QMargins &frame = {})
{
    const QScreen *screen = QGuiApplication::screenAt(saved.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry().marginsRemoved(frame);
    QRect fitted(saved.topLeft(), saved.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}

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
    const QRect saved = rectOf(settings::value(kGeometryKey));
    m_savedMaximized = settings::value(kMaximizedKey, false).toBool();
    if (!saved.isValid())
        return false;
    // A place on a screen that is no longer there is no place to go back to; a size larger than
    // the screen is made to fit it.
    const bool screenThere = QGuiApplication::screenAt(saved.center()) != nullptr;
    m_saved = fittedToScreens(saved);
    if (!m_saved.isValid())
        return false;
    // Compact until a file is opened: the last width now, the height when the window expands.
    m_window.resize(std::max(m_saved.width(), m_window.minimumWidth()), m_window.height());
    if (!screenThere)
        return false;
    // The saved place is the client area's, as geometry() gives it; move() would place the frame.
    m_window.setGeometry(QRect(m_saved.topLeft(), m_window.size()));
    return true;
}

void WindowPlacement::save()
{
    // The size to come back to is the window's own, not a maximised one.
    const bool grown = m_window.isMaximized() || m_window.isFullScreen();
    const QRect normal = grown ? m_window.normalGeometry() : m_window.geometry();
    settings::setValue(kGeometryKey, numbersOf(normal.isValid() ? normal : m_window.geometry()));
    settings::setValue(kMaximizedKey, m_window.isMaximized());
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
        // A later start: the window as the user left it last time, as far as the screen holds it
        // now that its frame is known.
        const QRect now = m_window.geometry();
        const QRect frame = m_window.frameGeometry();
        const QMargins margins(now.left() - frame.left(), now.top() - frame.top(), frame.right() - now.right(),
                               frame.bottom() - now.bottom());
        const QRect fitted = fittedToScreens(QRect(now.topLeft(), m_saved.size()), margins);
        if (fitted.isValid())
            m_window.setGeometry(QRect(fitted.topLeft(), fitted.size().expandedTo(m_window.minimumSize())));
        else
            m_window.resize(m_saved.size().expandedTo(m_window.minimumSize()));
        if (m_savedMaximized)
            m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
    } else if (!m_saved.isValid()) {
        centreOnScreen();
    }
    emit expanded();
    repaintNow();
}

void WindowPlacement::repaintNow()
{
    m_window.repaint();
    // Draw the grown window before the file is read; the user's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vorka
