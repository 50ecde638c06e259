/*
 * Reads and writes the catalogue rows behind the compilation and album editors. It loads a title's
 * header, lists the disc numbers the title holds placements on, and inserts or updates the title's
 * CDTitels row, with empty genre and year text stored as NULL. The Insert and Update functions
 * bind their values in the order that InsertCdTitleSql and UpdateCdTitleSql set, so the two must
 * change together. RelinkAlbumTracks moves an album's placements to another artist's tracks.
 * MainWindowSizeFor is a separate size rule that needs no database.
 */
#include "discentry/cdtitlestore.h"

#include "platform/catalogue/cataloguerules.h"
#include "platform/db/connection.h"
#include "platform/text/numbertext.h"

#include <cmath>
#include <limits>

bool LoadCdTitleHeader(db::Connection& connection, qint64 cdId, bool album, CdTitleHeader* header)
{
    // Both queries join Compactdiscs, so a title with no placement row gives no record and the
    // load reports false. The group by folds the one row per placement into a single header row.
    // Only the album query joins Artiesten to read the artist's name.
    const QString sql = album ? QStringLiteral("select cdt.id as CdId,"
                                               "       art.naam as Artiest, "
                                               "       cdt.titel as CDTitle, "
                                               "       cdt.genre as Genre, "
                                               "       cdt.hitjaar as hitjaar "
                                               "from  CDTitels cdt, "
                                               "      Compactdiscs cds, "
                                               "      Artiesten art "
                                               "where cdt.id = cds.CDtitels_Id "
                                               "and   art.id = cdt.artiest_id "
                                               "and   cdt.id = ? "
                                               "group by cdt.id,art.naam, cdt.titel,cdt.genre,cdt.hitjaar")
                              : QStringLiteral("select cdt.id as CdId,"
                                               "       cdt.titel as CDTitle, "
                                               "       cdt.genre as Genre, "
                                               "       cdt.hitjaar as hitjaar "
                                               "from  CDTitels cdt, "
                                               "      Compactdiscs cds "
                                               "where cdt.id = cds.CDtitels_Id "
                                               "and   cdt.id = ? "
                                               "group by cdt.id,cdt.titel,cdt.genre,cdt.hitjaar");
    const db::Recordset rs = connection.OpenRecordset(sql, {cdId});
    // On false, nothing in *header is touched.
    if (rs.RecordCount() == 0)
        return false;
    // For a compilation, header->artist keeps whatever it held before.
    if (album)
        header->artist = rs.Text(QStringLiteral("Artiest"));
    header->title = rs.Text(QStringLiteral("CDTitle"));
    // NULL genre and year become empty text, which GenreValue and YearValue turn back into NULL on
    // a save.
    header->genre = rs.IsNull(QStringLiteral("Genre")) ? QString() : rs.Text(QStringLiteral("Genre"));
    header->year = rs.IsNull(QStringLiteral("hitjaar")) ? QString() : rs.Text(QStringLiteral("hitjaar"));
    return true;
}

std::vector<int> StoredDiscNumbers(db::Connection& connection, qint64 cdId)
{
    // The upper bound is bound as the largest int, so every number returned fits the int cast
    // below, and "between 1" drops 0 and negatives. Distinct gives one entry per disc, although
    // each placement has its own row.
    db::Recordset rs = connection.OpenRecordset(
        QStringLiteral("select distinct diskno from CompactDiscs where cdtitels_id = ? and diskno between 1 and ? "
                       "order by diskno"),
        {cdId, qlonglong(std::numeric_limits<int>::max())});
    std::vector<int> numbers;
    numbers.reserve(size_t(rs.RecordCount()));
    for (; !rs.IsEOF(); rs.MoveNext())
        numbers.push_back(int(rs.Value(0).toLongLong()));
    return numbers;
}

bool IsValidYearText(const QString& year)
{
    int value = 0;
    // The length test runs first. "1999" passes, "1900" fails because the value must exceed 1900,
    // and "999" fails on length; both IsNumericText and ToInt32 must accept the text.
    return year.length() == 4 && text::IsNumericText(year) && text::ToInt32(year, &value) && value > 1900;
}

