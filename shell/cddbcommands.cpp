/*
 * Runs the CDDB about dialog or the user registration from the main window through a
 * CddbMainWindowClient. That client is the real component unless a test has installed a maker.
 * Each run sets the client up, performs the command, lets pending events run and then ends the
 * session. A CddbError at any step ends the run with one critical box.
 */
#include "shell/cddbcommands.h"

#include "platform/cddb/cddbcontrol.h"
#include "platform/cddb/cddberror.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/handlers.h"
#include "shell/cddbsetup.h"
#include "shell/uitext.h"

namespace {

class ComponentClient : public CddbMainWindowClient {
public:
    void SetUp(QWidget* owner) override { SetUpCddbClient(control_, owner, CddbClientKind::WithLanguage); }
    void ShowAboutDialog() override { control_.ShowAboutDialog(); }
    void RegisterUser() override
    {
        cddb::UserInfo user = control_.GetUserInfo();
        control_.RegistrationDialog(user, 4096);
    }
    void EndSession() override { control_.EndSession(); }

private:
    cddb::CDDBControl control_;
};

CddbClientMaker& maker()
{
    static CddbClientMaker m;
    return m;
}

} // namespace

void SetCddbClientMaker(CddbClientMaker m) { maker() = std::move(m); }

void RunCddbCommand(QWidget* owner, CddbCommand command)
{
    // An empty maker, the default or one set to drop a test double, falls back to the component; a
    // fresh client serves each command and is destroyed on return.
    std::unique_ptr<CddbMainWindowClient> client =
        maker() ? maker()() : std::unique_ptr<CddbMainWindowClient>(std::make_unique<ComponentClient>());
    try {
        client->SetUp(owner);
        if (command == CddbCommand::About)
            client->ShowAboutDialog();
        else
            client->RegisterUser();
        forms::DoEvents();
        client->EndSession();
    } catch (const cddb::CddbError& failure) {
        dialogs::MsgBox(failure.number() == cddb::HostNotFoundError ? UIText("MsgHostNotFound") : failure.description(),
                        dialogs::Icon::Critical);
    }
}
