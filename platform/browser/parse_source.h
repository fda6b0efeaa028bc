// The page's text as the HTML parser gets it: UTF-8, with what the parser
// would change or misread taken out and put back afterwards. Server blocks
// ("<% %>") would be read as text and tags, and control characters replaced;
// each is replaced by a marker the parser keeps as it stands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/system.h"

namespace browser {

// The end (past "%>") of the server block "<%" starting at From, or npos when
// it is never closed.
std::size_t ServerBlockEnd(rtl::StringView Html, std::size_t From);

class ParseSource {
 public:
  explicit ParseSource(rtl::StringView Html);
  // The page given as UTF-8, read as its UTF-16 would be (an ill-formed
  // sequence is one U+FFFD), with no UTF-16 copy of it made.
  explicit ParseSource(std::string_view Utf8);

  const std::string& Utf8() const { return utf8_; }
  // The UTF-16 index in the page of the character at a byte of Utf8().
  std::size_t PageOffset(std::size_t Utf8Offset) const;
  // Replaces Removed bytes at Offset by Text (UTF-8), as if it stood in the
  // page at the character found there.
  struct Edit {
    std::size_t Offset;
    std::size_t Removed;
    std::string Text;
    bool operator<(const Edit& Other) const { return Offset < Other.Offset; }
  };
  // Edits that do not overlap, in any order.
  void Apply(std::vector<Edit> Edits);
  // Bytes taken out, where nothing is put in: Size bytes at Offset.
  struct Cut {
    std::uint32_t Offset;
    std::uint32_t Size;
  };
  // Cuts that do not overlap, in order, taken out in place: a designer's
  // page has one for most of its tags, and the text left is a fraction of it.
  void Remove(const std::vector<Cut>& Cuts);
  // Text the parser gave back, with the markers replaced by what they stand for.
  rtl::String Restore(std::string_view Utf8) const;
  // A comment the parser takes in any place without looking at the open
  // elements, and that stands for nothing in the page; IsInert tells its text.
  // Empty when the page leaves no character to mark it with.
  std::string InertComment() const;
  bool IsInert(std::string_view CommentText) const;

 private:
  // The bytes from Utf8 on stand for the page's characters from Page on, one
  // UTF-16 unit per Stride bytes; Stride 0: all for the character at Page
  // (markers and text put in). Runs change only where the width of the
  // characters does, so plain text needs few.
  struct Run {
    std::uint32_t Utf8;
    std::uint32_t Page;
    std::uint32_t Stride;
  };
  // Whether a server block or a server comment was found without its close.
  struct TUnclosed {
    bool Block = false;
    bool Comment = false;
  };
  // The page, in UTF-16 or UTF-8 units.
  template <class Unit>
  void Read(std::basic_string_view<Unit> Html);
  // A marker no character of the page can be taken for.
  template <class Unit>
  void ChooseMarker(std::basic_string_view<Unit> Html);
  // Where the text the parser must not see that starts at At ends (a server
  // block with its close, or a control character); At when none starts
  // there, or the page leaves no marker to stand for it.
  template <class Unit>
  std::size_t OpaqueEnd(std::basic_string_view<Unit> Html, std::size_t At, TUnclosed& Unclosed) const;
  void AppendOpaque(rtl::StringView Original, std::size_t PageOffset);
  // Maps the bytes from Utf8 on, merging with the last run where it goes on.
  static void Map(std::vector<Run>& Runs, std::size_t Utf8, std::size_t Page, std::uint32_t Stride);
  // Maps the bytes From to To of the text, when they are moved to At.
  void MapMoved(std::vector<Run>& Runs, std::size_t At, std::size_t From, std::size_t To) const;
  std::size_t RunAt(std::size_t Utf8Offset) const;

  std::string utf8_;
  std::vector<Run> runs_;            // by Utf8, the last one at the end of utf8_
  mutable std::size_t lastRun_ = 0;  // the run found last
  std::vector<rtl::String> opaque_;
  std::unordered_map<rtl::String, std::size_t> indexes_;
  char16_t marker_ = 0;
  std::string markerUtf8_;
};

}  // namespace browser
