#pragma once

#include <QObject>

class QMenu;

namespace vorka {

class AutoSyncCommands;
struct WindowParts;

// The Sync menu: point sync, then the frame rate, then automatic sync, each in its own object.
class SyncMenu : public QObject {
    Q_OBJECT

public:
    explicit SyncMenu(const WindowParts &parts);

    QMenu *menu() const { return m_menu; }
    AutoSyncCommands &autoSync() const { return *m_autoSync; }

private:
    QMenu *m_menu = nullptr;
    AutoSyncCommands *m_autoSync = nullptr;
};

} // namespace vorka
