#pragma once

#include <QString>

namespace db {
class DbError;
}

namespace dialogs {

// A failure of a wait on another program's lock on the catalogue, stopped by the user or run out
// (db::IsWaitEnded): says so in `language` (19 Dutch, any other code English), the work not done
// and nothing written (the statement that waited did nothing, and its transaction is rolled back).
// False, doing nothing, for every other failure. Every layer that shows a failed catalogue call asks
// here first, the disc controls in their own language, the program through ReportLockWaitEnded.
bool ReportLockWaitEnded(const db::DbError& error, int language);

// The message for the failure numbered `number` (db::kWaitStopped or db::kWaitRanOut).
QString LockWaitEndedText(int number, int language);

} // namespace dialogs
