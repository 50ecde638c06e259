#pragma once

#include "platform/cddb/toc.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace cddb {

// An artist's name in two parts for a leading article: "The Beatles" is leading "Beatles",
// trailing "The"; a name without an article is all leading name.
class ArtistFullName {
public:
    const QString& LeadingName() const { return leading_; }
    const QString& TrailingName() const { return trailing_; }
    static ArtistFullName Of(const QString& artist);

private:
    QString leading_;
    QString trailing_;
};

class DiscTrack {
public:
    const QString& Title() const { return title_; }
    const QString& Artist() const { return artist_; }
    const QString& Year() const { return year_; }
    const QString& GenreId() const { return genreId_; }
    const ArtistFullName& FullName() const { return fullName_; }

    void SetTitle(const QString& title) { title_ = title; }
    void SetArtist(const QString& artist);
    void SetYear(const QString& year) { year_ = year; }
    void SetGenreId(const QString& genreId) { genreId_ = genreId; }
    // Extended track data of the entry, kept for a later submission.
    const QString& ExtendedData() const { return extended_; }
    void SetExtendedData(const QString& data) { extended_ = data; }

private:
    QString title_, artist_, year_, genreId_, extended_;
    ArtistFullName fullName_;
};

// The tracks of a disc, numbered from 1.
class DiscTrackList {
public:
    int Count() const { return int(tracks_.size()); }
    // Raises InvalidArgumentError for a number outside 1..Count.
    DiscTrack& Item(int number);
    const DiscTrack& Item(int number) const;

    void Append(const DiscTrack& track) { tracks_ << track; }

private:
    QList<DiscTrack> tracks_;
};

// One disc as the component knows it: from a lookup (full), a candidate of a lookup (title and
// artist only, with the ids to fetch the rest), or new for a table of contents.
class DiscInfo {
public:
    const QString& Title() const { return title_; }
    const QString& Artist() const { return artist_; }
    const QString& Year() const { return year_; }
    const QString& GenreId() const { return genreId_; }
    // Texts of whole numbers, or empty when unknown.
    const QString& NumberInSet() const { return numberInSet_; }
    const QString& TotalInSet() const { return totalInSet_; }
    int TrackCount() const { return tracks_.Count(); }
    // 1 for a compilation (an artist per track), 0 for an album.
    int CompilationFlag() const { return compilation_; }
    // The entry's category and disc id; both empty for a disc the server does not hold yet.
    const QString& IdText1() const { return category_; }
    const QString& IdText2() const { return discId_; }
    DiscTrackList& Tracks() { return tracks_; }
    const DiscTrackList& Tracks() const { return tracks_; }
    const ArtistFullName& FullName() const { return fullName_; }

    void SetTitle(const QString& title) { title_ = title; }
    void SetArtist(const QString& artist);
    void SetYear(const QString& year) { year_ = year; }
    void SetGenreId(const QString& genreId) { genreId_ = genreId; }
    void SetNumberInSet(const QString& number) { numberInSet_ = number; }
    void SetTotalInSet(const QString& total) { totalInSet_ = total; }
    void SetCompilationFlag(int flag) { compilation_ = flag; }
    void SetIds(const QString& category, const QString& discId);

    // What a submission needs besides the shown data: the table of contents the data belong to,
    // the entry's revision, its other disc ids and extended data.
    const Toc& DiscToc() const { return toc_; }
    void SetDiscToc(const Toc& toc) { toc_ = toc; }
    int Revision() const { return revision_; }
    void SetRevision(int revision) { revision_ = revision; }
    const QStringList& EntryDiscIds() const { return entryDiscIds_; }
    void SetEntryDiscIds(const QStringList& ids) { entryDiscIds_ = ids; }
    const QString& ExtendedData() const { return extended_; }
    void SetExtendedData(const QString& data) { extended_ = data; }
    // True once the user changed the data in the disc editor: only such data are submitted.
    bool Edited() const { return edited_; }
    void SetEdited(bool edited) { edited_ = edited; }

private:
    QString title_, artist_, year_, genreId_, numberInSet_, totalInSet_;
    int compilation_ = 0;
    QString category_, discId_;
    DiscTrackList tracks_;
    ArtistFullName fullName_;
    Toc toc_;
    int revision_ = 0;
    QStringList entryDiscIds_;
    QString extended_;
    bool edited_ = false;
};

using DiscInfoPtr = std::shared_ptr<DiscInfo>;

// The candidates of a lookup, numbered from 1.
class MatchList {
public:
    int Count() const { return int(discs_.size()); }
    // Raises InvalidArgumentError for a number outside 1..Count.
    DiscInfoPtr Item(int number) const;
    void Append(const DiscInfoPtr& disc) { discs_ << disc; }

private:
    QList<DiscInfoPtr> discs_;
};

using MatchListPtr = std::shared_ptr<MatchList>;

// The genres the component knows, shown in one language.
class GenreList {
public:
    explicit GenreList(int language = 1) : language_(language) {}
    // The shown name of a genre id (a category's name in the list's language; a free-text genre
    // as it is).
    QString GenreName(const QString& genreId) const;

private:
    int language_;
};

} // namespace cddb
