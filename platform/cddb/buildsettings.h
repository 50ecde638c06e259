#pragma once

#include <QString>

namespace cddb {

// The CDDB server's address: the build setting SONGVAULT_CDDB_URL, or the environment variable
// of that name when it is set. Without a trailing "/".
QString ServerUrl();
// The client identification of this build, which the program hands to SetClientInfo.
QString BuildClientId();
QString BuildClientTag();

} // namespace cddb
