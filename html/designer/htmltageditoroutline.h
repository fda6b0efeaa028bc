// The outline of the text the tag editor shows for the body: its top-level
// elements in the order the body holds them, where each one's text lies and
// the IDs each holds. A key typed strictly inside one such element rebuilds
// and parses that element alone, where nothing else in the text can read
// differently because of it.
#pragma once

#include <cstddef>
#include <map>
#include <string_view>
#include <vector>

#include "html/designer/markup/mldombuilder.h"
#include "platform/browser/dom.h"

namespace markdesk {

// An ID value a build checked, at the offset of its element in the text.
struct TFoundID {
  Integer Offset = 0;
  String Value;
};

class TTagEditorOutline {
 public:
  // One top-level element of the text, the body's element child of the
  // same index.
  struct TPart {
    // Where its own text begins: the white space before its start tag that
    // the build records as its layout, when there is any.
    Integer Lead = 0;
    Integer Start = 0;
    // Past its end tag; -1 for an element without an end tag of its own,
    // which is never rebuilt alone.
    Integer End = -1;
    String Name;
    std::vector<String> IDs;
  };
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Reads the top-level nodes of Root, built from Text whose IDs are Found,
  // and matches them to Body's element children. False, keeping nothing,
  // where a top-level construct is neither an element, a text nor a
  // comment, or the body holds other elements.
  bool Make(IDOMNode& Root, std::string_view Text, const std::vector<TFoundID>& Found, const browser::Element& Body);
  void Clear();
  bool Empty() const { return parts_.empty(); }

  // The part whose text holds [From, To) of the text strictly inside, its
  // first and its last character untouched; npos where none does.
  std::size_t PartAround(Integer From, Integer To) const;
  const TPart& Part(std::size_t Index) const { return parts_[Index]; }
  // Whether part Index may hold IDs in place of its own without the text
  // checking differently elsewhere: no other part holds any of either.
  bool IDsStayOwn(std::size_t Index, const std::vector<String>& IDs) const;
  // Part Index's text grew by Delta and is now an element Name holding IDs.
  void Replace(std::size_t Index, Integer Delta, const String& Name, std::vector<String> IDs);

 private:
  std::vector<TPart> parts_;
  // How many times the text holds each ID.
  std::map<String, Integer, TTextLess> idCounts_;
};

// Body's element child Index; null where it has fewer.
browser::Element* ElementChild(const browser::Element& Body, std::size_t Index);

}  // namespace markdesk
