#pragma once
// CP932 as glibc's iconv converter defines it: the source of the checked-in tables
// (core/pattern/Cp932Data.cpp) and what the tests and the fuzzer hold them against.

#include <string>

#include "Cp932Tables.h"

namespace blinkcheck {

// Asks glibc's converter about every byte, pair and BMP character. Throws
// std::runtime_error when the system has no CP932 converter.
Cp932RawTables Cp932FromGlibc();

// The source text of core/pattern/Cp932Data.cpp for T.
std::string Cp932DataSource(const Cp932RawTables& T);

}  // namespace blinkcheck
