// Test names made from a case's label. A parameterised test's name may hold
// letters, digits and '_' only; a case whose record has no printer shows as
// a dump of its bytes, and CTest puts what the case prints into the test's
// name, so each table of cases gets both a name and a printer.
#pragma once

#include <cctype>
#include <string>

// "version 1399" -> "Version1399", "difficulty -1" -> "DifficultyMinus1":
// every word capitalised, a minus sign spelt out, anything else dropped.
inline std::string NameFromLabel(const std::string& label) {
  std::string name;
  bool wordStart = true;
  for (char c : label) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '-') {
      name += "Minus";
      wordStart = true;
    } else if (std::isalnum(u)) {
      name += wordStart ? static_cast<char>(std::toupper(u)) : c;
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return name;
}
