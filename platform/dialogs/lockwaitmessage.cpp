/*
 * Tells the user that a catalogue call failed because the wait on another program's lock was
 * stopped or ran out. LockWaitEndedText chooses between the two texts by number and fills the
 * ran-out one with the connection's own timeout in seconds. ReportLockWaitEnded checks the error
 * first and shows that text in an exclamation box through the installed message service.
 */
#include "platform/dialogs/lockwaitmessage.h"

#include "platform/db/connection.h"
#include "platform/dialogs/messageservice.h"

namespace dialogs {

QString LockWaitEndedText(int number, int language)
{
    const bool dutch = language == 19;
    // Every other number, db::kWaitRanOut among them, gets the ran-out text below.
    if (number == db::kWaitStopped)
        return dutch ? QStringLiteral("Niet gedaan: het wachten tot een ander programma de catalogus vrijgeeft, is "
                                      "gestopt.\rEr is niets opgeslagen of verwijderd.")
                     : QStringLiteral("Not done: the wait for another program to let go of the catalogue was "
                                      "stopped.\rNothing was saved or deleted.");
    // The wait's own bound, so that the message says what the connection did.
    const auto seconds = qlonglong(db::kLockWaitTimeout.count());
    return (dutch ? QStringLiteral("Niet gedaan: een ander programma hield de catalogus langer dan %1 seconden vast.\r"
                                   "Er is niets opgeslagen of verwijderd; probeer het opnieuw als dat programma klaar "
                                   "is.")
                  : QStringLiteral("Not done: another program held the catalogue for longer than %1 seconds.\rNothing "
                                   "was saved or deleted; try again once that program has finished."))
        .arg(seconds);
}

bool ReportLockWaitEnded(const db::DbError& error, int language)
{
    if (!db::IsWaitEnded(error))
        return false;
    MsgBox(LockWaitEndedText(error.number(), language), Icon::Exclamation);
    return true;
}

} // namespace dialogs
