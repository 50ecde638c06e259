/*
 * Opens the compilation, album and MP3-collection editors for the row selected in the current
 * tab's list, and deletes that row's title. SelectedId reads the row's id from its first column.
 * ListedTitle pairs that id with the name in the last column and with listedAt_, so the deletion
 * works on the title as the list showed it. Both deletions stop while the matching editor shows
 * the id, then ask for confirmation. On Yes they delete under an hourglass with drawing frozen,
 * rebuild everything through FillAll, and put the focus back on the list.
 */
#include "catalogue/frmcdlist.h"

#include "catalogue/editoropening.h"
#include "catalogue/titledeletion.h"
#include "platform/db/connection.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "shell/cataloguefile.h"
#include "shell/errormessages.h"
#include "shell/purgeunreferenced.h"
#include "shell/uitext.h"

#include <QTabWidget>

// Opening the editors of the selected row and deleting it.

std::optional<qint64> frmCDList::SelectedId(rowscope::RowscopeCTL* list) const
{
    // The id is the text of the first column. With no selection, or a text that is not a number,
    // the result is nullopt and every caller does nothing. For example "42" gives 42, and "" gives
    // nullopt.
    const rowscope::ListItem* selected = list->SelectedItem();
    if (!selected)
        return std::nullopt;
    bool ok = false;
    const qint64 id = selected->Text().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

LoadedTitle frmCDList::ListedTitle(rowscope::RowscopeCTL* list, qint64 id) const
{
    // The name is the last column of each list.
    const rowscope::ListItem* selected = list->SelectedItem();
    // Only called after SelectedId found a row, so selected is not null here. SubItems counts the
    // first column as 0, so a list of three columns takes SubItems(2).
    const QString name = selected->SubItems(list->ColumnHeaders().Count() - 1);
    // Any list other than MP3List or SngList is taken as the compilation list.
    const LoadedTitle::Of of = list == MP3List   ? LoadedTitle::Of::Collection
                               : list == SngList ? LoadedTitle::Of::Album
                                                 : LoadedTitle::Of::Compilation;
    return LoadedTitle::Listed(of, id, name, listedAt_);
}

void frmCDList::UpdateCompilation()
{
    if (const auto id = SelectedId(ColList))
        ShowEditorOf(CompilationEditor, *id);
}
void frmCDList::UpdateAlbum()
{
    if (const auto id = SelectedId(SngList))
        ShowEditorOf(AlbumEditor, *id);
}
void frmCDList::UpdateMP3Collection()
{
    if (const auto id = SelectedId(MP3List))
        ShowEditorOf(CollectionEditor, *id);
}
// Inserting needs no selection: each opens its editor without an id.
void frmCDList::InsertCompilation() { OpenNewEditor(CompilationEditor); }
void frmCDList::InsertAlbum() { OpenNewEditor(AlbumEditor); }
void frmCDList::InsertMP3Collection() { OpenNewEditor(CollectionEditor); }

void frmCDList::DeleteCD()
{
    // Only the compilations and albums tabs delete here; on any other tab nothing is asked.
    const int tab = CDTab->currentIndex();
    if (tab != TabCompilations && tab != TabAlbums)
        return;
    const bool compilation = tab == TabCompilations;
    rowscope::RowscopeCTL* list = compilation ? ColList : SngList;
    const auto id = SelectedId(list);
    if (!id)
        return;
    // When the editor of that kind shows this id, the message is given and the delete stops before
    // the question.
    if (RefuseWhileEditorOpen(compilation ? CompilationEditor : AlbumEditor, *id, "MsgCloseEditorFirst"))
        return;
    // Taken before the question because both the Yes and the No branch use it.
    db::Connection& connection = DbConnection();
    if (dialogs::MsgBox(UIText("QuestDelete"), dialogs::Icon::Question, dialogs::Buttons::YesNo, UIText("Delete")) ==
        dialogs::Answer::Yes) {
        forms::SetMousePointer(this, forms::vbHourglass);
        forms::FreezeDrawing(this);
        try {
            DeleteTitleRows(connection, ListedTitle(list, *id));
        } catch (const db::DbError& e) {
            // The pointer is restored before any message box, so the box does not show an
            // hourglass.
            forms::SetMousePointer(this, forms::vbDefault);
            // A row no longer the one listed: said so, and the lists show what is stored now.
            if (!ReportChangedBeforeDelete(e))
                ReportCatalogueFailure(e, connection);
            forms::ReleaseDrawing();
            return;
        }
        // Purged first, so the rebuilt lists and counts leave out what the title took with it.
        PurgeUnreferenced(connection);
        FillAll();
        forms::DoEvents();
        // The tab is read again after DoEvents has run queued events, and the focus goes only to
        // an enabled list of the current tab.
        if (CDTab->currentIndex() == TabCompilations && ColList->Enabled())
            ColList->setFocus(Qt::OtherFocusReason);
        else if (CDTab->currentIndex() == TabAlbums && SngList->Enabled())
            SngList->setFocus(Qt::OtherFocusReason);
        forms::SetMousePointer(this, forms::vbDefault);
    } else {
        PurgeUnreferenced(connection);
    }
    forms::ReleaseDrawing();
}

void frmCDList::DeleteMP3Collection()
{
    const auto id = SelectedId(MP3List);
    if (!id)
        return;
    if (RefuseWhileEditorOpen(CollectionEditor, *id, "MsgCloseMP3EditorFirst"))
        return;
    // Unlike DeleteCD, a No answer purges nothing here, and the connection is taken only on Yes.
    if (dialogs::MsgBox(UIText("QuestDeleteMP3"), dialogs::Icon::Question, dialogs::Buttons::YesNo,
                        UIText("Delete")) == dialogs::Answer::Yes) {
        db::Connection& connection = DbConnection();
        forms::SetMousePointer(this, forms::vbHourglass);
        forms::FreezeDrawing(this);
        try {
            DeleteCollectionRows(connection, ListedTitle(MP3List, *id));
        } catch (const db::DbError& e) {
            forms::SetMousePointer(this, forms::vbDefault);
            if (!ReportChangedBeforeDelete(e))
                ReportCatalogueFailure(e, connection);
            forms::ReleaseDrawing();
            return;
        }
        FillAll();
        forms::DoEvents();
        // The focus goes to MP3List without checking whether it is enabled.
        MP3List->setFocus(Qt::OtherFocusReason);
        forms::SetMousePointer(this, forms::vbDefault);
    }
    forms::ReleaseDrawing();
}
