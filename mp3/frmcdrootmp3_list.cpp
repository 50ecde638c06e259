// The file list of the collection editor: the tag pass and the buttons, the list commands, the
// selection rules, reordering by dragging, renaming and the hand-overs to the tag windows.
#include "mp3/frmcdrootmp3.h"

#include "listview/rowscopectl.h"
#include "mp3/collectionimport.h"
#include "mp3/filelist.h"
#include "mp3/filerename.h"
#include "mp3/filestomatch.h"
#include "mp3/mp3state.h"
#include "mp3/tagfields.h"
#include "platform/dialogs/fileservice.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/fileservices.h"
#include "shell/uitext.h"
#include "shell/windowfactory.h"

#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <iterator>

namespace {

// Colour passed to SetForeColor for rows whose file is missing.
constexpr quint32 PureRed = 255;

// The captions of the shown columns, Volgnummer to Comments (DoesFileExist and ID have none).
const char* const ColumnCaptionKeys[12] = {"Volgnummer",    "FileName",  "Album", "Artist",
                                           "Title",         "TrackPosition", "PartOfSet", "Year",
                                           "Genre",         "CopyRightHolder", "Label", "Comments"};

// Shows a tag window (a dialog) modally and returns once it has closed.
void showModal(QWidget* window)
{
    // A window that is not a QDialog is not shown here, and the call returns at once.
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->exec();
}

// The text of a row's cell in the column of a file list field.
QString cell(const rowscope::ListItem* item, const QString& field) { return item->SubItems(mp3::FileListColumn(field)); }

} // namespace

// ---- The tag pass and the buttons -------------------------------------------------------

void frmCDRootMP3::RefreshAndHandleButtons()
{
    forms::DoEvents();
    if (LockOnRefresh)
        forms::FreezeDrawing(this);
    TagsSaved() = false;
    // The result picks the branch below that shows the missing-file message and marks the affected
    // rows.
    const bool allFound = mp3::ReadTags(*fileListRs_, txtFolder->text());
    auto& headers = TheMP3Collection->ColumnHeaders();
    const int columns = int(mp3::FileListFields().size());
    // Widths the user dragged are captured before the rebind and reapplied after it. Header j maps
    // to ColumnWidths[j-1], and j is bounded by both the field count and the header count.
    if (!firstRefresh_) {
        for (int j = 1; j <= columns && j <= headers.Count(); ++j)
            ColumnWidths[size_t(j - 1)] = int(std::nearbyint(headers.Item(j)->Width()));
    }
    TheMP3Collection->SetDataSource(fileListRs_);
    TheMP3Collection->Refresh();
    // A drag refers to rows of the list as it was: it ends with them.
    if (dragging_) {
        dragging_ = false;
        TheMP3Collection->unsetCursor();
    }
    for (int j = 1; j <= headers.Count() && j <= columns; ++j) {
        headers.Item(j)->SetWidth(float(ColumnWidths[size_t(j - 1)]));
        // Only header positions within the 12 caption keys get a caption. Columns past them are
        // left as the rebind made them.
        if (j <= int(std::size(ColumnCaptionKeys)))
            headers.Item(j)->SetText(UIText(QString::fromLatin1(ColumnCaptionKeys[j - 1])));
    }
    rowCount_ = fileListRs_->RecordCount();

    const QString folder = txtFolder->text();
    // The title must not be empty, and the folder must not be empty and must exist on disk.
    const bool usable = !txtTitel->text().isEmpty() && !folder.isEmpty() && FolderExists(folder);
    // Flag order: list, add, ID3, wizard, import, delete/refresh, rename, OK. An empty list
    // enables only Add, and only when usable. Rows with an unusable folder or title enable only
    // delete/refresh. A missing file enables list, delete/refresh and rename. Otherwise every flag
    // but the wizard is set.
    if (rowCount_ == 0) {
        SetButtons(false, usable, false, false, false, false, false, false);
    } else if (!usable) {
        SetButtons(false, false, false, false, false, true, false, false);
    } else if (!allFound) {
        dialogs::MsgBox(UIText(QStringLiteral("OneOrMoreFilesDoNotExist")), dialogs::Icon::Exclamation);
        SetButtons(true, false, false, false, false, true, true, false);
        auto& items = TheMP3Collection->ListItems();
        for (int i = 1; i <= rowCount_ && i <= items.Count(); ++i) {
            // ReadTags leaves "n" in DoesFileExist for a missing file. Those rows are shown bold
            // and red.
            if (cell(items.Item(i), QStringLiteral("DoesFileExist")) == QLatin1String("n")) {
                items.Item(i)->SetBold(true);
                items.Item(i)->SetForeColor(PureRed);
            }
        }
    } else {
        SetButtons(true, true, true, false, true, true, true, true);
    }
    if (LockOnRefresh)
        forms::ReleaseDrawing();
    firstRefresh_ = false;
    // Runs after the buttons are set, so the remembered row is reselected in the rebuilt list.
    RestoreSelection();
}

