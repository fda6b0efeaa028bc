// The machinery shared by the lists of UTF-16 strings and the lists of 8-bit
// strings: the abstract list with its text forms (lines, delimited text,
// name=value pairs), the general-purpose list with objects, sorting and
// duplicate rules, and the splitting of ExtractStrings. What differs between
// the two string kinds comes from a traits type:
//
//   struct Traits {
//     using StringType = ...; using CharType = ...; using ViewType = ...;
//     // Whether Text ends lines with LineBreak (else always with CR LF).
//     static constexpr bool kTextUsesLineBreak = ...;
//     // The index after the character that starts at s[i].
//     static std::size_t NextChar(ViewType s, std::size_t i);
//     // A character that delimited text skips around items, codes 0 to 32.
//     static bool IsBlank(CharType c);
//     // s in quote characters, with the quote character inside doubled.
//     static StringType Quoted(ViewType s, CharType quote);
//     // The quoted string that starts at s[pos]; pos moves past it.
//     static StringType ExtractQuoted(ViewType s, std::size_t& pos, CharType quote);
//     // < 0, 0 or > 0, in the order of the locale.
//     static Integer Compare(const StringType& s1, const StringType& s2, bool caseSensitive);
//   };
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/classes.h"
#include "platform/rtl/lists.h"

namespace rtl {

enum TDuplicates { dupIgnore, dupAccept, dupError };

// Indices run from 0 to Count-1. Comparisons of strings go through
// CompareStrings: locale-aware and ignoring case unless a class says
// otherwise. Self is the class built on this one (its public face).
template <class Traits, class Self>
class TStringsCore : public TPersistent {
 public:
  using StringType = typename Traits::StringType;
  using CharType = typename Traits::CharType;
  using ViewType = typename Traits::ViewType;
  using TraitsType = Traits;

  Integer Count() const { return GetCount(); }
  StringType Strings(Integer Index) const { return Get(Index); }
  TObject* Objects(Integer Index) const { return GetObject(Index); }
  virtual void Put(Integer Index, const StringType& S);
  // The default stores nothing: lists without objects ignore them.
  virtual void PutObject(Integer Index, TObject* AObject);

