#pragma once

#include <QString>
#include <taglib/tstring.h>

namespace cddb {

// Texts between Qt and TagLib.
inline QString ToQString(const TagLib::String& s)
{
    return QString::fromWCharArray(s.toCWString(), qsizetype(s.size()));
}

inline TagLib::String ToTagLib(const QString& s)
{
    return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8);
}

} // namespace cddb
