/*
 * A dialog that edits one MP3 file's tag. Nine line boxes, a comment box and a file-id box hold
 * the tag's field values in the same order that TagFieldValues gives them, so field indexes are
 * shared across boxes, rule checks and comparisons. LoadTagInfo reads the tag of filename_ into
 * LoadedTag, and ShowTagItems copies it into the boxes. Saving compares BoxTexts with the loaded
 * values and writes through the CDDB tag helper, on success keeping LoadedTag as the new baseline.
 * Every close passes through done, which runs Form_Unload once (it offers to save unsaved edits)
 * and then unloads the window.
 */
#include "mp3/editmp3tags.h"

#include "mp3/mp3state.h"
#include "mp3/tagfields.h"
#include "mp3/windowplacement.h"
#include "platform/cddb/cddbcontrol.h"
#include "platform/cddb/cddberror.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/multilinebox.h"
#include "platform/forms/screen.h"
#include "platform/forms/wholetext.h"
#include "platform/forms/windowregistry.h"
#include "shell/cddbsetup.h"
#include "shell/fileservices.h"
#include "shell/uitext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* lineBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    forms::KeepWholeText(box);
    return box;
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* caption = new QLabel(parent);
    caption->setObjectName(QString::fromLatin1(name));
    return caption;
}

QPushButton* button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, a focused button does not become the Enter target, so Enter keeps
    // going to cmdOK.
    b->setAutoDefault(false);
    return b;
}

} // namespace

EditMP3Tags::EditMP3Tags(QWidget* parent) : QDialog(parent)
{
    forms::RegisterWindow(this, QStringLiteral("EditMP3Tags"));
    lblFilename = label(this, "lblFilename");
    txtFileName = label(this, "txtFileName");
    fraId3TagInfo = new QGroupBox(this);
    fraId3TagInfo->setObjectName(QStringLiteral("fraId3TagInfo"));
    lblTitle = label(fraId3TagInfo, "lblTitle");
    txtTitle = lineBox(fraId3TagInfo, "txtTitle");
    lblArtist = label(fraId3TagInfo, "lblArtist");
    txtArtist = lineBox(fraId3TagInfo, "txtArtist");
    lblTrackTitle = label(fraId3TagInfo, "lblTrackTitle");
    txtTrackTitle = lineBox(fraId3TagInfo, "txtTrackTitle");
    lblTrack = label(fraId3TagInfo, "lblTrack");
    txtTrack = lineBox(fraId3TagInfo, "txtTrack");
    lblPartOfSet = label(fraId3TagInfo, "lblPartOfSet");
    txtPartOfSet = lineBox(fraId3TagInfo, "txtPartOfSet");
    lblYear = label(fraId3TagInfo, "lblYear");
    txtYear = lineBox(fraId3TagInfo, "txtYear");
    lblGenre = label(fraId3TagInfo, "lblGenre");
    txtGenre = lineBox(fraId3TagInfo, "txtGenre");
    lblCopyRightHolder = label(fraId3TagInfo, "lblCopyRightHolder");
    txtCopyRightHolder = lineBox(fraId3TagInfo, "txtCopyRightHolder");
    lblLabel = label(fraId3TagInfo, "lblLabel");
    txtlabel = lineBox(fraId3TagInfo, "txtlabel");
    txtcomments = new forms::MultiLineBox(fraId3TagInfo);
    txtcomments->setObjectName(QStringLiteral("txtcomments"));
    txtcomments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtcomments->setTabChangesFocus(true);
    txtcomments->setFixedHeight(70);
    txtFileID = lineBox(this, "txtFileID");
    cmdMatchFileWithCDDB = button(this, "cmdMatchFileWithCDDB");
    cmdMatchFileWithSongVault = button(this, "cmdMatchFileWithSongVault");
    cmdSaveTag = button(this, "cmdSaveTag");
    cmdCancel = button(this, "cmdCancel");
    cmdOK = button(this, "cmdOK");
    cmdOK->setDefault(true);

    auto* grid = new QGridLayout(fraId3TagInfo);
    // The labels must stay in the same order and count as LineBoxes, because the loop below pairs
    // them by index.
    const QList<QLabel*> labels{lblTitle, lblArtist, lblTrackTitle,      lblTrack, lblPartOfSet,
                                lblYear,  lblGenre,  lblCopyRightHolder, lblLabel};
    const QList<QLineEdit*> lines = LineBoxes();
    for (int r = 0; r < lines.size(); ++r) {
        grid->addWidget(labels[r], r, 0);
        grid->addWidget(lines[r], r, 1);
    }
    // The comment box takes the row after the nine line boxes and spans both columns.
    grid->addWidget(txtcomments, int(lines.size()), 0, 1, 2);
    grid->setColumnMinimumWidth(1, 360);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(lblFilename);
    fileRow->addWidget(txtFileName, 1);
    auto* matchRow = new QHBoxLayout;
    matchRow->addWidget(cmdMatchFileWithCDDB);
    matchRow->addWidget(cmdMatchFileWithSongVault);
    matchRow->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(cmdSaveTag);
    buttonRow->addStretch();
    buttonRow->addWidget(cmdOK);
    buttonRow->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(fraId3TagInfo);
    layout->addWidget(txtFileID);
    layout->addLayout(matchRow);
    layout->addLayout(buttonRow);

    // The lambda's index is the box's position in LineBoxes, which is also its tag field index.
    for (int field = 0; field < lines.size(); ++field)
        connect(lines[field], &QLineEdit::textChanged, this, [this, field] { EnforceEmptiedBoxRule(field); });
    connect(txtcomments, &QPlainTextEdit::textChanged, this, [this] { EnforceEmptiedBoxRule(TagFieldComments); });
    connect(cmdSaveTag, &QPushButton::clicked, this, &EditMP3Tags::cmdSaveTag_Click);
    connect(cmdOK, &QPushButton::clicked, this, &EditMP3Tags::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &EditMP3Tags::cmdCancel_Click);
    connect(cmdMatchFileWithCDDB, &QPushButton::clicked, this, &EditMP3Tags::cmdMatchFileWithCDDB_Click);
    connect(cmdMatchFileWithSongVault, &QPushButton::clicked, this, &EditMP3Tags::cmdMatchFileWithSongVault_Click);

    Form_Load();
}

