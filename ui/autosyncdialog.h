#pragma once

#include <vector>

#include <QDialog>

#include "sync/syncresult.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vorka {

// What an automatic sync found, for the user to accept: one row per segment (its subtitles,
// offset, rate and confidence) with a box to leave it out, and the share of subtitle time over
// speech before and after. Apply accepts the dialog; it is off when nothing is ticked or when
// the fit is not to be trusted. A click on a segment asks for the video at its first subtitle.
class AutoSyncDialog : public QDialog {
    Q_OBJECT

public:
    AutoSyncDialog(const sync::SyncResult &result, const QString &title, QWidget *parent);

    // The ticked segments, in order.
    std::vector<sync::SyncSegment> chosenSegments() const;

    // "+00:00:02,500", "-00:01:00,000".
    static QString offsetText(Milliseconds offset);
    // "1", "25/23.976", "24/25"; a ratio of no two usual frame rates as a plain number.
    static QString rateText(const sync::Ratio &rate);

signals:
    // Subtitle number (from 1) that a clicked segment starts with.
    void segmentChosen(int row);

private:
    void fillTable();
    void updateApply();

    sync::SyncResult m_result;
    QTableWidget *m_table = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace vorka
