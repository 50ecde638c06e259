/*
 * Turns the bytes of a text file into a QString. DecodeTextFile first looks for a byte order mark:
 * a UTF-16 mark picks a UTF-16 decoder, and a UTF-8 mark is dropped. Without a UTF-16 mark, the
 * whole body is tried as UTF-8, and only when that fails does decodeLineByLine choose between
 * UTF-8 and DecodeWindows1252 for each line. NUL characters are removed last, whichever path was
 * taken.
 */
#include "shell/textdecoding.h"

#include <QStringDecoder>

namespace {
// 0x80 to 0x9F.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QString DecodeWindows1252(const QByteArray& bytes)
{
    // One QChar per byte, so the text is as long as the input and the loop writes every position.
    // Bytes 0x80-0x9F index the table at b - 0x80, so 0x85 gives index 5; every other byte keeps
    // its own code point.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(kWindows1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

namespace {

bool decodeUtf8(QByteArrayView bytes, QString* text)
{
    // Stateless: no partial sequence is carried between calls, so each line is judged on its own
    // bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = utf8.decode(bytes);
    return !utf8.hasError();
}

// Files put together from several sources mix the encodings, so each line is decided alone.
QString decodeLineByLine(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        // The separator is copied unchanged after the decoded line, so "a\r\nb" gives the lines
        // "a", "" and "b" with both CR and LF kept. A trailing separator adds no empty last line.
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line = bytes.sliced(start, end - start);
        QString decoded;
        text += decodeUtf8(line, &decoded) ? decoded : DecodeWindows1252(line.toByteArray());
        if (end < bytes.size())
            text += QChar(bytes[end]);
        start = end + 1;
    }
    return text;
}

} // namespace

QString DecodeTextFile(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        text = utf16.decode(QByteArrayView(bytes).sliced(2));
    } else {
        const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
        if (!decodeUtf8(body, &text))
            text = decodeLineByLine(body);
    }
    // A NUL is no text; left in, it would be stored inside a field.
    text.remove(QChar(u'\0'));
    return text;
}
