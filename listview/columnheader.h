#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace rowscope {

class InnerListView;

// One column of the list. Its width in twips is kept here as the source of truth: pixels only
// follow it (a width of 0 hides the column).
class ColumnHeader {
public:
    QString Text() const;
    void SetText(const QString& caption);
    float Width() const { return width_; }
    void SetWidth(float twips);
    int Index() const { return index_; } // 1-based

private:
    friend class ColumnHeaders;
    friend class InnerListView;
    ColumnHeader(InnerListView* list, int index, float width) : list_(list), index_(index), width_(width) {}

    InnerListView* list_;
    int index_;
    float width_;
};

// The list's columns, item 1 first.
class ColumnHeaders {
public:
    explicit ColumnHeaders(InnerListView* list) : list_(list) {}
    int Count() const { return int(columns_.size()); }
    ColumnHeader* Item(int index) const; // 1-based; throws ControlError outside 1..Count

private:
    friend class InnerListView;
    // Replaces every column by one per width (twips).
    void Rebuild(const std::vector<float>& widths);

    InnerListView* list_;
    std::vector<std::unique_ptr<ColumnHeader>> columns_;
};

} // namespace rowscope