// An empty QVariant binds as NULL, so empty text stores NULL and not an empty string.
QVariant GenreValue(const QString& genre) { return genre.isEmpty() ? QVariant() : QVariant(genre); }

QVariant YearValue(const QString& year)
{
    int value = 0;
    // Text that ToInt32 refuses also becomes NULL rather than 0. For example, "1985" is bound as
    // the integer 1985.
    return year.isEmpty() || !text::ToInt32(year, &value) ? QVariant() : QVariant(qlonglong(value));
}

void InsertCompilationTitle(db::Connection& connection, qint64 cdId, const CdTitleHeader& header)
{
    // The bound order is id, title, artist (an empty QVariant, so NULL for a compilation), type
    // 'V', genre and year.
    connection.Execute(InsertCdTitleSql(),
                       {cdId, header.title, {}, QStringLiteral("V"), GenreValue(header.genre), YearValue(header.year)});
}

void UpdateCompilationTitle(db::Connection& connection, qint64 cdId, const CdTitleHeader& header)
{
    // TitleArtist::Kept selects the statement that leaves the artist column alone, so only four
    // values are bound.
    connection.Execute(UpdateCdTitleSql(TitleArtist::Kept),
                       {cdId, header.title, GenreValue(header.genre), YearValue(header.year)});
}

void InsertAlbumTitle(db::Connection& connection, qint64 cdId, qint64 artistId, const CdTitleHeader& header)
{
    // This uses the same order as the compilation insert, but binds the artist's id and type 'E'.
    connection.Execute(InsertCdTitleSql(),
                       {cdId, header.title, artistId, QStringLiteral("E"), GenreValue(header.genre), YearValue(header.year)});
}

void UpdateAlbumTitle(db::Connection& connection, qint64 cdId, qint64 artistId, const CdTitleHeader& header)
{
    // TitleArtist::Set adds the artist as a fifth bound value, after the year.
    connection.Execute(UpdateCdTitleSql(TitleArtist::Set),
                       {cdId, header.title, GenreValue(header.genre), YearValue(header.year), artistId});
}

void RelinkAlbumTracks(db::Connection& connection, qint64 cdId, qint64 artistId)
{
    // Returns one row per placement of the title, across all its discs.
    db::Recordset tracks = connection.OpenRecordset(QStringLiteral("select trk.id as ID, "
                                                                   "trk.titel as Titel, "
                                                                   "trk.genre as Genre, "
                                                                   "trk.hitjaar as Hitjaar "
                                                                   "from tracks trk, compactdiscs cds "
                                                                   "where trk.id = cds.track_id "
                                                                   "and cds.cdtitels_id= ?"),
                                                    {cdId});
    for (tracks.MoveFirst(); !tracks.IsEOF(); tracks.MoveNext()) {
        const qint64 oldTrack = tracks.Value(QStringLiteral("ID")).toLongLong();
        // FindOrAddTrack gives the new artist's track with the same title; the old track's genre
        // and hit year are passed for the case where it has to add one.
        const TrackLookup found = FindOrAddTrack(connection, artistId, tracks.Text(QStringLiteral("Titel")),
                                                 tracks.Value(QStringLiteral("Genre")),
                                                 tracks.Value(QStringLiteral("Hitjaar")));
        // The update is limited to this title and the old track id, so placements of the same
        // track on other titles keep it.
        connection.Execute(
            QStringLiteral("update compactdiscs set track_id= ? where cdtitels_id = ? and track_id = ?"),
            {found.id, cdId, oldTrack});
    }
}

// The size only grows. For example, a main window of 800x600 with an editor of 1000x500 gives a
// width of 1400 (1000 x 1.4), while the height stays 600.
QSize MainWindowSizeFor(QSize mainWindow, QSize editor)
{
    QSize size = mainWindow;
    if (mainWindow.width() < editor.width())
        size.setWidth(int(std::nearbyint(editor.width() * 1.4)));
    if (mainWindow.height() < editor.height())
        size.setHeight(int(std::nearbyint(editor.height() * 1.2)));
    return size;
}