EditMP3Tags::~EditMP3Tags() = default;

void EditMP3Tags::Form_Load()
{
    // The control is created before the client setup. If setup throws, TagHelper stays empty and
    // tagHelper() raises when a save needs it.
    CDDBControl = std::make_unique<cddb::CDDBControl>();
    try {
        TagHelper = SetUpCddbClient(*CDDBControl, this, CddbClientKind::TagEditor);
    } catch (const cddb::CddbError& e) {
        // The editor still works on the file without the service: only the CDDB match needs it.
        if (e.number() == cddb::HostNotFoundError)
            dialogs::MsgBox(UIText("MsgHostNotFound"), dialogs::Icon::Critical);
        else
            dialogs::MsgBox(e.description(), dialogs::Icon::Critical);
    }
    // Starts with an empty tag and locked boxes until a file's tag is loaded.
    LoadedTag = cddb::Id3TagObject();
    DisableTagItems();
    ShowSaveMessages = true;
    CancelPressed = false;

    setWindowTitle(UIText("EditMP3TagCaption"));
    lblTitle->setText(UIText("lblTitle"));
    lblArtist->setText(UIText("lblArtist"));
    lblTrackTitle->setText(UIText("lblTrackTitle"));
    lblTrack->setText(UIText("lblTrack"));
    lblPartOfSet->setText(UIText("lblPartOfSet"));
    lblYear->setText(UIText("lblMP3Year"));
    lblGenre->setText(UIText("lblMP3Genre"));
    lblCopyRightHolder->setText(UIText("lblCopyRightHolder"));
    lblLabel->setText(UIText("lblLabel"));
    lblFilename->setText(UIText("lblFilename"));
    fraId3TagInfo->setTitle(UIText("fraId3TagInfo"));
    cmdMatchFileWithCDDB->setText(UIText("cmdMatchFileWithCDDB"));
    cmdMatchFileWithSongVault->setText(UIText("cmdMatchFileWithSongVault"));
    cmdSaveTag->setText(UIText("cmdSaveTag"));
    cmdCancel->setText(UIText("cmdMP3Cancel"));
    cmdOK->setText(UIText("cmdMP3OK"));
    PlaceAtQuarterOfMainWindow(this);
}

