#include "discentry/frmcdroote.h"

#include "disccontrols/disk.h"
#include "platform/catalogue/cataloguerules.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/screen.h"
#include "platform/forms/wholetext.h"
#include "shell/uitext.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

frmCDRootE::frmCDRootE(QWidget* parent)
    : CdTitleEditor(new rondel::DiskE, QStringLiteral("frmCDRootE"), parent)
{
    TheDiskE = static_cast<rondel::DiskE*>(&disk());
    TheDiskE->setObjectName(QStringLiteral("TheDiskE"));
    lblArtist = new QLabel(this);
    txtArtiest = new QLineEdit(this);
    txtArtiest->setObjectName(QStringLiteral("txtArtiest"));
    forms::KeepWholeText(txtArtiest);
    lblArtist->setBuddy(txtArtiest);
    lblHitYear = lblYear;
    SetDesignSize(8250, 7935);
    PlaceTwips(txtArtiest, 1230, 225, 3705, 315);
    PlaceTwips(txtTitel, 1230, 660, 3705, 315);
    PlaceTwips(Genre, 6660, 210, 1515, 315);
    PlaceTwips(txtYear, 6660, 690, 1515, 315);
    PlaceLabel(lblArtist, txtArtiest, forms::TwipsToPixels(1080));
    PlaceLabel(lblTitle, txtTitel, forms::TwipsToPixels(1080));
    PlaceLabel(lblGenre, Genre, forms::TwipsToPixels(1500));
    PlaceLabel(lblHitYear, txtYear, forms::TwipsToPixels(1500));
    PlaceDiscArea(120, 1395, 8100, 6495);
    PlaceToolbar(270, 2085, 405, 3690);
    PlaceTwips(TheDiskE, 720, 1845, 7410, 5925);
    // The artist field, made after the shared fields, stands last in the focus chain, and Qt
    // leaves the chain as it is when asked to put a widget after its last member: move the
    // artist in front of that end first, so that the window opens at the artist. Tab from the
    // year goes straight to the first track, as in the compilation editor; the tab strip, which
    // shows no mark of its focus, comes after the tracks (Shift+Tab from the artist).
    setTabOrder(DiscsTab, txtArtiest);
    setTabOrder(txtArtiest, txtTitel);
    setTabOrder(txtTitel, Genre);
    setTabOrder(Genre, txtYear);
    setTabOrder(txtYear, TheDiskE);
    setTabOrder(TheDiskE, DiscsTab);
    SetCaptions();
}

QList<QWidget*> frmCDRootE::HeaderFields() const { return {txtArtiest, txtTitel, Genre, txtYear}; }

bool frmCDRootE::LoadHeader(db::Connection& connection, CdTitleHeader* header)
{
    return LoadCdTitleHeader(connection, cdId_, true, header);
}

void frmCDRootE::ShowHeader(const CdTitleHeader& header)
{
    SavedArtist_ = header.artist;
    if (txtArtiest->text() != SavedArtist_)
        txtArtiest->setText(SavedArtist_);
    CdTitleEditor::ShowHeader(header);
}

void frmCDRootE::SetCaptions()
{
    setWindowTitle(UIText("frmCDRootECaption"));
    lblArtist->setText(UIText("Artiest") + QLatin1Char(':'));
    CdTitleEditor::SetCaptions();
}

bool frmCDRootE::HeaderAccepted()
{
    const char* missing = txtArtiest->text().isEmpty() ? "MsgAlbNoArtist"
                          : txtTitel->text().isEmpty() ? "MsgAlbNoTitle"
                                                       : nullptr;
    if (!missing)
        return true;
    forms::SetMousePointer(this, forms::vbDefault);
    dialogs::MsgBox(UIText(missing), dialogs::Icon::Critical);
    return false;
}

void frmCDRootE::WriteTitleRow(db::Connection& connection, bool inserting, qint64 newId)
{
    const qint64 artistId = FindOrAddArtist(connection, txtArtiest->text());
    CdTitleHeader header = FieldsHeader();
    if (inserting) {
        InsertAlbumTitle(connection, newId, artistId, header);
        return;
    }
    if (HeaderChanged())
        UpdateAlbumTitle(connection, cdId_, artistId, header);
    if (SavedArtist_ != txtArtiest->text())
        RelinkAlbumTracks(connection, cdId_, artistId);
}

bool frmCDRootE::HeaderChanged() const
{
    return CdTitleEditor::HeaderChanged() || SavedArtist_ != txtArtiest->text();
}

bool frmCDRootE::ListedHeaderChanged() const
{
    return CdTitleEditor::ListedHeaderChanged() || SavedArtist_ != txtArtiest->text();
}

void frmCDRootE::KeepSavedHeader()
{
    SavedArtist_ = txtArtiest->text();
    CdTitleEditor::KeepSavedHeader();
}

void frmCDRootE::ClearSavedHeader()
{
    SavedArtist_.clear();
    CdTitleEditor::ClearSavedHeader();
}
