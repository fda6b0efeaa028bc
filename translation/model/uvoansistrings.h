// Lists of 8-bit strings in the system's ANSI code page, as the old text form
// of translation files needs them: the abstract TAnsiStrings with its text
// forms, TAnsiStringList with sorting and duplicate rules, sets of 8-bit
// characters and AnsiExtractStrings.
#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <string_view>

#include "platform/rtl/classes.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"

namespace uvobase {

using namespace rtl;

// A set of 8-bit characters.
class TAnsiCharSet {
 public:
  constexpr TAnsiCharSet() = default;
  // Every character of Chars: a literal, a string or a string view.
  template <class S>
  requires std::convertible_to<const S&, std::string_view>
  constexpr TAnsiCharSet(const S& Chars) {
    for (AnsiChar c : std::string_view(Chars)) Include(c);
  }
  // Every character from Low to High inclusive.
  static constexpr TAnsiCharSet Range(Byte Low, Byte High) {
    TAnsiCharSet s;
    for (unsigned c = Low; c <= High; ++c) s.Include(static_cast<AnsiChar>(c));
    return s;
  }

  constexpr bool Contains(AnsiChar C) const { return (words_[Slot(C)] & Bit(C)) != 0; }
  constexpr TAnsiCharSet& Include(AnsiChar C) {
    words_[Slot(C)] |= Bit(C);
    return *this;
  }
  constexpr bool Empty() const { return words_ == std::array<UInt64, 4>{}; }
  friend constexpr TAnsiCharSet operator+(TAnsiCharSet a, const TAnsiCharSet& b) {
    for (std::size_t i = 0; i < a.words_.size(); ++i) a.words_[i] |= b.words_[i];
    return a;
  }
  friend constexpr bool operator==(const TAnsiCharSet&, const TAnsiCharSet&) = default;

 private:
  static constexpr std::size_t Slot(AnsiChar c) { return static_cast<Byte>(c) / 64u; }
  static constexpr UInt64 Bit(AnsiChar c) { return UInt64{1} << (static_cast<Byte>(c) % 64u); }
  std::array<UInt64, 4> words_{};
};

// The 8-bit kind of string list: text in the ANSI code page, stepped by its
// characters so that a double-byte character is never split, compared with
// the user locale's comparison; Text always ends lines with CR LF.
struct TAnsiStringTraits {
  using StringType = AnsiString;
  using CharType = AnsiChar;
  using ViewType = std::string_view;
  static constexpr bool kTextUsesLineBreak = false;
  static std::size_t NextChar(std::string_view s, std::size_t i);
  static bool IsBlank(AnsiChar c) { return static_cast<Byte>(c) <= ' '; }
  static AnsiString Quoted(std::string_view s, AnsiChar quote);
  static AnsiString ExtractQuoted(std::string_view s, std::size_t& pos, AnsiChar quote);
  static Integer Compare(const AnsiString& s1, const AnsiString& s2, bool caseSensitive);
};

class TAnsiStrings;

// Gives a list a second face, for a client that reaches lists through an
// interface of its own: the list tells its adapter when it takes the adapter
// on and when it lets it go (replaced by another, or the list destroyed).
struct IAnsiStringsAdapter : IInterface {
  static constexpr TGUID IID = GUID("{72D169AC-045C-413B-AECF-024936447E42}");
  using Inherited = IInterface;

  virtual void ReferenceStrings(TAnsiStrings* S) = 0;
  virtual void ReleaseStrings() = 0;

 protected:
  ~IAnsiStringsAdapter() = default;
};

// Walks the strings of a list from the first: each MoveNext steps to the
// next string and answers whether there is one, Current is the string there.
// The list is read at each step, so strings added meanwhile are met too.
class TAnsiStringsEnumerator {
 public:
  explicit TAnsiStringsEnumerator(const TAnsiStrings& AStrings) : FStrings(&AStrings) {}
  bool MoveNext();
  AnsiString Current() const;

 private:
  Integer FIndex = -1;
  const TAnsiStrings* FStrings;
};

// The range-for form of the enumerator: "for (const AnsiString& S : List)".
class TAnsiStringsIterator {
 public:
  struct End {};
  explicit TAnsiStringsIterator(const TAnsiStrings& AStrings) : FEnumerator(AStrings), FValid(FEnumerator.MoveNext()) {}
  AnsiString operator*() const { return FEnumerator.Current(); }
  TAnsiStringsIterator& operator++() {
    FValid = FEnumerator.MoveNext();
    return *this;
  }
  bool operator==(End) const { return !FValid; }

