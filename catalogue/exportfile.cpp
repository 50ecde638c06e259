/*
 * Writes the export file. WriteExportFile opens the path with truncation, writes each line as
 * UTF-8 followed by CR LF, and stops at the first short write. ExportFileExists treats an empty
 * path as absent.
 */
#include "catalogue/exportfile.h"

#include "platform/dialogs/messageservice.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The numbers the program's file errors have always carried.
constexpr int kPathFileAccessError = 75;
constexpr int kDeviceIOError = 57;

// For example, error 75 with the description "Permission denied" gives "75 : Permission denied".
QString FileErrorText(int number, const QString& description)
{
    return QStringLiteral("%1 : %2").arg(number).arg(description);
}

} // namespace

bool ExportFileExists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

bool WriteExportFile(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        dialogs::MsgBox(FileErrorText(kPathFileAccessError, file.errorString()), dialogs::Icon::Critical);
        return false;
    }
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8() + "\r\n";
        // A write that returns fewer bytes than asked for counts as a failure; any lines already
        // written stay in the file.
        if (file.write(bytes) != bytes.size()) {
            dialogs::MsgBox(FileErrorText(kDeviceIOError, file.errorString()), dialogs::Icon::Critical,
                            dialogs::Buttons::OK, QStringLiteral("File Error"));
            return false;
        }
    }
    file.close();
    return true;
}
