/*
 * Builds the Japanese text of the program: error messages, check findings, labels and the words of
 * the web page. An error starts as an ErrorInfo whose kind picks a sentence; Fill puts numbers,
 * places and names into it, and JapaneseErrorMessage wraps the result to message width. Findings
 * are filled the same way but not wrapped. Labels are plain functions, and the page's table calls
 * many of them, so both share one wording. Lines are counted from 0 in the data and from 1 in the
 * text, and the only lasting state is that table, built once.
 */
#include "JapaneseMessages.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ShiftJis.h"

namespace blinkcheck::ja {

namespace {

// Longest line text quoted in full, in columns (a wide character takes two), so a quote
// fits on one line of a message.
constexpr std::size_t kQuoteColumns = 60;

// Replaces each "%1", "%2"... of Pattern by Args in turn.
std::string Fill(std::string_view pattern, std::initializer_list<std::string> args)
{
    // One pass over the pattern: text put in is not scanned again, so a user's line that holds
    // "%1" comes out as it is. One digit counts, so "%10" is the first argument followed by 0.
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A number beyond the arguments vanishes together with its percent sign; a '%' before
            // anything but 1 to 9 is kept.
            if (n < args.size()) out += args.begin()[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Plain digits, as an editor shows its line numbers; NumberText would turn 12345 into 1万2345.
std::string Num(std::int64_t value)
{
    return std::to_string(value);
}

// The warning of a zero byte at place ("3 行目"), for the window, the check and the page.
std::string ZeroByteWarning(const std::string& place)
{
    // The page's table passes a place that still holds "%1". Fill does not expand it, so the
    // finished text keeps that mark to be filled in later.
    return Fill(
        "%1に、値が 0 のバイトがあります。\n"
        "制御文字として扱い、後ろの行もそのまま読み込みます。保存するときもそのまま残します。",
        {place});
}

// The brackets do more than quote: when the name stands on a line of its own, BreakLongLines takes
// a line that starts and ends with them as the user's text and does not cut it.
std::string FileName(const ErrorInfo& info)
{
    return "「" + info.file + "」";
}

// What is wrong where, the line itself quoted below it, then what to do about it.
std::string AboutLine(const std::string& problem, const ErrorInfo& info, const std::string& remedy)
{
    // The quote goes directly under the problem and an empty line sets the remedy apart. Without
    // lineText the quote is left out, so no empty pair of brackets appears.
    std::string text = problem;
    if (!info.lineText.empty()) {
        text += '\n';
        text += QuotedLine(info.lineText);
    }
    return text + "\n\n" + remedy;
}

// Columns a character takes: two for the wide ones of Japanese text, one for the rest.
std::size_t Width(char32_t c)
{
    // A rule by range, not a full width table: everything from U+1100 up is wide but for the
    // half-width forms U+FF61 to U+FF9F. So カ takes 2 columns and its half-width form 1.
    return c >= 0x1100 && !(c >= 0xFF61 && c <= 0xFF9F) ? 2 : 1;
}

// Besides ASCII blanks and controls this takes the full-width space U+3000, the next-line control
// U+0085 and the no-break space U+00A0, so a line indented with full-width spaces is trimmed too.
bool IsBlank(char32_t c)
{
    return c <= 0x20 || c == 0x3000 || c == 0x85 || c == 0xA0;
}

// The code points of UTF-8 text, each with where it starts; a bad byte stands for itself.
struct CodePoints {
    // starts has one entry more than chars, the length of the text, so the bytes of characters a
    // up to b run from starts[a] to starts[b] even when b is the end.
    std::vector<char32_t> chars;
    std::vector<std::size_t> starts;
};

CodePoints Decode(std::string_view text)
{
    CodePoints out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The first byte tells the length. A continuation byte, 80 to BF, that stands where a
        // character should start gets 1 and becomes a character by itself.
        const int length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // The mask keeps the value bits of the first byte: 1F, 0F or 07 for two, three or four
        // bytes. For E3 81 82 the value goes 3, C1, 3042, which is あ.
        char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
        int taken = 1;
        for (; taken < length && i + static_cast<std::size_t>(taken) < text.size(); ++taken) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(taken)]);
            if ((next & 0xC0) != 0x80) break;
            c = (c << 6) | (next & 0x3F);
        }
        // A sequence cut short, by the end of the text or by a byte that does not continue it,
        // gives up its first byte only, and the bytes after it are read afresh. taken is at least
        // 1, so the loop moves on each time.
        if (taken != length) {
            c = b;
            taken = 1;
        }
        out.chars.push_back(c);
        out.starts.push_back(i);
        i += static_cast<std::size_t>(taken);
    }
    out.starts.push_back(text.size());
    return out;
}

// The format an encoder named at the start of its text ("GIF: ..."), when it is one.
std::string FormatOf(const std::string& text)
{
    // The colon has to follow the name at once, so "GIFT:" or a GIF later in the text does not
    // match. Case is ignored and the spelling of the list is returned: "webp:" gives WebP.
    for (const char* format : {"GIF", "WebP", "PNG", "SVG"}) {
        const std::string_view f(format);
        if (text.size() > f.size() && text[f.size()] == ':') {
            bool same = true;
            for (std::size_t i = 0; i < f.size(); ++i) {
                same = same && std::toupper(static_cast<unsigned char>(text[i])) ==
                                   std::toupper(static_cast<unsigned char>(f[i]));
            }
            if (same) return std::string(f);
        }
    }
    return {};
}

// What an ExportNoMemory's Text names ("GIF", "WebP", "PNG", "chart") as the thing to make.
std::string NoMemoryWhat(const std::string& text)
{
    if (text == "chart") return "タイミングチャートの画像";
    // The added colon lets FormatOf match a bare name. The size test below then refuses a longer
    // text such as "GIF: x", which gets the general word for an image.
    const std::string format = FormatOf(text + ":");
    return format.empty() || format.size() != text.size() ? "画像" : format + " の画像";
}

