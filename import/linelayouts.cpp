#include "import/importreading.h"

#include "shell/uitext.h"

#include <QStringList>
#include <stdexcept>

// The layouts with one line per track, its fields separated by "*". A CD ends where its title
// changes, a disc at a separator line (empty or "*").

namespace {

// The first `count` fields of a track line; the last one takes all the rest, further "*" included.
QStringList splitFields(const QString& line, int count)
{
    QStringList fields = line.split(u'*');
    if (fields.size() < count)
        throw std::runtime_error("Too few fields on a track line");
    const QString rest = line.section(u'*', count - 1);
    fields.resize(count - 1);
    fields.append(rest);
    return fields;
}

void readLines(ImportReading& reading, bool albums)
{
    QString currentTitle, previousTitle, currentArtist, previousArtist;
    qint64 titleId = reading.NewTitleId();
    int discNumber = 1, trackNumber = 1;
    while (!reading.AtEnd()) {
        const QString line = reading.ReadLine();
        reading.ProgressStep();

        if (line.isEmpty() || line == QLatin1String("*")) {
            // A second separator in a row leaves no disc without tracks.
            if (trackNumber != 0)
                ++discNumber;
            trackNumber = 0;
            continue;
        }
        if (!line.contains(u'*')) {
            if (!albums) {
                currentTitle = line;
                continue;
            }
            currentArtist = line;
            const QString title = reading.ReadLine();
            if (title.contains(u'*'))
                reading.Fail(QStringLiteral("Hoofdtitel mag het teken * niet bevatten!"));
            currentTitle = title;
            continue;
        }

        const QStringList fields = splitFields(line, albums ? 3 : 4);
        const QString artist = albums ? currentArtist : fields[0];
        const QString& title = fields[albums ? 0 : 1];
        const QString& genre = fields[albums ? 1 : 2];
        const QString& year = fields[albums ? 2 : 3];
        if (artist.isEmpty())
            reading.Fail(UIText("EmptyLineFoundArtist"));
        if (currentTitle.isEmpty() || title.isEmpty())
            reading.Fail(UIText("EmptyLineFoundTitle"));
        reading.CheckYear(year);

        // An album is its artist and its title: two albums of the same name by different
        // artists are two CDs.
        if (currentTitle != previousTitle || (albums && currentArtist != previousArtist)) {
            previousTitle = currentTitle;
            previousArtist = currentArtist;
            titleId = reading.NewTitleId();
            discNumber = 1;
            trackNumber = 1;
        } else {
            ++trackNumber;
        }
        reading.AddRow(artist, title, genre, year, currentTitle, titleId, discNumber, trackNumber);
    }
}

} // namespace

void ReadVerzamelPlat(ImportReading& reading) { readLines(reading, false); }

void ReadEnkelPlat(ImportReading& reading) { readLines(reading, true); }
