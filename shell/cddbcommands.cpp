#include "shell/cddbcommands.h"

#include "platform/dialogs/messageservice.h"
#include "platform/forms/screen.h"
#include "shell/uitext.h"

namespace {
CddbClientMaker& maker()
{
    static CddbClientMaker m;
    return m;
}
} // namespace

void SetCddbClientMaker(CddbClientMaker m) { maker() = std::move(m); }

void RunCddbCommand(QWidget* owner, CddbCommand command)
{
    if (!maker())
        return;
    std::unique_ptr<CddbMainWindowClient> client = maker()();
    try {
        client->SetUp(owner);
        if (command == CddbCommand::About)
            client->ShowAboutDialog();
        else
            client->RegisterUser();
        forms::DoEvents();
        client->EndSession();
    } catch (const CddbFailure& failure) {
        dialogs::MsgBox(failure.number == HostNotFoundError ? UIText("MsgHostNotFound") : failure.description,
                        dialogs::Icon::Critical);
    }
}