// ExportTooLarge: the limit Info.Bound that the output passes, and what to change.
std::string TooLargeMessage(const ErrorInfo& info)
{
    // The three side limits differ only in the format and the remedy, so they share this sentence
    // and its number formatting.
    const auto side = [&](const char* format, const char* remedy) {
        return Fill("%1 の画像の1辺が %2 ピクセルになり、上限の %3 ピクセルを超えます。\n%4",
                    {format, NumberText(info.value), NumberText(info.limit), remedy});
    };
    switch (info.bound) {
        case ExportBound::GifSide:
            return side("GIF", "並べる電球を減らすか、画像を小さくしてください。");
        case ExportBound::WebpSide:
            return side("WebP", "並べる電球を減らすか、GIF で保存してください。");
        case ExportBound::PngSide:
            return side("PNG",
                        "画像を小さくするか、タイミングチャートなら SVG で保存してください。");
        case ExportBound::FramePixels:
            return Fill(
                "アニメーションの1コマが %1 ピクセルになり、上限の %2 ピクセルを超えます。\n"
                "並べる電球を減らすか、画像を小さくしてください。",
                {NumberText(info.value), NumberText(info.limit)});
        case ExportBound::ChartPixels:
            return Fill(
                "タイミングチャートの画像が %1 ピクセルになり、上限の %2 ピクセルを超えます。\n"
                "1段のステップ数を増やすか、SVG で保存してください。",
                {NumberText(info.value), NumberText(info.limit)});
        case ExportBound::WebpMemory:
            // The need is rounded up and the limit down to whole MiB: 1,048,577 bytes read as 2
            // MiB. If both were rounded down, a need just over the limit would show the same
            // number as the limit.
            return Fill(
                "この長さの WebP を作るには、約 %1 MiB のメモリが要ります。\n"
                "上限の %2 MiB を超えるため、保存できません。\n"
                "GIF で保存するか、パターンを短くしてください。",
                {NumberText((info.value + (1 << 20) - 1) >> 20), NumberText(info.limit >> 20)});
        case ExportBound::None:
            break;
    }
    // Reached for ExportBound::None and for a value outside the enum, so it names no number.
    return "保存する画像が大きすぎます。\n画像を小さくしてください。";
}

std::string LampDigitMessage(const ErrorInfo& info, int wrapRow)
{
    return AboutLine(LinePlace(info.line, wrapRow) + "のタイトルに回路数がありません。", info,
                     "「*」のすぐ後に、回路数を数字1桁で書いてください。\n"
                     "例: *4ミヅレカ標準");
}

std::string NumberTooLargeMessage(const ErrorInfo& info, int wrapRow)
{
    // The number is named by itself because the quoted line below it may be cut before the number
    // comes. The bound in the remedy is 2 to the power 32 less 1, the largest value 32 bits hold.
    return AboutLine(
        Fill("%1の数値「%2」が大きすぎます。", {LinePlace(info.line, wrapRow), info.text}), info,
        "書ける数値は FFFFFFFFH（4,294,967,295）までです。");
}

std::string TooManyStepsMessage(const ErrorInfo& info, int wrapRow)
{
    const std::string place = LinePlace(info.line, wrapRow);
    // The first word of the line as the compiler reads it ("LOOP" in "  loop 3").
    std::string word;
    // Leading blanks are skipped, and the first blank after the word ends it. The upper-cased copy
    // serves only the comparison with LOOP; the message quotes the line as it was written.
    for (const char c : info.lineText) {
        if (c == ' ' || c == '\t') {
            if (word.empty()) continue;
            break;
        }
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // A LOOP line passes the limit through its repeats, so the advice is to lower the count; for
    // another line the advice is a shorter pattern.
    if (word == "LOOP") {
        return AboutLine(Fill("%1の LOOP を繰り返すと、ステップ数が上限の %2 を超えます。",
                              {place, NumberText(info.limit)}),
                         info, "繰り返し回数を減らしてください。");
    }
    return AboutLine(
        Fill("%1で、パターンのステップ数が上限の %2 を超えます。", {place, NumberText(info.limit)}),
        info, "パターンを短くしてください。");
}

std::string UnstorableMessage(const ErrorInfo& info, int wrapRow)
{
    char code[16];
    // At least four hex digits, as code points are usually written: U+00E9, U+1F600. snprintf cuts
    // the text to the buffer if the value is longer.
    std::snprintf(code, sizeof code, "U+%04llX", static_cast<unsigned long long>(info.value));
    std::string character;
    const auto c = static_cast<std::uint32_t>(info.value);
    // Writes the code point as UTF-8, the encoding of the message around it. U+1F600 takes the
    // last branch and gives F0 9F 98 80.
    if (c < 0x80) {
        character += static_cast<char>(c);
    } else if (c < 0x800) {
        character += static_cast<char>(0xC0 | (c >> 6));
        character += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        character += static_cast<char>(0xE0 | (c >> 12));
        character += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        character += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        character += static_cast<char>(0xF0 | (c >> 18));
        character += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        character += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        character += static_cast<char>(0x80 | (c & 0x3F));
    }
    // Without a file name the message starts at the place of the character, and no empty brackets
    // are shown.
    std::string problem;
    if (!info.file.empty())
        problem = Fill("次のファイルに保存できませんでした。\n%1\n", {FileName(info)});
    problem += Fill("%1の文字「%2」（%3）は、\nShift-JIS のファイルに保存できません。",
                    {LinePlace(info.line, wrapRow), character, code});
    return AboutLine(problem, info, "この文字を消すか、別の文字に置き換えてください。");
}

}  // namespace

std::string NumberText(std::int64_t value)
{
    // Groups of four digits, as Japanese counts: 1677万7216.
    static constexpr const char* kUnits[] = {"", "万", "億", "兆", "京"};
    // The sign is removed in unsigned arithmetic, because the negative of the lowest int64 does
    // not fit the signed type.
    std::uint64_t rest =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string out;
    // Each round takes the lowest four digits and puts them in front: 16,777,216 gives 7216, then
    // 1677万 before it. The test of unit lets zero run one round. An int64 has at most 19 digits,
    // so five units are enough.
    for (std::size_t unit = 0; rest > 0 || unit == 0; ++unit) {
        const std::uint64_t group = rest % 10000;
        rest /= 10000;
        // A group of zeros is left out together with its unit, so 100,000,000 reads 1億. The second
        // half of the test holds only for the value 0, which has to print something.
        if (group != 0 || (out.empty() && rest == 0))
            out.insert(0, std::to_string(group) + kUnits[unit]);
    }
    return value < 0 ? "-" + out : out;
}

