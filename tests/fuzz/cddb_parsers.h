#pragma once

#include <cstddef>
#include <cstdint>

// Feeds one input to every parser of the CDDB component: query, read and submission answers,
// entries, TOC texts, and the way from an entry to a disc and back. False when an entry that was
// read once does not read back the same after being written, or when an entry the component
// writes cannot be read: faults, not bad input. Bad input only raises CddbError.
bool FuzzCddbParsers(const uint8_t* data, size_t size);
