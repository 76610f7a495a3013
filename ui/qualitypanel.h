#pragma once

#include <cstdint>
#include <vector>

#include <QDockWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QUndoStack;

namespace vorka {

class QualityModel;
class SubtitleModel;

// View → Quality: a dock beside the table listing every subtitle that breaks a timing or reading
// rule. The rules are a preset's, chosen at the top and kept in the settings; the table's marks
// follow the same choice. A click on a finding goes to its subtitle; "Fix" fixes the findings
// selected, "Fix all" every one, each as one undo step, and the status line says what was left.
class QualityPanel : public QDockWidget {
    Q_OBJECT

public:
    QualityPanel(SubtitleModel &subtitles, QUndoStack &undoStack, QWidget *parent = nullptr);

    QualityModel &model() { return *m_model; }
    QTableView *view() const { return m_view; }
    // The loaded film's shot changes (the timeline's keyframes or found cuts; none without a
    // film) and its frame rate (0 unknown): edges within three frames of a cut are found.
    void setShotChanges(std::vector<std::int64_t> ms, double frameRate);
    // The loaded film's frame rate (0: no film, or not known): a preset's gap in frames follows it.
    void setFrameRate(double frameRate);

signals:
    // The user picked a finding of subtitle number (1..N).
    void subtitleChosen(int number);
    // What a fix did, for the status line.
    void said(const QString &text);

private:
    void usePreset(int index);
    // Fixes the findings of the selected findings' subtitles, or of every subtitle.
    void fix(bool selectedOnly);

    SubtitleModel &m_subtitles;
    QUndoStack &m_undoStack;
    QualityModel *m_model = nullptr;
    QComboBox *m_preset = nullptr;
    QTableView *m_view = nullptr;
    QLabel *m_shotNote = nullptr;
    double m_frameRate = 0;
    QPushButton *m_fixSelected = nullptr;
    QPushButton *m_fixAll = nullptr;
};

} // namespace vorka
