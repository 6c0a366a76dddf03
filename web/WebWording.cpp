#include "WebWording.h"

#include <map>

#include "JapaneseMessages.h"

namespace blinkcheck::web {

std::string ErrorMessage(const ErrorInfo& info)
{
    // The editor never wraps, so the error is always on a line's first row.
    return ja::ErrorMessage(info, 0);
}

std::string PageWords(const std::string& key)
{
    static const std::map<std::string, std::string> kWords = {
        {"storageFull",
         "ブラウザーの保存領域がいっぱいのため、テキストを記憶できませんでした。"
         "テキストはエディターに残っています。保存ボタンでファイルに保存してください。"},
        {"binaryFile",
         "このファイルはパターンファイル（テキスト）ではないため、読み込みませんでした。"},
        {"readFailed", "ファイルを読み込めませんでした。"},
        {"writeFailed", "ファイルを保存できませんでした。元のファイルはそのままです。"},
        {"saved", "保存しました。"},
        {"loading", "読み込み中…"},
        // Long work in the page's second core (src/backroom.ts) and its exports (src/export.ts).
        {"compiling", "パターンを展開しています…"},
        {"savingChart", "タイミングチャートを保存しています…"},
        {"savingAll", "すべてのパターンを保存しています…"},
        {"saveChartCommand", "タイミングチャートを保存…"},
        {"format", "形式:"},
        {"fileName", "ファイル名:"},
        {"allPatterns", "すべてのパターンを 1 つの ZIP ファイルに保存する"},
        {"chartPngNote",
         "PNG のチャートはこのブラウザーの字体で描くため、デスクトップ版の PNG とは字形が"
         "異なることがあります。"},
        {"someNotSaved", "次のパターンは保存できませんでした。ほかのパターンは保存しました。"},
        // Share links (src/share.ts; the limits are its maxLinkTextBytes and
        // maxLinkCompressedBytes).
        {"linkBroken",
         "リンクからパターンを読み取れませんでした。リンクが途中で切れているか、壊れています。"
         "いまのテキストはそのままです。"},
        {"linkTooLarge",
         "リンクのテキストが 1 MiB を超えるため、開きませんでした。いまのテキストはそのままです。"},
        {"linkNotUtf8",
         "リンクの中身が文字として読めないため、開きませんでした。いまのテキストはそのままです。"},
        {"shareTooLarge",
         "テキストが大きすぎるため、リンクにできません（圧縮して 64 KiB、元の大きさで 1 MiB "
         "まで）。保存ボタンでファイルに保存して送ってください。"},
        {"shareNotText",
         "テキストに文字として読めないバイトがあるため、リンクにできません。"
         "保存ボタンでファイルに保存して送ってください。"},
        {"linkCopied",
         "リンクをコピーしました。開くと、このパターンがいまの速度と消灯時残光で再生されます。"},
        {"linkNotCopied",
         "リンクをコピーできませんでした。ボタンの横の欄からリンクを選んでコピーしてください。"},
    };
    const auto it = kWords.find(key);
    return it != kWords.end() ? it->second : std::string();
}

}  // namespace blinkcheck::web