// Lays out each line by itself: a row takes characters while they fit, is cut back to a good
// break, and the next row starts there. Line feeds already in the text stay, one at its end
// included. maxColumns has to be at least 2, since a row moves on only by characters that fit and
// a wide one takes two columns.
std::string BreakLongLines(const std::string& text, std::size_t maxColumns)
{
    std::string out;
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        const CodePoints chars = Decode(line);
        // A quoted line or file name is the user's text: never cut inside it.
        const bool quote = line.starts_with("「") && line.ends_with("」");
        std::size_t from = 0;  // first character of the row being laid out
        while (from < chars.chars.size()) {
            std::size_t columns = 0;
            std::size_t to = from;
            while (to < chars.chars.size() &&
                   (quote || columns + Width(chars.chars[to]) <= maxColumns)) {
                columns += Width(chars.chars[to++]);
            }
            if (to < chars.chars.size()) {
                // Break after the last "、" or "。" in the row, else before its last "「".
                std::size_t breakAt = 0;
                // i is one past the mark, so the mark stays at the end of its row. The bound i >
                // from + 1 leaves at least two characters in a row that is cut back.
                for (std::size_t i = to; i > from + 1 && breakAt == 0; --i) {
                    if (chars.chars[i - 1] == U'、' || chars.chars[i - 1] == U'。') breakAt = i;
                }
                // This begins at to, the first character that no longer fits: if that is the
                // bracket, the row stays full and the bracket opens the next one. When neither
                // search finds a place, the row is cut at the column limit.
                for (std::size_t i = to; i > from + 1 && breakAt == 0; --i) {
                    if (chars.chars[i] == U'「') breakAt = i;
                }
                if (breakAt != 0) to = breakAt;
            }
            // Characters are turned back into byte positions here, so the output holds the input's
            // own bytes, malformed ones included, with line feeds added between them.
            out.append(line.substr(chars.starts[from], chars.starts[to] - chars.starts[from]));
            if (to < chars.chars.size()) out += '\n';
            from = to;
        }
        if (lineEnd == text.size()) break;
        out += '\n';
        lineStart = lineEnd + 1;
    }
    return out;
}

std::string LinePlace(int line, int wrapRow)
{
    if (line < 0) return "パターン中";
    std::string place = Num(line + 1) + " 行目";
    if (wrapRow > 0) place += std::string("（折り返し ") + Num(wrapRow + 1) + " 段目）";
    return place;
}

std::string QuotedLine(const std::string& utf8)
{
    // Works on characters, not bytes, so neither the trimming nor the cut can split one. The
    // closing bracket is added after a cut as well, which is what lets BreakLongLines recognise
    // the quote.
    const CodePoints text = Decode(utf8);
    std::size_t first = 0;
    std::size_t end = text.chars.size();
    while (first < end && IsBlank(text.chars[first])) ++first;
    while (end > first && IsBlank(text.chars[end - 1])) --end;
    std::string out = "「";
    std::size_t columns = 0;
    for (std::size_t i = first; i < end; ++i) {
        const char32_t c = text.chars[i];
        // The width is added before the test, so exactly 60 columns fit: 30 wide characters go in
        // whole, and in place of a 31st comes the ellipsis.
        columns += Width(c);
        if (columns > kQuoteColumns) {
            out += "…";
            break;
        }
        // A tab or line feed inside the quote would upset the one-line layout, so a control
        // character shows as one blank.
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else {
            out.append(utf8, text.starts[i], text.starts[i + 1] - text.starts[i]);
        }
    }
    return out + "」";
}

std::string DurationText(std::int64_t milliseconds)
{
    const std::int64_t seconds = milliseconds / 1000;
    // From two minutes on the time is given in minutes and whole seconds, the fraction dropped:
    // 125,400 ms reads "2 分 5 秒". Below that it stays in seconds: 90,000 ms reads "90 秒" and 3,740
    // ms "3.7 秒".
    if (seconds >= 120) {
        const std::int64_t rest = seconds % 60;
        return rest == 0 ? Num(seconds / 60) + " 分"
                         : Num(seconds / 60) + std::string(" 分 ") + Num(rest) + " 秒";
    }
    if (milliseconds % 1000 == 0) return Num(seconds) + " 秒";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(milliseconds) / 1000.0);
    return std::string(text) + " 秒";
}

std::string SystemErrorText(int errorNumber)
{
    // A code without a sentence of its own falls to the default, which shows the number so that it
    // can be looked up. On Linux EWOULDBLOCK equals EAGAIN and EOPNOTSUPP equals ENOTSUP, so
    // adding a case for either would clash with the one already here.
    switch (errorNumber) {
        case ENOENT:
            return "ファイルまたはフォルダーが見つかりません。";
        case EACCES:
            return "アクセスする権限がありません。";
        case EPERM:
            return "この操作は許可されていません。";
        case EROFS:
            return "書き込めない場所です（読み取り専用のファイルシステム）。";
        case ENOSPC:
            return "ディスクの空き容量が足りません。";
        case EDQUOT:
            return "ディスクの使用量が上限（クォータ）に達しています。";
        case EISDIR:
            return "これはフォルダーです。ファイルを選んでください。";
        case ENOTDIR:
            return "パスの途中に、フォルダーではないものがあります。";
        case EFBIG:
            return "ファイルが大きすぎます。";
        case ENAMETOOLONG:
            return "ファイル名が長すぎます。";
        case ELOOP:
            return "シンボリックリンクが多すぎるか、循環しています。";
        case EEXIST:
            return "同じ名前のファイルがすでにあります。";
        case EIO:
            return "読み書きの途中でエラーが起きました。\n"
                   "ディスクや記録媒体が故障しているおそれがあります。";
        case EMFILE:
        case ENFILE:
            return "開いているファイルが多すぎます。";
        case EBUSY:
        case ETXTBSY:
            return "ファイルが使用中です。";
        case ENOMEM:
            return "メモリが足りません。";
        case EINVAL:
            return "ファイル名か操作が正しくありません。";
        case ENXIO:
        case ENODEV:
            return "デバイスが見つかりません。";
        case EAGAIN:
            return "いまは使えません。しばらくしてからやり直してください。";
        case EINTR:
            return "操作が途中で中断されました。やり直してください。";
        case EXDEV:
            return "別のドライブへは移せません。";
        case ENOTEMPTY:
            return "フォルダーが空ではありません。";
        case ETIMEDOUT:
            return "応答がなく、時間切れになりました。";
        case ENOTSUP:
            return "この場所では、この操作はできません。";
        default:
            return std::string("システムのエラーです（エラー番号 ") + Num(errorNumber) + "）。";
    }
}

