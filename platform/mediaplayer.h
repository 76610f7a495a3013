#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include "core/timecode.h"

class QWidget;

namespace vorka {

// The video player the window talks to. The window never plays video itself; it asks for the
// handful of operations below, so any backend with them can take the place of another
// (MpvPlayer in the program, NullPlayer when no backend could start, a stand-in in the tests).
//
// Threading: every call is made on the GUI thread and every signal is emitted on the GUI thread.
// A backend whose library calls back from a thread of its own only posts a queued event there.
//
// Synchronous, read back at once: fileName(), playState(), position(), and what open(), unload(),
// play(), pause(), stop() and setPosition() do to them. After open(path) fileName() is path;
// after pause() playState() is Paused; after setPosition(t) position() reads t until the seek
// has landed or playback moves on. Callers rely on this.
//
// Completing later: the actual loading, seeking and starting of playback in the backend.
// - loading ends in loaded(path) or in errorOccurred(message) (the file is then unloaded);
// - a seek ends with position() reading the time of the frame on show;
// - playStateChanged(state) follows every change of playState(), the ones the calls make at once
//   and the ones the backend makes by itself (the end of the video stops playback).
//
// Errors: an operation that cannot be done right now (no video loaded, a position on a player
// without a file) returns false and changes nothing; callers skip it and go on. Failures found
// after the call returned come once each as errorOccurred(message), a sentence a user can read.
//
// Positions are milliseconds from the start of the video. Positions before the start or beyond
// the end are handed over as they are; the backend decides what to do with them (the real one
// clamps).
class MediaPlayer : public QObject {
    Q_OBJECT

public:
    enum class PlayState { Stopped, Paused, Playing };
    Q_ENUM(PlayState)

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
    // Unloads the file: fileName() becomes "", state Stopped, the picture goes blank.
    virtual void unload() = 0;
    // "" exactly when no video is loaded.
    virtual QString fileName() const = 0;

    // Starts playback from the current position; from the start when the video had played to
    // its end. False without a file.
    virtual bool play() = 0;
    // Halts at the current position; playState() reads Paused afterwards. False without a file.
    virtual bool pause() = 0;
    // Ends playback; the state reads Stopped. Always succeeds, also without a file.
    virtual void stop() = 0;
    virtual PlayState playState() const = 0;

    // Current playback position; 0 without a file.
    virtual Milliseconds position() const = 0;
    // Moves playback to position: the frame on show is the one whose display interval holds it.
    // False without a file. The seek itself completes later.
    virtual bool setPosition(Milliseconds position) = 0;

    // Whether playback starts by itself once a file is loaded; the window clears it before and
    // after loading. Nothing is read back.
    virtual void setAutoStart(bool on) = 0;
    // The film's picture in pixels as it is shown (its display aspect); empty while none is
    // known. A backend that cannot tell keeps it empty.
    virtual QSize videoSize() const { return {}; }

    void clearSettings() { setAutoStart(false); }

    // Frames per second of the loaded video as its file tells them; 0 without a video or when the
    // file does not say (frame steps are then not offered).
    virtual double frameRate() const { return 0.0; }
    // Playback speed, 1 for normal; the pitch of the sound stays. The speed outlasts the file.
    // False when the backend cannot change it.
    virtual bool setSpeed(double factor)
    {
        Q_UNUSED(factor);
        return false;
    }
    virtual double speed() const { return 1.0; }

signals:
    // The file given to open() is ready to be shown and sought.
    void loaded(const QString &path);
    void playStateChanged(vorka::MediaPlayer::PlayState state);
    // The position moved, by playback or by a seek; as position() reads it. While a video plays it
    // comes about once a frame: bounded playback (a subtitle from its start to its end) stops on it.
    void positionChanged(vorka::Milliseconds position);
    // Something failed after the call that caused it had returned (a file that cannot be decoded,
    // a player that cannot start); message says what, in words.
    void errorOccurred(const QString &message);
    // Something about the loaded file the user should know that does not stop it from playing
    // (a file that ends before the length it states); once per file, in words.
    void noticed(const QString &message);
    // videoSize() changed: a film was loaded or unloaded, or its picture changed size.
    void videoSizeChanged();
};

} // namespace vorka
