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
    const rowscope::ListItem* selected = list->SelectedItem();
    if (!selected)
        return std::nullopt;
    bool ok = false;
    const qint64 id = selected->Text().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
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
void frmCDList::InsertCompilation() { OpenNewEditor(CompilationEditor); }
void frmCDList::InsertAlbum() { OpenNewEditor(AlbumEditor); }
void frmCDList::InsertMP3Collection() { OpenNewEditor(CollectionEditor); }

void frmCDList::DeleteCD()
{
    const int tab = CDTab->currentIndex();
    if (tab != TabCompilations && tab != TabAlbums)
        return;
    const bool compilation = tab == TabCompilations;
    const auto id = SelectedId(compilation ? ColList : SngList);
    if (!id)
        return;
    if (RefuseWhileEditorOpen(compilation ? CompilationEditor : AlbumEditor, *id, "MsgCloseEditorFirst"))
        return;
    db::Connection& connection = DbConnection();
    if (dialogs::MsgBox(UIText("QuestDelete"), dialogs::Icon::Question, dialogs::Buttons::YesNo, UIText("Delete")) ==
        dialogs::Answer::Yes) {
        forms::SetMousePointer(this, forms::vbHourglass);
        forms::FreezeDrawing(this);
        try {
            DeleteTitleRows(connection, *id);
        } catch (const db::DbError& e) {
            forms::SetMousePointer(this, forms::vbDefault);
            ReportCatalogueFailure(e, connection);
            forms::ReleaseDrawing();
            return;
        }
        // Purged first, so the rebuilt lists and counts leave out what the title took with it.
        PurgeUnreferenced(connection);
        FillAll();
        forms::DoEvents();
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
    if (dialogs::MsgBox(UIText("QuestDeleteMP3"), dialogs::Icon::Question, dialogs::Buttons::YesNo,
                        UIText("Delete")) == dialogs::Answer::Yes) {
        db::Connection& connection = DbConnection();
        forms::SetMousePointer(this, forms::vbHourglass);
        forms::FreezeDrawing(this);
        try {
            DeleteCollectionRows(connection, *id);
        } catch (const db::DbError& e) {
            forms::SetMousePointer(this, forms::vbDefault);
            ReportCatalogueFailure(e, connection);
            forms::ReleaseDrawing();
            return;
        }
        FillAll();
        forms::DoEvents();
        MP3List->setFocus(Qt::OtherFocusReason);
        forms::SetMousePointer(this, forms::vbDefault);
    }
    forms::ReleaseDrawing();
}