std::string FileProblemText(const ErrorInfo& info)
{
    // errorNumber counts only for FileProblem::System and for a value outside the enum, which ends
    // below the switch. The other problems have fixed sentences, but for TooLarge, which reads
    // limit.
    switch (info.problem) {
        case FileProblem::System:
            return SystemErrorText(info.errorNumber);
        case FileProblem::Directory:
            return "これはフォルダーです。ファイルを選んでください。";
        case FileProblem::CharDevice:
            return "これはファイルではなく、文字デバイスです。";
        case FileProblem::BlockDevice:
            return "これはファイルではなく、ブロックデバイス（ディスクなど）です。";
        case FileProblem::NamedPipe:
            return "これはファイルではなく、名前付きパイプです。";
        case FileProblem::Socket:
            return "これはファイルではなく、ソケットです。";
        case FileProblem::NotRegular:
            return "これは普通のファイルではありません。";
        case FileProblem::TooLarge: {
            const std::int64_t miB = 1024 * 1024;
            // A limit of whole MiB is given in MiB, another one in bytes: 16,777,216 reads "16
            // MiB" and 1,500,000 reads "150万 バイト".
            const std::string limit = info.limit >= miB && info.limit % miB == 0
                                          ? Num(info.limit / miB) + " MiB"
                                          : NumberText(info.limit) + " バイト";
            return "ファイルが大きすぎます（扱えるのは " + limit + " までです）。";
        }
        case FileProblem::ReadOnly:
            return "このファイルは読み取り専用に設定されています。";
        case FileProblem::ForeignLink:
            return "これは共有フォルダーにある、ほかのユーザーのシンボリックリンクです。\n"
                   "安全のため、リンク先には書き込みません。";
        case FileProblem::ForeignFile:
            return "これは共有フォルダーにある、ほかのユーザーのファイルです。\n"
                   "安全のため、書き込みません。";
        case FileProblem::Link:
            return "これはシンボリックリンクです。ここではリンク先に書き込みません。";
        case FileProblem::Locked:
            return "ほかのプログラムがこのファイルを使用中（ロック中）です。\n"
                   "しばらくしてから、もう一度やり直してください。";
    }
    return SystemErrorText(info.errorNumber);
}

std::string JapaneseErrorMessage(const ErrorInfo& info, int wrapRow)
{
    // Wraps to the default width of BreakLongLines; Sentences gives the same words with only their
    // own line feeds, for a layout that wraps by itself.
    return BreakLongLines(Sentences(info, wrapRow));
}

std::string Sentences(const ErrorInfo& info, int wrapRow)
{
    // value and limit change their meaning with the kind: milliseconds, steps, pixels, bytes or a
    // circuit number. A new kind has to get a case here, or it ends at the general message below
    // the switch.
    switch (info.kind) {
        case ErrorKind::LampDigit:
            return LampDigitMessage(info, wrapRow);
        case ErrorKind::NumberTooLarge:
            return NumberTooLargeMessage(info, wrapRow);
        case ErrorKind::TooManySteps:
            return TooManyStepsMessage(info, wrapRow);
        case ErrorKind::Unstorable:
            return UnstorableMessage(info, wrapRow);
        case ErrorKind::FileRead:
            return Fill("次のファイルを読み込めませんでした。\n%1\n%2",
                        {FileName(info), FileProblemText(info)});
        case ErrorKind::FileWrite:
            return Fill("次のファイルに保存できませんでした。\n%1\n%2",
                        {FileName(info), FileProblemText(info)});
        case ErrorKind::ExportEmpty:
            return "このパターンにはステップが1つもありません。\n"
                   "ステップを書き足してから、もう一度選んでください。";
        case ErrorKind::ExportNoLamps:
            return "回路数が 0 のパターンです。\n"
                   "タイトルの「*」のすぐ後の数字を 1 以上にしてください。";
        case ErrorKind::ExportTooLong:
            return Fill(
                "パターンの1周に %1かかり、保存できる長さの上限（%2）を超えます。\n"
                "パターンを短くするか、速度のつまみを左に寄せてください。",
                {DurationText(info.value), DurationText(info.limit)});
        case ErrorKind::ChartTooLong:
            // The arguments stand the other way round than in ExportTooLong: this sentence names
            // the limit first, so "%1" is limit and "%2" is value.
            return Fill(
                "タイミングチャートに描けるのは %1 ステップまでです。\n"
                "このパターンは %2 ステップあります。パターンを短くしてください。",
                {NumberText(info.limit), NumberText(info.value)});
        case ErrorKind::ExportTooLarge:
            return TooLargeMessage(info);
        case ErrorKind::ExportTotalCap:
            return Fill(
                "保存したファイルの合計が %1 バイトになり、上限の %2 バイトに達しました。\n"
                "残りのパターンは保存していません。",
                {NumberText(info.value), NumberText(info.limit)});
        case ErrorKind::ExportNoMemory:
            return Fill(
                "%1を作るためのメモリが足りません。\n"
                "ほかのプログラムを閉じるか、別の形式を選んで、やり直してください。",
                {NoMemoryWhat(info.text)});
        case ErrorKind::ZeroByte:
            return ZeroByteWarning(LinePlace(info.line, wrapRow));
        case ErrorKind::StepOutOfRange:
            // With a limit of 0 a range from 1 to 0 would make no sense, so a pattern without
            // steps gets its own sentence; CircuitOutOfRange treats 0 circuits the same way.
            return info.limit == 0 ? std::string("このパターンにはステップが1つもありません。")
                                   : Fill(
                                         "ステップ %1 はありません。このパターンのステップは 1 "
                                         "から %2 までです。",
                                         {NumberText(info.value), NumberText(info.limit)});
        case ErrorKind::CircuitOutOfRange:
            return info.limit == 0
                       ? std::string("このパターンの回路数は 0 です。")
                       : Fill("回路 %1 はありません。このパターンの回路は 1 から %2 までです。",
                              {NumberText(info.value), NumberText(info.limit)});
        case ErrorKind::NotWholeItems:
            return AboutLine(
                LinePlace(info.line, wrapRow) +
                    "から選んだ行は、ステップと LOOP〜END のまとまりで区切れていません。",
                info, "LOOP とその END を両方含むように選び直してください。");
        case ErrorKind::LiteralUnwritable:
            return AboutLine(Fill("%1の数値を、同じ書き方で %2 に書き換えられません。",
                                  {LinePlace(info.line, wrapRow), NumberText(info.value)}),
                             info, "数値の後ろの文字を「;」のコメントにしてください。");
        case ErrorKind::ExportFailed: {
            // The encoder's text is read only for the format name at its start; the rest of it
            // does not reach the message.
            const std::string format = FormatOf(info.text);
            return (format.empty() ? std::string("画像を作れませんでした。\n")
                                   : format + " の画像を作れませんでした。\n") +
                   "メモリが足りないおそれがあります。\n"
                   "ほかのプログラムを閉じるか、別の形式を選んで、やり直してください。";
        }
    }
    return UnexpectedErrorMessage();
}

