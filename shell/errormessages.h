#pragma once

#include "platform/dialogs/errortext.h"

#include <QString>

namespace db {
class Connection;
class DbError;
} // namespace db

// The program's error message formats, one home each ("n - description" is NumberDashText).

// Critical box "n - description" under the title of MsgSysErr.
void ShowSysError(int number, const QString& description);
// The same, bar a wait on another program that was stopped or ran out (ReportLockWaitEnded).
void ShowSysError(const db::DbError& error);
// One box "ADO-error: n - description" per error of the connection (OK only, no icon, no title).
void ShowAdoErrors(const db::Connection& connection);
// A failed catalogue query or write: the error as ShowSysError, then the connection's errors; a wait
// on another program that was stopped or ran out as ReportLockWaitEnded alone.
void ReportCatalogueFailure(const db::DbError& error, const db::Connection& connection);

// A failure of a wait on another program's lock on the catalogue, stopped by the user or run out:
// dialogs::ReportLockWaitEnded in the user's language. False, doing nothing, for every other failure.
// Every failed catalogue call of the program is shown through here first.
bool ReportLockWaitEnded(const db::DbError& error);

// A save that found the title or collection it writes deleted by another process (see
// RequireStoredRow): says so in the user's language, then refreshes the catalogue windows' lists,
// where the row still showed. False, doing nothing, for every other failure.
bool ReportDeletedElsewhere(const db::DbError& error);

// A delete refused because its title, collection or disc is no longer the one its window showed
// (see CheckShownBeforeDelete): says so in the user's language, nothing having been deleted, then
// refreshes the catalogue windows' lists. False, doing nothing, for every other failure.
bool ReportChangedBeforeDelete(const db::DbError& error, bool disc = false);

// A save that found its title or collection changed by another process since its window loaded
// it (see CheckStoredTitle) asks, in the user's language, before it writes: true (Yes) when the
// save goes on and replaces that change. No, the safe answer, is the default.
bool AskToReplaceChangeElsewhere(bool collection);
