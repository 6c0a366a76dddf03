#include "JapaneseMessages.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace blinkcheck::ja {

namespace {

// Longest line text quoted in full, in columns (a wide character takes two), so a quote
// fits on one line of a message.
constexpr std::size_t kQuoteColumns = 60;

// Replaces each "%1", "%2"... of Pattern by Args in turn.
std::string Fill(std::string_view Pattern, std::initializer_list<std::string> Args)
{
    std::string Out;
    for (std::size_t i = 0; i < Pattern.size(); ++i) {
        if (Pattern[i] == '%' && i + 1 < Pattern.size() && Pattern[i + 1] >= '1' &&
            Pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(Pattern[i + 1] - '1');
            if (n < Args.size()) Out += Args.begin()[n];
            ++i;
        } else {
            Out += Pattern[i];
        }
    }
    return Out;
}

std::string Num(std::int64_t Value)
{
    return std::to_string(Value);
}

std::string FileName(const ErrorInfo& Info)
{
    return "「" + Info.File + "」";
}

// What is wrong where, the line itself quoted below it, then what to do about it.
std::string AboutLine(const std::string& Problem, const ErrorInfo& Info, const std::string& Remedy)
{
    std::string Text = Problem;
    if (!Info.LineText.empty()) {
        Text += '\n';
        Text += QuotedLine(Info.LineText);
    }
    return Text + "\n\n" + Remedy;
}

// Columns a character takes: two for the wide ones of Japanese text, one for the rest.
std::size_t Width(char32_t C)
{
    return C >= 0x1100 && !(C >= 0xFF61 && C <= 0xFF9F) ? 2 : 1;
}

bool IsBlank(char32_t C)
{
    return C <= 0x20 || C == 0x3000 || C == 0x85 || C == 0xA0;
}

// The code points of UTF-8 text, each with where it starts; a bad byte stands for itself.
struct CodePoints {
    std::vector<char32_t> Chars;
    std::vector<std::size_t> Starts;
};

CodePoints Decode(std::string_view Text)
{
    CodePoints Out;
    for (std::size_t i = 0; i < Text.size();) {
        const auto B = static_cast<unsigned char>(Text[i]);
        const int Length = B < 0x80 ? 1 : B >= 0xF0 ? 4 : B >= 0xE0 ? 3 : B >= 0xC0 ? 2 : 1;
        char32_t C = Length == 1 ? B : B & (0x3F >> (Length - 1));
        int Taken = 1;
        for (; Taken < Length && i + static_cast<std::size_t>(Taken) < Text.size(); ++Taken) {
            const auto Next = static_cast<unsigned char>(Text[i + static_cast<std::size_t>(Taken)]);
            if ((Next & 0xC0) != 0x80) break;
            C = (C << 6) | (Next & 0x3F);
        }
        if (Taken != Length) {
            C = B;
            Taken = 1;
        }
        Out.Chars.push_back(C);
        Out.Starts.push_back(i);
        i += static_cast<std::size_t>(Taken);
    }
    Out.Starts.push_back(Text.size());
    return Out;
}

// The format an encoder named at the start of its text ("GIF: ..."), when it is one.
std::string FormatOf(const std::string& Text)
{
    for (const char* Format : {"GIF", "WebP", "PNG", "SVG"}) {
        const std::string_view F(Format);
        if (Text.size() > F.size() && Text[F.size()] == ':') {
            bool Same = true;
            for (std::size_t i = 0; i < F.size(); ++i) {
                Same = Same && std::toupper(static_cast<unsigned char>(Text[i])) ==
                                   std::toupper(static_cast<unsigned char>(F[i]));
            }
            if (Same) return std::string(F);
        }
    }
    return {};
}

// What an ExportNoMemory's Text names ("GIF", "WebP", "PNG", "chart") as the thing to make.
std::string NoMemoryWhat(const std::string& Text)
{
    if (Text == "chart") return "タイミングチャートの画像";
    const std::string Format = FormatOf(Text + ":");
    return Format.empty() || Format.size() != Text.size() ? "画像" : Format + " の画像";
}

// ExportTooLarge: the limit Info.Bound that the output passes, and what to change.
std::string TooLargeMessage(const ErrorInfo& Info)
{
    const auto Side = [&](const char* Format, const char* Remedy) {
        return Fill("%1 の画像の1辺が %2 ピクセルになり、上限の %3 ピクセルを超えます。\n%4",
                    {Format, NumberText(Info.Value), NumberText(Info.Limit), Remedy});
    };
    switch (Info.Bound) {
        case ExportBound::GifSide:
            return Side("GIF", "並べる電球を減らすか、画像を小さくしてください。");
        case ExportBound::WebpSide:
            return Side("WebP", "並べる電球を減らすか、GIF で保存してください。");
        case ExportBound::PngSide:
            return Side("PNG", "画像を小さくするか、タイミングチャートなら SVG で保存してください。");
        case ExportBound::FramePixels:
            return Fill("アニメーションの1コマが %1 ピクセルになり、上限の %2 ピクセルを超えます。\n"
                        "並べる電球を減らすか、画像を小さくしてください。",
                        {NumberText(Info.Value), NumberText(Info.Limit)});
        case ExportBound::ChartPixels:
            return Fill("タイミングチャートの画像が %1 ピクセルになり、上限の %2 ピクセルを超えます。\n"
                        "1段のステップ数を増やすか、SVG で保存してください。",
                        {NumberText(Info.Value), NumberText(Info.Limit)});
        case ExportBound::WebpMemory:
            return Fill("この長さの WebP を作るには、約 %1 MiB のメモリが要ります。\n"
                        "上限の %2 MiB を超えるため、保存できません。\n"
                        "GIF で保存するか、パターンを短くしてください。",
                        {NumberText((Info.Value + (1 << 20) - 1) >> 20),
                         NumberText(Info.Limit >> 20)});
        case ExportBound::None:
            break;
    }
    return "保存する画像が大きすぎます。\n画像を小さくしてください。";
}

std::string LampDigitMessage(const ErrorInfo& Info, int WrapRow)
{
    return AboutLine(LinePlace(Info.Line, WrapRow) + "のタイトルに回路数がありません。", Info,
                     "「*」のすぐ後に、回路数を数字1桁で書いてください。\n"
                     "例: *4ミヅレカ標準");
}

std::string NumberTooLargeMessage(const ErrorInfo& Info, int WrapRow)
{
    return AboutLine(
        Fill("%1の数値「%2」が大きすぎます。", {LinePlace(Info.Line, WrapRow), Info.Text}), Info,
        "書ける数値は FFFFFFFFH（4,294,967,295）までです。");
}

std::string TooManyStepsMessage(const ErrorInfo& Info, int WrapRow)
{
    const std::string Place = LinePlace(Info.Line, WrapRow);
    // The first word of the line as the compiler reads it ("LOOP" in "  loop 3").
    std::string Word;
    for (const char C : Info.LineText) {
        if (C == ' ' || C == '\t') {
            if (Word.empty()) continue;
            break;
        }
        Word += static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    }
    if (Word == "LOOP") {
        return AboutLine(Fill("%1の LOOP を繰り返すと、ステップ数が上限の %2 を超えます。",
                              {Place, NumberText(Info.Limit)}),
                         Info, "繰り返し回数を減らしてください。");
    }
    return AboutLine(
        Fill("%1で、パターンのステップ数が上限の %2 を超えます。", {Place, NumberText(Info.Limit)}),
        Info, "パターンを短くしてください。");
}

std::string UnstorableMessage(const ErrorInfo& Info, int WrapRow)
{
    char Code[16];
    std::snprintf(Code, sizeof Code, "U+%04llX", static_cast<unsigned long long>(Info.Value));
    std::string Character;
    const auto C = static_cast<std::uint32_t>(Info.Value);
    if (C < 0x80) {
        Character += static_cast<char>(C);
    } else if (C < 0x800) {
        Character += static_cast<char>(0xC0 | (C >> 6));
        Character += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Character += static_cast<char>(0xE0 | (C >> 12));
        Character += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Character += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Character += static_cast<char>(0xF0 | (C >> 18));
        Character += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        Character += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Character += static_cast<char>(0x80 | (C & 0x3F));
    }
    std::string Problem;
    if (!Info.File.empty())
        Problem = Fill("次のファイルに保存できませんでした。\n%1\n", {FileName(Info)});
    Problem += Fill("%1の文字「%2」（%3）は、\nShift-JIS のファイルに保存できません。",
                    {LinePlace(Info.Line, WrapRow), Character, Code});
    return AboutLine(Problem, Info, "この文字を消すか、別の文字に置き換えてください。");
}

}  // namespace