QList<QLineEdit*> EditMP3Tags::LineBoxes() const
{
    return {txtTitle, txtArtist, txtTrackTitle, txtTrack, txtPartOfSet, txtYear, txtGenre, txtCopyRightHolder, txtlabel};
}

QStringList EditMP3Tags::BoxTexts() const
{
    // An untouched comment is the one put there, with its own line ends (CR LF among them).
    const QString shown = txtcomments->toPlainText();
    QStringList texts;
    for (const QLineEdit* box : LineBoxes())
        texts << box->text();
    // Order: nine line texts, then the comment, then the file id. If the box still shows what
    // SetBoxTexts put there, the original comment is returned, so a CR LF turned into a bare LF by
    // the box does not count as an edit.
    return texts << (shown == commentShown_ ? commentPut_ : shown) << txtFileID->text();
}

void EditMP3Tags::SetBoxTexts(const QStringList& texts)
{
    const QList<QLineEdit*> lines = LineBoxes();
    for (int field = 0; field < lines.size(); ++field)
        lines[field]->setText(texts.value(field));
    // value() gives an empty string when the list is shorter than the index.
    commentPut_ = texts.value(TagFieldComments);
    {
        // Quiet until the box's own form of the comment is known, which the emptied-box rule compares.
        const QSignalBlocker quiet(txtcomments);
        txtcomments->setPlainText(commentPut_);
    }
    // Read back after setting, because the box may store the comment with different line ends than
    // commentPut_.
    commentShown_ = txtcomments->toPlainText();
    // The blocked signal skipped the rule, so it is applied here by hand.
    EnforceEmptiedBoxRule(TagFieldComments);
    txtFileID->setText(texts.value(TagFieldId));
}

void EditMP3Tags::EnforceEmptiedBoxRule(int field)
{
    // A field the file's tag holds can be blanked, not emptied.
    const QStringList texts = BoxTexts();
    // Example: the tag holds artist "X" and the user clears the box; the box is set to " ". That
    // setText fires textChanged again, but the text is no longer empty, so the rule returns
    // without looping.
    if (!texts[field].isEmpty() || TagFieldValues(LoadedTag)[field].isEmpty())
        return;
    if (field == TagFieldComments)
        txtcomments->setPlainText(QStringLiteral(" "));
    else
        LineBoxes()[field]->setText(QStringLiteral(" "));
}

void EditMP3Tags::EnableTagItems()
{
    // With an unreadable tag only Save is enabled, and SaveTag then repeats the read failure.
    if (tagUnreadable_) {
        cmdSaveTag->setEnabled(true); // to say why nothing can be saved
        return;
    }
    for (QLineEdit* box : LineBoxes())
        box->setEnabled(true);
    for (QWidget* box : QList<QWidget*>{txtcomments, cmdMatchFileWithCDDB, cmdSaveTag, cmdOK})
        box->setEnabled(true);
    // The file id is shown but never edited.
    txtFileID->setEnabled(false);
}

void EditMP3Tags::DisableTagItems()
{
    for (QLineEdit* box : LineBoxes())
        box->setEnabled(false);
    for (QWidget* box : QList<QWidget*>{txtcomments, txtFileID, cmdMatchFileWithCDDB, cmdSaveTag, cmdOK})
        box->setEnabled(false);
}

void EditMP3Tags::ShowTagItems()
{
    txtFileName->setText(ShortenedPath(filename_));
    // The boxes then equal the tag's values, so TagInfoChanged is false until the user edits.
    SetBoxTexts(TagFieldValues(LoadedTag));
}

void EditMP3Tags::LoadTagInfo()
{
    tagUnreadable_ = false;
    try {
        // On failure the editor keeps an empty tag and locked boxes, and loadFailure_ keeps the
        // text that SaveTag shows later.
        LoadedTag.LoadFromFile(filename_, 1);
    } catch (const cddb::CddbError& e) {
        tagUnreadable_ = true;
        loadFailure_ = TagErrorText(e, filename_);
        LoadedTag = cddb::Id3TagObject();
        DisableTagItems();
        cmdMatchFileWithSongVault->setEnabled(false);
        dialogs::MsgBox(loadFailure_, dialogs::Icon::Critical);
    }
}

// The whole list is compared, comment and file id included.
bool EditMP3Tags::TagInfoChanged() const { return BoxTexts() != TagFieldValues(LoadedTag); }

