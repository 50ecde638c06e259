/*
 * Builds the tags processor window: a checkable, multi-select list with one row per file and one
 * column per tag field, two options for the match source, and Match (OK), Save and Cancel buttons.
 * The constructor creates the widgets and the CDDB control, then Form_Load sets the texts and
 * placement. Each non-spontaneous show runs Form_Activate. It rebinds the list to FilesToMatch,
 * sizes and titles the columns, ticks the first row and sets up the CDDB client whose tag helper
 * is used by Save and Match. Save writes each row's tag fields into its file and closes the
 * window, and done unloads it only once.
 */
#include "mp3/frmtagwizardpg1.h"

#include "mp3/filestomatch.h"
#include "mp3/mp3state.h"
#include "mp3/tagfields.h"
#include "mp3/windowplacement.h"
#include "platform/cddb/cddbcontrol.h"
#include "platform/cddb/cddberror.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cddbsetup.h"
#include "shell/fileservices.h"
#include "shell/uitext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Column widths in tenths of the list's width; the last column (ID) is hidden.
constexpr int WidthTenths[13] = {1, 4, 4, 3, 4, 1, 1, 1, 1, 1, 1, 1, 0};
// Only the first twelve columns get a title looked up by these keys, in column order.
const char* const HeaderKeys[12] = {"TagsProcVolgnummer",    "TagsProcFileName", "TagsProcAlbum",
                                    "TagsProcArtist",        "TagsProcTitle",    "TagsProcTrackPosition",
                                    "TagsProcPartOfSet",     "TagsProcTrackYear", "TagsProcGenre",
                                    "TagsProcCopyrightHolder", "TagsProcLabel",  "TagsProcComments"};

} // namespace

frmTagWizardPg1::frmTagWizardPg1(QWidget* parent) : QDialog(parent)
{
    forms::RegisterWindow(this, QStringLiteral("frmTagWizardPg1"));
    setWindowTitle(QStringLiteral("Tags processor"));
    lblWhat = new QLabel(this);
    lblWhat->setWordWrap(true);
    optRelateToCDDB = new QRadioButton(this);
    optRelateToDatabase = new QRadioButton(this);
    // CDDB is the source chosen by default.
    optRelateToCDDB->setChecked(true);
    TheFileList = new rowscope::RowscopeCTL(this);
    TheFileList->setObjectName(QStringLiteral("TheFileList"));
    TheFileList->SetCheckboxes(true);
    TheFileList->SetMultiSelect(true);
    TheFileList->SetGridLines(true);
    TheFileList->SetFullRowSelect(true);
    TheFileList->SetLabelEdit(rowscope::lvwManual);
    TheFileList->setMinimumSize(860, 320);
    OKButton = new QPushButton(this);
    cmdSaveTags = new QPushButton(this);
    CancelButton = new QPushButton(this);
    OKButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    // Save is the default button, so Enter saves. OK and Cancel do not take the default role when
    // they get focus.
    cmdSaveTags->setDefault(true);

    auto* options = new QHBoxLayout;
    options->addWidget(optRelateToCDDB);
    options->addWidget(optRelateToDatabase);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addStretch();
    buttons->addWidget(cmdSaveTags);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblWhat);
    layout->addLayout(options);
    layout->addWidget(TheFileList, 1);
    layout->addLayout(buttons);

    connect(TheFileList, &rowscope::RowscopeCTL::Click, this, &frmTagWizardPg1::TheFileList_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmTagWizardPg1::OKButton_Click);
    connect(cmdSaveTags, &QPushButton::clicked, this, &frmTagWizardPg1::cmdSaveTags_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmTagWizardPg1::CancelButton_Click);

    // The window owns the control. The client built on it is set up again at every activation.
    CDDBControl = std::make_unique<cddb::CDDBControl>();
    Form_Load();
}

// The destructor is defined here, where cddb::CDDBControl is a complete type, because
// std::unique_ptr needs a complete type to delete it.
frmTagWizardPg1::~frmTagWizardPg1() = default;

void frmTagWizardPg1::Form_Load()
{
    forms::FreezeDrawing(this);
    lblWhat->setText(dialogs::DisplayText(UIText("TagsProcessorWhat")));
    optRelateToCDDB->setText(UIText("optRelateToCDDB"));
    optRelateToDatabase->setText(UIText("optRelateToDatabase"));
    CancelButton->setText(UIText("CancelButton"));
    OKButton->setText(UIText("OKButton"));
    cmdSaveTags->setText(UIText("cmdSaveTags"));
    PlaceAtQuarterOfMainWindow(this);
    forms::ReleaseDrawing();
}

void frmTagWizardPg1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only showing the window and closing the catalogue chooser count as activation here: the
    // message boxes and the component's dialogs that close over it must not rebuild the list.
    if (!event->spontaneous())
        Form_Activate();
}

