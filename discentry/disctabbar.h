#pragma once

#include <QTabBar>
#include <vector>

// The tab strip of a title's discs, a tab "Disc &n" per disc. A tab bar lays all its tabs out
// again for every tab added, so one that held every disc of a title with thousands of them
// would take minutes to build, and would be of no use once built. It holds a window of at most
// MaxTabs discs around the selected one instead, and moves the window when a tab at its edge is
// selected while more discs lie beyond it; a title with up to MaxTabs discs shows all of them.
// The discs are those the title holds, in the order of their numbers: a title left with gaps in
// its numbers by another program has no tabs for the numbers between, so the window never stands
// on empty discs, which could not be left unfilled, between two that hold tracks. Discs are
// counted from 0 here, as tabs are; DiscNumber gives the number of each.
class DiscTabBar : public QTabBar {
    Q_OBJECT

public:
    static constexpr int MaxTabs = 200;

    explicit DiscTabBar(QWidget* parent = nullptr);

    // Tabs for the discs with these numbers, ascending, the first one selected, without a
    // DiscChanged.
    void SetDiscs(std::vector<int> numbers);
    // One disc more, numbered one after the last, without a DiscChanged; false when the last
    // disc has the highest number a disc can have.
    bool AppendDisc();
    int DiscCount() const { return int(numbers_.size()); }
    // The selected disc; -1 when there is none.
    int CurrentDisc() const;
    // Selects a disc, moving the window to it when it lies outside.
    void SetCurrentDisc(int disc);
    // The disc a tab of the window stands for.
    int DiscAt(int tab) const { return firstDisc_ + tab; }
    // The number of a disc, as the catalogue stores it.
    int DiscNumber(int disc) const { return numbers_[size_t(disc)]; }

signals:
    // Another disc was selected, by the user or by SetCurrentDisc.
    void DiscChanged(int disc);

private:
    void tabSelected(int tab);
    // Builds the tabs of the window that has `disc` in its middle, or as near to it as the
    // discs allow, and selects that disc's tab.
    void showWindowAround(int disc);
    // Drops the tabs, so the next window is built whole.
    void clearTabs();

    std::vector<int> numbers_;
    int firstDisc_ = 0;
    bool building_ = false;
};
