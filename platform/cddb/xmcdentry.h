#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace cddb {

// One disc entry in the xmcd format, as the server sends it and as a submission posts it.
// Texts are held without escapes.
struct XmcdEntry {
    QList<int> offsets;      // "# Track frame offsets:"
    int discSeconds = 0;     // "# Disc length: N seconds"
    int revision = 0;        // "# Revision: N"
    QString submittedVia;    // "# Submitted via: ..."
    QStringList discIds;     // DISCID, one or more (8 lower-case hex digits each)
    QString dtitle;          // DTITLE, "Artist / Title"
    QString dyear;           // DYEAR
    QString dgenre;          // DGENRE
    QStringList ttitles;     // TTITLE0..n-1
    QString extd;            // EXTD
    QStringList extts;       // EXTT0..n-1 (as many as ttitles)
    QString playorder;       // PLAYORDER

    bool operator==(const XmcdEntry&) const = default;
};

// A text from a server as the component keeps it: NULs, control characters and format
// characters (bidirectional overrides among them) dropped, a tab or a line break as a blank.
// The joiners that scripts and emoji sequences need (U+200C, U+200D) stay.
QString ServerText(const QString& text);

// Reads an entry from its lines (already decoded, without line ends); every value as ServerText
// keeps it. Raises CorruptEntryError for a line over 256 characters, a value over 32,767
// characters (the most a text box holds), a missing "# xmcd" line, DTITLE or track title, a
// track keyword out of range or a line that is neither a comment nor a keyword.
XmcdEntry ParseEntry(const QStringList& lines);

// Writes an entry in UTF-8 with LF line ends; values longer than a line continue on lines of the
// same keyword, no line longer than 256 bytes.
QByteArray WriteEntry(const XmcdEntry& entry);

} // namespace cddb