// ---- Selection --------------------------------------------------------------------------

void frmCDRootMP3::UpdateSelectionButtons()
{
    selectedCount_ = 0;
    auto& items = TheMP3Collection->ListItems();
    const int count = items.Count();
    // After an add, only the new rows are selected. For example, with 10 rows after 3 were added,
    // the rows with Index 8, 9 and 10 are selected (Index > 7).
    if (justAdded_)
        selectOnly([&](const rowscope::ListItem& item) { return item.Index() > count - addedCount_; });
    for (int i = 1; i <= count; ++i) {
        rowscope::ListItem* item = items.Item(i);
        if (item->Selected()) {
            ++selectedCount_;
            // Each selected row is scrolled into view in turn, so the last selected row ends up
            // visible.
            item->EnsureVisible();
        }
    }
    // Update ID3 needs exactly one row. The tag wizard is enabled for any other count, zero
    // included, while import and rename stay enabled.
    const bool one = selectedCount_ == 1;
    cmdUpdateID3->setEnabled(one);
    cmdImportAsCD->setEnabled(true);
    cmdTagWizard->setEnabled(!one);
    cmdRename->setEnabled(true);
}

void frmCDRootMP3::SelectOnlyCurrent()
{
    rowscope::ListItem* current = TheMP3Collection->SelectedItem();
    if (!current)
        return;
    const QString number = current->Text();
    // Matches by the row's first-column text, not by its position.
    selectOnly([&](const rowscope::ListItem& item) { return item.Text() == number; });
}

void frmCDRootMP3::RestoreSelection()
{
    // The count is taken again from the list's own data source. With no data source it is 0 and
    // nothing is selected.
    rowCount_ = TheMP3Collection->DataSource() ? TheMP3Collection->DataSource()->RecordCount() : 0;
    auto& items = TheMP3Collection->ListItems();
    if (rowCount_ == 0 || items.Count() == 0)
        return;
    // The remembered position lies past the list, for example after deleting the last rows. With 5
    // rows and selectedIndex_ 7, row 5 is selected and selectedIndex_ becomes 5.
    if (selectedIndex_ > items.Count()) {
        const int last = items.Count();
        selectOnly([&](const rowscope::ListItem& item) { return item.Index() == last; });
        items.Item(last)->EnsureVisible();
        selectedIndex_ = rowCount_;
        return;
    }
    selectOnly([&](const rowscope::ListItem& item) { return item.Index() == selectedIndex_; });
    // A position of 0 or less matches no row, which clears the selection with no scrolling.
    if (selectedIndex_ >= 1)
        items.Item(selectedIndex_)->EnsureVisible();
}

void frmCDRootMP3::selectOnly(const std::function<bool(const rowscope::ListItem&)>& chosen)
{
    TheMP3Collection->ListView()->ChangeSelection(rowscope::InnerListView::SelectionChange::SelectOnly, chosen);
}

void frmCDRootMP3::TheMP3Collection_Click()
{
    // The buttons are updated first, then the clicked row is remembered for the next refresh.
    UpdateSelectionButtons();
    if (rowscope::ListItem* current = TheMP3Collection->SelectedItem())
        selectedIndex_ = current->Index();
}

