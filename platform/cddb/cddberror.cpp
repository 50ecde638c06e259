#include "platform/cddb/cddberror.h"

namespace cddb {

CddbError::CddbError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

void Raise(int number, const QString& description)
{
    throw CddbError(number, description);
}

} // namespace cddb
