/*
 * The compilation editor, built on CdTitleEditor. It places the title, genre and year fields and
 * the disc control in twips, and loads the header without an artist. It refuses to save an empty
 * title and writes the title row as a compilation.
 */
#include "discentry/frmcdroot.h"

#include "disccontrols/disk.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/screen.h"
#include "shell/uitext.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

frmCDRoot::frmCDRoot(QWidget* parent)
    : CdTitleEditor(new rondel::Disk, QStringLiteral("frmCDRoot"), parent)
{
    // disk() returns the control handed to the base constructor above, which is a rondel::Disk, so
    // the static_cast holds.
    TheDisk = static_cast<rondel::Disk*>(&disk());
    SetDesignSize(11175, 7590);
    PlaceTwips(txtTitel, 750, 225, 3705, 315);
    PlaceTwips(Genre, 6405, 225, 1515, 315);
    PlaceTwips(txtYear, 9855, 225, 1215, 315);
    PlaceLabel(lblTitle, txtTitel, forms::TwipsToPixels(630));
    PlaceLabel(lblGenre, Genre, forms::TwipsToPixels(1200));
    PlaceLabel(lblYear, txtYear, forms::TwipsToPixels(1200));
    PlaceDiscArea(120, 1140, 10995, 6405);
    PlaceToolbar(240, 1740, 405, 3690);
    PlaceTwips(TheDisk, 675, 1515, 10185, 5895);
    // The focus runs from the tab strip through title, genre and year to the disc control.
    setTabOrder(DiscsTab, txtTitel);
    setTabOrder(txtTitel, Genre);
    setTabOrder(Genre, txtYear);
    setTabOrder(txtYear, TheDisk);
    SetCaptions();
}

QList<QWidget*> frmCDRoot::HeaderFields() const { return {txtTitel, Genre, txtYear}; }

bool frmCDRoot::LoadHeader(db::Connection& connection, CdTitleHeader* header)
{
    return LoadCdTitleHeader(connection, cdId_, false, header);
}

void frmCDRoot::SetCaptions()
{
    setWindowTitle(UIText("frmCDRootCaption"));
    CdTitleEditor::SetCaptions();
}

bool frmCDRoot::HeaderAccepted()
{
    if (!txtTitel->text().isEmpty())
        return true;
    // The pointer is reset before the box, so no hourglass shows while the message waits.
    forms::SetMousePointer(this, forms::vbDefault);
    dialogs::MsgBox(UIText("MsgCompNoTitle"), dialogs::Icon::Critical);
    return false;
}

void frmCDRoot::WriteTitleRow(db::Connection& connection, bool inserting, qint64 newId)
{
    // A new title always gets its row. A stored one is updated only when the header changed, and
    // there is no artist to relink.
    if (inserting)
        InsertCompilationTitle(connection, newId, FieldsHeader());
    else if (HeaderChanged())
        UpdateCompilationTitle(connection, cdId_, FieldsHeader());
}
