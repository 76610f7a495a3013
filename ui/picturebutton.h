#pragma once

#include <QAbstractButton>

namespace vorka {

// A push button with its picture above its caption; the caption wraps to the button's width.
class PictureButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PictureButton(const QString &caption, const QString &iconPath, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vorka
