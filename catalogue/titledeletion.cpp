#include "catalogue/titledeletion.h"

#include "catalogue/editoropening.h"
#include "platform/catalogue/loadedtitle.h"
#include "platform/db/connection.h"
#include "platform/dialogs/messageservice.h"
#include "shell/uitext.h"

namespace {

// Runs `statements` with the listed row's id bound, in one transaction, once the row is found to
// be still the one listed; rolled back when one fails.
void DeleteInTransaction(db::Connection& connection, std::initializer_list<const char*> statements,
                         const LoadedTitle& listed)
{
    connection.BeginTrans();
    try {
        CheckShownBeforeDelete(connection, listed);
        for (const char* sql : statements)
            connection.Execute(QString::fromLatin1(sql), {listed.Id()});
        connection.CommitTrans();
    } catch (const db::DbError&) {
        try {
            connection.RollbackTrans();
        } catch (const db::DbError&) {
            // The failure being thrown on is the one to report.
        }
        throw;
    }
}

} // namespace

void DeleteTitleRows(db::Connection& connection, const LoadedTitle& listed)
{
    DeleteInTransaction(connection,
                        {"delete from CompactDiscs where cdtitels_id = ?", "delete from CDTitels where id = ?"}, listed);
}

void DeleteCollectionRows(db::Connection& connection, const LoadedTitle& listed)
{
    DeleteInTransaction(connection,
                        {"delete from MP3Files where collectionid = ?", "delete from MP3Collections where id = ?"},
                        listed);
}

bool RefuseWhileEditorOpen(const EditorKind& kind, qint64 id, const char* messageKey)
{
    QWidget* editor = FindOpenEditor(kind, id);
    if (!editor)
        return false;
    dialogs::MsgBox(UIText(messageKey), dialogs::Icon::Exclamation, dialogs::Buttons::OK, UIText("Delete"));
    BringEditorToFront(editor);
    return true;
}
