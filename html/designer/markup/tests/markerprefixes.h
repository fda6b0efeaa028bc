// A saved page holds the designer's marker prefix only where the page itself
// writes it (a name or a text of its own): the checks count it.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>

namespace markdesk::roadtest {

// How often the markers' prefix stands in Text, in any letter case.
inline std::size_t MarkerPrefixes(const std::string& Text) {
  std::string lower = Text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t count = 0;
  for (std::size_t at = lower.find("quor_"); at != std::string::npos; at = lower.find("quor_", at + 1)) ++count;
  return count;
}

}  // namespace markdesk::roadtest
