#pragma once

#include "discentry/cdtitleeditor.h"

namespace rondel {
class Disk;
}

// The editor of one compilation: a title of type 'V' whose tracks each have their own artist.
class frmCDRoot : public CdTitleEditor {
    Q_OBJECT
public:
    explicit frmCDRoot(QWidget* parent = nullptr);

    rondel::Disk* TheDisk;

protected:
    QList<QWidget*> HeaderFields() const override;
    bool LoadHeader(db::Connection& connection, CdTitleHeader* header) override;
    void SetCaptions() override;
    bool HeaderAccepted() override;
    void WriteTitleRow(db::Connection& connection, bool inserting, qint64 newId) override;
    bool IdBeforeTransaction() const override { return true; }
    double LeftFactor() const override { return 0.2; }
};
