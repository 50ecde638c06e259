/*
 * Builds test inputs: silent MP3 frames, CUE/BIN images, and ID3v2 sizes and frames as raw bytes.
 * It also runs the Python mutagen library in a child process to read the same files for
 * comparison. RunMutagen is the single way into Python; MutagenInstalled probes it once per
 * process, and MutagenFrames passes it a script that prints each frame. FilesTest writes files
 * into its own temporary folder.
 */
#include "tests/cddb/fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>

QByteArray Mp3Frames(int count)
{
    // Only the four header bytes are set; the other 413 bytes of each frame stay zero.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    return frame.repeated(count);
}

QString WriteMp3(const QString& path, int frames)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(Mp3Frames(frames));
    return path;
}

QString WriteCueImage(const QString& folder, const QList<int>& trackSeconds)
{
    constexpr int SectorBytes = 2352;
    QByteArray cue = "FILE \"disc.bin\" BINARY\n";
    // `seconds` is the running start time of the next track; with {60, 90}, track 02 starts at
    // 01:00:00 and the image lasts 150 seconds.
    int seconds = 0;
    for (qsizetype i = 0; i < trackSeconds.size(); ++i) {
        // Each INDEX is written as minutes:seconds:frames, with the frames always 00.
        cue += QStringLiteral("  TRACK %1 AUDIO\n    INDEX 01 %2:%3:00\n")
                   .arg(i + 1, 2, 10, QLatin1Char('0'))
                   .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                   .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                   .toLatin1();
        seconds += trackSeconds[i];
    }
    QFile bin(QDir(folder).filePath(QStringLiteral("disc.bin")));
    bin.open(QIODevice::WriteOnly);
    // The image holds 75 sectors of 2352 bytes per second: 150 seconds give 26,460,000 bytes. The
    // qint64 keeps long images from overflowing an int.
    bin.resize(qint64(seconds) * 75 * SectorBytes);
    QFile cueFile(QDir(folder).filePath(QStringLiteral("disc.cue")));
    cueFile.open(QIODevice::WriteOnly);
    cueFile.write(cue);
    return cueFile.fileName();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray Synchsafe(quint32 n)
{
    // Seven bits go in each byte, so 200 becomes 00 00 01 48.
    return QByteArray(1, char((n >> 21) & 0x7f)) + char((n >> 14) & 0x7f) + char((n >> 7) & 0x7f) + char(n & 0x7f);
}

QByteArray BigEndian(quint32 n) { return QByteArray(1, char(n >> 24)) + char(n >> 16) + char(n >> 8) + char(n); }

QByteArray Id3Frame(int version, const char* id, const QByteArray& data, char format, qint64 size)
{
    // A negative size means the data's own size; any other value lets the header claim a size the
    // data does not have.
    const quint32 given = quint32(size < 0 ? data.size() : size);
    if (version == 2)
        return QByteArray(id, 3) + BigEndian(given).mid(1) + data;
    // Versions 2.3 and 2.4 follow the size with a zero first flag byte and then the given format
    // byte.
    return QByteArray(id, 4) + (version == 4 ? Synchsafe(given) : BigEndian(given)) + '\0' + format + data;
}

bool MutagenInstalled()
{
    // The probe runs once per process; later calls reuse the result.
    static const bool installed = RunMutagen(QStringLiteral("import mutagen"), {}).has_value();
    if (!installed)
        [] { GTEST_SKIP() << "python3-mutagen is not installed (scripts/setup.sh installs it)"; }();
    return installed;
}

std::optional<QString> RunMutagen(const QString& script, const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys\npath = sys.argv[1]\n") + script, path});
    // A run longer than 20 seconds, a crash or a nonzero exit code all give nullopt.
    if (!python.waitForFinished(20000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(python.readAllStandardOutput());
}

QStringList MutagenFrames(const QString& path, bool translate)
{
    // A file without an ID3v2 header makes the script exit 0 with no output, which gives an empty
    // list.
    const QString script = QStringLiteral(R"(
from mutagen.id3 import ID3, ID3NoHeaderError
try:
    tag = ID3(path, translate=%1, load_v1=False)
except ID3NoHeaderError:
    sys.exit(0)
for frame in tag.values():
    print(frame.HashKey, repr(frame))
)").arg(translate ? QStringLiteral("True") : QStringLiteral("False"));
    // A failed run and an empty output both give an empty list.
    return RunMutagen(script, path).value_or(QString()).split(u'\n', Qt::SkipEmptyParts);
}

QString FilesTest::write(const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    // A failed write marks the test failed but still returns the path.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    return f.fileName();
}