std::string NumberText(std::int64_t Value)
{
    // Groups of four digits, as Japanese counts: 1677万7216.
    static constexpr const char* kUnits[] = {"", "万", "億", "兆", "京"};
    std::uint64_t Rest =
        Value < 0 ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
    std::string Out;
    for (std::size_t Unit = 0; Rest > 0 || Unit == 0; ++Unit) {
        const std::uint64_t Group = Rest % 10000;
        Rest /= 10000;
        if (Group != 0 || (Out.empty() && Rest == 0))
            Out.insert(0, std::to_string(Group) + kUnits[Unit]);
    }
    return Value < 0 ? "-" + Out : Out;
}

std::string BreakLongLines(const std::string& Text, std::size_t MaxColumns)
{
    std::string Out;
    std::size_t LineStart = 0;
    while (LineStart <= Text.size()) {
        std::size_t LineEnd = Text.find('\n', LineStart);
        if (LineEnd == std::string::npos) LineEnd = Text.size();
        const std::string_view Line(Text.data() + LineStart, LineEnd - LineStart);
        const CodePoints Chars = Decode(Line);
        // A quoted line or file name is the user's text: never cut inside it.
        const bool Quote = Line.starts_with("「") && Line.ends_with("」");
        std::size_t From = 0;  // first character of the row being laid out
        while (From < Chars.Chars.size()) {
            std::size_t Columns = 0;
            std::size_t To = From;
            while (To < Chars.Chars.size() &&
                   (Quote || Columns + Width(Chars.Chars[To]) <= MaxColumns)) {
                Columns += Width(Chars.Chars[To++]);
            }
            if (To < Chars.Chars.size()) {
                // Break after the last "、" or "。" in the row, else before its last "「".
                std::size_t Break = 0;
                for (std::size_t i = To; i > From + 1 && Break == 0; --i) {
                    if (Chars.Chars[i - 1] == U'、' || Chars.Chars[i - 1] == U'。') Break = i;
                }
                for (std::size_t i = To; i > From + 1 && Break == 0; --i) {
                    if (Chars.Chars[i] == U'「') Break = i;
                }
                if (Break != 0) To = Break;
            }
            Out.append(Line.substr(Chars.Starts[From], Chars.Starts[To] - Chars.Starts[From]));
            if (To < Chars.Chars.size()) Out += '\n';
            From = To;
        }
        if (LineEnd == Text.size()) break;
        Out += '\n';
        LineStart = LineEnd + 1;
    }
    return Out;
}

