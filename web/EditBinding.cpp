// The page's step grid: the playing pattern mapped step by step (StepMap), a window of its
// steps for the cells in view, and the core's edits handed back as a range of editor rows.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Compaction.h"
#include "JapaneseMessages.h"
#include "PageBinding.h"
#include "PatternEdits.h"
#include "ShiftJis.h"

namespace blinkcheck::web {

namespace {

// The editor's rows first .. first + count - 1 of `text` (rows split at '\n').
std::vector<std::u16string_view> EditorRows(std::u16string_view text, int first, int count)
{
    std::vector<std::u16string_view> rows;
    std::size_t at = 0;
    for (int row = 0; row < first + count && at <= text.size(); ++row) {
        const std::size_t brk = std::min(text.find(u'\n', at), text.size());
        if (row >= first) rows.push_back(text.substr(at, brk - at));
        at = brk + 1;
    }
    return rows;
}

// The core's edit of kind `kind` (see GridEdit).
LineEdit MakeEdit(const StepMap& map, const std::string& kind, std::int64_t step, int circuit,
                  int value)
{
    if (kind == "toggle") return ToggleCircuit(map, step, circuit);
    if (kind == "toggleOnce") return ToggleCircuitOnce(map, step, circuit);
    if (kind == "set") return SetStep(map, step, static_cast<std::uint8_t>(value));
    if (kind == "insertAfter") return InsertStepAfter(map, step);
    if (kind == "delete") return DeleteStep(map, step);
    if (kind == "mirror") return MirrorCircuits(map);
    if (kind == "rotate") return RotateCircuits(map, value);
    if (kind == "invert") return InvertCircuits(map);
    if (kind == "reverse") return ReverseTime(map);
    if (kind == "compact") return CompactPattern(map).edit;
    throw std::invalid_argument("no such edit: " + kind);
}

}  // namespace

val Page::GridMap(int titleLine)
{
    map_.reset();
    mapTitle_ = titleLine;
    mapVersion_ = textVersion_;
    val result = Ok();
    try {
        map_ = StepMap::Build(lines_, titleLine);
    } catch (const Error& e) {
        return Failed(e.Info());
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    result.set("titleLine", map_ ? map_->TitleLine() : -1);
    result.set("steps", map_ ? static_cast<double>(map_->StepCount()) : 0.0);
    result.set("circuits", map_ ? map_->Circuits() : 0);
    return result;
}

val Page::GridWindow(double first, int count)
{
    windowValues_.clear();
    windowLines_.clear();
    if (map_) {
        const std::int64_t steps = map_->StepCount();
        const std::int64_t begin =
            std::clamp<std::int64_t>(static_cast<std::int64_t>(first), 0, steps);
        const std::int64_t end = std::min<std::int64_t>(begin + std::max(count, 0), steps);
        for (std::int64_t s = begin; s < end; ++s) {
            windowValues_.push_back(map_->StepAt(s));
            windowLines_.push_back(map_->LineOfStep(s));
        }
    }
    val result = val::object();
    result.set("values",
               val(emscripten::typed_memory_view(windowValues_.size(), windowValues_.data())));
    result.set("lines",
               val(emscripten::typed_memory_view(windowLines_.size(), windowLines_.data())));
    return result;
}

val Page::GridEdit(const std::string& kind, double step, int circuit, int value)
{
    LineEdit edit;
    try {
        if (mapVersion_ != textVersion_) GridMap(mapTitle_);
        if (!map_) return FailedWith(ja::PageWords("gridNothing"));
        edit = MakeEdit(*map_, kind, static_cast<std::int64_t>(step), circuit, value);
    } catch (const Error& e) {
        return Failed(e.Info());
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    // The rows the edit replaces, as the core reads them and as the editor holds them.
    const std::vector<std::string>& rows = lines_.rows;
    const std::vector<std::u16string_view> written = EditorRows(text_, edit.first, edit.count);
    int first = edit.first;
    int count = edit.count;
    std::size_t begin = 0;
    std::size_t end = edit.lines.size();
    // Rows that come out as they were are no part of the change.
    const auto same = [&](std::size_t line, int row) {
        return row < static_cast<int>(rows.size()) &&
               edit.lines[line] == rows[static_cast<std::size_t>(row)];
    };
    while (count > 0 && begin < end && same(begin, first)) ++begin, ++first, --count;
    while (count > 0 && begin < end && same(end - 1, first + count - 1)) --end, --count;
    if (count == 0 && begin == end) {
        val result = Ok();
        result.set("first", -1);
        return result;
    }
    editText_.clear();
    for (std::size_t i = begin; i < end; ++i) {
        if (i > begin) editText_ += u'\n';
        // A row moved or kept by the edit keeps the editor's characters (those CP932 lacks).
        std::size_t old = 0;
        while (old < written.size() &&
               rows[static_cast<std::size_t>(edit.first) + old] != edit.lines[i]) {
            ++old;
        }
        if (old < written.size()) {
            editText_ += written[old];
        } else {
            editText_ += DecodeCp932(edit.lines[i]);
        }
    }
    TakeRows(first, count,
             {edit.lines.begin() + static_cast<std::ptrdiff_t>(begin),
              edit.lines.begin() + static_cast<std::ptrdiff_t>(end)},
             editText_);
    val result = Ok();
    result.set("first", first);
    result.set("count", count);
    result.set("rows", static_cast<int>(end - begin));
    result.set("text", val(emscripten::typed_memory_view(
                           editText_.size(), reinterpret_cast<std::uint16_t*>(editText_.data()))));
    return result;
}

void Page::TakeRows(int first, int count, std::vector<std::string> rows,
                    const std::u16string& written)
{
    std::vector<std::string>& all = lines_.rows;
    const int total = static_cast<int>(all.size());
    // Where row `row` starts in the text, and where it ends (before its line break).
    const auto start = [&](int row) {
        std::size_t at = 0;
        for (int r = 0; r < row; ++r) at = text_.find(u'\n', at) + 1;
        return at;
    };
    const auto end = [&](int row) { return std::min(text_.find(u'\n', start(row)), text_.size()); };
    if (count == 0) {
        // Before an existing row, or after the last one.
        if (first < total) {
            text_.insert(start(first), written + u'\n');
        } else {
            text_ += u'\n' + written;
        }
    } else if (!rows.empty()) {
        const std::size_t from = start(first);
        text_.replace(from, end(first + count - 1) - from, written);
    } else if (first + count < total) {
        const std::size_t from = start(first);
        text_.erase(from, start(first + count) - from);
    } else {
        // The last rows go with the line break before them.
        text_.erase(first > 0 ? end(first - 1) : 0);
    }
    const auto at = all.begin() + first;
    all.insert(all.erase(at, at + count), std::make_move_iterator(rows.begin()),
               std::make_move_iterator(rows.end()));
    if (all.empty()) all.emplace_back();
    ++textVersion_;
}

}  // namespace blinkcheck::web
