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

// Where each row of text (rows split at '\n') starts.
std::vector<std::size_t> RowStarts(std::u16string_view text)
{
    // Row 0 starts at 0 even in an empty text, so a text with n newlines gives n + 1 starts.
    // "ab\nc" gives {0, 3}, and a text ending in '\n' gets a last, empty row that starts at its
    // end.
    std::vector<std::size_t> starts{0};
    for (std::size_t at = text.find(u'\n'); at != std::u16string_view::npos;
         at = text.find(u'\n', at + 1)) {
        starts.push_back(at + 1);
    }
    return starts;
}

// The core's edit of kind `kind` (see GridEdit).
TextEdit MakeEdit(const StepMap& map, const std::string& kind, std::int64_t step, int circuit,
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
    // The old map goes first, so a build that throws leaves no map, never one of an earlier text.
    map_.reset();
    // This keeps the row asked for, not the title row found, so that GridEdit can repeat the same
    // search after the text has changed.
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
    // No map without an exception means there is no pattern at or after titleLine. That is still
    // an ok result, with -1 and zeros.
    result.set("titleLine", map_ ? map_->TitleLine() : -1);
    result.set("steps", map_ ? static_cast<double>(map_->StepCount()) : 0.0);
    result.set("circuits", map_ ? map_->Circuits() : 0);
    return result;
}

val Page::GridWindow(double first, int count)
{
    // The views returned below point into these two members, not into copies, so refilling them
    // here ends the use of the views from the call before.
    windowValues_.clear();
    windowLines_.clear();
    if (map_) {
        const std::int64_t steps = map_->StepCount();
        const std::int64_t begin =
            std::clamp<std::int64_t>(static_cast<std::int64_t>(first), 0, steps);
        // A negative count is taken as 0, which keeps end from falling below begin. With 10 steps,
        // first 8 and count 5 give begin 8 and end 10, so two steps are returned.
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
    TextEdit edit;
    try {
        // An edit is worked out from the map's places, so a map of an older text would splice in
        // the wrong spots. TakeChanges raises textVersion_ too, so the edit after one that changed
        // something maps the pattern again here.
        if (mapVersion_ != textVersion_) GridMap(mapTitle_);
        // GridMap catches its own errors and leaves map_ empty, so a rebuild that failed ends here
        // as well.
        if (!map_) return FailedWith(ja::PageWords("gridNothing"));
        edit = MakeEdit(*map_, kind, static_cast<std::int64_t>(step), circuit, value);
    } catch (const Error& e) {
        return Failed(e.Info());
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    // The splices in the editor's own text: its columns, its characters.
    const std::vector<std::size_t> starts = RowStarts(text_);
    // A row's text without its '\n': the next row's start less one, or the end of the text for the
    // last row. In "ab\nc", row 0 is units 0 to 2 and row 1 is units 3 to 4.
    const auto row = [&](int index) {
        const std::size_t begin = starts[static_cast<std::size_t>(index)];
        const std::size_t end = static_cast<std::size_t>(index) + 1 < starts.size()
                                    ? starts[static_cast<std::size_t>(index) + 1] - 1
                                    : text_.size();
        return std::u16string(text_.substr(begin, end - begin));
    };
    const std::vector<EditorChange> changes = EditorChanges(edit, row);
    editPlaces_.clear();
    editText_.clear();
    // The line after the last starts at the end of the text.
    const auto place = [&](int line, std::size_t column) {
        const auto index = static_cast<std::size_t>(line);
        return static_cast<std::int32_t>(index < starts.size() ? starts[index] + column
                                                                : text_.size());
    };
    // Three numbers a change, which TakeChanges reads back as 3 * i and 3 * i + 1. In "ab\ncd",
    // putting "xyz" over the first character of row 1 gives 3, 4, 3.
    for (const EditorChange& c : changes) {
        editPlaces_.push_back(place(c.fromLine, c.fromColumn));
        editPlaces_.push_back(place(c.toLine, c.toColumn));
        editPlaces_.push_back(static_cast<std::int32_t>(c.insert.size()));
        editText_ += c.insert;
    }
    // This must come after the places are worked out, as starts and place() describe the text
    // before the edit.
    TakeChanges(changes);
    val result = Ok();
    result.set("places",
               val(emscripten::typed_memory_view(editPlaces_.size(), editPlaces_.data())));
    // The cast to uint16_t makes the page's view a Uint16Array of the same code units.
    result.set("text", val(emscripten::typed_memory_view(
                           editText_.size(), reinterpret_cast<std::uint16_t*>(editText_.data()))));
    return result;
}

// Brings text_ and lines_.rows up to date together, encoding again just the rows between the first
// and last change. It needs editPlaces_ filled from these same changes, and the changes in text
// order without overlap.
void Page::TakeChanges(const std::vector<EditorChange>& changes)
{
    // With nothing changed the version stays as it is, so the map remains valid.
    if (changes.empty()) return;
    const int first = changes.front().fromLine;
    const int last = changes.back().toLine;
    int added = 0;
    for (const EditorChange& c : changes) {
        // Newlines put in, less the row ends taken out. Replacing from row 4 to row 6 with a text
        // holding one '\n' adds 1 - 2 = -1 rows.
        added += static_cast<int>(std::count(c.insert.begin(), c.insert.end(), u'\n')) -
                 (c.toLine - c.fromLine);
    }
    // The places are those of the text before: the last change first.
    for (std::size_t i = changes.size(); i-- > 0;) {
        const auto from = static_cast<std::size_t>(editPlaces_[3 * i]);
        const auto to = static_cast<std::size_t>(editPlaces_[3 * i + 1]);
        text_.replace(from, to - from, changes[i].insert);
    }
    // Rows first .. last became first .. last + added: those read again.
    std::vector<std::string>& rows = lines_.rows;
    // The starts are found again, since the replacements above have moved the rows.
    const std::vector<std::size_t> starts = RowStarts(text_);
    std::vector<std::string> made;
    // A change may end on the line after the last row, so the row number is also held below the
    // number of rows there are.
    for (int r = first; r <= last + added && static_cast<std::size_t>(r) < starts.size(); ++r) {
        const std::size_t begin = starts[static_cast<std::size_t>(r)];
        const std::size_t end = static_cast<std::size_t>(r) + 1 < starts.size()
                                    ? starts[static_cast<std::size_t>(r) + 1] - 1
                                    : text_.size();
        made.push_back(EncodeCp932Lossy(std::u16string_view(text_).substr(begin, end - begin)));
    }
    const auto at = rows.begin() + first;
    // The same line after the last must not carry the erase past the end: with 5 rows and last 5,
    // stop is row 5, the end.
    const auto stop = rows.begin() + std::min(last + 1, static_cast<int>(rows.size()));
    rows.insert(rows.erase(at, stop), std::make_move_iterator(made.begin()),
                std::make_move_iterator(made.end()));
    // This marks map_ as out of date, for GridEdit to rebuild before its next edit.
    ++textVersion_;
}

}  // namespace blinkcheck::web
