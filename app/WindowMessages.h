#pragma once
// The window's words as QStrings. The wording itself lives in the core (JapaneseMessages.h),
// shared with every Japanese-speaking front end; this only hands it to Qt.

#include <QString>
#include <string>

#include "Errors.h"
#include "JapaneseMessages.h"

namespace blinkcheck {

// The Japanese message for info (ja::JapaneseErrorMessage).
QString WindowErrorMessage(const ErrorInfo& info, int wrapRow = 0);

// A UTF-8 text of the wording table, as a QString: Words(ja::CloseButton()).
QString Words(const std::string& utf8);

}  // namespace blinkcheck
