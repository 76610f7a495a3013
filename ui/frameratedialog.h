#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace vorka {

// "Change frame rate": the rate the subtitles were timed for (From) and the rate of the video
// they are to fit (To), each picked from the usual rates or typed. Apply is asked of the owner,
// which closes the dialog once the change is made and leaves it open after a refusal.
class FrameRateDialog : public QDialog {
    Q_OBJECT

public:
    explicit FrameRateDialog(QWidget *parent);

    QString fromText() const;
    QString toText() const;
    QComboBox *fromBox() const { return m_from; }
    QComboBox *toBox() const { return m_to; }
    QPushButton *applyButton() const { return m_apply; }

signals:
    void applyRequested();

private:
    QComboBox *m_from = nullptr;
    QComboBox *m_to = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace vorka
