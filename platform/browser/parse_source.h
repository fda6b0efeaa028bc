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
  // Edits that do not overlap, in any order, none within a cut kept (see
  // Remove): the cuts kept move with the text around them, those at an
  // edit's place behind what it puts in, unless it takes bytes out.
  void Apply(std::vector<Edit> Edits);
  // Bytes taken out, where nothing is put in: Size bytes at Offset.
  struct Cut {
    std::uint32_t Offset;
    std::uint32_t Size;
  };
  // What keeps the cuts once they are taken out, and tells them: a
  // designer's page has one for most of its tags, and the map of the text's
  // bytes to the page's characters would otherwise keep a run for each.
  class CutsKept {
   public:
    // The bytes cut out in front of the byte at Offset of the text left,
    // as it is after the edits since.
    virtual std::size_t RemovedBefore(std::size_t Offset) const = 0;

   protected:
    ~CutsKept() = default;
  };
  // Cuts that do not overlap, in order, taken out in place: the text left is
  // a fraction of a designer's page. Kept tells them from then on, until
  // Uncut, and lives as long.
  void Remove(const std::vector<Cut>& Cuts, const CutsKept& Kept);
  // Puts back what the cuts kept took out: Edits put in their text where
  // they are.
  void Uncut(std::vector<Edit> Edits);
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
  // PageOffset of a byte of the text runs_ map.
  std::size_t MappedOffset(std::size_t Utf8Offset) const;
  // The text alone edited.
  void EditText(const std::vector<Edit>& Edits);

  std::string utf8_;
  // By Utf8, the last one at the end of utf8_, or of the text with the cuts
  // put back while cuts_ tells them.
  std::vector<Run> runs_;
  const CutsKept* cuts_ = nullptr;
  mutable std::size_t lastRun_ = 0;  // the run found last
  std::vector<rtl::String> opaque_;
  std::unordered_map<rtl::String, std::size_t> indexes_;
  char16_t marker_ = 0;
  std::string markerUtf8_;
};

}  // namespace browser
