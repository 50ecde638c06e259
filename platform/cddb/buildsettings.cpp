/*
 * Supplies the CDDB server address and this build's client id and tag; the address prefers a
 * non-blank environment value and drops every trailing slash.
 */
#include "platform/cddb/buildsettings.h"

namespace cddb {

QString ServerUrl()
{
    QString url = qEnvironmentVariable("SONGVAULT_CDDB_URL").trimmed();
    if (url.isEmpty())
        url = QStringLiteral(SONGVAULT_CDDB_URL_DEFAULT);
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

QString BuildClientId()
{
    return QStringLiteral(SONGVAULT_CDDB_CLIENT_ID_DEFAULT);
}

QString BuildClientTag()
{
    return QStringLiteral(SONGVAULT_CDDB_CLIENT_TAG_DEFAULT);
}

} // namespace cddb
