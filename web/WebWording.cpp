#include "WebWording.h"

#if __has_include("wording/JapaneseMessages.h")
#include "wording/JapaneseMessages.h"
#define BLINKCHECK_HAVE_JAPANESE_MESSAGES 1
#endif

#include <map>

namespace blinkcheck::web {

std::string ErrorMessage(const ErrorInfo& Info)
{
#ifdef BLINKCHECK_HAVE_JAPANESE_MESSAGES
    // The editor never wraps, so the error is always on a line's first row.
    return ja::ErrorMessage(Info, 0);
#else
    // Until the window's message table is out of the Qt code, the page says where and what
    // kind of error it is; the table's sentences replace this as soon as it exists.
    std::string where = Info.Line >= 0 ? std::to_string(Info.Line + 1) + " 行目: " : "";
    switch (Info.Kind) {
        case ErrorKind::LampDigit:
            return where + "タイトルの「*」の次に回路数（数字 1 文字）がありません。";
        case ErrorKind::NumberTooLarge:
            return where + "数値「" + Info.Text + "」が大きすぎます。";
        case ErrorKind::TooManySteps:
            return where + "パターンのステップ数が上限（" + std::to_string(Info.Value) +
                   "）を超えます。";
        case ErrorKind::Unstorable:
            return where + "Shift-JIS で保存できない文字があります。";
        case ErrorKind::FileRead:
            if (Info.Problem == FileProblem::TooLarge)
                return "ファイル「" + Info.File + "」は大きすぎて読み込めません（上限 " +
                       std::to_string(Info.Limit) + " バイト）。";
            return "ファイル「" + Info.File + "」を読み込めません。";
        default:
            return DescribeError(Info);
    }
#endif
}

std::string PageWords(const std::string& Key)
{
    static const std::map<std::string, std::string> words = {
        {"storageFull",
         "ブラウザーの保存領域がいっぱいのため、テキストを記憶できませんでした。"
         "テキストはエディターに残っています。保存ボタンでファイルに保存してください。"},
        {"binaryFile",
         "このファイルはパターンファイル（テキスト）ではないため、読み込みませんでした。"},
        {"readFailed", "ファイルを読み込めませんでした。"},
        {"writeFailed", "ファイルを保存できませんでした。元のファイルはそのままです。"},
        {"saved", "保存しました。"},
        {"loading", "読み込み中…"},
    };
    const auto it = words.find(Key);
    return it != words.end() ? it->second : std::string();
}

}  // namespace blinkcheck::web
