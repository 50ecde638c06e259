// libFuzzer entry for the CDDB component's parsers (built and run by scripts/fuzz.sh).
#include "tests/fuzz/cddb_parsers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzCddbParsers(data, size))
        __builtin_trap();
    return 0;
}
