/*
 * Builds the modal frame-rate dialog: two editable rate boxes and Apply and Cancel buttons.
 * fromText and toText read the picked or typed rates back as trimmed text. Apply does not accept
 * the dialog; it only emits applyRequested, so the owner decides whether it closes, while Cancel
 * rejects it at once.
 */
#include "ui/frameratedialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace vorka {

namespace {

QComboBox *rateBox(QWidget *parent, const char *name, const QString &initial)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Being editable lets any rate be typed, not only the listed ones.
    box->setEditable(true);
    // A typed rate is read when applying; it is not to be added to the list of usual ones.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems({QStringLiteral("23.976"), QStringLiteral("24"), QStringLiteral("25"), QStringLiteral("29.97"),
                   QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("59.94")});
    // On an editable box this sets the edit text, so the initial rate need not be an item of the
    // list.
    box->setCurrentText(initial);
    return box;
}

} // namespace

FrameRateDialog::FrameRateDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrameRateDialog"));
    setWindowTitle(QStringLiteral("Change frame rate"));
    setModal(true);

    // The common case: subtitles timed for a film, and its 25 frames a second release.
    m_from = rateBox(this, "fromRate", QStringLiteral("23.976"));
    m_to = rateBox(this, "toRate", QStringLiteral("25"));

    auto *buttons = new QDialogButtonBox(this);
    // The AcceptRole button is connected only to applyRequested, and the box's accepted signal is
    // left unconnected, so clicking Apply never closes the dialog by itself.
    m_apply = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::AcceptRole);
    m_apply->setObjectName(QStringLiteral("applyFrameRate"));
    // As the default button, Apply is what Enter presses.
    m_apply->setDefault(true);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelFrameRate"));
    connect(m_apply, &QPushButton::clicked, this, &FrameRateDialog::applyRequested);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&From (frames a second):"), m_from);
    layout->addRow(QStringLiteral("&To:"), m_to);
    layout->addRow(buttons);
}

QString FrameRateDialog::fromText() const
{
    // Trimming keeps spaces typed around a number away from the parser.
    return m_from->currentText().trimmed();
}

QString FrameRateDialog::toText() const
{
    return m_to->currentText().trimmed();
}

} // namespace vorka
