#include "platform/mpvvideowidget.h"

#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace vorka {

namespace {

void *getProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    return reinterpret_cast<void *>(context->getProcAddress(QByteArray(name)));
}

} // namespace

MpvVideoWidget::MpvVideoWidget(mpv_handle *mpv, QWidget *parent)
    : QOpenGLWidget(parent), m_mpv(mpv)
{
    setObjectName(QStringLiteral("MpvVideo"));
}

MpvVideoWidget::~MpvVideoWidget()
{
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    freeRenderContext();
}

void MpvVideoWidget::detach()
{
    freeRenderContext();
    m_mpv = nullptr;
    update();
}

void MpvVideoWidget::setBlank(bool blank)
{
    if (m_blank == blank)
        return;
    m_blank = blank;
    update();
}

void MpvVideoWidget::initializeGL()
{
    // The GL context can be destroyed and created again (a new top-level parent); the render
    // context must go with the GL context it was made in.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
            &MpvVideoWidget::freeRenderContext, Qt::UniqueConnection);
    if (!m_mpv || m_render)
        return;

    mpv_opengl_init_params glInit{getProcAddress, nullptr};
    // No MPV_RENDER_PARAM_ADVANCED_CONTROL: with it the core may wait for this thread while the
    // window reads properties synchronously, which froze the event loop.
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_render, m_mpv, params) < 0) {
        m_render = nullptr;
        qWarning("mpv: could not create the OpenGL render context");
        return;
    }
    mpv_render_context_set_update_callback(m_render, &MpvVideoWidget::onMpvUpdate, this);
    emit renderingStarted();
}

void MpvVideoWidget::paintGL()
{
    if (!m_render || m_blank) {
        QOpenGLFunctions *gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()),
                       static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), 0};
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
}

// Called by mpv on one of its threads: only queue a look on the GUI thread, once for any number
// of calls before it runs.
void MpvVideoWidget::onMpvUpdate(void *self)
{
    auto *widget = static_cast<MpvVideoWidget *>(self);
    if (!widget->m_updateQueued.exchange(true))
        QMetaObject::invokeMethod(widget, "onRenderUpdate", Qt::QueuedConnection);
}

void MpvVideoWidget::onRenderUpdate()
{
    m_updateQueued = false;
    // mpv also calls for changes that need no drawing; composing the window anew for them costs
    // as much as a frame.
    if (m_render && (mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME))
        update();
}

void MpvVideoWidget::freeRenderContext()
{
    if (!m_render)
        return;
    // Freeing needs the GL context the render context was made in.
    const bool current = context() && context()->isValid();
    if (current)
        makeCurrent();
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_render_context_free(m_render);
    m_render = nullptr;
    if (current)
        doneCurrent();
}

} // namespace vorka
