#pragma once

#include <QOpenGLWidget>

#include <atomic>

struct mpv_handle;
struct mpv_render_context;

namespace vorka {

// Draws the picture of an mpv core through mpv's OpenGL render API. The widget owns the render
// context; the core belongs to MpvPlayer, which creates this widget and detaches it before it
// destroys the core (mpv requires the render context to go first).
//
// mpv calls back from its own threads when a new frame is ready; that callback only queues an
// update() on the GUI thread, where paintGL renders the frame.
class MpvVideoWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    MpvVideoWidget(mpv_handle *mpv, QWidget *parent = nullptr);
    ~MpvVideoWidget() override;

    // Frees the render context and forgets the core; afterwards the widget paints black.
    void detach();
    // Blank: black instead of the last frame mpv drew, until the next file's first frame.
    void setBlank(bool blank);
    // True while a render context exists (the widget was shown once and its GL context lives).
    bool isRendering() const { return m_render != nullptr; }

signals:
    // The render context was created; the core can show video from now on.
    void renderingStarted();

protected:
    void initializeGL() override;
    void paintGL() override;

private slots:
    void onRenderUpdate();

private:
    static void onMpvUpdate(void *self);
    void freeRenderContext();

    mpv_handle *m_mpv = nullptr;
    mpv_render_context *m_render = nullptr;
    bool m_blank = true;
    std::atomic<bool> m_updateQueued{false};
};

} // namespace vorka
