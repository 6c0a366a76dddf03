#pragma once
// The editor's display rows counted per paragraph, with the sums kept so that finding the
// paragraph of a row and the rows before a paragraph take logarithmic time, however long
// the text.

#include <cstdint>
#include <vector>

namespace blinkcheck {

class DisplayRowIndex {
public:
    // Starts over with rows[i] display rows for paragraph i (each at least 1).
    void Assign(std::vector<std::int32_t> rows);

    int ParagraphCount() const { return static_cast<int>(rows_.size()); }
    std::int32_t RowsOf(int paragraph) const { return rows_[static_cast<std::size_t>(paragraph)]; }
    // All rows of all paragraphs.
    std::int64_t Total() const { return total_; }

    // Paragraph `paragraph` (0 <= paragraph < ParagraphCount()) now has `rows` rows.
    void Set(int paragraph, std::int32_t rows);
    // Paragraphs from..from+removed-1 are replaced by paragraphs with `rows` rows each.
    void Replace(int from, int removed, const std::vector<std::int32_t>& rows);

    // Rows of paragraphs 0..paragraph-1 (0 <= paragraph <= ParagraphCount()).
    std::int64_t RowsBefore(int paragraph) const;
    // The paragraph holding row `row` (0 <= row < Total()).
    int ParagraphOfRow(std::int64_t row) const;

    // Whether the kept sums agree with the row counts: the invariant every operation keeps.
    bool IsConsistent() const;

private:
    void RebuildSums();

    std::vector<std::int32_t> rows_;  // rows per paragraph
    std::vector<std::int64_t> tree_;  // Fenwick tree over rows_
    std::int64_t total_ = 0;
};

}  // namespace blinkcheck
