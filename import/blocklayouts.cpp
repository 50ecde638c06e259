#include "import/importreading.h"

#include "shell/uitext.h"

// The layouts with one field per line: blocks of a CD title, its number of discs, and per disc
// its number of tracks followed by the tracks' lines.

namespace {

// "*" and the empty line both mean no genre or no year.
QString noneIfStar(const QString& line) { return line == QLatin1String("*") ? QString() : line; }

void readBlocks(ImportReading& reading, bool albums)
{
    qint64 titleId = reading.NewTitleId();
    while (!reading.AtEnd()) {
        QString albumArtist;
        if (albums) {
            albumArtist = reading.ReadLine();
            reading.ProgressStep();
            if (albumArtist.isEmpty())
                reading.Fail(UIText("EmptyLineFoundArtist"));
        }
        const QString mainTitle = reading.ReadLine();
        reading.ProgressStep();
        if (mainTitle.isEmpty())
            reading.Fail(UIText("EmptyLineFoundTitle"));
        const int discs = reading.Count(reading.ReadLine());
        reading.ProgressStep();

        // A disc without tracks takes no disc number, so the numbers of a title run without gaps.
        int discNumber = 0;
        for (int disc = 1; disc <= discs; ++disc) {
            const QString countLine = reading.ReadLine();
            reading.ProgressStep();
            const int tracks = reading.Count(countLine);
            if (tracks > 0)
                ++discNumber;
            for (int track = 1; track <= tracks; ++track) {
                QString artist = albumArtist;
                if (!albums) {
                    artist = reading.ReadLine();
                    if (artist.isEmpty())
                        reading.Fail(UIText("EmptyLineFoundArtist"));
                }
                const QString title = reading.ReadLine();
                reading.ProgressStep();
                if (title.isEmpty())
                    reading.Fail(UIText("EmptyLineFoundTitle"));
                const QString genre = noneIfStar(reading.ReadLine());
                reading.ProgressStep();
                const QString year = noneIfStar(reading.ReadLine());
                reading.ProgressStep();
                reading.CheckYear(year);
                reading.AddRow(artist, title, genre, year, mainTitle, titleId, discNumber, track);
            }
        }
        titleId = reading.NewTitleId(); // also for a block without rows
    }
}

} // namespace

void ReadVerzamelGenest(ImportReading& reading) { readBlocks(reading, false); }

void ReadEnkelGenest(ImportReading& reading) { readBlocks(reading, true); }