void frmCDRootMP3::TheMP3Collection_KeyUp(int KeyCode, int Shift)
{
    // Recorded before the key is handled, so Insert and Delete refresh against the row the key was
    // released on.
    if (rowscope::ListItem* current = TheMP3Collection->SelectedItem())
        selectedIndex_ = current->Index();
    switch (KeyCode) {
    case forms::key::Up:
    case forms::key::Down:
        // Up or Down without exactly Shift narrows the selection to the current row. With Shift
        // the extended selection is kept.
        if (Shift != forms::ShiftMask)
            SelectOnlyCurrent();
        UpdateSelectionButtons();
        break;
    case forms::key::Insert:
        cmdAdd_Click();
        break;
    case forms::key::Delete:
        cmdDelete_Click();
        break;
    default:
        break;
    }
}

// ---- Scanning, adding, removing, reloading ----------------------------------------------

void frmCDRootMP3::cmdScan_Click()
{
    const QString folder = txtFolder->text();
    QStringList namesNotText;
    const QStringList found = ScanFolder(folder, QStringLiteral("*.mp3"), &namesNotText);
    justAdded_ = false;
    addedCount_ = 0;
    for (const QString& path : found) {
        // A path that RelativeName turns into an empty string is skipped and not counted as added.
        const QString relative = mp3::RelativeName(folder, path);
        if (relative.isEmpty())
            continue;
        mp3::AppendFile(*fileListRs_, relative);
        ++addedCount_;
        justAdded_ = true;
    }
    {
        // UpdateSelectionButtons needs justAdded_ and addedCount_ still set to select the new
        // rows, so they are reset only after this block. The hourglass ends with the block.
        const forms::HourglassGuard hourglass(this);
        forms::FreezeDrawing(this);
        RefreshAndHandleButtons();
        if (TheMP3Collection->Enabled()) {
            UpdateSelectionButtons();
            TheMP3Collection->setFocus();
        }
        forms::ReleaseDrawing();
    }
    justAdded_ = false;
    addedCount_ = 0;
    // With 12 names, the message gets 12 and the first 10 names plus "..." on separate lines.
    if (!namesNotText.isEmpty()) {
        // Named once for the whole scan; a long list shows its start.
        constexpr int Shown = 10;
        QStringList shown = namesNotText.mid(0, Shown);
        if (namesNotText.size() > Shown)
            shown << QStringLiteral("...");
        dialogs::MsgBox(UIText(QStringLiteral("MsgNamesNotText")).arg(namesNotText.size()).arg(shown.join(u'\r')),
                        dialogs::Icon::Exclamation);
    }
}

void frmCDRootMP3::cmdAdd_Click()
{
    LockOnRefresh = true;
    // The enabled check also covers the Insert key, which reaches this through
    // TheMP3Collection_KeyUp whatever the button state.
    if (cmdAdd->isEnabled())
        OpenMP3FileDialog(txtFolder->text());
    LockOnRefresh = false;
}

