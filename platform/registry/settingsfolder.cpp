/*
 * Works out the settings folder from the environment at every call and creates it on demand;
 * MakeSettingsFolder goes through SettingsFolder, so both always name the same path.
 */
#include "platform/registry/settingsfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace registry {

QString SettingsFolder()
{
    const QString moved = qEnvironmentVariable("SONGVAULT_SETTINGS_DIR");
    if (!moved.isEmpty())
        return QDir::cleanPath(moved);
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // XDG rules: a relative value is to be ignored.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/songvault"));
}

bool MakeSettingsFolder()
{
    const QString folder = SettingsFolder();
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    // Only the last folder gets owner-only rights; any parent folders that mkpath made keep the
    // default mode.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

} // namespace registry
