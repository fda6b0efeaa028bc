// The values extracted from a form, in the form's order: each value's item
// path, its text, the class of its object and its marks. A large form has
// hundreds of thousands of values: their paths and texts lie back to back
// in blocks and each value is a small record, where a string list with
// an object and three strings per value took twice the memory in a million
// small blocks. A reader that takes the values in order lets the blocks it
// has passed go while it reads on, the records' blocks with the texts'.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "translation/forms/uvoformclassnames.h"
#include "translation/forms/uvoformmarks.h"

namespace mfm160 {

class TUVOFormValues {
 public:
  Integer Count() const { return FCount; }
  // The path and text of value Index, which lasts while the value does
  // (ReleaseBefore, Clear).
  StringView Path(Integer Index) const { return StringView(At(Index).Texts, At(Index).PathLength); }
  StringView Text(Integer Index) const {
    const TValue& value = At(Index);
    return StringView(value.Texts + value.PathLength, value.TextLength);
  }
  const TUVOClassName& ObjClass(Integer Index) const { return At(Index).ObjClass; }
  String Open(Integer Index) const { return At(Index).Marks.Open(); }
  String Close(Integer Index) const { return At(Index).Marks.Close(); }

  // Appends a value; answers its index.
  Integer Add(StringView Path, StringView Text, TUVOClassName ObjClass, const String& Open, const String& Close);
  void SetClose(Integer Index, const String& Close) { At(Index).Marks.SetClose(Close); }
  // The values before Index go, their records and their paths and texts in
  // whole blocks: the values from Index on stay as they are.
  void ReleaseBefore(Integer Index);
  // No values, and none of their memory kept.
  void Clear();

 private:
  struct TValue {
    const Char* Texts;
    std::uint32_t PathLength;
    std::uint32_t TextLength;
    TUVOClassName ObjClass;
    TUVOFormMarks Marks;
  };
  // One block of texts: the values from its first one on keep theirs in it
  // until the next block's first.
  struct TBlock {
    std::unique_ptr<Char[]> Texts;
    std::size_t Size;
    Integer FirstValue;
  };

  // The records lie in blocks of a fixed number, so that a value is found
  // at once and those a reader has passed go block by block. A merge holds
  // the values of an object or two at a time: its blocks of 1,024 records
  // (40 kB) are taken and let go again in memory already in use, where
  // blocks of a megabyte were memory new to the process for every form.
  static constexpr unsigned kRecordShift = 10;
  static constexpr Integer kRecords = Integer(1) << kRecordShift;

  TValue& At(Integer Index) {
    return FRecords[static_cast<std::size_t>(Index) >> kRecordShift][Index & (kRecords - 1)];
  }
  const TValue& At(Integer Index) const {
    return FRecords[static_cast<std::size_t>(Index) >> kRecordShift][Index & (kRecords - 1)];
  }

  // Released blocks of records stay in the list, empty.
  std::vector<std::unique_ptr<TValue[]>> FRecords;
  std::size_t FRecordsReleased = 0;
  Integer FCount = 0;
  // In the order of the values; blocks released are removed from the front.
  std::vector<TBlock> FBlocks;
  std::size_t FUsed = 0;
};

}  // namespace mfm160
