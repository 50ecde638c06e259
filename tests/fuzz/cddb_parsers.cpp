/*
 * Runs the raw input through each CDDB parser in turn, each call in its own try block, so a
 * CddbError from one parser never keeps the next from seeing the same bytes. Entries that parse go
 * through entryHolds, which writes them, reads them back and compares the bytes, then builds a
 * disc from the entry and writes that disc out as an entry again. Only those round trips and the
 * TOC check can make the function return false.
 */
#include "tests/fuzz/cddb_parsers.h"

#include "platform/cddb/cddberror.h"
#include "platform/cddb/discmapping.h"
#include "platform/cddb/serveranswer.h"
#include "platform/cddb/toc.h"
#include "platform/cddb/xmcdentry.h"

using namespace cddb;

namespace {

// An entry read once must read back unchanged from what it is written as, and the entry the
// component would submit for its disc must be readable.
bool entryHolds(const XmcdEntry& entry)
{
    // The check compares two written forms, not two entries: written, parsed and written again
    // must give the same bytes.
    const QByteArray written = WriteEntry(entry);
    try {
        if (WriteEntry(ParseEntry(AnswerLines(written))) != written)
            return false;
        const DiscInfoPtr disc = DiscFromEntry(entry, QStringLiteral("rock"));
        // Tracks are read from 1 up to and including TrackCount; FullName is called only to
        // exercise it, and its result is dropped.
        for (int i = 1; i <= disc->TrackCount(); ++i)
            (void)disc->Tracks().Item(i).FullName();
        ParseEntry(AnswerLines(WriteEntry(EntryFromDisc(*disc, QStringLiteral("fuzz 1.0")))));
    } catch (const CddbError&) {
        return false;
    }
    return true;
}

} // namespace

bool FuzzCddbParsers(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        for (const Candidate& candidate : ParseQueryAnswer(bytes).candidates)
            DiscFromCandidate(candidate);
    } catch (const CddbError&) {
    }
    try {
        CheckSubmitAnswer(bytes);
    } catch (const CddbError&) {
    }
    try {
        if (const std::optional<QStringList> lines = ParseReadAnswer(bytes))
            if (!entryHolds(ParseEntry(*lines)))
                return false;
    } catch (const CddbError&) {
    }
    try {
        if (!entryHolds(ParseEntry(AnswerLines(bytes))))
            return false;
    } catch (const CddbError&) {
    }
    try {
        const Toc toc = ParseToc(QString::fromUtf8(bytes));
        // A TOC must keep its offsets when written as text and read again, and its DiscId must be
        // eight characters long.
        if (ParseToc(TocText(toc)).offsets != toc.offsets || DiscId(toc).size() != 8)
            return false;
    } catch (const CddbError&) {
    }
    return true;
}
