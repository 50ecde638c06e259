#pragma once

#include <QColor>
#include <QPalette>

namespace rowscope {

// Colour numbers as hosts give them: 0x00BBGGRR for a colour of its own, or 0x800000nn for the
// system colour nn (5 the window background, 8 the window text...).
constexpr quint32 kSystemWindow = 0x80000005u;
constexpr quint32 kSystemWindowText = 0x80000008u;

// The colour a number stands for under `palette`; invalid for a number that names no colour.
QColor ColorFromNumber(quint32 number, const QPalette& palette);

} // namespace rowscope
