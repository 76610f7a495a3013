#include "ui/statusline.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QUndoStack>
#include <algorithm>

#include "ui/rangecontroller.h"
#include "ui/subtitlemodel.h"

namespace vorka {

namespace {

// A text that gives way when the bar is too narrow for all of them: it asks for its whole
// width, makes do with the width of its ellipsis and ends in one when cut.
class YieldingLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override
    {
        const QSize whole = QLabel::minimumSizeHint();
        return {std::min(whole.width(), fontMetrics().horizontalAdvance(QStringLiteral("\u2026"))), whole.height()};
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QRect room = contentsRect();
        if (fontMetrics().horizontalAdvance(text()) <= room.width()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

template <typename Label = QLabel>
QLabel *field(QWidget *parent, const char *name)
{
    auto *label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

StatusLine::StatusLine(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("statusLine"));
    setSizeGripEnabled(false);
    // Where the bar is too narrow, the message and the file's name give way to the format, the
    // count and the range, which are always shown whole.
    m_message = field<YieldingLabel>(this, "statusMessage");
    m_file = field<YieldingLabel>(this, "statusFile");
    m_format = field(this, "statusFormat");
    m_count = field(this, "statusCount");
    m_range = field(this, "statusRange");
    addWidget(m_message, 1);
    addPermanentWidget(m_file);
    addPermanentWidget(m_format);
    addPermanentWidget(m_count);
    addPermanentWidget(m_range);
    setCount(0);
    setRange(0, 0);
}

void StatusLine::setFileName(const QString &path)
{
    m_fileName = path.isEmpty() ? QString() : QFileInfo(path).fileName();
    showFile();
}

void StatusLine::setModified(bool modified)
{
    m_modified = modified;
    showFile();
}

void StatusLine::showFile()
{
    // The mark goes with a name only: an empty table with nothing in it has nothing to lose.
    m_file->setText(m_fileName.isEmpty() ? QString() : m_fileName + (m_modified ? QStringLiteral(" *") : QString()));
}

void StatusLine::setCount(int subtitles)
{
    m_count->setText(subtitles == 1 ? QStringLiteral("1 subtitle") : QStringLiteral("%1 subtitles").arg(subtitles));
}

void StatusLine::setFormat(const QString &encoding, bool byteOrderMark, const QString &lineEnds)
{
    if (encoding.isEmpty()) {
        m_format->clear();
        return;
    }
    m_format->setText(QStringLiteral("%1%2, %3").arg(encoding, byteOrderMark ? QStringLiteral(" with BOM") : QString(), lineEnds));
}

void StatusLine::setRange(int startTitle, int endTitle)
{
    m_range->setText(startTitle > 0 ? QStringLiteral("Range %1-%2").arg(startTitle).arg(endTitle)
                                    : QStringLiteral("No range"));
}

void StatusLine::say(const QString &text)
{
    m_message->setText(text);
}

void StatusLine::followUndoStack(const QUndoStack &stack)
{
    connect(&stack, &QUndoStack::cleanChanged, this, [this](bool clean) { setModified(!clean); });
    connect(&stack, &QUndoStack::indexChanged, this, [this, &stack](int index) {
        const int previous = m_undoIndex;
        m_undoIndex = index;
        // A cleared stack (a file opened) names no step.
        if (stack.count() == 0)
            return;
        if (index > previous)
            say(stack.text(index - 1));
        else if (index < previous)
            say(QStringLiteral("Undone: %1").arg(stack.text(index)));
    });
}

void StatusLine::followDocument(const SubtitleModel &model, const RangeController &range, const QUndoStack &stack)
{
    followUndoStack(stack);
    const auto refresh = [this, &model, &range] {
        setCount(model.document().subtitleCount());
        setRange(range.startTitle(), range.endTitle());
    };
    connect(&stack, &QUndoStack::indexChanged, this, refresh);
    connect(&model, &QAbstractItemModel::modelReset, this, refresh);
    connect(&range, &RangeController::rangeChanged, this, refresh);
}

QString StatusLine::lastMessage() const
{
    return m_message->text();
}

QString StatusLine::fileText() const
{
    return m_file->text();
}

QString StatusLine::countText() const
{
    return m_count->text();
}

QString StatusLine::formatText() const
{
    return m_format->text();
}

QString StatusLine::rangeText() const
{
    return m_range->text();
}

} // namespace vorka
