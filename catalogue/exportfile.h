#pragma once

#include <QString>
#include <QStringList>

// The text file of the export, written as the program writes text files: UTF-8, each line
// ended by CR LF, an existing file emptied first. A file that cannot be opened or written shows
// "n : description" (critical) and gives false; what could not be written is not retried.
bool ExportFileExists(const QString& path);
bool WriteExportFile(const QString& path, const QStringList& lines);
