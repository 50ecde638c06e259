#pragma once

#include <QString>
#include <functional>

// Builds a large catalogue for benchmarks at `path` from the installed empty one: by default
// 20,000 titles (a third compilations, some of several discs), 300,000 placements and 40,000
// artists, with names in several scripts and accents. The same seed gives the same catalogue.
struct CatalogueSize {
    int titles = 20000;
    int placements = 300000;
    int artists = 40000;
    int collections = 200;
    int filesPerCollection = 15;
};
bool GenerateCatalogue(const QString& path, const CatalogueSize& size = {}, unsigned seed = 42);

// The installed empty catalogue of this build.
QString EmptyCataloguePath();

// Milliseconds of wall time spent in `work`, the best of `runs` runs.
double BestOfMs(int runs, const std::function<void()>& work);

// The best of `runs` runs of each of two pieces of work, run by turns, so that a machine that
// slows down or speeds up during the benchmark weighs on both alike.
struct BestPair {
    double first;
    double second;
    double ratio() const { return first / second; }
};
BestPair BestOfBothMs(int runs, const std::function<void()>& first, const std::function<void()>& second);
