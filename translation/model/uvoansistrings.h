// Lists of 8-bit strings in the system's ANSI code page, as the old text form
// of translation files needs them: the abstract TAnsiStrings with its text
// forms, TAnsiStringList with sorting and duplicate rules, sets of 8-bit
// characters and AnsiExtractStrings.
#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/rtl/classes.h"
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

// Indices run from 0 to Count-1. Strings compare through CompareStrings: the
// user locale's comparison of 8-bit text in the ANSI code page, ignoring
// letter case unless a class says otherwise.
class TAnsiStrings : public TPersistent {
 public:
  Integer Count() const { return GetCount(); }
  AnsiString Strings(Integer Index) const { return Get(Index); }
  TObject* Objects(Integer Index) const { return GetObject(Index); }
  virtual void Put(Integer Index, const AnsiString& S);
  // The default stores nothing: lists without objects ignore them.
  virtual void PutObject(Integer Index, TObject* AObject);
  Integer Capacity() const { return GetCapacity(); }
  void SetCapacity(Integer NewCapacity) { DoSetCapacity(NewCapacity); }

  // Appends S (a sorted list puts it in order) and answers its index.
  virtual Integer Add(const AnsiString& S);
  // S converted to the ANSI code page first.
  virtual Integer Add(StringView S);
  virtual Integer AddObject(const AnsiString& S, TObject* AObject);
  // Every string converted to the ANSI code page, with its object, in one update.
  virtual void AddStrings(const TStrings& Strings);
  virtual void AddStrings(const TAnsiStrings& Strings);
  virtual void Insert(Integer Index, const AnsiString& S) = 0;
  virtual void InsertObject(Integer Index, const AnsiString& S, TObject* AObject);
  virtual void Delete(Integer Index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(Integer Index1, Integer Index2);
  virtual void Move(Integer CurIndex, Integer NewIndex);
  // First index whose string compares equal to S; -1 when none.
  virtual Integer IndexOf(const AnsiString& S) const;
  // First index of a line "Name<separator>..." whose name compares equal to Name.
  virtual Integer IndexOfName(const AnsiString& Name) const;
  virtual Integer IndexOfObject(const TObject* AObject) const;

  // Everything from the stream's position to its end, as raw bytes without
  // decoding, becomes Text.
  virtual void LoadFromStream(TStream& Stream);
  // The bytes of Text.
  virtual void SaveToStream(TStream& Stream) const;
  // The file name is 8-bit text in the ANSI code page. The file is written
  // whole or not at all.
  virtual void LoadFromFile(const AnsiString& FileName);
  virtual void SaveToFile(const AnsiString& FileName) const;

  // From another TAnsiStrings: its strings and objects replace this list's,
  // in one update. Anything else as TPersistent.
  void Assign(const TPersistent& Source) override;
  // Same count and the same strings, compared exactly.
  bool Equals(const TAnsiStrings& Strings) const;

  // Updates nest; a list is told when the first begins and the last ends.
  void BeginUpdate();
  void EndUpdate();
  // Runs Body between BeginUpdate and EndUpdate; EndUpdate also runs when
  // Body throws.
  template <class F>
  void WithUpdate(F&& Body) {
    BeginUpdate();
    try {
      Body();
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  }

  // Every string followed by CR LF, whatever LineBreak holds.
  AnsiString Text() const { return GetTextStr(); }
  // Replaces the list by the lines of Value: a line ends at CR LF, LF or CR;
  // a NUL ends the text, and a line break at the very end adds no empty line.
  void SetText(std::string_view Value) { SetTextStr(Value); }

  // The strings joined by Delimiter. A string is enclosed in QuoteChar (a
  // QuoteChar inside it doubled) when it holds the delimiter, the quote
  // character or, unless StrictDelimiter, a character of code 32 or less. A
  // list of one empty string gives two quote characters.
  AnsiString DelimitedText() const;
  // Replaces the list by the items of Value. A quoted item is read up to its
  // closing quote, doubled quotes inside becoming one. Unless
  // StrictDelimiter, characters of codes 1 to 32 around items are skipped and
  // also end an unquoted item. A delimiter as the last character adds a
  // final empty item. A NUL ends the text.
  void SetDelimitedText(std::string_view Value);
  // DelimitedText with ',' as delimiter, whatever the list's own.
  AnsiString CommaText() const;
  void SetCommaText(std::string_view Value);

  AnsiChar Delimiter() const { return delimiter_; }
  void SetDelimiter(AnsiChar Value) { delimiter_ = Value; }
  AnsiChar QuoteChar() const { return quote_char_; }
  void SetQuoteChar(AnsiChar Value) { quote_char_ = Value; }
  bool StrictDelimiter() const { return strict_delimiter_; }
  void SetStrictDelimiter(bool Value) { strict_delimiter_ = Value; }
  AnsiChar NameValueSeparator() const { return name_value_separator_; }
  void SetNameValueSeparator(AnsiChar Value) { name_value_separator_ = Value; }
  // Only stored: Text always uses CR LF.
  const AnsiString& LineBreak() const { return line_break_; }
  void SetLineBreak(const AnsiString& Value) { line_break_ = Value; }

  // The part of string Index before the first NameValueSeparator; empty when
  // it has none.
  AnsiString Names(Integer Index) const;
  // The part of string Index after the first NameValueSeparator.
  AnsiString ValueFromIndex(Integer Index) const;
  // The value of the first line named Name; empty when there is none.
  AnsiString Values(const AnsiString& Name) const;
  // Replaces the first line named Name, or adds one; an empty Value deletes
  // the line instead.
  void SetValues(const AnsiString& Name, const AnsiString& Value);

 protected:
  TAnsiStrings() = default;

  // Each string converted from the ANSI code page, with its object.
  void AssignTo(TPersistent& Dest) const override;

  virtual AnsiString Get(Integer Index) const = 0;
  virtual Integer GetCount() const = 0;
  virtual TObject* GetObject(Integer Index) const;
  // The default has no capacity of its own: the count, and setting it does nothing.
  virtual Integer GetCapacity() const { return GetCount(); }
  virtual void DoSetCapacity(Integer NewCapacity);
  virtual AnsiString GetTextStr() const;
  virtual void SetTextStr(std::string_view Value);
  // Called with true when the first update begins and false when the last ends.
  virtual void SetUpdateState(bool Updating);
  // < 0, 0 or > 0: the user locale's comparison ignoring letter case.
  virtual Integer CompareStrings(const AnsiString& S1, const AnsiString& S2) const;

  Integer UpdateCount() const { return update_count_; }

 private:
  Integer update_count_ = 0;
  AnsiChar delimiter_ = ',';
  AnsiChar quote_char_ = '"';
  bool strict_delimiter_ = false;
  AnsiChar name_value_separator_ = '=';
  AnsiString line_break_ = "\r\n";
};

class TAnsiStringList;
// Compares the strings at Index1 and Index2 of List: < 0, 0 or > 0.
using TAnsiStringListSortCompare = std::function<Integer(TAnsiStringList& List, Integer Index1, Integer Index2)>;

// A bad index raises EStringListError "List index out of bounds (<index>)".
// The capacity grows, when the list is full, by a quarter above 64 entries,
// by 16 above 8, else by 4.
class TAnsiStringList : public TAnsiStrings {
 public:
  TAnsiStringList() = default;
  ~TAnsiStringList() override;

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // Raises EStringListError "Operation not allowed on sorted list" when Sorted.
  void Put(Integer Index, const AnsiString& S) override;
  void PutObject(Integer Index, TObject* AObject) override;
  using TAnsiStrings::Add;
  // A sorted list inserts at the place Find gives; an equal string already
  // there is, by Duplicates, kept alone (its index is answered), added again,
  // or refused with EStringListError "String list does not allow duplicates".
  Integer Add(const AnsiString& S) override;
  Integer AddObject(const AnsiString& S, TObject* AObject) override;
  // Raise EStringListError "Operation not allowed on sorted list" when Sorted.
  void Insert(Integer Index, const AnsiString& S) override;
  void InsertObject(Integer Index, const AnsiString& S, TObject* AObject) override;
  void Delete(Integer Index) override;
  void Clear() override;
  void Exchange(Integer Index1, Integer Index2) override;
  // Raises EStringListError "Operation not allowed on sorted list" when Sorted.
  void Move(Integer CurIndex, Integer NewIndex) override;
  // A sorted list searches with Find.
  Integer IndexOf(const AnsiString& S) const override;

  // Binary search of a sorted list: answers whether S is there and sets Index
  // to the position of an equal string (with dupAccept the first of them) or
  // to where S would be inserted.
  bool Find(const AnsiString& S, Integer& Index) const;
  // Sorts an unsorted list with CompareStrings; a sorted list is left alone.
  void Sort();
  void CustomSort(const TAnsiStringListSortCompare& Compare);

  bool Sorted() const { return sorted_; }
  // Switching it on sorts the list.
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
  bool CaseSensitive() const { return case_sensitive_; }
  // A sorted list is sorted again under the new comparison.
  void SetCaseSensitive(bool Value);

 protected:
  AnsiString Get(Integer Index) const override;
  Integer GetCount() const override { return static_cast<Integer>(items_.size()); }
  TObject* GetObject(Integer Index) const override;
  Integer GetCapacity() const override { return capacity_; }
  // Raises EStringListError "List capacity out of bounds (<capacity>)" below the count.
  void DoSetCapacity(Integer NewCapacity) override;
  void SetUpdateState(bool Updating) override;
  // The user locale's comparison, case-sensitive when CaseSensitive.
  Integer CompareStrings(const AnsiString& S1, const AnsiString& S2) const override;

  virtual void Changed();
  virtual void Changing();
  virtual void InsertItem(Integer Index, const AnsiString& S, TObject* AObject);

 private:
  struct Item {
    AnsiString S;
    TObject* Obj = nullptr;
  };
  void CheckIndex(Integer Index) const;
  void Grow();

  std::vector<Item> items_;
  Integer capacity_ = 0;
  bool sorted_ = false;
  TDuplicates duplicates_ = dupIgnore;
  bool case_sensitive_ = false;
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