void frmCDRootMP3::OpenMP3FileDialog(const QString& InitialDir)
{
    // The dialog is shown again only after a name that is not an MP3 file. Cancelling ends the
    // loop.
    bool again = true;
    while (again) {
        again = false;
        justAdded_ = false;
        addedCount_ = 0;
        const QStringList chosen = dialogs::FileDialogs().OpenFiles(
            UIText(QStringLiteral("KiesMP3files")), InitialDir, QStringLiteral("MP3 Files (*.mp3)"));
        if (chosen.isEmpty())
            break;
        // Several files: the first-named one is appended last.
        QStringList order = chosen;
        // For the picks A, B and C, the rows are appended in the order B, C, A.
        if (order.size() > 1)
            order.append(order.takeFirst());
        for (const QString& path : order) {
            // The file's own name decides: a folder such as "my.mp3s" makes no file an MP3 file.
            if (!QFileInfo(path).fileName().contains(QLatin1String(".MP3"), Qt::CaseInsensitive)) {
                dialogs::MsgBox(UIText(QStringLiteral("OnlyMP3Files")), dialogs::Icon::Critical);
                justAdded_ = false;
                addedCount_ = 0;
                again = true;
                break;
            }
            // An empty relative name or a name longer than MaxNameLength stops this pass with a
            // message. Files appended earlier in the pass stay in the list.
            const QString relative = mp3::RelativeName(InitialDir, path);
            if (relative.isEmpty()) {
                dialogs::MsgBox(UIText(QStringLiteral("InvalidDirectory")), dialogs::Icon::Critical);
                break;
            }
            if (relative.size() > mp3::MaxNameLength) {
                dialogs::MsgBox(UIText(QStringLiteral("NumberOfCharactersExceeded")), dialogs::Icon::Critical);
                break;
            }
            mp3::AppendFile(*fileListRs_, relative);
            justAdded_ = true;
            ++addedCount_;
        }
    }
    {
        // Runs even after a cancel, so the list and buttons always match the recordset.
        const forms::HourglassGuard hourglass(this);
        RefreshAndHandleButtons();
        if (TheMP3Collection->Enabled()) {
            UpdateSelectionButtons();
            TheMP3Collection->setFocus();
        }
    }
    justAdded_ = false;
    addedCount_ = 0;
}

void frmCDRootMP3::cmdDelete_Click()
{
    const forms::HourglassGuard hourglass(this);
    LockOnRefresh = true;
    DeleteSelectedFiles();
    LockOnRefresh = false;
}

void frmCDRootMP3::DeleteSelectedFiles()
{
    // Guards the Delete key path, which calls cmdDelete_Click whatever the button state.
    if (!cmdDelete->isEnabled())
        return;
    auto& items = TheMP3Collection->ListItems();
    std::vector<int> numbers;
    // Collects row numbers from the first column, not list positions, because DeleteRows is given
    // numbers.
    for (int i = 1; i <= items.Count(); ++i)
        if (items.Item(i)->Selected())
            numbers.push_back(items.Item(i)->Text().toInt());
    mp3::DeleteRows(*fileListRs_, numbers);
    RefreshAndHandleButtons();
    if (TheMP3Collection->Enabled()) {
        UpdateSelectionButtons();
        TheMP3Collection->setFocus();
    }
}

void frmCDRootMP3::cmdRefreshList_Click()
{
    const forms::HourglassGuard hourglass(this);
    // The refresh also re-reads the tags, so files changed on disk show up.
    LockOnRefresh = true;
    RefreshAndHandleButtons();
    UpdateSelectionButtons();
    TheMP3Collection->setFocus();
    LockOnRefresh = false;
}

// ---- Moving a row with the right mouse button -------------------------------------------

void frmCDRootMP3::TheMP3Collection_MouseDown(int Button, int, float X, float Y)
{
    // Only the right button (2) starts a move.
    if (Button != 2)
        return;
    // The selection is cleared before the hit test, so a press outside the rows leaves nothing
    // selected.
    selectOnly([](const rowscope::ListItem&) { return false; });
    rowscope::ListItem* pressed = TheMP3Collection->HitTest(X, Y);
    // 0 marks a press outside any row. No drag starts then.
    dropRow_ = pressed ? pressed->Index() : 0;
    if (!pressed)
        return;
    overItem_ = true;
    dragSourceNo_ = pressed->Text().toInt();
    // A drop before any move over a row counts as a drop on the dragged row.
    dropTargetNo_ = dragSourceNo_;
    dragging_ = true;
    TheMP3Collection->setCursor(QCursor(dragIconOverItem_));
}

void frmCDRootMP3::TheMP3Collection_DragOver(float X, float Y)
{
    rowscope::ListItem* over = TheMP3Collection->HitTest(X, Y);
    if (!over) {
        overItem_ = false;
        // Below the rows, the drop position is the last row and overItem_ is false, so a drop
        // there only selects that row.
        dropRow_ = TheMP3Collection->ListItems().Count();
        TheMP3Collection->setCursor(QCursor(dragIconAtEnd_));
        return;
    }
    overItem_ = true;
    dropRow_ = over->Index();
    TheMP3Collection->setCursor(QCursor(dragIconOverItem_));
    TheMP3Collection->SetDropHighlight(over);
    // The target is the hovered row's number. It is what MoveDraggedRow receives on drop.
    dropTargetNo_ = over->Text().toInt();
}