  // Appends S (a sorted list puts it in order) and answers its index.
  virtual Integer Add(const StringType& S);
  virtual Integer AddObject(const StringType& S, TObject* AObject);
  // Adds every string of Strings with its object, in one update.
  virtual void AddStrings(const Self& Strings);
  virtual void Insert(Integer Index, const StringType& S) = 0;
  virtual void InsertObject(Integer Index, const StringType& S, TObject* AObject);
  virtual void Delete(Integer Index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(Integer Index1, Integer Index2);
  virtual void Move(Integer CurIndex, Integer NewIndex);
  // First index whose string compares equal to S; -1 when none.
  virtual Integer IndexOf(const StringType& S) const;
  // First index of a line "Name<separator>..." whose name compares equal to Name.
  virtual Integer IndexOfName(const StringType& Name) const;
  virtual Integer IndexOfObject(const TObject* AObject) const;

  // From another list of the same kind: its strings and objects replace this
  // list's, in one update. Anything else as TPersistent.
  void Assign(const TPersistent& Source) override;
  // Same count and the same strings, compared exactly.
  bool Equals(const Self& Strings) const;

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

  // Every string followed by the line break.
  StringType Text() const { return GetTextStr(); }
  // Replaces the list by the lines of Value. With CR LF as line break a line
  // ends at CR LF, LF or CR; with another line break only at it. A NUL ends
  // the text, and a line break at the very end adds no empty line.
  void SetText(ViewType Value) { SetTextStr(Value); }

  // The strings joined by Delimiter. A string is enclosed in QuoteChar (a
  // QuoteChar inside it doubled) when it holds the delimiter, the quote
  // character or, unless StrictDelimiter, a character of code 32 or less. A
  // list of one empty string gives two quote characters.
  StringType DelimitedText() const;
  // Replaces the list by the items of Value. A quoted item is read up to its
  // closing quote, doubled quotes inside becoming one. Unless
  // StrictDelimiter, characters of codes 1 to 32 around items are skipped and
  // also end an unquoted item. A delimiter as the last character adds a
  // final empty item. A NUL ends the text.
  void SetDelimitedText(ViewType Value);
  // DelimitedText with ',' as delimiter, '"' as quote character and
  // StrictDelimiter off, whatever the list's own settings.
  StringType CommaText() const;
  void SetCommaText(ViewType Value);

  CharType Delimiter() const { return delimiter_; }
  void SetDelimiter(CharType Value) { delimiter_ = Value; }
  CharType QuoteChar() const { return quoteChar_; }
  void SetQuoteChar(CharType Value) { quoteChar_ = Value; }
  bool StrictDelimiter() const { return strictDelimiter_; }
  void SetStrictDelimiter(bool Value) { strictDelimiter_ = Value; }
  CharType NameValueSeparator() const { return nameValueSeparator_; }
  void SetNameValueSeparator(CharType Value) { nameValueSeparator_ = Value; }
  const StringType& LineBreak() const { return lineBreak_; }
  void SetLineBreak(const StringType& Value) { lineBreak_ = Value; }

  // The part of string Index before the first NameValueSeparator; empty when
  // it has none.
  StringType Names(Integer Index) const;
  // The part of string Index after the first NameValueSeparator.
  StringType ValueFromIndex(Integer Index) const;
  // The value of the first line named Name; empty when there is none.
  StringType Values(const StringType& Name) const;
  // Replaces the first line named Name, or adds one; an empty Value deletes
  // the line instead.
  void SetValues(const StringType& Name, const StringType& Value);

 protected:
  TStringsCore() = default;

  static constexpr CharType Ch(char c) { return static_cast<CharType>(c); }

  virtual StringType Get(Integer Index) const = 0;
  virtual Integer GetCount() const = 0;
  virtual TObject* GetObject(Integer Index) const;
  virtual StringType GetTextStr() const;
  virtual void SetTextStr(ViewType Value);
  // Called with true when the first update begins and false when the last ends.
  virtual void SetUpdateState(bool Updating);
  // < 0, 0 or > 0: the locale's comparison ignoring case here.
  virtual Integer CompareStrings(const StringType& S1, const StringType& S2) const;

  Integer UpdateCount() const { return updateCount_; }

 private:
  StringType JoinDelimited(CharType delimiter, CharType quote, bool strict) const;
  void SplitDelimited(ViewType value, CharType delimiter, CharType quote, bool strict);

  Integer updateCount_ = 0;
  CharType delimiter_ = Ch(',');
  CharType quoteChar_ = Ch('"');
  bool strictDelimiter_ = false;
  CharType nameValueSeparator_ = Ch('=');
  static constexpr CharType kCRLF[] = {Ch('\r'), Ch('\n')};
  // From the array rather than a list of characters, which GCC 12 takes for
  // an uninitialised read once it inlines the constructor.
  StringType lineBreak_{kCRLF, 2};
};

// A bad index raises EStringListError "List index out of bounds (<index>)".
// Self is the list class built on this one; Base its abstract list.
//
// Self may hide two steps that run inside a change: BeforeInsertItem (before
// an entry goes in) and AfterClear (after every entry has gone).
template <class Self, class Base>
class TStringListCore : public Base {
 public:
  using typename Base::StringType;
  using SortCompare = std::function<Integer(Self& List, Integer Index1, Integer Index2)>;

  ~TStringListCore() override;

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // Raises EStringListError "Operation not allowed on sorted list" when Sorted.
  void Put(Integer Index, const StringType& S) override;
  void PutObject(Integer Index, TObject* AObject) override;
  using Base::Add;
  // A sorted list inserts at the place Find gives; an equal string already
  // there is, by Duplicates, kept alone (its index is answered), added again,
  // or refused with EStringListError "String list does not allow duplicates".
  // Unsorted lists always append.
  Integer Add(const StringType& S) override;
  Integer AddObject(const StringType& S, TObject* AObject) override;
  // Raise EStringListError "Operation not allowed on sorted list" when Sorted.
  void Insert(Integer Index, const StringType& S) override;
  void InsertObject(Integer Index, const StringType& S, TObject* AObject) override;
  void Delete(Integer Index) override;
  void Clear() override;
  void Exchange(Integer Index1, Integer Index2) override;
  // Raises EStringListError "Operation not allowed on sorted list" when Sorted.
  void Move(Integer CurIndex, Integer NewIndex) override;
  // A sorted list searches with Find.
  Integer IndexOf(const StringType& S) const override;