std::string OutOfMemoryMessage()
{
    return "メモリが足りません。\n"
           "ほかのプログラムを閉じてから、やり直してください。";
}

std::string UnexpectedErrorMessage()
{
    return "思いがけないエラーが起きました。\n"
           "いまの操作をもう一度やり直してください。";
}

// The fixed labels come back as they stand, neither filled nor wrapped. Many of them also go into
// PageWordTable, so changing one changes the page's wording too.
std::string WindowCaption()
{
    return "ミヅレカ　点滅器パターン確認";
}
std::string SettingsTab()
{
    return "設定";
}
std::string SpeedLabel()
{
    return "速度";
}
std::string AfterglowLabel()
{
    return "消灯時残光";
}
std::string AfterglowTip()
{
    return "電球の残光具合の程度";
}
std::string SaveCommand()
{
    return "保存";
}
std::string LoadCommand()
{
    return "読込";
}
std::string SaveAnimationCommand()
{
    return "アニメーションを保存…";
}
std::string TimingChartCommand()
{
    return "タイミングチャート…";
}
std::string SaveAnimationTitle()
{
    return "アニメーションを保存";
}
std::string SavingAnimationProgress()
{
    return "アニメーションを保存しています…";
}
std::string CancelButton()
{
    return "キャンセル";
}
std::string GridCellName(std::int64_t step, int circuit)
{
    // Uses the page's wording, so a cell has one name everywhere. That entry must hold both "%1"
    // and "%2": for a missing one find gives npos and replace throws std::out_of_range. step and
    // circuit are printed as given, so the caller counts them from 1.
    std::string name = PageWords("gridCell");
    name.replace(name.find("%1"), 2, std::to_string(step));
    name.replace(name.find("%2"), 2, std::to_string(circuit));
    return name;
}

std::string MirrorCommand()
{
    return "左右反転";
}

std::string RotateCommand()
{
    return "回路をずらす";
}

std::string InvertCommand()
{
    return "点灯と消灯を反転";
}

std::string ReverseCommand()
{
    return "逆再生";
}

std::string CompactCommand()
{
    return "短くまとめる（コメントは消えます）";
}

std::string GridHint()
{
    // PageWordTable appends the sentences for touch straight after this text, so it has to end
    // with a full stop.
    return "クリックまたはスペースキーで、その行のすべての繰り返しを切り替えます。"
           "Shift を押しながらだと、この回だけを切り替えます。";
}

std::string CloseButton()
{
    return "閉じる";
}
std::string SaveButton()
{
    return "保存…";
}

std::string PlayingPatternNote(const std::string& name)
{
    // A pattern without a name gets a sentence without brackets, not an empty pair of them;
    // TimingChartTitle does the same.
    return name.empty() ? "再生中のパターンを保存します。"
                        : "再生中のパターン「" + name + "」を保存します。";
}

std::string TimingChartTitle(const std::string& name)
{
    return name.empty() ? "タイミングチャート（再生中のパターン）"
                        : "タイミングチャート（再生中の「" + name + "」）";
}

std::string SaveChartTitle()
{
    return "タイミングチャートを保存";
}
std::string BackgroundLabel()
{
    return "背景:";
}
std::string BackgroundWindowBlue()
{
    return "青（ウィンドウと同じ）";
}
std::string BackgroundBlack()
{
    return "黒";
}
std::string BackgroundWhite()
{
    return "白";
}
std::string BackgroundTransparent()
{
    return "透明";
}
std::string WholeLampsOption()
{
    return "端で切れた電球を入れない";
}
std::string PatternFilesLabel()
{
    return "パターンファイル";
}
std::string AllFilesLabel()
{
    return "すべてのファイル";
}
std::string GifLabel()
{
    return "GIF アニメーション";
}
std::string WebpLabel()
{
    return "WebP アニメーション";
}
std::string PngLabel()
{
    return "PNG 画像";
}
std::string SvgLabel()
{
    return "SVG 画像";
}
std::string SavePatternTitle()
{
    return "パターンファイルを保存";
}
std::string LoadPatternTitle()
{
    return "パターンファイルを読み込み";
}

namespace {

std::string CircuitCount(int circuits)
{
    return Num(circuits) + " 回路";
}

std::string StepCount(std::size_t steps)
{
    // A pattern can run to millions of steps, so this number is grouped: 16,777,216 reads
    // "1677万7216 ステップ". Circuit counts are small and stay plain.
    return NumberText(static_cast<std::int64_t>(steps)) + " ステップ";
}

}  // namespace

std::string ChartCounts(int circuits, std::size_t steps)
{
    return CircuitCount(circuits) + "・" + StepCount(steps);
}

std::string SpokenCounts(int circuits, std::size_t steps)
{
    // The same parts as ChartCounts with a comma for the middle dot; CheckEntryDetail takes this
    // form for EntryDetail::Spoken.
    return CircuitCount(circuits) + "、" + StepCount(steps);
}

ChartInput ChartInputOf(const std::string& name, const StepBytes& pattern, int lampCount)
{
    // One byte of pattern is one step, so its size serves as the step count in the caption.
    // lampCount goes in twice, as caption text and as a number, and the axis words are the ones
    // the page's grid uses.
    ChartInput input;
    input.title = name;
    input.info = ChartCounts(lampCount, pattern.size());
    input.circuitAxis = ChartCircuitAxis();
    input.stepAxis = ChartStepAxis();
    input.pattern = pattern;
    input.lampCount = lampCount;
    return input;
}

std::string NoBodyNote()
{
    return "タイトルが最後の行のため、パターンの中身がありません。";
}

