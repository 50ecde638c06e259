/*
 * Builds the component's single error type, whose what() text is the description converted to a
 * std::string, and raises it from Raise, so every failure reaches callers as a CddbError they can
 * test by number().
 */
#include "platform/cddb/cddberror.h"

namespace cddb {

CddbError::CddbError(int number, const QString& description, const QString& detail)
    : std::runtime_error(description.toStdString()), number_(number), description_(description), detail_(detail)
{
}

void Raise(int number, const QString& description, const QString& detail)
{
    throw CddbError(number, description, detail);
}

} // namespace cddb
