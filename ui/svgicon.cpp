#include "ui/svgicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

// Outside any namespace, as the resource's own initialiser is.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace vorka {

void registerIcons()
{
    initIconResources();
}

namespace {

// Draws the SVG afresh for each size so icons stay sharp at any scale; a disabled icon is
// drawn faded.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(const QString &path) : m_path(path) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QSvgRenderer renderer(m_path);
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        renderer.render(painter, rect);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap image(size);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return image;
    }

    QIconEngine *clone() const override { return new SvgIconEngine(m_path); }

private:
    QString m_path;
};

} // namespace

QIcon svgIcon(const QString &path)
{
    return QIcon(new SvgIconEngine(path));
}

QPixmap svgPixmap(const QString &path, const QSize &size, qreal devicePixelRatio)
{
    QPixmap image(size * devicePixelRatio);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer renderer(path);
    renderer.render(&painter, QRectF(QPointF(), QSizeF(size)));
    return image;
}

} // namespace vorka
