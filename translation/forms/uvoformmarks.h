// Where a value stands inside lists and collections. Its item path names
// the levels: each "[n]" is an element of a list or an item of a collection,
// nested as the brackets follow one another. Its marks hold the syntax around
// it in form text: the open mark what opens before the value ("(" a list,
// "<" a collection, "item" one of its items, "{" binary data), the close mark
// what closes behind it ("}", ")" a list, "end" an item, ">" a collection),
// every token that opens or closes there, innermost last. The extraction
// records them, the builder writes the form from them and the updater sets
// them anew where a merge has put items together.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/sysutils.h"

namespace mfm160 {

using namespace rtl;

// A mark split into its tokens: "item" and "end" whole, every other
// character alone.
std::vector<String> MarkTokens(StringView Mark);

// The number of levels a mark opens: one for each list and each item.
Integer LevelsOpened(const std::vector<String>& Tokens);

// One level of an item path behind its object ("Cols[1].Lines[0]" has two).
struct TPathLevel {
  // The path up to and including the level's "[": the same list or
  // collection has the same key.
  String Key;
  // The property in front of the "[", empty for a list inside a list.
  String Name;
  Integer Index;
};

struct TPathLevels {
  std::vector<TPathLevel> Levels;
  // The property behind the last level (of a collection item), empty for an
  // element of a list and for an item's own entry.
  String Tail;
};

TPathLevels PathLevels(StringView P);

// The open and close marks of one value. Most values have neither, and a
// large form has hundreds of thousands of values: marks both empty take no
// memory beyond a pointer.
class TUVOFormMarks {
 public:
  String Open() const { return FMarks ? FMarks->Open : String(); }
  String Close() const { return FMarks ? FMarks->Close : String(); }
  void SetOpen(const String& Value) { Set(&TPair::Open, Value); }
  void SetClose(const String& Value) { Set(&TPair::Close, Value); }

 private:
  struct TPair {
    String Open;
    String Close;
  };
  void Set(String TPair::*Which, const String& Value) {
    if (!FMarks) {
      if (Value.empty()) return;
      FMarks = std::make_unique<TPair>();
    }
    (*FMarks).*Which = Value;
    if (FMarks->Open.empty() && FMarks->Close.empty()) FMarks.reset();
  }

  std::unique_ptr<TPair> FMarks;
};

}  // namespace mfm160