std::string NoStepsNote()
{
    return "ステップがないため、何も再生しません。";
}

std::string CheckSummary(const CheckTally& tally)
{
    // The warnings follow whichever sentence is chosen below and vanish when there are none. With
    // 5 patterns, 2 failing and 3 warnings the result is "パターン 5 個のうち、2 個にエラーがあります。警告が 3 件あります。".
    const std::string warnings =
        tally.warnings > 0 ? Fill("警告が %1 件あります。", {NumberText(tally.warnings)}) : "";
    // Both counts have to be 0 here: when failures are counted without a pattern, the errors still
    // have to be told.
    if (tally.patterns == 0 && tally.failing == 0) return "パターンがありません。" + warnings;
    if (tally.failing == 0) {
        return Fill("パターン %1 個、エラーはありません。", {NumberText(tally.patterns)}) +
               warnings;
    }
    return Fill("パターン %1 個のうち、%2 個にエラーがあります。",
                {NumberText(tally.patterns), NumberText(tally.failing)}) +
           warnings;
}

namespace {

std::string CircuitNumbers(std::int64_t bits)
{
    std::string out;
    // Bit 0 is circuit 1, so 0x0C gives "3・4". Bits above the eighth are not looked at, as a step
    // holds 8 circuits, and no bit set gives an empty string.
    for (int c = 0; c < 8; ++c) {
        if (((bits >> c) & 1) == 0) continue;
        if (!out.empty()) out += "・";
        out += Num(c + 1);
    }
    return out;
}

// Milliseconds as seconds to two places, "3.74 秒".
std::string SecondsText(std::int64_t milliseconds)
{
    char text[32];
    // Two decimals at any length and no minutes: 125,400 ms reads "125.40 秒" where DurationText
    // gives "2 分 5 秒".
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(milliseconds) / 1000.0);
    return std::string(text) + " 秒";
}

}  // namespace

std::string FindingMessage(const Finding& f)
{
    // The finding holds its text in CP932 and the message is UTF-8, so it is converted once for
    // all cases. value, detail and limit mean something different for each kind, so a change to a
    // check has to be matched in its case here.
    const std::string text = Cp932ToUtf8(f.text);
    const std::string quoted = "「" + text + "」";
    switch (f.kind) {
        case FindingKind::IndentedTitle:
            // A negative value means that no pattern is ended by this line. Otherwise value is the
            // 0-based title line of the pattern that stops here, and detail the number of lines
            // after it that are not played.
            if (f.value < 0) {
                return Fill(
                    "%1は行頭が「*」ではないため、タイトルになりません。パターンの一覧に"
                    "出ず、その行も再生されません。",
                    {quoted});
            }
            return Fill(
                "%1は行頭が「*」ではないため、タイトルになりません。%2 行目のパターンは"
                "ここで終わり、この行はパターンの一覧に出ません。%3",
                {quoted, Num(f.value + 1),
                 f.detail > 0 ? Fill("後の %1 行は再生されません。", {Num(f.detail)})
                              : std::string()});
        case FindingKind::FullWidth:
            return Fill(
                "%1に全角文字があります。全角の数字・英字・記号は読まれません。"
                "半角で書いてください。",
                {quoted});
        case FindingKind::SuffixMismatch:
            // detail 1 marks a LOOP count with a blank before its suffix, where the number is read
            // without the suffix.
            if (f.detail == 1) {
                return Fill(
                    "LOOP の回数%1は %2 と読まれます。空白の後では、接尾辞 B と H は"
                    "読まれません。",
                    {quoted, Num(f.value)});
            }
            // limit carries the suffix letter as a character code here. For 12B the message says
            // that the digits before B are not only 0 and 1, and that the number is read as
            // decimal 12.
            if (f.limit == 'B' || f.limit == 'H') {
                return Fill("%1は %2 の前の数字が%3ではないため、10 進数の %4 と読まれます。",
                            {quoted, std::string(1, static_cast<char>(f.limit)),
                             f.limit == 'B' ? "0 と 1 だけ" : "16 進数", Num(f.value)});
            }
            return Fill("%1は数値 %2 と読まれ、その後ろは読まれません。", {quoted, Num(f.value)});
        case FindingKind::HexLeadingLetter:
            // The second argument is the text without brackets, put behind a 0 to show the form
            // that is read: FFH becomes 0FFH.
            return Fill("%1は読まれません。H の付く 16 進数は数字で始めてください（0%2）。",
                        {quoted, text});
        case FindingKind::CircuitBeyondTitle:
            // value is a set of circuit bits and limit the digit of the title: bits 0x30 under a
            // title of 4 circuits name circuits 5・6.
            return Fill(
                "%1は回路 %2 を点灯させますが、タイトルの回路数は %3 のため表示されません。",
                {quoted, CircuitNumbers(f.value), Num(f.limit)});
        case FindingKind::EndWithoutLoop:
            // The part put in begins with the full stop that ends the first sentence and has none
            // at its own end, so the one after "%1" closes the message with or without it.
            return Fill(
                "対応する LOOP のない END です。パターンはここで終わります%1。",
                {f.detail > 0 ? Fill("。次のタイトルまでの %1 行は再生されません", {Num(f.detail)})
                              : std::string()});
        case FindingKind::LoopWithoutEnd:
            return "対応する END のない LOOP です。パターンの終わりまでが繰り返されます。";
        case FindingKind::LoopCount:
            // limit 1 means that the count was read and lets nothing play; otherwise it could not
            // be read and the block plays once. The first message takes the text without brackets,
            // as its own already go round LOOP and the count.
            if (f.limit == 1) {
                return Fill(
                    "「LOOP%1」の回数は %2 のため、この中のステップは一度も再生されません。",
                    {text, Num(f.value)});
            }
            return Fill(
                "LOOP の回数%1を読めないため、1 回だけ再生されます。LOOP と回数の間には"
                "半角スペースだけを置いてください。",
                {quoted});
        case FindingKind::ZeroCircuits:
            return "タイトルの回路数が 0 です。何も点灯せず、保存（エクスポート）もできません。";
        case FindingKind::NineCircuits:
            return "タイトルの回路数が 9 ですが、ステップは 8 ビットのため、回路 9 "
                   "は点灯しません。";
        case FindingKind::IgnoredLine:
            return Fill(
                "%1は何も読まれません。ステップ・LOOP・END・タイトルのどれでもありません"
                "（コメントは「;」で始めます）。",
                {quoted});
        case FindingKind::FlashRate:
            // A higher speed number is slower. detail is the speed the rate was worked out for,
            // and limit the number from which the rate stays within three flashes a second.
            return Fill(
                "速度 %1 では 1 秒に最多 %2 回点滅し（明暗 1 往復で 1 回）、WCAG 2.3.1 の "
                "3 回を超えます。速度 %3 以上（遅く）で 3 回以下です。",
                {Num(f.detail), FlashCountText(static_cast<int>(f.value)), Num(f.limit)});
    }
    return quoted;
}

