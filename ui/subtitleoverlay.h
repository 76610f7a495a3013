#pragma once

#include <string>

#include <QWidget>

#include "timing/subtitleindex.h"

class QAction;

namespace vorka {

class PlayerPanel;
class SubtitleModel;
class VideoPreview;

// View → Show subtitles on the picture: the subtitle on show at the video position drawn over the
// film, bottom centre, white with a black outline, in italic, bold or underlined where its
// <i>, <b> and <u> tags say (other tags are left out, as a player leaves them), so that a timing
// is judged where a viewer sees it. A widget of its own over the picture rather than the
// player's own subtitles: it follows every change of a time or a text at once, without writing
// the file anywhere, whatever the player; and it takes no click from the picture under it.
// Shown only while a video is loaded; kept in the settings (`view/subtitlesOnPicture`).
class SubtitleOverlay : public QWidget {
    Q_OBJECT

public:
    SubtitleOverlay(PlayerPanel &panel, const SubtitleModel &model, VideoPreview &preview);

    QAction *toggleAction() const { return m_toggle; }
    // The subtitle drawn (0 for none), and its text as drawn (rich text).
    int shownRow() const { return m_row; }
    const QString &shownMarkup() const { return m_markup; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void followPicture();

    const SubtitleModel &m_model;
    VideoPreview &m_preview;
    QWidget *m_picture = nullptr; // the widget whose place the overlay takes
    QAction *m_toggle = nullptr;
    SubtitleIndex m_index;
    bool m_indexStale = true;
    int m_row = 0;
    QString m_markup;
};

} // namespace vorka
