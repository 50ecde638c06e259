/*
 * Builds the track chooser from a wrapped label, a list that SetDisc fills from the disc, and an
 * OK button. OK or a double-click stores the current row plus one as the chosen track and accepts
 * the dialog. Each showing first resets the choice to 0.
 */
#include "mp3/frmtracks.h"

#include "platform/forms/windowregistry.h"
#include "shell/uitext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmTracks::frmTracks(QWidget* parent) : QDialog(parent)
{
    forms::RegisterWindow(this, QStringLiteral("frmTracks"));
    setWindowTitle(QStringLiteral("Select track for file"));
    lblSelectTrack = new QLabel(UIText("SelectAssociatedTrack"), this);
    lblSelectTrack->setWordWrap(true);
    lstTracks = new QListWidget(this);
    lstTracks->setObjectName(QStringLiteral("lstTracks"));
    lstTracks->setMinimumSize(360, 220);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSelectTrack);
    layout->addWidget(lstTracks, 1);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmTracks::cmdOK_Click);
    connect(lstTracks, &QListWidget::itemDoubleClicked, this, &frmTracks::lstTracks_DblClick);
}

void frmTracks::showEvent(QShowEvent* event)
{
    // Every showing starts without a chosen track.
    trackNum_ = 0;
    QDialog::showEvent(event);
}

void frmTracks::SetDisc(const cddb::DiscInfoPtr& disc)
{
    // The list is cleared and the disc replaced before the null check, so a null disc leaves an
    // empty list.
    lstTracks->clear();
    disc_ = disc;
    if (!disc)
        return;
    // Tracks count from 1 and row i-1 shows track i, for example "3 Artist - Title" in the third
    // row; cmdOK_Click depends on this offset.
    for (int i = 1; i <= disc->TrackCount(); ++i) {
        const cddb::DiscTrack& track = disc->Tracks().Item(i);
        lstTracks->addItem(QString::number(i) + QStringLiteral(" ") + track.Artist() + QStringLiteral(" - ") + track.Title());
    }
    if (lstTracks->count() > 0)
        lstTracks->setCurrentRow(0);
}

void frmTracks::cmdOK_Click()
{
    // With no current row, as in an empty list, currentRow is -1, so the choice becomes 0, the
    // same as no choice.
    trackNum_ = lstTracks->currentRow() + 1;
    accept();
}

void frmTracks::lstTracks_DblClick() { cmdOK_Click(); }
