/*
 * Imports the disc shown in the CDDB window into the catalogue. The form's fields become a
 * CddbImportData, and CheckCddbImport rules on it. The compilation or album import then runs with
 * a callback that lets the user pick a title through frmWhatCD. An incomplete disc first asks
 * frmWhatNow whether to edit it or import it anyway, and askModal creates, runs and deletes each
 * dialog.
 */
#include "discentry/frmdiscinfocddb.h"

#include "discentry/frmwhatcd.h"
#include "discentry/frmwhatnow.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "platform/forms/screen.h"
#include "platform/forms/windowregistry.h"
#include "shell/cataloguefile.h"
#include "shell/uitext.h"
#include "shell/mainscreen.h"

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

namespace {

// Shows one of the import's modal dialogs and gives its answer, read before the dialog goes.
template <typename Dialog, typename Answer>
auto askModal(Dialog* dialog, Answer answer)
{
    // If the dialog is destroyed during exec, the guard turns null and a default-constructed
    // answer is returned; deleting the null pointer then does nothing.
    QPointer<Dialog> guard(dialog);
    dialog->exec();
    auto result = guard ? answer(*guard) : decltype(answer(*dialog))();
    delete guard.data();
    return result;
}

} // namespace

void frmDiscInfoCDDB::cmdImport_Click()
{
    const forms::HourglassGuard hourglass(this);
    const CddbImportData data = importData();
    const CddbImportCheck check = CheckCddbImport(data);
    if (!check.messageKey.isEmpty()) {
        dialogs::MsgBox(UIText(check.messageKey), dialogs::Icon::Critical);
        return;
    }
    // Action "2" goes to cmdUpdateInfo_Click, "1" goes on with the import, and "0" (Cancel or no
    // option) stops.
    if (check.incomplete) {
        const QString action =
            askModal(new frmWhatNow(this), [](const frmWhatNow& dialog) { return dialog.Action; });
        if (action == QLatin1String("2")) {
            // The hourglass guard lives until this method returns, so the normal pointer is
            // restored before the update runs.
            forms::SetMousePointer(this, forms::vbDefault);
            cmdUpdateInfo_Click();
            return;
        }
        if (action != QLatin1String("1"))
            return;
    }
    if (OptCmpYes->isChecked())
        ImportCompilation();
    else
        ImportAlbum();
}

CddbImportData frmDiscInfoCDDB::importData() const
{
    CddbImportData data;
    data.title = txtTitle->text();
    data.genre = txtGenre->text();
    data.year = txtYear->text();
    data.albumArtist = txtArtist->text();
    data.discNumber = txtDiscNo->text();
    data.totalInSet = txtTotalDiscs->text();
    data.compilation = OptCmpYes->isChecked();
    // Without a track recordset the data keep their default tracks.
    if (trackRecordset_)
        data.tracks = *trackRecordset_;
    return data;
}

LoadedTitle frmDiscInfoCDDB::chooseTitle(const QString& searchKey, const QString& cdType)
{
    auto* chooser = new frmWhatCD(this);
    chooser->SetSearchKey(searchKey);
    chooser->SetCDType(cdType);
    return askModal(chooser, [](const frmWhatCD& dialog) { return dialog.ChosenTitle(); });
}

void frmDiscInfoCDDB::ImportCompilation()
{
    const auto choose = [this](const QString& key, const QString& type) { return chooseTitle(key, type); };
    if (ImportCddbCompilation(DbConnection(), importData(), choose) == CddbImportResult::Imported)
        afterImport();
}

void frmDiscInfoCDDB::ImportAlbum()
{
    const auto choose = [this](const QString& key, const QString& type) { return chooseTitle(key, type); };
    if (ImportCddbAlbum(DbConnection(), importData(), choose) == CddbImportResult::Imported)
        afterImport();
}

void frmDiscInfoCDDB::afterImport()
{
    // The window is raised again and pending events run before the message only when the lists
    // were refreshed; the message shows either way.
    if (RefreshCatalogueLists()) {
        ReassertWindow();
        forms::DoEvents();
    }
    dialogs::MsgBox(UIText("MsgCDDBImported"), dialogs::Icon::Information);
}
