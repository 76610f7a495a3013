#pragma once

#include <vector>

#include <QDialog>

#include "platform/audio/autosync.h"
#include "sync/syncresult.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vorka {

// What an automatic sync found, for the user to accept: one row per segment (its subtitles,
// offset, rate and confidence) with a box to leave it out, and the share of subtitle time over
// speech before and after. For a film it names the audio track the fit is for and offers the
// other tracks tried, each with its own fit, and says where the track could not be heard.
// Apply accepts the dialog with the ticked segments. A fit that is not to be trusted says why;
// its boxes stay empty and locked and Apply off, and "Apply anyway" applies all of it on
// purpose. A click on a segment asks for the video at its first subtitle.
class AutoSyncDialog : public QDialog {
    Q_OBJECT

public:
    // A sync to a film: outcome.tracks, outcome.chosen shown first. To a reference file:
    // outcome.result alone.
    AutoSyncDialog(const AutoSyncOutcome &outcome, const QString &title, QWidget *parent);

    // The ticked segments, in order, of the track shown.
    std::vector<sync::SyncSegment> chosenSegments() const;

    // "+00:00:02,500", "-00:01:00,000".
    static QString offsetText(Milliseconds offset);
    // "1", "25/23.976", "24/25"; a ratio of no two usual frame rates as a plain number.
    static QString rateText(const sync::Ratio &rate);

signals:
    // Subtitle number (from 1) that a clicked segment starts with.
    void segmentChosen(int row);

private:
    void showTrack(int index);
    void fillTable();
    void applyAnyway();
    void updateApply();

    std::vector<TrackFit> m_tracks; // one, without a name, for a reference
    bool m_film = false;
    sync::SyncResult m_result; // of the track shown
    bool m_overridden = false; // the user chose to apply a refused fit
    QComboBox *m_trackBox = nullptr;
    QLabel *m_warning = nullptr;
    QLabel *m_unheard = nullptr;
    QLabel *m_score = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_applyAnyway = nullptr;
};

} // namespace vorka
