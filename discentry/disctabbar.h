#pragma once

#include <QTabBar>

// The tab strip of a title's discs, a tab "Disc &n" per disc. A tab bar lays all its tabs out
// again for every tab added, so one that held every disc of a title with thousands of them
// would take minutes to build, and would be of no use once built. It holds a window of at most
// MaxTabs discs around the selected one instead, and moves the window when a tab at its edge is
// selected while more discs lie beyond it; a title with up to MaxTabs discs shows all of them.
// Discs are counted from 0 here, as tabs are.
class DiscTabBar : public QTabBar {
    Q_OBJECT

public:
    static constexpr int MaxTabs = 200;

    explicit DiscTabBar(QWidget* parent = nullptr);

    // Tabs for `count` discs, the first one selected, without a DiscChanged.
    void SetDiscCount(int count);
    // One disc more, after the last, without a DiscChanged.
    void AppendDisc();
    int DiscCount() const { return discCount_; }
    // The selected disc; -1 when there is none.
    int CurrentDisc() const;
    // Selects a disc, moving the window to it when it lies outside.
    void SetCurrentDisc(int disc);
    // The disc a tab of the window stands for.
    int DiscAt(int tab) const { return firstDisc_ + tab; }

signals:
    // Another disc was selected, by the user or by SetCurrentDisc.
    void DiscChanged(int disc);

private:
    void tabSelected(int tab);
    // Builds the tabs of the window that has `disc` in its middle, or as near to it as the
    // discs allow, and selects that disc's tab.
    void showWindowAround(int disc);

    int discCount_ = 0;
    int firstDisc_ = 0;
    bool building_ = false;
};
