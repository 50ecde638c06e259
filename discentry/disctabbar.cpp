#include "discentry/disctabbar.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {
QString discCaption(int number) { return QStringLiteral("Disc &") + QString::number(number); }
} // namespace

DiscTabBar::DiscTabBar(QWidget* parent) : QTabBar(parent)
{
    connect(this, &QTabBar::currentChanged, this, &DiscTabBar::tabSelected);
}

void DiscTabBar::SetDiscs(std::vector<int> numbers)
{
    // The tabs already built keep their first disc: they are built again unless they stand for
    // the same discs.
    if (numbers != numbers_)
        clearTabs();
    numbers_ = std::move(numbers);
    showWindowAround(0);
}

bool DiscTabBar::AppendDisc()
{
    if (!numbers_.empty() && numbers_.back() == std::numeric_limits<int>::max())
        return false;
    numbers_.push_back(numbers_.empty() ? 1 : numbers_.back() + 1);
    const int discCount = DiscCount();
    // A window that ends at the last disc and has room grows by the new one; any other window
    // stays as it is until the new disc is selected.
    if (firstDisc_ + count() == discCount - 1 && count() < MaxTabs) {
        building_ = true;
        addTab(discCaption(numbers_.back()));
        building_ = false;
    }
    return true;
}

int DiscTabBar::CurrentDisc() const
{
    return currentIndex() < 0 ? -1 : DiscAt(currentIndex());
}

void DiscTabBar::SetCurrentDisc(int disc)
{
    if (disc < 0 || disc >= DiscCount() || disc == CurrentDisc())
        return;
    if (disc < firstDisc_ || disc >= firstDisc_ + count()) {
        showWindowAround(disc);
        emit DiscChanged(disc);
    } else {
        setCurrentIndex(disc - firstDisc_);
    }
}

void DiscTabBar::tabSelected(int tab)
{
    if (building_ || tab < 0)
        return;
    const int disc = DiscAt(tab);
    const bool moreBefore = tab == 0 && firstDisc_ > 0;
    const bool moreAfter = tab == count() - 1 && firstDisc_ + count() < DiscCount();
    if (moreBefore || moreAfter)
        showWindowAround(disc);
    emit DiscChanged(disc);
}

void DiscTabBar::showWindowAround(int disc)
{
    building_ = true;
    const int tabs = std::min(DiscCount(), MaxTabs);
    const int first = std::clamp(disc - tabs / 2, 0, DiscCount() - tabs);
    if (first != firstDisc_ || count() != tabs) {
        clearTabs();
        firstDisc_ = first;
        for (int d = first; d < first + tabs; ++d)
            addTab(discCaption(DiscNumber(d)));
    }
    if (tabs > 0)
        setCurrentIndex(disc - firstDisc_);
    building_ = false;
}

void DiscTabBar::clearTabs()
{
    const bool building = std::exchange(building_, true);
    // Removed from the end: nothing moves in the list but the one tab.
    while (count() > 0)
        removeTab(count() - 1);
    building_ = building;
}
