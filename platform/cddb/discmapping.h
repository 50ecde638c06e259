#pragma once

#include "platform/cddb/discinfo.h"
#include "platform/cddb/serveranswer.h"
#include "platform/cddb/xmcdentry.h"

namespace cddb {

// "Artist / Title" split at the first " / "; without the separator both are the whole text.
void SplitArtistTitle(const QString& text, QString* artist, QString* title);

// A disc title that names its place in a set ("Hits (Disc 2)", "Hits [CD 2 of 3]", "Hits CD2"):
// the title without that part, the number and the total (empty when the title does not say).
struct SetPlace {
    QString title;
    QString number;
    QString total;
};
SetPlace SetPlaceOf(const QString& title);

// The disc an entry describes. The artist "Various" (or "Various Artists"), or track titles that
// all name an artist of their own that differs from the disc artist, make it a compilation.
// A title without a set part is disc 1 of 1; the year is empty unless DYEAR holds four digits.
DiscInfoPtr DiscFromEntry(const XmcdEntry& entry, const QString& category);
// A candidate of a query answer: title and artist with the ids to fetch the rest.
DiscInfoPtr DiscFromCandidate(const Candidate& candidate);
// The entry that submits a disc.
XmcdEntry EntryFromDisc(const DiscInfo& disc, const QString& submittedVia);
// The category a disc is filed under when it is submitted.
QString SubmissionCategory(const DiscInfo& disc);

} // namespace cddb