  // Binary search of a sorted list: answers whether S is there and sets Index
  // to the position of an equal string (with dupAccept the first of them,
  // where Add puts another one) or to where S would be inserted.
  bool Find(const StringType& S, Integer& Index) const;
  // Sorts an unsorted list with CompareStrings; a sorted list is left alone.
  void Sort();
  void CustomSort(const SortCompare& Compare);

  bool Sorted() const { return sorted_; }
  // Switching it on sorts the list.
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
  bool CaseSensitive() const { return caseSensitive_; }
  // A sorted list is sorted again under the new comparison.
  void SetCaseSensitive(bool Value);

 protected:
  explicit TStringListCore(bool AOwnsObjects = false) : ownsObjects_(AOwnsObjects) {}

  StringType Get(Integer Index) const override;
  Integer GetCount() const override { return static_cast<Integer>(items_.size()); }
  TObject* GetObject(Integer Index) const override;
  void SetUpdateState(bool Updating) override;
  // The locale's comparison, case-sensitive when CaseSensitive.
  Integer CompareStrings(const StringType& S1, const StringType& S2) const override;

  virtual void Changed();
  virtual void Changing();
  virtual void InsertItem(Integer Index, const StringType& S, TObject* AObject);

  // With OwnsObjects the list frees an entry's object when the entry is
  // deleted or cleared and when the list is destroyed.
  bool OwnsObjects() const { return ownsObjects_; }
  void SetOwnsObjects(bool Value) { ownsObjects_ = Value; }

  void ReserveItems(Integer Count) { items_.reserve(static_cast<std::size_t>(Count)); }

  void BeforeInsertItem() {}
  void AfterClear() {}

 private:
  struct Item {
    StringType S;
    TObject* Obj = nullptr;
  };
  Self& AsSelf() { return static_cast<Self&>(*this); }
  void CheckIndex(Integer Index) const;

  std::vector<Item> items_;
  bool sorted_ = false;
  TDuplicates duplicates_ = dupIgnore;
  bool caseSensitive_ = false;
  bool ownsObjects_;
};

namespace detail {

// ExtractStrings over any string kind: Content up to its first NUL is split
// into Strings, in one update, and the number of items added is answered.
// Characters of IsWhiteSpace, CR and LF before an item are skipped; an item
// ends at a character of IsSeparator, CR or LF. A ' or " opens a quoted part
// that the same quote closes; separators inside it do not end the item, and
// the quotes stay in the item. Empty items are not added.
template <class Traits, class List, class IsSeparator, class IsWhiteSpace>
Integer ExtractStringsOf(IsSeparator isSeparator, IsWhiteSpace isWhiteSpace, typename Traits::ViewType Content,
                         List* Strings) {
  using CharType = typename Traits::CharType;
  Content = Content.substr(0, Content.find(CharType{0}));
  if (Content.empty() || !Strings) return 0;
  const std::size_t end = Content.size();
  auto isLineEnd = [](CharType c) { return c == CharType('\r') || c == CharType('\n'); };
  Integer result = 0;
  Strings->WithUpdate([&] {
    std::size_t tail = 0;
    CharType quote = 0;
    while (tail < end) {
      while (tail < end && (isLineEnd(Content[tail]) || isWhiteSpace(Content[tail])))
        tail = Traits::NextChar(Content, tail);
      const std::size_t head = tail;
      while (tail < end) {
        const CharType c = Content[tail];
        if (quote ? c == quote : c == CharType('\'') || c == CharType('"')) {
          quote = quote ? CharType{0} : c;
        } else if (!quote && (isLineEnd(c) || isSeparator(c))) {
          break;
        }
        tail = Traits::NextChar(Content, tail);
      }
      if (tail > head) {
        Strings->Add(typename Traits::StringType(Content.substr(head, tail - head)));
        ++result;
      }
      ++tail;
    }
  });
  return result;
}

}  // namespace detail

}  // namespace rtl
