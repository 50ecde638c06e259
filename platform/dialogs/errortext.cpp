/*
 * Formats an error number and its description, with or without blanks around the dash.
 */
#include "platform/dialogs/errortext.h"

QString NumberDashText(int number, const QString& description)
{
    return QStringLiteral("%1 - %2").arg(number).arg(description);
}

QString NumberHyphenText(int number, const QString& description)
{
    return QStringLiteral("%1-%2").arg(number).arg(description);
}