std::string FlashNote(const FlashSummary& flash)
{
    // An unknown rate gives an empty string, which CheckEntryDetail leaves out together with its
    // separator.
    if (!flash.known) return std::string();
    return Fill("1 周期 %1・1 秒に最多 %2 回点滅（明暗 1 往復で 1 回）",
                {SecondsText(flash.cycleMilliseconds), FlashCountText(flash.changesPerSecond)});
}

std::string PlaysNothingNote(const PatternCheck& check)
{
    if (!check.PlaysNothing()) return std::string();
    // Tells apart two ways to have nothing to play: a body without steps in it, or a title with no
    // line after it.
    return check.hasBody ? NoStepsNote() : NoBodyNote();
}

std::string CheckEntryDetail(const PatternCheck& check, const FlashSummary& flash, EntryDetail form)
{
    const auto steps = static_cast<std::size_t>(check.stepCount);
    const bool spoken = form == EntryDetail::Spoken;
    // The order here is the order in the text: counts, the note that nothing plays, the flash
    // rate. A pattern without a body gets no counts, and EntryDetail::NoteApart leaves the note
    // out so that it can be shown elsewhere.
    const std::string parts[] = {
        check.hasBody
            ? (spoken ? SpokenCounts(check.lampCount, steps) : ChartCounts(check.lampCount, steps))
            : std::string(),
        form == EntryDetail::NoteApart ? std::string() : PlaysNothingNote(check), FlashNote(flash)};
    std::string detail;
    for (const std::string& part : parts) {
        // An empty part is skipped before a separator is added, so none stands at the start or the
        // end and none is doubled. Spoken text gets a comma, the other forms a full-width space.
        if (part.empty()) continue;
        if (!detail.empty()) detail += spoken ? "、" : "　";
        detail += part;
    }
    return detail;
}

std::string CheckWindowTitle()
{
    return "チェック";
}
std::string CheckCommand()
{
    return "チェック…";
}
std::string ErrorLabel()
{
    return "エラー";
}
std::string WarningLabel()
{
    return "警告";
}
std::string FixButton()
{
    return "修正";
}
std::string FixLineChanged()
{
    // Returned with "%1" still open, to be filled with the place of the line; the page's table
    // hands on the same unfilled text.
    return "%1はチェックの後に書き換えられたため、修正しませんでした。"
           "もう一度チェックしてください。";
}
std::string CheckListOutdated()
{
    return "テキストが変わったため、この一覧は変更前のテキストのものです。";
}
std::string ShowMore()
{
    return "続きを表示（残り %1 件）";
}
std::string ChartCircuitAxis()
{
    return "回路";
}
std::string ChartStepAxis()
{
    return "ステップ";
}

