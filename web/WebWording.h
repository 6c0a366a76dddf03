#pragma once
// The page's Japanese wording, all of it from the one message table
// (core/wording/JapaneseMessages): errors of the core as the window words them, and the few
// things only the page says by key.

#include <string>

#include "Errors.h"

namespace blinkcheck::web {

// The window's Japanese message for Info (UTF-8).
std::string PageErrorMessage(const ErrorInfo& info);

// The page's own words by key (ja::PageWords); "" for an unknown key.
std::string PageWords(const std::string& key);

}  // namespace blinkcheck::web
