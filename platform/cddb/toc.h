#pragma once

#include "platform/cdaudio/cdaudio.h"

#include <QString>

namespace cddb {

using Toc = cdaudio::TableOfContents;

// The TOC text the component hands out: the track start frames and the lead-out frame,
// separated by blanks ("150 11563 25174 45863 55370").
QString TocText(const Toc& toc);
// Reads a TOC text; raises InvalidTocError for a text no disc can have.
Toc ParseToc(const QString& text);
// True for a table a disc can have: 1 to 99 tracks, rising starts, the lead-out after the last.
bool IsValidToc(const Toc& toc);

// The CDDB disc id, 8 lower-case hex digits.
QString DiscId(const Toc& toc);
// The disc's length in whole seconds as CDDB counts it (lead-out / 75).
int DiscSeconds(const Toc& toc);

} // namespace cddb
