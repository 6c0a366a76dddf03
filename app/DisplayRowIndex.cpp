/*
 * Keeps row counts per paragraph together with a Fenwick tree of their sums. Set corrects just the
 * nodes that cover one paragraph, while Assign and Replace end in RebuildSums, which takes time
 * linear in the number of paragraphs. RowsBefore and ParagraphOfRow read the tree in opposite
 * directions.
 */
#include "DisplayRowIndex.h"

#include <bit>
#include <utility>

namespace blinkcheck {

namespace {

// The lowest set bit alone: 12 (binary 1100) gives 4. Zero gives 0.
std::size_t LowestBit(std::size_t i)
{
    return i & (~i + 1);
}

}  // namespace

void DisplayRowIndex::Assign(std::vector<std::int32_t> rows)
{
    rows_ = std::move(rows);
    RebuildSums();
}

void DisplayRowIndex::Set(int paragraph, std::int32_t rows)
{
    const auto at = static_cast<std::size_t>(paragraph);
    const std::int64_t delta = rows - rows_[at];
    if (delta == 0) return;
    rows_[at] = rows;
    // Visits the nodes that cover the paragraph: for paragraph 2 of 8, i is 3, 4 and 8.
    for (std::size_t i = at + 1; i <= tree_.size(); i += LowestBit(i)) {
        tree_[i - 1] += delta;
    }
    total_ += delta;
}

void DisplayRowIndex::Replace(int from, int removed, const std::vector<std::int32_t>& rows)
{
    const auto at = rows_.begin() + from;
    rows_.erase(at, at + removed);
    rows_.insert(rows_.begin() + from, rows.begin(), rows.end());
    RebuildSums();
}

void DisplayRowIndex::RebuildSums()
{
    // Linear build: each node passes its sum on to its parent.
    tree_.assign(rows_.begin(), rows_.end());
    const std::size_t n = tree_.size();
    total_ = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        total_ += rows_[i - 1];
        const std::size_t parent = i + LowestBit(i);
        if (parent <= n) {
            tree_[parent - 1] += tree_[i - 1];
        }
    }
}

std::int64_t DisplayRowIndex::RowsBefore(int paragraph) const
{
    std::int64_t sum = 0;
    // Clears the lowest bit each time: for paragraph 6 it adds the node of paragraphs 4 and 5,
    // then that of 0 to 3.
    for (auto i = static_cast<std::size_t>(paragraph); i > 0; i &= i - 1) {
        sum += tree_[i - 1];
    }
    return sum;
}

int DisplayRowIndex::ParagraphOfRow(std::int64_t row) const
{
    // Descends the tree to the last paragraph whose preceding rows are at most `row`.
    const std::size_t n = tree_.size();
    std::size_t position = 0;
    // With rows {2, 1, 3} the tree is {2, 3, 3}. Row 3 takes step 2, leaving 0, and refuses step
    // 1, so the result is paragraph 2.
    for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        if (position + step <= n && tree_[position + step - 1] <= row) {
            position += step;
            row -= tree_[position - 1];
        }
    }
    return static_cast<int>(position);
}

bool DisplayRowIndex::IsConsistent() const
{
    if (tree_.size() != rows_.size()) return false;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Node i covers the LowestBit(i + 1) paragraphs ending at i.
        std::int64_t node = 0;
        for (std::size_t j = i + 1 - LowestBit(i + 1); j <= i; ++j) node += rows_[j];
        if (tree_[i] != node || rows_[i] < 1) return false;
        sum += rows_[i];
    }
    return sum == total_;
}

}  // namespace blinkcheck
