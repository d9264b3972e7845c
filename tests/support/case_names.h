// Pieces of readable, stable names for parameterised test cases: ctest shows
// a case by its name, so it must not depend on the bytes of its parameter.
#pragma once

#include <string>

// A number as a test name may hold it: "7", "minus7".
inline std::string number_name(long n) {
  return n < 0 ? "minus" + std::to_string(-n) : std::to_string(n);
}
