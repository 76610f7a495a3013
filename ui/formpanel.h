#pragma once

#include <QSize>
#include <QWidget>

namespace vorka {

class FileBar;
class MediaPlayer;
class OffsetPanel;
class PlayerPanel;
class RangeStrip;
class Stopwatch;
class SubtitleModel;
class TablePanel;
class TimingButtons;
class WindowLayout;

// The form: every control of the window at its fixed place, in twips, on one panel. Compact it
// shows the top bar alone; expanded, everything. A panel larger than the form's own size gives
// the extra room to the picture and the table (WindowLayout), and its extra width to the file
// bar's path field and the range strip's slider; every other control keeps its place. The
// window puts the panel in a layout of its own, with the menus and the status bar around it.
class FormPanel : public QWidget {
    Q_OBJECT

public:
    FormPanel(SubtitleModel &model, MediaPlayer &player, QWidget *parent);

    // The form's sizes, device-independent pixels: the top bar alone, and everything.
    static QSize compactSize();
    static QSize fullSize();

    // Shows everything from now on; the smallest size becomes fullSize().
    void expand();
    bool isExpanded() const { return m_expanded; }

    FileBar &fileBar() const { return *m_fileBar; }
    RangeStrip &rangeStrip() const { return *m_rangeStrip; }
    OffsetPanel &offset() const { return *m_offset; }
    Stopwatch &stopwatch() const { return *m_stopwatch; }
    TimingButtons &timingButtons() const { return *m_timingButtons; }
    PlayerPanel &playerPanel() const { return *m_playerPanel; }
    TablePanel &tablePanel() const { return *m_tablePanel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    FileBar *m_fileBar = nullptr;
    RangeStrip *m_rangeStrip = nullptr;
    OffsetPanel *m_offset = nullptr;
    Stopwatch *m_stopwatch = nullptr;
    TimingButtons *m_timingButtons = nullptr;
    PlayerPanel *m_playerPanel = nullptr;
    TablePanel *m_tablePanel = nullptr;
    WindowLayout *m_layout = nullptr;
    bool m_expanded = false;
};

} // namespace vorka
