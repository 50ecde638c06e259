/*
 * Returns the executable's folder unless SetProgramFolder stored a non-empty folder; setting an
 * empty folder restores the default.
 */
#include "shell/programfolder.h"

#include <QCoreApplication>

namespace {
QString& overridden()
{
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder()
{
    return overridden().isEmpty() ? QCoreApplication::applicationDirPath() : overridden();
}

void SetProgramFolder(const QString& folder) { overridden() = folder; }
