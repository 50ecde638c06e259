#include "discentry/disctabbar.h"

#include <algorithm>

namespace {
QString discCaption(int disc) { return QStringLiteral("Disc &") + QString::number(disc + 1); }
} // namespace

DiscTabBar::DiscTabBar(QWidget* parent) : QTabBar(parent)
{
    connect(this, &QTabBar::currentChanged, this, &DiscTabBar::tabSelected);
}

void DiscTabBar::SetDiscCount(int count)
{
    // The tabs already built keep their first disc: they are built again unless they stand for
    // the same discs.
    discCount_ = std::max(count, 0);
    showWindowAround(0);
}

void DiscTabBar::AppendDisc()
{
    ++discCount_;
    // A window that ends at the last disc and has room grows by the new one; any other window
    // stays as it is until the new disc is selected.
    if (firstDisc_ + count() == discCount_ - 1 && count() < MaxTabs) {
        building_ = true;
        addTab(discCaption(discCount_ - 1));
        building_ = false;
    }
}

int DiscTabBar::CurrentDisc() const
{
    return currentIndex() < 0 ? -1 : DiscAt(currentIndex());
}

void DiscTabBar::SetCurrentDisc(int disc)
{
    if (disc < 0 || disc >= discCount_ || disc == CurrentDisc())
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
    const bool moreAfter = tab == count() - 1 && firstDisc_ + count() < discCount_;
    if (moreBefore || moreAfter)
        showWindowAround(disc);
    emit DiscChanged(disc);
}

void DiscTabBar::showWindowAround(int disc)
{
    building_ = true;
    const int tabs = std::min(discCount_, MaxTabs);
    const int first = std::clamp(disc - tabs / 2, 0, discCount_ - tabs);
    if (first != firstDisc_ || count() != tabs) {
        // Removed from the end and added at the end: nothing moves in the list but the one tab.
        while (count() > 0)
            removeTab(count() - 1);
        firstDisc_ = first;
        for (int d = first; d < first + tabs; ++d)
            addTab(discCaption(d));
    }
    if (tabs > 0)
        setCurrentIndex(disc - firstDisc_);
    building_ = false;
}
