#pragma once

#include <QPointer>

#include "platform/mediaplayer.h"

namespace vorka {

// The player of a program whose video backend could not start: it never holds a file, so the
// window works as it does for a subtitle file without a video beside it. The first time a video
// is offered, errorOccurred() says once why none can be shown.
class NullPlayer : public MediaPlayer {
    Q_OBJECT

public:
    // reason: why there is no real player, in words ("libmpv could not be started").
    explicit NullPlayer(QString reason, QObject *parent = nullptr);

    // A black panel where the picture would be.
    QWidget *videoWidget(QWidget *parent) override;

    bool open(const QString &path) override;
    void unload() override {}
    QString fileName() const override { return {}; }

    bool play() override { return false; }
    bool pause() override { return false; }
    void stop() override {}
    PlayState playState() const override { return PlayState::Stopped; }

    Milliseconds position() const override { return Milliseconds{0}; }
    bool setPosition(Milliseconds) override { return false; }

    void setAutoStart(bool) override {}

private:
    QString m_reason;
    bool m_reported = false;
    QPointer<QWidget> m_widget;
};

} // namespace vorka
