#pragma once

#include "platform/cddb/discinfo.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// The track of a CDDB disc that an MP3 file is: the opener sets the disc, shows the window
// modally and reads TrackNum (from 1; 0 when closed without a choice).
class frmTracks : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int TrackNum READ TrackNum)

public:
    explicit frmTracks(QWidget* parent = nullptr);

    // Lists the disc's tracks, the first one selected.
    void SetDisc(const cddb::DiscInfoPtr& disc);
    int TrackNum() const { return trackNum_; }

    void cmdOK_Click();
    void lstTracks_DblClick();

    QLabel* lblSelectTrack;
    QListWidget* lstTracks;
    QPushButton* cmdOK;

protected:
    void showEvent(QShowEvent* event) override;

private:
    cddb::DiscInfoPtr disc_;
    int trackNum_ = 0;
};