 private:
  TAnsiStringsEnumerator FEnumerator;
  bool FValid;
};
}  // namespace uvobase

extern template class rtl::TStringsCore<uvobase::TAnsiStringTraits, uvobase::TAnsiStrings>;

namespace uvobase {

// Strings compare through CompareStrings: the user locale's comparison of
// 8-bit text in the ANSI code page, ignoring letter case unless a class says
// otherwise. LineBreak is only stored: Text always uses CR LF.
class TAnsiStrings : public TStringsCore<TAnsiStringTraits, TAnsiStrings> {
 public:
  Integer Capacity() const { return GetCapacity(); }
  void SetCapacity(Integer NewCapacity) { DoSetCapacity(NewCapacity); }

  using TStringsCore::Add;
  // S converted to the ANSI code page first.
  virtual Integer Add(StringView S);
  using TStringsCore::AddStrings;
  // Every string converted to the ANSI code page, with its object, in one update.
  virtual void AddStrings(const TStrings& Strings);

  // Everything from the stream's position to its end, as raw bytes without
  // decoding, becomes Text.
  virtual void LoadFromStream(TStream& Stream);
  // The bytes of Text.
  virtual void SaveToStream(TStream& Stream) const;
  // The file name is 8-bit text in the ANSI code page. The file is written
  // whole or not at all.
  virtual void LoadFromFile(const AnsiString& FileName);
  virtual void SaveToFile(const AnsiString& FileName) const;

  // From another TAnsiStrings or a TStrings: its strings and objects replace
  // this list's, in one update. Anything else as TPersistent.
  void Assign(const TPersistent& Source) override;

  TAnsiStringsEnumerator GetEnumerator() const { return TAnsiStringsEnumerator(*this); }
  TAnsiStringsIterator begin() const { return TAnsiStringsIterator(*this); }
  TAnsiStringsIterator::End end() const { return {}; }

  const ComPtr<IAnsiStringsAdapter>& StringsAdapter() const { return FAdapter; }
  // The adapter held before is told to let the list go, the new one that it
  // has it; null holds none.
  void SetStringsAdapter(const ComPtr<IAnsiStringsAdapter>& Value);

  // Lets the adapter go.
  ~TAnsiStrings() override;

 protected:
  TAnsiStrings() = default;

  // Each string converted from the ANSI code page, with its object.
  void AssignTo(TPersistent& Dest) const override;

  // The default has no capacity of its own: the count, and setting it does nothing.
  virtual Integer GetCapacity() const { return GetCount(); }
  virtual void DoSetCapacity(Integer NewCapacity);

 private:
  ComPtr<IAnsiStringsAdapter> FAdapter;
};

class TAnsiStringList;
// Compares the strings at Index1 and Index2 of List: < 0, 0 or > 0.
using TAnsiStringListSortCompare = std::function<Integer(TAnsiStringList& List, Integer Index1, Integer Index2)>;
}  // namespace uvobase

extern template class rtl::TStringListCore<uvobase::TAnsiStringList, uvobase::TAnsiStrings>;

namespace uvobase {

// CompareStrings is the user locale's comparison, case-sensitive when
// CaseSensitive. The capacity grows, when the list is full, by a quarter
// above 64 entries, by 16 above 8, else by 4.
class TAnsiStringList : public TStringListCore<TAnsiStringList, TAnsiStrings> {
 protected:
  Integer GetCapacity() const override { return capacity_; }
  // Raises EStringListError "List capacity out of bounds (<capacity>)" below the count.
  void DoSetCapacity(Integer NewCapacity) override;

 private:
  friend TStringListCore;
  void BeforeInsertItem();
  void AfterClear() { capacity_ = 0; }

  Integer capacity_ = 0;
};

// Splits Content (up to its first NUL) into Strings, in one update, and
// answers how many items were added. Characters of WhiteSpace, CR and LF
// before an item are skipped; an item ends at a character of Separators, CR,
// LF or NUL. A ' or " opens a quoted part that the same quote closes; only
// the NUL ends the item inside it, and the quotes stay in the item. Empty
// items are not added. The text is stepped by characters of the ANSI code
// page, so a trail byte never ends an item. Nothing happens when Content is
// empty or Strings is null.
Integer AnsiExtractStrings(const TAnsiCharSet& Separators, const TAnsiCharSet& WhiteSpace, std::string_view Content,
                           TAnsiStrings* Strings);

}  // namespace uvobase
