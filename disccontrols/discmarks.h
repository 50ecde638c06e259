#pragma once

#include <QString>
#include <QVariant>

namespace rondel {

// The disc editor's record sets hold a track without a genre or a hit year by these marks: a
// loaded NULL becomes the mark, a saved mark becomes NULL again, and the rows show neither.
inline const QString kNoGenreMark = QStringLiteral("@");
constexpr qlonglong kNoHitYearMark = -999;

// Whether a record set's value stands for "no genre" or "no hit year".
inline bool IsNoGenre(const QVariant& mstyle) { return !mstyle.isValid() || mstyle.toString() == kNoGenreMark; }
inline bool IsNoHitYear(const QVariant& hityear)
{
    const bool whole = hityear.typeId() == QMetaType::LongLong || hityear.typeId() == QMetaType::Int;
    return !hityear.isValid() || (whole && hityear.toLongLong() == kNoHitYearMark);
}

} // namespace rondel
