#pragma once

#include <QString>
#include <functional>

namespace cddb {

// Who uses the CDDB service: named in the greeting of every request, and the address the server
// mails its replies to submissions to.
struct UserInfo {
    QString EmailAddress;
    // The machine's name, named in the greeting when no e-mail address is set.
    QString HostName;
};

// Where the component keeps the user's details between runs. The program installs a store
// backed by its settings; until then they last for the run only.
struct UserInfoStore {
    std::function<UserInfo()> load;
    std::function<void(const UserInfo&)> save;
};
void InstallUserInfoStore(const UserInfoStore& store);
UserInfo LoadUserInfo();
void SaveUserInfo(const UserInfo& info);

// A form an e-mail address can have: a name, "@" and a domain with a dot, no blanks.
bool IsEmailAddress(const QString& text);

// The user and host named in the greeting: the e-mail address's two halves, or else the login
// name and the machine's name.
QString GreetingUser(const UserInfo& info);
QString GreetingHost(const UserInfo& info);

} // namespace cddb
