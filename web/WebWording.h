#pragma once
// The page's Japanese wording. Errors of the core are worded by the window's message table
// (core/wording/JapaneseMessages), so the page and the window say the same thing; the few
// things only the page says (the browser's storage, a file that is no text) are keyed here.

#include <string>

#include "Errors.h"

namespace blinkcheck::web {

// The window's Japanese message for Info (UTF-8).
std::string ErrorMessage(const ErrorInfo& info);

// The page's own words by key: "storageFull", "binaryFile", "readFailed", "writeFailed",
// "notText", the share links' "link..." and "share..."; "" for an unknown key.
std::string PageWords(const std::string& key);

}  // namespace blinkcheck::web
