#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

// The component's error for an unreachable service.
constexpr quint32 HostNotFoundError = 0x82FA0008u;

// A failure reported by the CDDB component.
struct CddbFailure {
    quint32 number;
    QString description;
};

// What the main window does with a CDDB component object. The application supplies the real
// component; tests supply a double. Every call may throw CddbFailure.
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

using CddbClientMaker = std::function<std::unique_ptr<CddbMainWindowClient>()>;
void SetCddbClientMaker(CddbClientMaker maker);

enum class CddbCommand { About, Registration };

// The about dialog or the user registration of the CDDB service, with the main window's
// messages for a failure.
void RunCddbCommand(QWidget* owner, CddbCommand command);
