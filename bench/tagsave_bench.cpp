// Saving a changed title into a file of about 200 MB through WriteId3Tag, beside TagLib's own
// save of the same change: once when the title fits the tag's padding, once when it outgrows it.
// Also the peak memory each save adds to its process.
#include "bench/catalogue_generator.h"
#include "bench/mp3frames.h"
#include "platform/tags/id3tagobject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <unistd.h>

namespace {

constexpr qint64 FileSize = 200LL * 1024 * 1024;

void makeFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const QByteArray block = SilentMp3Frames(2500); // about 1 MB
    for (qint64 written = 0; written < FileSize; written += block.size())
        file.write(block);
    file.close();
    TagLib::MPEG::File mp3(QFile::encodeName(path).constData(), false);
    TagLib::ID3v2::Tag* tag = mp3.ID3v2Tag(true);
    tag->setTitle("Title 0");
    tag->setArtist("Artist");
    tag->setAlbum("Album");
    tag->setYear(2003);
    tag->setComment("A comment");
    mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4);
}

// As the tag editor saves: the tag it read when it opened (and updated by each save) is what the
// file holds.
class Editor {
public:
    explicit Editor(const QString& path) : path_(path) { reload(); }
    // After a save in another process.
    void reload() { asRead_.LoadFromFile(path_, 1); }
    void save(const QString& title)
    {
        cddb::Id3TagObject wanted = asRead_;
        wanted.Title = title;
        cddb::WriteId3Tag(wanted, path_, asRead_);
        asRead_ = wanted;
    }

private:
    QString path_;
    cddb::Id3TagObject asRead_;
};

void bareSave(const QString& path, const QString& title)
{
    TagLib::MPEG::File mp3(QFile::encodeName(path).constData(), false);
    mp3.ID3v2Tag(true)->setTitle(TagLib::String(title.toUtf8().constData(), TagLib::String::UTF8));
    mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4);
}

long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The peak memory `save` adds, measured in a child process of its own.
double addedPeakMb(const std::function<void()>& save)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        // The child's peak starts as its parent's: set it back to what the child holds now.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const long before = peakKb();
        save();
        const long added = peakKb() - before;
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &added, sizeof added);
        ::_exit(0);
    }
    long added = -1;
    [[maybe_unused]] const ssize_t n = ::read(pipeFds[0], &added, sizeof added);
    ::waitpid(child, nullptr, 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return double(added) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString layerFile = dir.filePath(QStringLiteral("layer.mp3"));
    const QString bareFile = dir.filePath(QStringLiteral("bare.mp3"));
    makeFile(layerFile);
    QFile::copy(layerFile, bareFile);
    Editor editor(layerFile);

    // A save within the padding takes well under a millisecond: timed as 200 in a row.
    constexpr int Saves = 200;
    const BestPair fits = BestOfBothMs(
        7,
        [&] {
            for (int i = 0; i < Saves; ++i)
                editor.save(QStringLiteral("Title %1").arg(i % 10));
        },
        [&] {
            for (int i = 0; i < Saves; ++i)
                bareSave(bareFile, QStringLiteral("Title %1").arg(i % 10));
        });
    std::printf("Changed title within the padding, %lld MB file: layer %.3f ms, bare TagLib %.3f ms a save, ratio %.2f\n",
                FileSize >> 20, fits.first / Saves, fits.second / Saves, fits.ratio());
    const double fitsLayerMb = addedPeakMb([&] { editor.save(QStringLiteral("Title x")); });
    editor.reload();
    const double fitsBareMb = addedPeakMb([&] { bareSave(bareFile, QStringLiteral("Title x")); });
    std::printf("  peak memory added: layer %.1f MB, bare TagLib %.1f MB\n", fitsLayerMb, fitsBareMb);

    // Each title is 4 KB longer than the one before, so every save outgrows the padding.
    int layerRun = 0, bareRun = 0;
    const BestPair grows = BestOfBothMs(
        5, [&] { editor.save(QStringLiteral("L").repeated(4096 * ++layerRun)); },
        [&] { bareSave(bareFile, QStringLiteral("L").repeated(4096 * ++bareRun)); });
    std::printf("Changed title outgrowing the padding, %lld MB file: layer %.1f ms, bare TagLib %.1f ms, ratio %.2f\n",
                FileSize >> 20, grows.first, grows.second, grows.ratio());
    // The longer titles are counted here: the saves run in child processes.
    const QString layerTitle = QStringLiteral("L").repeated(4096 * ++layerRun);
    const QString bareTitle = QStringLiteral("L").repeated(4096 * ++bareRun);
    const double growsLayerMb = addedPeakMb([&] { editor.save(layerTitle); });
    const double growsBareMb = addedPeakMb([&] { bareSave(bareFile, bareTitle); });
    editor.reload();
    std::printf("  peak memory added: layer %.1f MB, bare TagLib %.1f MB\n", growsLayerMb, growsBareMb);

    // A file with a second name cannot be replaced: the new file made beside it is written over it.
    const QString secondName = dir.filePath(QStringLiteral("second name.mp3"));
    ::link(QFile::encodeName(layerFile).constData(), QFile::encodeName(secondName).constData());
    const BestPair linked = BestOfBothMs(
        5, [&] { editor.save(QStringLiteral("L").repeated(4096 * ++layerRun)); },
        [&] { bareSave(bareFile, QStringLiteral("L").repeated(4096 * ++bareRun)); });
    std::printf("The same, file with a second name: layer %.1f ms, bare TagLib %.1f ms, ratio %.2f\n", linked.first,
                linked.second, linked.ratio());
    const QString linkedTitle = QStringLiteral("L").repeated(4096 * ++layerRun);
    const double linkedLayerMb = addedPeakMb([&] { editor.save(linkedTitle); });
    std::printf("  peak memory added: layer %.1f MB\n", linkedLayerMb);
    return 0;
}
