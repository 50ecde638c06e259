#pragma once

#include <functional>
#include <memory>

class QWidget;

// What the main window does with a CDDB component object: the real component, or a test
// double. Every call may raise cddb::CddbError.
class CddbMainWindowClient {
public:
    virtual ~CddbMainWindowClient() = default;
    // The set-up that precedes every use, in its variant with the language option.
    virtual void SetUp(QWidget* owner) = 0;
    virtual void ShowAboutDialog() = 0;
    // GetUserInfo, then RegistrationDialog with it and the flag value 4096.
    virtual void RegisterUser() = 0;
    virtual void EndSession() = 0;
};

// Replaces the component for tests; an empty maker brings the real one back.
using CddbClientMaker = std::function<std::unique_ptr<CddbMainWindowClient>()>;
void SetCddbClientMaker(CddbClientMaker maker);

enum class CddbCommand { About, Registration };

// The about dialog or the user registration of the CDDB service, with the main window's
// messages for a failure.
void RunCddbCommand(QWidget* owner, CddbCommand command);