void frmTagWizardPg1::Form_Activate()
{
    forms::FreezeDrawing(this);
    // Without files (nothing was selected) the list stays empty.
    TheFileList->SetDataSource(filesToMatch_ ? filesToMatch_ : NewFilesToMatch());
    TheFileList->Refresh();
    // Widths are set in twips as tenths of the list's width. For example, an 8600-twip list gives
    // the second column 4/10, which is 3440 twips. The shares add up to 23 tenths, so the columns
    // together are 2.3 times the list's width.
    const float width = float(forms::PixelsToTwips(TheFileList->width()));
    rowscope::ColumnHeaders& columns = TheFileList->ColumnHeaders();
    // Both loops stop at the real column count, so a list with fewer columns never indexes past
    // its own columns.
    for (int c = 1; c <= columns.Count() && c <= 13; ++c)
        columns.Item(c)->SetWidth(width * float(WidthTenths[c - 1]) / 10.0f);
    for (int c = 1; c <= columns.Count() && c <= 12; ++c)
        columns.Item(c)->SetText(UIText(HeaderKeys[c - 1]));
    // The first row is selected and ticked, so Match has a file to work from at once.
    if (TheFileList->ListItems().Count() > 0) {
        rowscope::ListItem* first = TheFileList->ListItems().Item(1);
        first->SetSelected(true);
        first->SetChecked(true);
    }
    InitializeCDDBControl();
    forms::ReleaseDrawing();
    TheFileList->setFocus();
}

// TagHelper is cleared first, so a failed setup leaves it null. tagHelper() then raises
// HostNotFoundError instead of using an older helper.
void frmTagWizardPg1::InitializeCDDBControl()
{
    try {
        TagHelper = nullptr;
        TagHelper = SetUpCddbClient(*CDDBControl, this, CddbClientKind::TagsProcessor);
    } catch (const cddb::CddbError& e) {
        if (e.number() == cddb::HostNotFoundError)
            dialogs::MsgBox(UIText("MsgHostNotFound"), dialogs::Icon::Critical);
        else
            dialogs::MsgBox(e.description(), dialogs::Icon::Critical);
    }
}

// A missing helper becomes a CddbError, so it reaches the callers' existing CddbError handlers.
cddb::FileTagHelper& frmTagWizardPg1::tagHelper()
{
    if (!TagHelper)
        cddb::Raise(cddb::HostNotFoundError, UIText("MsgHostNotFound"));
    return *TagHelper;
}

// After a click, the selection is rebuilt from the rows whose check box is set.
void frmTagWizardPg1::TheFileList_Click()
{
    TheFileList->ListView()->ChangeSelection(rowscope::InnerListView::SelectionChange::SelectOnly,
                                             [](const rowscope::ListItem& row) { return row.Checked(); });
}

void frmTagWizardPg1::cmdSaveTags_Click()
{
    forms::SetMousePointer(this, forms::vbHourglass);
    // allSaved turns false only for missing files. A write error leaves the method before the
    // summary is shown.
    bool allSaved = true;
    rowscope::ListItems& rows = TheFileList->ListItems();
    for (int i = 1; i <= rows.Count(); ++i) {
        const rowscope::ListItem* row = rows.Item(i);
        // theDirectory_ must end in a separator, because the file name is appended directly.
        const QString path = theDirectory_ + row->SubItems(FilesToMatchFileName);
        // The row as handed over (the list is not sorted, so row i shows record i - 1) is what was
        // read: only the values that differ from it, a match's, are written.
        QStringList texts, read;
        for (int field = 0; field < TagFieldCount; ++field) {
            texts << row->SubItems(FilesToMatchFirstTag + field);
            // Without FilesToMatch, every value that is compared against is an empty string.
            read << (filesToMatch_ ? filesToMatch_->ValueAt(i - 1, FilesToMatchFirstTag + field).toString() : QString());
        }
        cddb::Id3TagObject tag, asRead;
        SetTagFieldValues(tag, texts);
        SetTagFieldValues(asRead, read);
        // A missing file is reported and skipped, and the loop goes on with the next row.
        if (!FileExists(path)) {
            allSaved = false;
            dialogs::MsgBox(UIText("MP3ProcCouldNotSaveMP3TagPart1") + path + UIText("MP3ProcCouldNotSaveMP3TagPart2"),
                            dialogs::Icon::Critical);
            continue;
        }
        try {
            tagHelper().WriteTag(tag, path, 1, asRead);
            // TagsSaved stays set once any file has been written, even if a later file fails.
            TagsSaved() = true;
        } catch (const cddb::CddbError& e) {
            forms::SetMousePointer(this, forms::vbDefault);
            if (e.number() == cddb::FileAccessError)
                dialogs::MsgBox(UIText("MP3ProcFileNotAccessed"), dialogs::Icon::Critical);
            else
                dialogs::MsgBox(TagErrorText(e, path), dialogs::Icon::Critical);
            return;
        }
    }
    forms::SetMousePointer(this, forms::vbDefault);
    if (allSaved)
        dialogs::MsgBox(UIText("MP3ProcAllTagsSaved"), dialogs::Icon::Information);
    else
        dialogs::MsgBox(UIText("MP3ProcNotAllTagsSaved"), dialogs::Icon::Exclamation);
    // The window closes after the summary, even when some files were missing.
    accept();
}

void frmTagWizardPg1::CancelButton_Click() { reject(); }

void frmTagWizardPg1::done(int result)
{
    // A repeated or re-entrant call does nothing, so the window is unloaded only once.
    if (unloaded_)
        return;
    unloaded_ = true;
    QDialog::done(result);
    // Every showing loads the window anew.
    forms::UnloadWindow(this);
}