void frmCDRootMP3::TheMP3Collection_DragDrop()
{
    dragging_ = false;
    TheMP3Collection->SetDropHighlight(nullptr);
    TheMP3Collection->unsetCursor();
    // A move happens only over a row with a different number. Dragging row 3 back onto row 3 just
    // selects the row at dropRow_.
    if (overItem_ && dragSourceNo_ != dropTargetNo_) {
        MoveDraggedRow(dragSourceNo_, dropTargetNo_);
        return;
    }
    auto& items = TheMP3Collection->ListItems();
    if (dropRow_ >= 1 && dropRow_ <= items.Count()) {
        TheMP3Collection->SetSelectedItem(items.Item(dropRow_));
        SelectOnlyCurrent();
    }
}

void frmCDRootMP3::MoveDraggedRow(int source, int target)
{
    const forms::HourglassGuard hourglass(this);
    forms::FreezeDrawing(this);
    // Drawing is already frozen here, so the refresh is told not to freeze it again.
    LockOnRefresh = false;
    mp3::MoveRow(*fileListRs_, source, target);
    RefreshAndHandleButtons();
    auto& items = TheMP3Collection->ListItems();
    // After the refresh, the row at list position target is selected and the others are
    // deselected.
    if (target >= 1 && target <= items.Count()) {
        TheMP3Collection->SetSelectedItem(items.Item(target));
        SelectOnlyCurrent();
    }
    forms::ReleaseDrawing();
}

// ---- Renaming and importing -------------------------------------------------------------

void frmCDRootMP3::cmdRename_Click() { RenameSelectedFiles(); }

void frmCDRootMP3::RenameSelectedFiles()
{
    auto& items = TheMP3Collection->ListItems();
    const int count = items.Count();
    mp3::RenameReport report;
    for (int i = 1; i <= count; ++i) {
        rowscope::ListItem* item = items.Item(i);
        if (!item->Selected())
            continue;
        // The rename works from the row's file name, track position, lead artist and title cells.
        const mp3::RenameRow row{cell(item, QStringLiteral("FileName")), cell(item, QStringLiteral("TrackPosition")),
                                 cell(item, QStringLiteral("LeadArtist")), cell(item, QStringLiteral("Title"))};
        mp3::RenameOutcome outcome;
        {
            const forms::HourglassGuard hourglass(this);
            // The hourglass covers only the rename of this one file.
            outcome = mp3::RenameFromTags(txtFolder->text(), row);
        }
        // Every selected row goes into the report, including rows whose file kept its name.
        report.Add(row, outcome);
        const QString& renamed = outcome.newRelativeName;
        // An empty new name means the file was not renamed, so the list and recordset are left
        // alone.
        if (renamed.isEmpty())
            continue;
        item->SetSubItems(mp3::FileListColumn(QStringLiteral("FileName")), renamed);
        const int number = item->Text().toInt();
        // Scans every record (AbsolutePosition is 1-based) and writes the new name to the record
        // whose Volgnummer equals the row's number.
        for (int r = 0; r < fileListRs_->RecordCount(); ++r) {
            fileListRs_->SetAbsolutePosition(r + 1);
            if (fileListRs_->Value(QStringLiteral("Volgnummer")).toInt() == number)
                fileListRs_->SetValue(QStringLiteral("FileName"), renamed);
        }
        // Leaves the recordset cursor on the first record.
        if (fileListRs_->RecordCount() > 0)
            fileListRs_->MoveFirst();
    }
    // Files that kept their names are told once, not one box each.
    report.Show();
}

