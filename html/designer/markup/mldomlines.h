// Where the lines of a built page start: a node works out its line and
// column from the place the parser stood at when it was made, rather than
// keeping both numbers. A line start takes 4 bytes where the numbers took 8
// bytes a node, and a page makes several nodes a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rtl/system.h"

namespace markdesk {

// Lines and columns count from 1, as the parser's: a line ends with its LF;
// a column counts characters, not bytes (a tab or a CR is one, a character
// of several bytes is one).
class TLineIndex {
 public:
  // Reads Text, the page every place of the index lies in, as far as Place
  // and keeps what the line and column of Place need.
  void Mark(std::string_view Text, std::size_t Place);
  // The line and the column of a place marked.
  rtl::Integer Line(std::size_t Place) const;
  rtl::Integer Column(std::size_t Place) const;
  // Gives back the room beyond what the index holds, once the page is read.
  void Trim();

 private:
  // A place with characters of several bytes before it on its line, and the
  // bytes they take beyond one each.
  struct TWide {
    std::uint32_t Place;
    std::uint32_t Extra;
  };

  std::size_t LineStart(std::size_t Place) const;
  // The first listed at or after Place.
  std::vector<TWide>::const_iterator WideAt(std::size_t Place) const;

  // The start of every line but the first, in order.
  std::vector<std::uint32_t> starts_;
  bool sized_ = false;
  // How far the page was read for its lines.
  std::size_t readTo_ = 0;
  // The last place marked and its extra bytes: the next place on its line
  // counts on from there, so that a long line is read once.
  std::size_t countedTo_ = 0;
  std::uint32_t countedExtra_ = 0;
  // In order of place; a line of ASCII lists none.
  std::vector<TWide> wide_;
};

}  // namespace markdesk
