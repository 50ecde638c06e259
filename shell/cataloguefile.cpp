#include "shell/cataloguefile.h"

#include "platform/catalogue/catalogueform.h"
#include "platform/catalogue/keystamp.h"
#include "platform/catalogue/knownsince.h"
#include "platform/db/connection.h"
#include "platform/dialogs/messageservice.h"
#include "platform/files/regularfile.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "shell/purgeunreferenced.h"
#include "shell/errormessages.h"
#include "shell/programfolder.h"
#include "shell/uitext.h"

namespace {
QString gDatabasePath;
bool gDatabaseMissing = false;

void PrepareOpenedCatalogue(db::Connection& connection)
{
    const FileState state = ReadFileState(connection);
    if (StateKnownSound(connection.Path(), state.stamp)) {
        PrepareCatalogue(connection, StoredKeys::KnownCurrent);
        KeysKnownCurrent().Learn(state.mark);
        TablesKnownSound().Learn(state.mark);
    } else {
        PrepareCatalogue(connection, StoredKeys::Check);
    }
}

// The program's own writes keep the keys current and the tables sound, so the file is left
// stamped as it is when both were known at the last mark, which no other connection's write has
// moved since. After a wait on another program that ended, the state is not read: the read would
// wait for the same program again, and the user who stopped the wait wants the program to end.
// The file is then left unstamped, to be checked at its next opening.
void MarkClosingCatalogue(db::Connection& connection, bool waitEnded)
{
    QString stamp;
    if (!waitEnded) {
        try {
            const FileState state = ReadFileState(connection);
            if (KeysKnownCurrent().Holds(state.mark) && TablesKnownSound().Holds(state.mark))
                stamp = state.stamp;
        } catch (const db::DbError&) {
            // Unread, the state is not known sound.
        }
    }
    MarkStateKnownSound(connection.Path(), stamp);
}

// What takes the catalogue's name when it is not a file.
QString kindText(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Folder: return UIText("EntryFolder");
    case EntryKind::Pipe: return UIText("EntryPipe");
    case EntryKind::Socket: return UIText("EntrySocket");
    default: return UIText("EntryDevice");
    }
}

} // namespace

db::Connection& DbConnection()
{
    // While the catalogue is being written, no click or key starts other work (forms::HoldInput).
    // While any connection waits on another program's lock, the windows paint and the waiting
    // window's Cancel stops the wait (forms::WaitOnOtherProgram).
    static db::Connection connection = [] {
        db::SetLockWait(forms::WaitOnOtherProgram);
        return db::Connection(forms::HoldInput);
    }();
    return connection;
}

QString CatalogueFileName() { return QStringLiteral("Dovovor4.qvl"); }

const QStringList& CatalogueTables()
{
    static const QStringList tables = {QStringLiteral("Artiesten"), QStringLiteral("CDTitels"),
                                       QStringLiteral("Tracks"), QStringLiteral("CompactDiscs"),
                                       QStringLiteral("MP3Collections"), QStringLiteral("MP3Files")};
    return tables;
}

QString DatabasePath()
{
    return gDatabasePath.isEmpty() ? ProgramFolder() + u'/' + CatalogueFileName() : gDatabasePath;
}

void SetDatabasePath(const QString& path) { gDatabasePath = path; }

bool DatabaseMissing() { return gDatabaseMissing; }

OpenResult OpenCatalogue()
{
    const QString path = DatabasePath();
    const EntryKind kind = KindOfEntry(path);
    if (kind != EntryKind::Regular) {
        gDatabaseMissing = true;
        if (kind == EntryKind::Missing)
            dialogs::MsgBox(UIText("FNFpart1") + path + UIText("FNFpart2"), dialogs::Icon::Critical,
                            dialogs::Buttons::OK, UIText("FileNotFound"));
        else
            dialogs::MsgBox(UIText("MsgCatalogueNotAFile").arg(path, kindText(kind)), dialogs::Icon::Critical);
        return OpenResult::Missing;
    }
    gDatabaseMissing = false;
    db::Connection& connection = DbConnection();
    try {
        connection.Open(path, CatalogueTables());
        PrepareOpenedCatalogue(connection);
    } catch (const db::DbError& e) {
        const QList<db::Error> errors = connection.Errors();
        connection.Close();
        if (ReportLockWaitEnded(e))
            return OpenResult::Failed;
        dialogs::MsgBox(QStringLiteral("ADO Connect Error: %1 %2").arg(e.number()).arg(e.description()),
                        dialogs::Icon::Critical, dialogs::Buttons::OK, UIText("MsgSysErr"));
        for (const db::Error& error : errors)
            dialogs::MsgBox(QStringLiteral("ADO Connect Error: %1 %2").arg(error.number).arg(error.description),
                            dialogs::Icon::Critical, dialogs::Buttons::OK, UIText("MsgSysErr"));
        return OpenResult::Failed;
    }
    if (connection.IsReadOnly())
        dialogs::MsgBox(UIText("MsgCatalogueReadOnly"), dialogs::Icon::Information);
    return OpenResult::Opened;
}

void CloseCatalogue(QWidget* mainWindow)
{
    forms::SetMousePointer(mainWindow, forms::vbHourglass);
    if (gDatabaseMissing)
        return;
    db::Connection& connection = DbConnection();
    // A catalogue that never opened was reported at start-up; a read-only one cannot be purged.
    if (!connection.IsOpen() || connection.IsReadOnly()) {
        connection.Close();
        return;
    }
    const bool waitEnded = !PurgeUnreferenced(connection);
    try {
        while (connection.TransactionLevel() > 0)
            connection.RollbackTrans();
    } catch (const db::DbError& e) {
        ShowSysError(e);
    }
    MarkClosingCatalogue(connection, waitEnded);
    connection.Close();
}
