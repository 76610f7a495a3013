// Vorka SRT: the window program. Its one argument is the .srt file to open.
#include <clocale>
#include <memory>

#include <QApplication>

#include "platform/nullplayer.h"
#include "platform/qtfiledialog.h"
#include "platform/qtmessageboxes.h"
#include "ui/filecommands.h"
#include "ui/mainwindow.h"
#ifdef VORKA_HAVE_MPV
#include "platform/mpvplayer.h"
#endif

namespace {

std::unique_ptr<vorka::MediaPlayer> makePlayer()
{
#ifdef VORKA_HAVE_MPV
    auto player = std::make_unique<vorka::MpvPlayer>();
    if (player->isValid())
        return player;
    return std::make_unique<vorka::NullPlayer>(player->failureReason());
#else
    return std::make_unique<vorka::NullPlayer>(QStringLiteral("this build has no video player"));
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Settings (recent files, the window's size) live in ~/.config/Vorka/settings.json (ui/settings.h).
    QApplication::setOrganizationName(QStringLiteral("Vorka"));
    QApplication::setApplicationName(QStringLiteral("Vorka SRT"));
    // QApplication hands the desktop's locale to the C library. libmpv refuses to start unless
    // numbers are read and written the C way, and the program's own numbers (time codes, player
    // times, offsets) must not change with the desktop's language either.
    std::setlocale(LC_NUMERIC, "C");

    vorka::QtFileDialog fileDialog;
    vorka::QtMessageBoxes messages;
    std::unique_ptr<vorka::MediaPlayer> player = makePlayer();
    {
        vorka::MainWindow window(*player, fileDialog, messages);
        fileDialog.setParentWidget(&window);
        messages.setParentWidget(&window);
        const QStringList arguments = QApplication::arguments();
        window.files().OpenFromCommandLine(arguments.size() > 1 ? arguments.at(1) : QString());
        window.show();
        const int status = QApplication::exec();
        return status;
    }
}
