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
    };
    const auto it = kWords.find(key);
    return it != kWords.end() ? it->second : std::string();
}

}  // namespace blinkcheck::web