namespace {

// std::less<> lets find take a string_view without building a std::string for each lookup.
const std::map<std::string, std::string, std::less<>>& PageWordTable()
{
    // Built on the first call and kept for the rest of the run; the language makes that first call
    // thread-safe. A function used in the list must not call PageWords, as GridCellName does,
    // because entering this initialiser again while it runs is undefined. If a key stands twice,
    // the map keeps the first entry and drops the other silently.
    static const std::map<std::string, std::string, std::less<>> kWords = {
        {"storageFull",
         "ブラウザーの保存領域がいっぱいのため、テキストを記憶できませんでした。"
         "テキストはエディターに残っています。保存ボタンでファイルに保存してください。"},
        {"binaryFile",
         "このファイルはパターンファイル（テキスト）ではないため、読み込みませんでした。"},
        {"storageOff",
         "このブラウザーでは保存領域が使えないため、テキストを記憶できません。"
         "テキストはエディターに残っています。保存ボタンでファイルに保存してください。"},
        {"readFailed", "ファイルを読み込めませんでした。"},
        // The Disp page's step grid (the chart window's grid in the page). %1: the step,
        // %2: the circuit, both from 1.
        {"gridCell", "ステップ %1 回路 %2"},
        {"gridLabel", "ステップの編集"},
        {"gridCircuit", ChartCircuitAxis()},
        {"gridStep", ChartStepAxis()},
        {"gridTools", "ステップの編集ツール"},
        {"gridHint", GridHint() + "タッチでは長押しで、この回だけを切り替えます。"
                                  "ドラッグでなぞったセルを塗ります。"},
        {"gridValue", "値"},
        {"gridNothing", "再生中のパターンには編集できるステップがありません。"},
        {"gridRedrawn",
         "テキストが変わったため、ステップの表示を新しくしました。もう一度操作してください。"},
        {"gridSetStep", "ステップの値を設定"},
        {"gridInsertAfter", "後ろにステップを挿入"},
        {"gridDeleteStep", "ステップを削除"},
        {"gridRotateBy", "ずらす数"},
        {"gridMirror", MirrorCommand()},
        {"gridRotate", RotateCommand()},
        {"gridInvert", InvertCommand()},
        {"gridReverse", ReverseCommand()},
        {"gridCompact", CompactCommand()},
        // %1: the first row holding such bytes.
        {"undecodable",
         "このファイルには、文字として読めないバイトがあります（%1 行目など）。"
         "そのまま残してあり、保存するとそのバイトのまま書き戻されます。"},
        // %1: the first row holding a zero byte.
        {"zeroByte", ZeroByteWarning("%1 行目")},
        {"lineEnds",
         "このファイルの行末は CR LF ではありません。保存すると、デスクトップ版と同じく"
         "行末を CR LF にして書き込みます。"},
        {"writeFailed", "ファイルを保存できませんでした。元のファイルはそのままです。"},
        {"loading", "読み込み中…"},
        // %1: why the page's second core could not do the work.
        {"reason", "（理由: %1）"},
        {"compileFailed", "パターンを展開できませんでした。"},
        {"checking", "チェックしています…"},
        {"checkFailed", "チェックできませんでした。"},
        // %1: how many entries are not shown yet.
        {"showMore", ShowMore()},
        {"exportFailed", "書き出せませんでした。"},
        {"noneSaved", "次のパターンは保存できませんでした。保存したファイルはありません。"},
        // The editor's offer to mend a warned line (the check window's button).
        {"fix", FixButton()},
        // %1: the warned line's place.
        {"fixLineChanged", FixLineChanged()},
        // The page's own controls and captions (filled into its HTML when it is built), the
        // window's words where the window has the same control.
        {"windowCaption", WindowCaption()},
        {"settingsTab", SettingsTab()},
        {"speed", SpeedLabel()},
        {"afterglow", AfterglowLabel()},
        {"afterglowTip", AfterglowTip()},
        {"load", LoadCommand()},
        {"close", CloseButton()},
        {"check", CheckWindowTitle()},
        {"patternFiles", PatternFilesLabel()},
        {"pages", "ページ"},
        {"pattern", "パターン"},
        {"lampRow", "電球の列"},
        // %1 circuits, %2 steps, %3 playing or not: the lamp row as a screen reader says it.
        {"lampRowState", "電球の列: 回路数 %1、%2 ステップ、%3"},
        {"playing", "再生中"},
        {"stopped", "停止中"},
        {"paused", "一時停止中"},
        {"play", "再生"},
        {"pause", "一時停止"},
        {"reducedMotion",
         "動きを減らす設定になっているため、最初のステップを表示して止めています。"
         "「再生」を押すと動きます。"},
        {"printSettings", "パターンのテキスト"},
        {"editorLabel", "パターンの編集"},
        {"controlCharacter", "制御文字"},
        {"editorHint",
         "Tab キーは字下げです。エディターから移るには Esc キーの後に Tab キーを押します。"},
        {"checkHint",
         "「チェック」を押すと、すべてのパターンを確かめます。項目を選ぶと、その行に移ります。"},
        {"checkStale", "テキストが変わりました。もう一度「チェック」を押してください。"},
        {"chooseFile", "パターンファイルを選ぶ"},
        {"shareCommand", "リンクをコピー"},
        {"shareLink", "共有リンク"},
        {"linkRegion", "リンクのパターン"},
        {"linkHeld",
         "リンクのパターンを表示しています。記憶しているテキストは、まだそのままです。"},
        {"linkKeep", "このテキストを記憶する"},
        {"linkBack", "記憶しているテキストに戻す"},
        {"tabHeld",
         "別のタブで編集されていたテキストです。記憶しているテキストは、まだそのままです。"},
        {"otherTabRegion", "別のタブの変更"},
        {"otherTabChanged",
         "別のタブで、記憶しているテキストが変更されました。このタブのテキストはまだそのままです"
         "。"},
        {"otherTabTake", "そのテキストを読み込む"},
        {"otherTabKeep", "このタブのテキストを残す"},
        {"startFailed", "起動できませんでした: "},
        // Long work in the page's second core (its backroom.ts) and its exports (export.ts).
        {"compiling", "パターンを展開しています…"},
        {"savingChart", "タイミングチャートを保存しています…"},
        {"savingAll", "すべてのパターンを保存しています…"},
        {"saveChartCommand", "タイミングチャートを保存…"},
        {"saveAnimationCommand", SaveAnimationCommand()},
        {"format", "形式:"},
        // The export dialog's button: the page downloads at once, with no dialog after it.
        {"save", SaveCommand()},
        {"fileName", "ファイル名:"},
        {"allPatterns", "すべてのパターンを 1 つの ZIP ファイルに保存する"},
        {"chartPngNote",
         "PNG のチャートはこのブラウザーの字体で描くため、デスクトップ版の PNG とは字形が"
         "異なることがあります。"},
        {"someNotSaved", "次のパターンは保存できませんでした。ほかのパターンは保存しました。"},
        // Share links (the page's share.ts; the limits are its maxLinkTextBytes and
        // maxLinkCompressedBytes).
        {"linkBroken",
         "リンクからパターンを読み取れませんでした。リンクが途中で切れているか、壊れています。"
         "いまのテキストはそのままです。"},
        {"linkTooLarge",
         "リンクのテキストが 1 MiB を超えるため、開きませんでした。いまのテキストはそのままです。"},
        {"linkTooLong",
         "リンクが長すぎるため、開きませんでした（このページが作るリンクは、圧縮して 64 KiB "
         "まで）。いまのテキストはそのままです。"},
        {"linkNotUtf8",
         "リンクの中身が文字として読めないため、開きませんでした。いまのテキストはそのままです。"},
        {"shareTooLarge",
         "テキストが大きすぎるため、リンクにできません（圧縮して 64 KiB、元の大きさで 1 MiB "
         "まで）。保存ボタンでファイルに保存して送ってください。"},
        {"shareNotText",
         "テキストに文字として読めないバイトがあるため、リンクにできません。"
         "保存ボタンでファイルに保存して送ってください。"},
        // %1: the name of the pattern the link plays.
        {"linkCopied",
         "リンクをコピーしました。開くと、「%1」がいまの速度と消灯時残光で再生されます。"},
        {"linkCopiedNoPattern",
         "リンクをコピーしました。再生中のパターンはいまのテキストにないため、開くと最初の"
         "パターンが再生されます。"},
        // A link copied from the page as a local file, when the build named no published
        // page for links to point to: it names that file, so it promises no pattern.
        {"linkCopiedLocal",
         "リンクをコピーしました。このページはこのコンピューターの中のファイルなので、リンクも"
         "このコンピューターでだけ開けます。"},
        {"linkNotCopied",
         "リンクをコピーできませんでした。ボタンの横の欄からリンクを選んでコピーしてください。"},
    };
    return kWords;
}

}  // namespace

std::string PageWords(std::string_view key)
{
    const auto& words = PageWordTable();
    const auto it = words.find(key);
    // An unknown key gives an empty string and no error, so a mistyped key shows only as a missing
    // word. Marks such as "%1" are handed out unfilled.
    return it != words.end() ? it->second : std::string();
}

std::vector<std::string> PageWordKeys()
{
    // The map is ordered, so the keys come out sorted, whatever their order in the table.
    std::vector<std::string> keys;
    for (const auto& entry : PageWordTable()) {
        keys.push_back(entry.first);
    }
    return keys;
}

}  // namespace blinkcheck::ja
