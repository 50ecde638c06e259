/*
 * Keeps the user's details in the installed store, or in a static value for the run until one is
 * installed, and derives the greeting's user and host from them. Load and save each check their
 * own store function, falling back to the session value when it is unset.
 */
#include "platform/cddb/userinfo.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace cddb {

namespace {

UserInfo& sessionUser()
{
    static UserInfo user;
    return user;
}

UserInfoStore& installedStore()
{
    static UserInfoStore store;
    return store;
}

} // namespace

void InstallUserInfoStore(const UserInfoStore& store)
{
    installedStore() = store;
}

UserInfo LoadUserInfo()
{
    // A missing host name is filled in on each load from the machine, not saved back.
    UserInfo info = installedStore().load ? installedStore().load() : sessionUser();
    if (info.HostName.trimmed().isEmpty())
        info.HostName = QSysInfo::machineHostName();
    return info;
}

void SaveUserInfo(const UserInfo& info)
{
    if (installedStore().save)
        installedStore().save(info);
    else
        sessionUser() = info;
}

bool IsEmailAddress(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return form.match(text).hasMatch();
}

QString GreetingUser(const UserInfo& info)
{
    if (IsEmailAddress(info.EmailAddress))
        return info.EmailAddress.section(u'@', 0, 0);
    // USER is tried first, then LOGNAME, then the fixed "user".
    const QString login = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    return login.isEmpty() ? QStringLiteral("user") : login;
}

QString GreetingHost(const UserInfo& info)
{
    if (IsEmailAddress(info.EmailAddress))
        return info.EmailAddress.section(u'@', 1);
    // LoadUserInfo fills HostName, so "localhost" covers only details built elsewhere.
    return info.HostName.isEmpty() ? QStringLiteral("localhost") : info.HostName;
}

} // namespace cddb
