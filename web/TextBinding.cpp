// The page's text and files: the editor's rows, the selector's titles, a file's bytes to
// text and back, and the check of every pattern.

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "DefaultPattern.h"
#include "JapaneseMessages.h"
#include "PageBinding.h"
#include "PatternCheck.h"
#include "PatternFile.h"
#include "ShiftJis.h"

namespace blinkcheck::web {

// Passes text and bytes between the page's script and the Page object through typed memory views,
// which look straight into the module's memory instead of copying. The script asks for a buffer,
// fills it, then calls the method that uses it: TextBuffer before SetText, FileBuffer before
// DecodeFile. SetText keeps the text as UTF-16, which EncodeFile reads, and as CP932 rows, which
// Titles and CheckAll read. DecodeFile leaves that text alone and only returns the decoded
// characters. A view goes stale once its string changes or the memory grows, so the script should
// use it at once.
val Page::TextBuffer(int units)
{
    input_.assign(static_cast<std::size_t>(std::max(units, 0)), u'\0');
    return val(emscripten::typed_memory_view(input_.size(),
                                             reinterpret_cast<std::uint16_t*>(input_.data())));
}

void Page::SetText()
{
    // The move takes the filled buffer over without a copy, so the view TextBuffer gave out must
    // not be written to after this.
    text_ = std::move(input_);
    // A moved-from string has unspecified contents; clearing it means a second call without a new
    // TextBuffer sets an empty text.
    input_.clear();
    ++textVersion_;
    lines_.rows.clear();
    std::u16string_view rest = text_;
    for (;;) {
        const std::size_t brk = rest.find(u'\n');
        // On the last row brk is npos, so substr takes all that is left. "a\nb\n" gives three
        // rows, "a", "b" and "", and an empty text still gives one empty row.
        lines_.rows.push_back(EncodeCp932Lossy(rest.substr(0, brk)));
        if (brk == std::u16string_view::npos) break;
        rest.remove_prefix(brk + 1);
    }
}

val Page::Titles() const
{
    val list = val::array();
    int i = 0;
    for (const PatternTitle& t : ListPatterns(lines_)) {
        val entry = val::object();
        entry.set("line", t.line);
        entry.set("title", Cp932ToUtf8(t.title));
        list.set(i++, entry);
    }
    return list;
}

// Building the lists can run out of memory; catching that here gives the script a result object
// instead of a C++ exception.
val Page::Check(int speed, int afterglow, val progress) const
{
    try {
        return CheckAll(speed, afterglow, progress);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

// The size comes as a double because a file's length may not fit an int. A file of exactly the
// limit is accepted.
val Page::CheckFileSize(const std::string& name, double size)
{
    if (size <= static_cast<double>(kMaxPatternFileSize)) return Ok();
    return Failed(FileErrorInfo(ErrorKind::FileRead, name, FileProblem::TooLarge, 0,
                                static_cast<std::int64_t>(kMaxPatternFileSize)));
}

val Page::FileBuffer(int bytes)
{
    bytes_.assign(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    return val(emscripten::typed_memory_view(bytes_.size(),
                                             reinterpret_cast<std::uint8_t*>(bytes_.data())));
}

val Page::DecodeFile(const std::string& name)
{
    if (bytes_.size() > kMaxPatternFileSize) {
        const ErrorInfo info = FileErrorInfo(ErrorKind::FileRead, name, FileProblem::TooLarge, 0,
                                             static_cast<std::int64_t>(kMaxPatternFileSize));
        bytes_.clear();
        return Failed(info);
    }
    if (LooksBinary(bytes_)) {
        bytes_.clear();
        return FailedWith(ja::PageWords("binaryFile"));
    }
    // The zero byte is looked for in the raw bytes, so this must come before they are cleared.
    const int zeroLine = ZeroByteLine(bytes_);
    output_ = PatternTextFromBytes(bytes_);
    bytes_.clear();
    val result = Ok();
    // Both row numbers count from 0 with a negative value for none, so index 0 is reported as row
    // 1.
    if (const int line = FirstUndecodableLine(output_); line >= 0) {
        result.set("undecodableRow", line + 1);
    }
    if (zeroLine >= 0) result.set("zeroByteRow", zeroLine + 1);
    // The view needs output_ to be a member, as a local string would be gone on return. The next
    // DecodeFile overwrites it.
    result.set("text", val(emscripten::typed_memory_view(
                           output_.size(), reinterpret_cast<std::uint16_t*>(output_.data()))));
    return result;
}

val Page::EncodeFile(const std::string& name)
{
    try {
        bytes_ = PatternTextToBytes(text_);
    } catch (const PatternFileError& e) {
        // The encoder is given only the text, so the file's name is added to a copy of its error.
        ErrorInfo info = e.Info();
        info.file = name;
        return Failed(info);
    }
    val result = Ok();
    result.set("bytes", val(emscripten::typed_memory_view(
                            bytes_.size(), reinterpret_cast<std::uint8_t*>(bytes_.data()))));
    return result;
}

val Page::FindingObject(const Finding& f)
{
    val entry = val::object();
    entry.set("line", f.line);
    entry.set("place", ja::LinePlace(f.line, 0));
    entry.set("code", std::string(FindingCode(f.kind)));
    entry.set("message", ja::FindingMessage(f));
    // The key is present even without a fix, holding null.
    entry.set("fix", f.hasFix ? val(Cp932ToUtf8(f.fix)) : val::null());
    return entry;
}

val Page::CheckAll(int speed, int afterglow, const val& progress) const
{
    val list = val::array();
    val warnings = val::array();
    int n = 0;
    int warned = 0;
    CheckTally tally;
    // CheckLinesFindings is handed this to report its results. Each call adds to the tally, then
    // fills either the warnings of the whole text or one entry of the pattern list.
    const auto add = [&](const PatternCheck* c, const PatternFindings& f) {
        if (c != nullptr) tally.Add(*c);
        tally.AddWarnings(static_cast<std::int64_t>(f.findings.size()));
        if (c == nullptr || c->warning != nullptr) {
            // About the text, not one pattern: the zero byte, the lines before a title.
            if (c != nullptr) warnings.set(warned++, ErrorObject(*c->warning));
            for (const Finding& finding : f.findings) {
                warnings.set(warned++, FindingObject(finding));
            }
            return;
        }
        val entry = val::object();
        entry.set("line", c->titleLine);
        entry.set("title", Cp932ToUtf8(c->title));
        entry.set("place", ja::LinePlace(c->titleLine, 0));
        // A pattern with a fault carries only the error; lamps, steps and detail are set just for
        // one without. Its findings are attached either way.
        if (c->fault != nullptr) {
            entry.set("error", ErrorObject(*c->fault));
        } else {
            entry.set("lamps", c->lampCount);
            entry.set("steps", static_cast<double>(c->stepCount));
            entry.set("detail", ja::CheckEntryDetail(*c, f.flash));
            entry.set("spoken", ja::CheckEntryDetail(*c, f.flash, ja::EntryDetail::Spoken));
        }
        val found = val::array();
        int k = 0;
        for (const Finding& finding : f.findings) found.set(k++, FindingObject(finding));
        entry.set("warnings", found);
        list.set(n++, entry);
    };
    CheckProgress report;
    if (!progress.isUndefined() && !progress.isNull()) {
        // Holding progress by reference is enough, since report does not outlive this call.
        report = [&progress](int done, int total) { return progress(done, total).as<bool>(); };
    }
    // A false return drops the lists gathered so far, so the script never gets a partial result.
    if (!CheckLinesFindings(lines_, speed, afterglow, add, report)) return Cancelled();
    val result = Ok();
    result.set("patterns", list);
    result.set("warnings", warnings);
    result.set("summary", ja::CheckSummary(tally));
    return result;
}

val DefaultText()
{
    const std::u16string_view text = DefaultPatternText();
    return val(emscripten::typed_memory_view(text.size(),
                                             reinterpret_cast<const std::uint16_t*>(text.data())));
}

std::string Words(const std::string& key)
{
    return ja::PageWords(key);
}

}  // namespace blinkcheck::web
