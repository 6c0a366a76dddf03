#pragma once
// The pattern text a front end shows before the user loads a file of their own.

#include <string_view>

namespace blinkcheck {

// Rows separated by u'\n'; the first row is empty and a few patterns follow.
std::u16string_view DefaultPatternText();

}  // namespace blinkcheck