std::string LinePlace(int Line, int WrapRow)
{
    if (Line < 0) return "パターン中";
    std::string Place = Num(Line + 1) + " 行目";
    if (WrapRow > 0) Place += std::string("（折り返し ") + Num(WrapRow + 1) + " 段目）";
    return Place;
}

std::string QuotedLine(const std::string& Utf8)
{
    const CodePoints Text = Decode(Utf8);
    std::size_t First = 0;
    std::size_t End = Text.Chars.size();
    while (First < End && IsBlank(Text.Chars[First])) ++First;
    while (End > First && IsBlank(Text.Chars[End - 1])) --End;
    std::string Out = "「";
    std::size_t Columns = 0;
    for (std::size_t i = First; i < End; ++i) {
        const char32_t C = Text.Chars[i];
        Columns += Width(C);
        if (Columns > kQuoteColumns) {
            Out += "…";
            break;
        }
        if (C < 0x20 || C == 0x7F) {
            Out += ' ';
        } else {
            Out.append(Utf8, Text.Starts[i], Text.Starts[i + 1] - Text.Starts[i]);
        }
    }
    return Out + "」";
}

std::string DurationText(std::int64_t Milliseconds)
{
    const std::int64_t Seconds = Milliseconds / 1000;
    if (Seconds >= 120) {
        const std::int64_t Rest = Seconds % 60;
        return Rest == 0 ? Num(Seconds / 60) + " 分"
                         : Num(Seconds / 60) + std::string(" 分 ") + Num(Rest) + " 秒";
    }
    if (Milliseconds % 1000 == 0) return Num(Seconds) + " 秒";
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.1f", static_cast<double>(Milliseconds) / 1000.0);
    return std::string(Text) + " 秒";
}

