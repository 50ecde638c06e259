/*
 * Declares the album editor. It adds an artist field to CdTitleEditor and keeps the last saved
 * artist in SavedArtist_ beside the base's saved header, so the change checks, the keep and the
 * clear all count the artist too. It answers false to IdBeforeTransaction, where the compilation
 * editor answers true.
 */
#pragma once

#include "discentry/cdtitleeditor.h"

namespace rondel {
class DiskE;
}

// The editor of one album: a title of type 'E' by one artist, whose tracks are all that artist's.
class frmCDRootE : public CdTitleEditor {
    Q_OBJECT
public:
    explicit frmCDRootE(QWidget* parent = nullptr);

    QString SavedArtist() const { return SavedArtist_; }

    QLabel* lblArtist;
    QLineEdit* txtArtiest;
    // The constructor points this at the base's lblYear, so it is a second name for that label.
    QLabel* lblHitYear;
    rondel::DiskE* TheDiskE;

protected:
    QList<QWidget*> HeaderFields() const override;
    bool LoadHeader(db::Connection& connection, CdTitleHeader* header) override;
    void ShowHeader(const CdTitleHeader& header) override;
    void SetCaptions() override;
    bool HeaderAccepted() override;
    void WriteTitleRow(db::Connection& connection, bool inserting, qint64 newId) override;
    bool IdBeforeTransaction() const override { return false; }
    bool HeaderChanged() const override;
    bool ListedHeaderChanged() const override;
    void KeepSavedHeader() override;
    void ClearSavedHeader() override;
    double LeftFactor() const override { return 0.42; }

private:
    QString SavedArtist_;
};
