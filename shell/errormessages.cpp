/*
 * Shows the program's error and warning boxes for catalogue and system failures, with texts from
 * the UIText table. Every DbError path first offers the error to ReportLockWaitEnded, which alone
 * handles an ended lock wait. Failures caused by a row deleted or changed elsewhere are recognised
 * by their DeletedElsewhereError type. They get a message chosen by table and are followed by a
 * refresh of the catalogue lists.
 */
#include "shell/errormessages.h"

#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"
#include "platform/dialogs/lockwaitmessage.h"
#include "platform/dialogs/messageservice.h"
#include "shell/mainscreen.h"
#include "shell/uitext.h"

void ShowSysError(int number, const QString& description)
{
    dialogs::MsgBox(NumberDashText(number, description), dialogs::Icon::Critical, dialogs::Buttons::OK,
                    UIText("MsgSysErr"));
}

void ShowSysError(const db::DbError& error)
{
    if (!ReportLockWaitEnded(error))
        ShowSysError(error.number(), error.description());
}

bool ReportLockWaitEnded(const db::DbError& error) { return dialogs::ReportLockWaitEnded(error, LanguageCode()); }

void ShowAdoErrors(const db::Connection& connection)
{
    for (const db::Error& e : connection.Errors())
        dialogs::MsgBox(QStringLiteral("ADO-error: ") + NumberDashText(e.number, e.description));
}

void ReportCatalogueFailure(const db::DbError& error, const db::Connection& connection)
{
    // Returning here skips both the system box and the connection's ADO errors.
    if (ReportLockWaitEnded(error))
        return;
    ShowSysError(error);
    ShowAdoErrors(connection);
}

namespace {
// The message of `key` (`collectionKey` for a collection) when `error` is a DeletedElsewhereError,
// then the lists as stored now.
bool reportNotAsShown(const db::DbError& error, const char* key, const char* collectionKey)
{
    // Only a DeletedElsewhereError, or a type derived from it, gets a box and a refresh; any other
    // error returns false untouched.
    const auto* deleted = dynamic_cast<const DeletedElsewhereError*>(&error);
    if (!deleted)
        return false;
    // The table decides the text: "MP3Collections" in any case picks the collection key, and every
    // other table picks the title or disc key.
    const bool collection = deleted->table().compare(QLatin1String("MP3Collections"), Qt::CaseInsensitive) == 0;
    dialogs::MsgBox(UIText(collection ? collectionKey : key), dialogs::Icon::Exclamation);
    RefreshCatalogueLists();
    return true;
}
} // namespace

bool ReportDeletedElsewhere(const db::DbError& error)
{
    return reportNotAsShown(error, "MsgTitleDeletedElsewhere", "MsgCollectionDeletedElsewhere");
}

bool ReportChangedBeforeDelete(const db::DbError& error, bool disc)
{
    return reportNotAsShown(error, disc ? "MsgDiscNotDeleted" : "MsgTitleNotDeleted", "MsgCollectionNotDeleted");
}

bool AskToReplaceChangeElsewhere(bool collection)
{
    // Only an explicit Yes returns true; any other answer counts as No.
    return dialogs::MsgBox(UIText(collection ? "QuestCollectionChangedElsewhere" : "QuestTitleChangedElsewhere"),
                           dialogs::Icon::Question, dialogs::Buttons::YesNo, {}, 1) == dialogs::Answer::Yes;
}