std::string SystemErrorText(int Errno)
{
    switch (Errno) {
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
            return std::string("システムのエラーです（エラー番号 ") + Num(Errno) + "）。";
    }
}

std::string FileProblemText(const ErrorInfo& Info)
{
    switch (Info.Problem) {
        case FileProblem::System:
            return SystemErrorText(Info.Errno);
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
            const std::int64_t MiB = 1024 * 1024;
            const std::string Limit = Info.Limit >= MiB && Info.Limit % MiB == 0
                                          ? Num(Info.Limit / MiB) + " MiB"
                                          : NumberText(Info.Limit) + " バイト";
            return "ファイルが大きすぎます（扱えるのは " + Limit + " までです）。";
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
    return SystemErrorText(Info.Errno);
}

std::string ErrorMessage(const ErrorInfo& Info, int WrapRow)
{
    return BreakLongLines(Sentences(Info, WrapRow));
}

std::string Sentences(const ErrorInfo& Info, int WrapRow)
{
    switch (Info.Kind) {
        case ErrorKind::LampDigit:
            return LampDigitMessage(Info, WrapRow);
        case ErrorKind::NumberTooLarge:
            return NumberTooLargeMessage(Info, WrapRow);
        case ErrorKind::TooManySteps:
            return TooManyStepsMessage(Info, WrapRow);
        case ErrorKind::Unstorable:
            return UnstorableMessage(Info, WrapRow);
        case ErrorKind::FileRead:
            return Fill("次のファイルを読み込めませんでした。\n%1\n%2",
                        {FileName(Info), FileProblemText(Info)});
        case ErrorKind::FileWrite:
            return Fill("次のファイルに保存できませんでした。\n%1\n%2",
                        {FileName(Info), FileProblemText(Info)});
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
                {DurationText(Info.Value), DurationText(Info.Limit)});
        case ErrorKind::ChartTooLong:
            return Fill(
                "タイミングチャートに描けるのは %1 ステップまでです。\n"
                "このパターンは %2 ステップあります。パターンを短くしてください。",
                {NumberText(Info.Limit), NumberText(Info.Value)});
        case ErrorKind::ExportTooLarge:
            return TooLargeMessage(Info);
        case ErrorKind::ExportNoMemory:
            return Fill("%1を作るためのメモリが足りません。\n"
                        "ほかのプログラムを閉じるか、別の形式を選んで、やり直してください。",
                        {NoMemoryWhat(Info.Text)});
        case ErrorKind::ZeroByte:
            return Fill("%1に、値が 0 のバイトがあります。\n"
                        "文章はそこで終わるものとして扱われ、後ろの行は読まれません。",
                        {LinePlace(Info.Line, WrapRow)});
        case ErrorKind::ExportFailed: {
            const std::string Format = FormatOf(Info.Text);
            return (Format.empty() ? std::string("画像を作れませんでした。\n")
                                   : Format + " の画像を作れませんでした。\n") +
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

std::string WindowCaption()
{
    return "ミヅレカ　点滅器パターン確認";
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
std::string CloseButton()
{
    return "閉じる";
}
std::string SaveButton()
{
    return "保存…";
}

std::string PlayingPatternNote(const std::string& Name)
{
    return Name.empty() ? "再生中のパターンを保存します。"
                        : "再生中のパターン「" + Name + "」を保存します。";
}

std::string TimingChartTitle(const std::string& Name)
{
    return Name.empty() ? "タイミングチャート（再生中のパターン）"
                        : "タイミングチャート（再生中の「" + Name + "」）";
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

std::string ChartCounts(int Circuits, std::size_t Steps)
{
    return Num(Circuits) + std::string(" 回路・") + NumberText(static_cast<std::int64_t>(Steps)) +
           " ステップ";
}

std::string ChartCircuitAxis()
{
    return "回路";
}
std::string ChartStepAxis()
{
    return "ステップ";
}

}  // namespace blinkcheck::ja
