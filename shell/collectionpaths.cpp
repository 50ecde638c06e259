/*
 * Turns backslashes into slashes in a stored collection file name, unless the name is absolute on
 * another system.
 */
#include "shell/collectionpaths.h"

namespace {

bool absoluteElsewhere(const QString& name)
{
    if (name.startsWith(u'\\') || name.startsWith(u'/'))
        return true;
    // A drive prefix needs an ASCII letter followed by a colon.
    return name.size() >= 2 && name[1] == u':' && name[0].isLetter() && name[0].unicode() < 128;
}

} // namespace

QString CollectionFileName(const QString& stored)
{
    if (absoluteElsewhere(stored) || !stored.contains(u'\\'))
        return stored;
    QString name = stored;
    name.replace(u'\\', u'/');
    return name;
}
