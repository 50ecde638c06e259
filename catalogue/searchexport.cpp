/*
 * Writes the quick search's rows to a file the user picks, one line per row, and asks before
 * replacing an existing file.
 */
#include "catalogue/searchexport.h"

#include "platform/dialogs/fileservice.h"
#include "platform/dialogs/messageservice.h"
#include "platform/forms/screen.h"
#include "shell/fileservices.h"
#include "shell/uitext.h"

QString ExportLine(const QStringList& texts)
{
    QString line;
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0)
            line += u',';
        // Each text is wrapped in double quotes with commas between: {"Artist", "Title"} gives
        // "Artist","Title".
        line += u'"' + texts[i] + u'"';
    }
    return line;
}

void ExportSearchRows(const QList<QStringList>& rows, QWidget* window)
{
    const QString path = dialogs::FileDialogs().SaveFile({}, {}, {});
    if (path.isEmpty())
        return;
    if (FileExists(path) &&
        dialogs::MsgBox(UIText("FileAlreadyExists"), dialogs::Icon::Question, dialogs::Buttons::YesNo) ==
            dialogs::Answer::No)
        return;
    // The hourglass shows on the window while the file is written.
    forms::HourglassGuard hourglass(window);
    int file = 0;
    if (!OpenFileForOutput(path, &file))
        return; // the file services have said why
    for (const QStringList& row : rows)
        if (!WriteTextLine(file, ExportLine(row)))
            break; // said as well; the lines after it would fail the same way
    CloseFile(file);
}
