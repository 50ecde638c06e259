#pragma once

#include "tests/support/catalogue_fixture.h"

#include <QString>
#include <ostream>

// Texts in failure output.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A small catalogue: two compilations (one of two discs), two albums and one album whose artist
// row is missing, one MP3 collection of two files, and artists whose names begin with a capital,
// a lower-case letter, a digit and a blank, plus one artist without tracks.
class CatalogueWindowTest : public CatalogueTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Ids of the fixture.
namespace fixture {
constexpr int HitsTitle = 1;   // compilation, one disc
constexpr int DecadeTitle = 2; // compilation, two discs
constexpr int ArrivalTitle = 3; // album of Abba
constexpr int ZebraTitle = 4;  // album of abel
constexpr int LostTitle = 5;   // album whose artist row is missing
constexpr int MixCollection = 1;
constexpr int DancingQueen = 1; // track placed on three titles
} // namespace fixture
