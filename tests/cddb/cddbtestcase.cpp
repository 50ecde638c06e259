/*
 * Supplies a canned CDDB read answer for a four-track disc, with non-ASCII titles, as UTF-8 bytes.
 */
#include "tests/cddb/cddbtestcase.h"

QByteArray HomogenicEntry()
{
    // Each line ends in CRLF and a lone "." ends the entry; toUtf8 turns titles like "明日" into
    // multibyte sequences.
    return QStringLiteral("210 rock 1f02e004 CD database entry follows (until terminating `.')\r\n"
                          "# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n#\t11563\r\n#\t25174\r\n#\t45863\r\n"
                          "#\r\n# Disc length: 738 seconds\r\n#\r\n# Revision: 2\r\n# Submitted via: other 1.0\r\n#\r\n"
                          "DISCID=1f02e004\r\nDTITLE=The Björk Band / Homogenic\r\nDYEAR=1997\r\nDGENRE=Electronic\r\n"
                          "TTITLE0=Hunter\r\nTTITLE1=Jóga\r\nTTITLE2=Ωmega ✓\r\nTTITLE3=明日\r\n"
                          "EXTD=Ext\r\nEXTT0=\r\nEXTT1=\r\nEXTT2=\r\nEXTT3=\r\nPLAYORDER=\r\n.\r\n")
        .toUtf8();
}
