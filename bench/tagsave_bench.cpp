// Saving a changed title into a file of about 200 MB through WriteId3Tag, beside TagLib's own
// save of the same change: once when the title fits the tag's padding, once when it outgrows it,
// and once more for a file with a second name. A save that rewrites the file puts it on the disk,
// which TagLib's save leaves to the system: those are also set beside TagLib's save followed by an
// fsync of the file. Also the peak memory each save adds to its process, and that of saves into a
// file whose tag holds a picture of 100 MB.
#include "bench/catalogue_generator.h"
#include "bench/mp3frames.h"
#include "platform/tags/id3tagobject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <taglib/attachedpictureframe.h>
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

constexpr uint PictureSize = 100u * 1024 * 1024;

// A small file whose tag holds a title and a picture of PictureSize bytes; returns the tag's size.
qint64 makePictureFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(SilentMp3Frames(500));
    file.close();
    TagLib::MPEG::File mp3(QFile::encodeName(path).constData(), false);
    TagLib::ID3v2::Tag* tag = mp3.ID3v2Tag(true);
    tag->setTitle("Title 0");
    auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
    picture->setMimeType("image/jpeg");
    picture->setPicture(TagLib::ByteVector(PictureSize, '\x5a'));
    tag->addFrame(picture);
    mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4);
    return qint64(tag->header()->completeTagSize());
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

// The bare save put on the disk, as the layer's save of a new file is: the fair measure for a save
// that rewrites the file.
void syncedBareSave(const QString& path, const QString& title)
{
    bareSave(path, title);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
}

struct BestThree {
    double layer = 1e300, bare = 1e300, synced = 1e300;
};

// The best of `runs` of the layer's save, the bare save and the synced bare save, taken in turn.
BestThree bestOfThreeMs(int runs, const std::function<void()>& layer, const std::function<void()>& bare,
                        const std::function<void()>& synced)
{
    BestThree best;
    for (int i = 0; i < runs; ++i) {
        best.layer = std::min(best.layer, BestOfMs(1, layer));
        best.bare = std::min(best.bare, BestOfMs(1, bare));
        best.synced = std::min(best.synced, BestOfMs(1, synced));
    }
    return best;
}

void printRewrite(const char* what, const BestThree& t)
{
    std::printf("%s: layer %.1f ms, bare TagLib %.1f ms, ratio %.2f; bare TagLib and fsync %.1f ms, ratio %.2f to the "
                "synced bare save\n",
                what, t.layer, t.bare, t.layer / t.bare, t.synced, t.layer / t.synced);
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
    const auto growLayer = [&] { editor.save(QStringLiteral("L").repeated(4096 * ++layerRun)); };
    const auto growBare = [&] { bareSave(bareFile, QStringLiteral("L").repeated(4096 * ++bareRun)); };
    const auto growSynced = [&] { syncedBareSave(bareFile, QStringLiteral("L").repeated(4096 * ++bareRun)); };
    printRewrite(qPrintable(QStringLiteral("Changed title outgrowing the padding, %1 MB file").arg(FileSize >> 20)),
                 bestOfThreeMs(5, growLayer, growBare, growSynced));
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
    printRewrite("The same, file with a second name", bestOfThreeMs(5, growLayer, growBare, growSynced));
    const QString linkedTitle = QStringLiteral("L").repeated(4096 * ++layerRun);
    const double linkedLayerMb = addedPeakMb([&] { editor.save(linkedTitle); });
    std::printf("  peak memory added: layer %.1f MB\n", linkedLayerMb);

    // Kept frames are written from the bytes read, not copied step by step: the memory a save adds
    // stays within a few times the tag's size.
    const QString pictureFile = dir.filePath(QStringLiteral("picture.mp3"));
    const QString barePictureFile = dir.filePath(QStringLiteral("bare picture.mp3"));
    const double tagMb = double(makePictureFile(pictureFile)) / (1 << 20);
    QFile::copy(pictureFile, barePictureFile);
    Editor pictured(pictureFile);
    const BestPair pictureTimes = BestOfBothMs(
        3, [&] { pictured.save(QStringLiteral("Title %1").arg(layerRun++)); },
        [&] { bareSave(barePictureFile, QStringLiteral("Title %1").arg(bareRun++)); });
    std::printf("Changed title beside a %u MB picture, within the padding: layer %.1f ms, bare TagLib %.1f ms, ratio %.2f\n",
                PictureSize >> 20, pictureTimes.first, pictureTimes.second, pictureTimes.ratio());
    const double pictureLayerMb = addedPeakMb([&] { pictured.save(QStringLiteral("Title y")); });
    const double pictureBareMb = addedPeakMb([&] { bareSave(barePictureFile, QStringLiteral("Title y")); });
    std::printf("  peak memory added: layer %.1f MB (%.2f times the tag's %.1f MB), bare TagLib %.1f MB\n",
                pictureLayerMb, pictureLayerMb / tagMb, tagMb, pictureBareMb);
    pictured.reload();
    const QString pictureGrowth = QStringLiteral("L").repeated(4096);
    const double pictureGrowsMb = addedPeakMb([&] { pictured.save(pictureGrowth); });
    const double pictureBareGrowsMb = addedPeakMb([&] { bareSave(barePictureFile, pictureGrowth); });
    std::printf("  outgrowing the padding: peak memory added: layer %.1f MB (%.2f times the tag), bare TagLib %.1f MB\n",
                pictureGrowsMb, pictureGrowsMb / tagMb, pictureBareGrowsMb);
    return 0;
}
