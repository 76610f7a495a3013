#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace vorka {

// The video player the window talks to. The window never plays video itself; it asks for the
// handful of operations below, so any backend with them can take the place of another
// (MpvPlayer in the program, FakeMediaPlayer in the tests).
//
// Threading: every call is made on the GUI thread and every signal is emitted on the GUI thread.
// A backend whose library calls back from a thread of its own only posts a queued event there.
//
// Timing of the calls:
// - Synchronous, read back at once: fileName(), playState(), position(), isEnabled(), and what
//   open(), unload(), play(), pause(), stop(), setPosition() and setEnabled() do to them. After
//   open(path) fileName() is path; after pause() playState() is Paused; after setPosition(s)
//   position() reads s until the playback moves on. Callers rely on this.
// - Completing later: the actual loading, seeking and starting of playback in the backend.
//   Their outcome arrives as signals: loaded() once a file opened by open() can be shown,
//   playStateChanged() when the backend's state really changes (also at the end of the file),
//   errorOccurred() when something failed after the call returned.
//
// Errors: an operation that cannot be done right now (no video loaded, a position on a player
// without a file) returns false and changes nothing. Failures found later come as
// errorOccurred(message). Callers skip a failed operation and go on; the window never shows a
// message for a player failure.
//
// Positions are player time: seconds from the start of the video with a fraction. Negative
// positions and positions beyond the end are handed over as they are; the backend decides
// what to do with them (the real one clamps).
class MediaPlayer : public QObject {
    Q_OBJECT

public:
    enum PlayState { Stopped = 0, Paused = 1, Playing = 2 };

    explicit MediaPlayer(QObject *parent = nullptr) : QObject(parent) {}
    ~MediaPlayer() override = default;

    // The widget that shows the picture, created on first call and then always the same one.
    // It belongs to parent (the window places and sizes it); may return nullptr for a player
    // without a picture.
    virtual QWidget *videoWidget(QWidget *parent) = 0;

    // Loads path; fileName() is path right away, playback does not start by itself, the
    // position goes to 0. Loading completes later: loaded() or errorOccurred().
    // Returns false when the backend refuses at once (it then holds no file).
    virtual bool open(const QString &path) = 0;
    // Unloads the file: fileName() becomes "", state Stopped.
    virtual void unload() = 0;
    // "" exactly when no video is loaded.
    virtual QString fileName() const = 0;

    // Starts playback from the current position. False without a file.
    virtual bool play() = 0;
    // Halts at the current position; playState() reads Paused afterwards. False without a file.
    virtual bool pause() = 0;
    // Ends playback; the state reads Stopped. Always succeeds, also without a file.
    virtual void stop() = 0;
    // 0 = stopped, 1 = paused, 2 = playing (see PlayState).
    virtual int playState() const = 0;

    // Current playback position in seconds; 0 without a file.
    virtual double position() const = 0;
    // Moves playback to seconds; false without a file. The seek itself completes later.
    virtual bool setPosition(double seconds) = 0;

    // The window's own mark that a video is loaded: reads back what was written and nothing else.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // The player's own settings that the window clears before and after loading: automatic start
    // after loading, the backend's on-screen controls, and the backend's display zoom. Nothing is
    // read back; a backend may ignore any of them.
    virtual void setAutoStart(bool on) = 0;
    virtual void setShowControls(bool on) = 0;
    virtual void setDisplaySize(int size) = 0;
    // The three cleared at once: auto start and controls off, display size 0.
    void clearSettings()
    {
        setAutoStart(false);
        setShowControls(false);
        setDisplaySize(0);
    }

signals:
    // The file given to open() is ready to be shown and sought.
    void loaded(const QString &path);
    // The backend's play state changed to state (a PlayState value).
    void playStateChanged(int state);
    // Something failed after the call that caused it had returned (a file that cannot be
    // decoded, a seek that failed). The message is for logs and tests, not for the user.
    void errorOccurred(const QString &message);

private:
    bool m_enabled = false;
};

} // namespace vorka
