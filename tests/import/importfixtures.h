#pragma once

#include "import/importreading.h"

#include <QString>
#include <QStringList>

namespace db {
class Recordset;
}

// How a fixture file is written: the program's own form (UTF-8, CR LF) or the other forms
// files come in. Utf8FirstLineWindows1252 is a file put together from two sources: its first
// line in Windows-1252, the others in UTF-8.
enum class FileForm {
    Utf8CrLf,
    Utf8Lf,
    Utf8BomLf,
    Windows1252CrLf,
    Utf16LeBomCrLf,
    Utf16BeBomCrLf,
    Utf8FirstLineWindows1252
};

// Writes the lines as a text file in the given form.
void WriteFixture(const QString& path, const QStringList& lines, FileForm form = FileForm::Utf8CrLf);

// Every row as "ListIndex|Artist|TrackTitle|Genre|Hitjaar|MainTitle|MainTitleIndex|DiskIndex|TrackIndex".
QStringList RowTexts(const db::Recordset& rows);

// The message texts shown since the last clear.
QStringList ShownTexts();
