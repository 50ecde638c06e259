/*
 * Helpers for the import tests: WriteFixture turns lines into a file in one FileForm encoding,
 * RowTexts flattens a recordset into pipe-joined strings that compare easily, and ShownTexts
 * gathers the texts the message recorder has captured.
 */
#include "tests/import/importfixtures.h"

#include "platform/db/recordset.h"
#include "shell/fileservices.h"
#include "tests/support/message_recorder.h"

#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

void WriteFixture(const QString& path, const QStringList& lines, FileForm form)
{
    // The program's own form is written through the same file routines the program uses, so its
    // line endings are whatever WriteTextLine writes; every other form is built byte by byte
    // below.
    if (form == FileForm::Utf8CrLf) {
        int file = 0;
        ASSERT_TRUE(OpenFileForOutput(path, &file));
        for (const QString& line : lines)
            WriteTextLine(file, line);
        CloseFile(file);
        return;
    }
    QByteArray bytes;
    if (form == FileForm::Utf16LeBomCrLf || form == FileForm::Utf16BeBomCrLf) {
        // With WriteBom the encoder writes the byte-order mark only before its first chunk, so one
        // BOM heads the file although each line is encoded separately.
        QStringEncoder utf16(form == FileForm::Utf16LeBomCrLf ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                             QStringEncoder::Flag::WriteBom);
        for (const QString& line : lines)
            bytes += utf16.encode(line + QStringLiteral("\r\n"));
    } else {
        if (form == FileForm::Utf8BomLf)
            bytes = "\xEF\xBB\xBF";
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (form == FileForm::Windows1252CrLf || (form == FileForm::Utf8FirstLineWindows1252 && i == 0)) {
                // Latin-1 holds every character these fixtures use in Windows-1252.
                bytes += lines[i].toLatin1() + "\r\n";
            } else {
                bytes += lines[i].toUtf8() + "\n";
            }
        }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList RowTexts(const db::Recordset& rows)
{
    QStringList texts;
    // Rows and fields are counted from 0; a row of nine fields becomes one string with eight
    // pipes.
    for (int row = 0; row < rows.RecordCount(); ++row) {
        QStringList fields;
        for (int f = 0; f < rows.FieldCount(); ++f)
            fields << rows.ValueAt(row, f).toString();
        texts << fields.join(u'|');
    }
    return texts;
}

QStringList ShownTexts()
{
    QStringList texts;
    for (const dialogs::Message& m : Messages().shown)
        texts << m.text;
    return texts;
}
