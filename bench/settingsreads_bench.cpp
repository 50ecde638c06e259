// Settings reads as the program makes them at start-up and while it runs (each value asked for by
// key path and name), from a settings file of a size the program writes, beside the bare work:
// the same lookups in a JSON document parsed once.
#include "shell/clsregistry.h"
#include "shell/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("SONGVAULT_SETTINGS_DIR", folder.path().toUtf8());
    constexpr int Values = 200, Reads = 20000;
    {
        clsRegistry registry;
        registry.CreateKey(SettingsKey);
        for (int i = 0; i < Values; ++i)
            registry.SetValue(SettingsKey, QStringLiteral("Value%1").arg(i), QStringLiteral("text of value %1").arg(i));
    }
    QElapsedTimer timer;
    timer.start();
    clsRegistry registry;
    qsizetype total = 0;
    for (int i = 0; i < Reads; ++i)
        total += registry.GetValue(SettingsKey, QStringLiteral("Value%1").arg(i % Values)).toString().size();
    const double layer = timer.nsecsElapsed() / 1e6;

    timer.restart();
    QFile file(folder.filePath(QStringLiteral("HKEY_LOCAL_MACHINE.json")));
    file.open(QIODevice::ReadOnly);
    const QJsonObject keys = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject values = keys.value(SettingsKey).toObject();
    qsizetype bare = 0;
    for (int i = 0; i < Reads; ++i)
        bare += values.value(QStringLiteral("Value%1").arg(i % Values)).toString().size();
    const double plain = timer.nsecsElapsed() / 1e6;
    std::printf("settings reads, %d of %d values (%lld bytes): layer %.1f ms, bare %.1f ms, ratio %.2f%s\n", Reads,
                Values, qlonglong(file.size()), layer, plain, layer / plain, total == bare ? "" : " (values differ)");
    return 0;
}