void frmCDRootMP3::cmdImportAsCD_Click()
{
    QList<mp3::ImportRow> rows;
    auto& items = TheMP3Collection->ListItems();
    const int count = items.Count();
    for (int i = 1; i <= count; ++i) {
        rowscope::ListItem* item = items.Item(i);
        if (item->Selected())
            rows.append({i, cell(item, QStringLiteral("Album")), cell(item, QStringLiteral("LeadArtist")),
                         cell(item, QStringLiteral("Title")), cell(item, QStringLiteral("TrackPosition")),
                         cell(item, QStringLiteral("PartOfSet")), cell(item, QStringLiteral("TrackYear")),
                         cell(item, QStringLiteral("Genre"))});
    }
    const forms::HourglassGuard hourglass(this);
    // The callback restores the normal pointer and refreshes the catalogue window. The hourglass
    // guard lasts until this method returns.
    mp3::ImportAsCdTitle(DbConnection(), rows, txtTitel->text(), [this] {
        forms::SetMousePointer(this, forms::vbDefault);
        RefreshCatalogueWindow();
    });
}

// ---- The tag windows --------------------------------------------------------------------

void frmCDRootMP3::cmdUpdateID3_Click()
{
    const forms::HourglassGuard hourglass(this);
    // Checked after the hourglass starts, so an early return still restores the pointer through
    // the guard.
    if (!cmdUpdateID3->isEnabled())
        return;
    rowscope::ListItem* current = TheMP3Collection->SelectedItem();
    if (!current)
        return;
    const QString path = mp3::FullPath(txtFolder->text(), cell(current, QStringLiteral("FileName")));
    // For a missing file, the refresh marks it red, and the editor is not opened.
    if (path.isEmpty() || !FileExists(path)) {
        RefreshAndHandleButtons();
        Form_Activate();
        return;
    }
    QWidget* editor = MakeWindow(QStringLiteral("EditMP3Tags"));
    forms::SetMember(editor, "filename", path);
    forms::CallMember(editor, "LoadTagInfo");
    forms::CallMember(editor, "ShowTagItems");
    forms::CallMember(editor, "EnableTagItems");
    forms::SetMousePointer(this, forms::vbDefault);
    showModal(editor);
    // The editor has closed. Activation runs with drawing frozen during its refresh.
    LockOnRefresh = true;
    Form_Activate();
    LockOnRefresh = false;
}

void frmCDRootMP3::cmdTagWizard_Click()
{
    const forms::HourglassGuard hourglass(this);
    if (!cmdTagWizard->isEnabled())
        return;
    const QString folder = txtFolder->text();
    // A fresh recordset each time, so earlier wizard runs leave no rows behind.
    const std::shared_ptr<db::Recordset> files = NewFilesToMatch();
    auto& items = TheMP3Collection->ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        rowscope::ListItem* item = items.Item(i);
        if (!item->Selected())
            continue;
        const QString path = mp3::FullPath(folder, cell(item, QStringLiteral("FileName")));
        // A single missing selected file ends the hand-over after a refresh. Rows already added
        // are not shown to the wizard.
        if (path.isEmpty() || !FileExists(path)) {
            RefreshAndHandleButtons();
            Form_Activate();
            return;
        }
        files->AddNew();
        // Field 0 holds the row number from the first column as a 64-bit value.
        files->SetValue(0, item->Text().toLongLong());
        files->SetValue(FilesToMatchFileName, cell(item, QStringLiteral("FileName")));
        // The tag fields with the hidden ID; DoesFileExist is not handed over.
        for (int f = 0; f < TagFieldCount; ++f)
            files->SetValue(FilesToMatchFirstTag + f, cell(item, TagFieldNames().at(f)));
    }
    if (files->RecordCount() > 0)
        files->MoveFirst();
    // Kept in the member so the recordset outlives this call while the wizard holds it as a
    // QVariant.
    filesToMatch_ = files;
    QWidget* wizard = SingleWindow(QStringLiteral("frmTagWizardPg1"));
    // The wizard gets the folder with a trailing slash.
    forms::SetMember(wizard, "TheDirectory", folder + QLatin1Char('/'));
    forms::SetMember(wizard, "FilesToMatch", QVariant::fromValue(filesToMatch_));
    forms::DoEvents();
    forms::SetMousePointer(this, forms::vbDefault);
    showModal(wizard);
    LockOnRefresh = true;
    Form_Activate();
    LockOnRefresh = false;
}