cddb::FileTagHelper& EditMP3Tags::tagHelper()
{
    // The raised CddbError reaches SaveTag's handler like any write failure.
    if (!TagHelper)
        cddb::Raise(cddb::HostNotFoundError, UIText("MsgHostNotFound"));
    return *TagHelper;
}

void EditMP3Tags::SaveTag()
{
    if (tagUnreadable_) {
        // A tag that was never read is never written; Save says why, as the read did.
        if (FileExists(filename_))
            dialogs::MsgBox(UIText("TagNotSaved") + loadFailure_, dialogs::Icon::Critical);
        else
            dialogs::MsgBox(UIText("CouldNotSaveMP3TagPart1") + filename_ + UIText("CouldNotSaveMP3TagPart2"),
                            dialogs::Icon::Critical);
        return;
    }
    if (!TagInfoChanged()) {
        if (ShowSaveMessages)
            dialogs::MsgBox(UIText("NoChangesToSave"), dialogs::Icon::Information);
        return;
    }
    forms::SetMousePointer(this, forms::vbHourglass);
    bool failed = false;
    if (FileExists(filename_)) {
        // The copy serves as the baseline for the write and as the restore point if the write
        // fails.
        const cddb::Id3TagObject before = LoadedTag;
        SetTagFieldValues(LoadedTag, BoxTexts());
        try {
            // Only the fields edited since the tag was read (or last saved) are written.
            tagHelper().WriteTag(LoadedTag, filename_, 1, before);
            // Set only after a write succeeds.
            TagsSaved() = true;
        } catch (const cddb::CddbError& e) {
            // The file keeps its old tag, so the edits still count as unsaved.
            LoadedTag = before;
            failed = true;
            // The pointer is reset before the message box so the box does not show an hourglass;
            // it is reset again below on every path.
            forms::SetMousePointer(this, forms::vbDefault);
            if (e.number() == cddb::FileAccessError)
                dialogs::MsgBox(UIText("TagCannotBeSavedFileAccess"), dialogs::Icon::Critical);
            else
                dialogs::MsgBox(TagErrorText(e, filename_), dialogs::Icon::Critical);
        }
    } else {
        failed = true;
        dialogs::MsgBox(UIText("CouldNotSaveMP3TagPart1") + filename_ + UIText("CouldNotSaveMP3TagPart2"),
                        dialogs::Icon::Critical);
    }
    forms::SetMousePointer(this, forms::vbDefault);
    // Only the Save button path shows this; OK and Cancel turn ShowSaveMessages off, although save
    // errors are still shown.
    if (ShowSaveMessages && !failed)
        dialogs::MsgBox(UIText("AllMP3TagsSaved"), dialogs::Icon::Information);
}

void EditMP3Tags::cmdSaveTag_Click() { SaveTag(); }

void EditMP3Tags::cmdOK_Click()
{
    // OK saves silently when something changed and then accepts whatever the save's outcome;
    // SaveTag reports any error itself.
    ShowSaveMessages = false;
    if (TagInfoChanged())
        SaveTag();
    accept();
}

void EditMP3Tags::cmdCancel_Click()
{
    // A Cancel press makes Form_Unload skip the unsaved-changes question.
    CancelPressed = true;
    ShowSaveMessages = false;
    reject();
}

void EditMP3Tags::keyPressEvent(QKeyEvent* event)
{
    // Escape rejects without setting CancelPressed, so Form_Unload still asks about unsaved edits.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EditMP3Tags::Form_Unload()
{
    // No question for a tag that could not be read, because SaveTag would refuse to write it.
    if (!CancelPressed && !tagUnreadable_ && TagInfoChanged()) {
        const dialogs::Answer answer =
            dialogs::MsgBox(UIText("MP3UnsavedChanges"), dialogs::Icon::Question, dialogs::Buttons::YesNo);
        if (answer == dialogs::Answer::Yes)
            SaveTag();
    }
    LoadedTag = cddb::Id3TagObject();
}

void EditMP3Tags::done(int result)
{
    // done can be reached more than once per opening, for example through accept and then reject;
    // the flag runs Form_Unload only on the first call.
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    QDialog::done(result);
    // Every opening loads the editor anew.
    forms::UnloadWindow(this);
}
