// Lists of strings with an object per string: the abstract TStrings, its
// text forms (lines, delimited text, name=value pairs), the general-purpose
// TStringList with sorting and duplicate rules, and ExtractStrings.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/classes.h"

namespace rtl {

// Indices run from 0 to Count-1. Comparisons of strings go through
// CompareStrings: locale-aware and ignoring case unless a class says otherwise.
class TStrings : public TPersistent {
 public:
  Integer Count() const { return GetCount(); }
  String Strings(Integer Index) const { return Get(Index); }
  TObject* Objects(Integer Index) const { return GetObject(Index); }
  virtual void Put(Integer Index, const String& S);
  // The default stores nothing: lists without objects ignore them.
  virtual void PutObject(Integer Index, TObject* AObject);

  // Appends S (a sorted list puts it in order) and answers its index.
  virtual Integer Add(const String& S);
  virtual Integer AddObject(const String& S, TObject* AObject);
  // Adds every string of Strings with its object, in one update.
  virtual void AddStrings(const TStrings& Strings);
  virtual void Insert(Integer Index, const String& S) = 0;
  virtual void InsertObject(Integer Index, const String& S, TObject* AObject);
  virtual void Delete(Integer Index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(Integer Index1, Integer Index2);
  virtual void Move(Integer CurIndex, Integer NewIndex);
  // First index whose string compares equal to S; -1 when none.
  virtual Integer IndexOf(const String& S) const;
  // First index of a line "Name<separator>..." whose name compares equal to Name.
  virtual Integer IndexOfName(const String& Name) const;
  virtual Integer IndexOfObject(const TObject* AObject) const;

  // From another TStrings: its strings and objects replace this list's, in
  // one update. Anything else as TPersistent.
  void Assign(const TPersistent& Source) override;
  // Same count and the same strings, compared exactly.
  bool Equals(const TStrings& Strings) const;

  // Updates nest; OnChanging fires when the first begins and OnChange when
  // the last ends, once around the whole batch.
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

  // Every string followed by LineBreak.
  String Text() const { return GetTextStr(); }
  // Replaces the list by the lines of Value. With the default LineBreak a
  // line ends at CR LF, LF or CR; with another LineBreak only at LineBreak.
  // A NUL ends the text, and a line break at the very end adds no empty line.
  void SetText(StringView Value) { SetTextStr(Value); }

  // The strings joined by Delimiter. A string is enclosed in QuoteChar (a
  // QuoteChar inside it doubled) when it holds the delimiter, the quote
  // character or, unless StrictDelimiter, a character up to U+0020. A list of
  // one empty string gives two quote characters.
  String DelimitedText() const;
  // Replaces the list by the items of Value. A quoted item is read up to its
  // closing quote, doubled quotes inside becoming one. Unless
  // StrictDelimiter, characters U+0001..U+0020 around items are skipped and
  // also end an unquoted item. A delimiter as the last character adds a
  // final empty item. A NUL ends the text.
  void SetDelimitedText(StringView Value);
  // DelimitedText with ',' as delimiter, '"' as quote character and
  // StrictDelimiter off, whatever the list's own settings.
  String CommaText() const;
  void SetCommaText(StringView Value);

  Char Delimiter() const { return delimiter_; }
  void SetDelimiter(Char Value) { delimiter_ = Value; }
  Char QuoteChar() const { return quote_char_; }
  void SetQuoteChar(Char Value) { quote_char_ = Value; }
  bool StrictDelimiter() const { return strict_delimiter_; }
  void SetStrictDelimiter(bool Value) { strict_delimiter_ = Value; }
  Char NameValueSeparator() const { return name_value_separator_; }
  void SetNameValueSeparator(Char Value) { name_value_separator_ = Value; }
  const String& LineBreak() const { return line_break_; }
  void SetLineBreak(const String& Value) { line_break_ = Value; }

  // The part of string Index before the first NameValueSeparator; empty when
  // it has none.
  String Names(Integer Index) const;
  // The part of string Index after the first NameValueSeparator.
  String ValueFromIndex(Integer Index) const;
  // The value of the first line named Name; empty when there is none.
  String Values(const String& Name) const;
  // Replaces the first line named Name, or adds one; an empty Value deletes
  // the line instead.
  void SetValues(const String& Name, const String& Value);

 protected:
  TStrings() = default;

  virtual String Get(Integer Index) const = 0;
  virtual Integer GetCount() const = 0;
  virtual TObject* GetObject(Integer Index) const;
  virtual String GetTextStr() const;
  virtual void SetTextStr(StringView Value);
  // Called with true when the first update begins and false when the last ends.
  virtual void SetUpdateState(bool Updating);
  // < 0, 0 or > 0: AnsiCompareText here.
  virtual Integer CompareStrings(const String& S1, const String& S2) const;

  Integer UpdateCount() const { return update_count_; }

 private:
  Integer update_count_ = 0;
  Char delimiter_ = u',';
  Char quote_char_ = u'"';
  bool strict_delimiter_ = false;
  Char name_value_separator_ = u'=';
  String line_break_ = u"\r\n";
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Compares the strings at Index1 and Index2 of List: < 0, 0 or > 0.
using TStringListSortCompare = std::function<Integer(TStringList& List, Integer Index1, Integer Index2)>;

// A bad index raises EStringListError "List index out of bounds (<index>)".
class TStringList : public TStrings {
 public:
  // With AOwnsObjects the list frees an entry's object when the entry is
  // deleted or cleared and when the list is destroyed.
  explicit TStringList(bool AOwnsObjects = false) : owns_objects_(AOwnsObjects) {}
  ~TStringList() override;

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // Raises EStringListError "Operation not allowed on sorted list" when Sorted.
  void Put(Integer Index, const String& S) override;
  void PutObject(Integer Index, TObject* AObject) override;
  // A sorted list inserts at the place Find gives; an equal string already
  // there is, by Duplicates, kept alone (its index is answered), added again,
  // or refused with EStringListError "String list does not allow duplicates".
  // Unsorted lists always append.
  Integer Add(const String& S) override;
  Integer AddObject(const String& S, TObject* AObject) override;
  // Raise EStringListError "Operation not allowed on sorted list" when Sorted.
  void Insert(Integer Index, const String& S) override;
  void InsertObject(Integer Index, const String& S, TObject* AObject) override;
  void Delete(Integer Index) override;
  void Clear() override;
  void Exchange(Integer Index1, Integer Index2) override;
  // Raises EStringListError "Operation not allowed on sorted list" when Sorted.
  void Move(Integer CurIndex, Integer NewIndex) override;
  // A sorted list searches with Find.
  Integer IndexOf(const String& S) const override;

  // Binary search of a sorted list: answers whether S is there and sets Index
  // to the position of an equal string (with dupAccept the first of them,
  // where Add puts another one) or to where S would be inserted.
  bool Find(const String& S, Integer& Index) const;
  // Sorts an unsorted list with CompareStrings; a sorted list is left alone.
  void Sort();
  void CustomSort(const TStringListSortCompare& Compare);

  bool Sorted() const { return sorted_; }
  // Switching it on sorts the list.
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
  bool CaseSensitive() const { return case_sensitive_; }
  // A sorted list is sorted again under the new comparison.
  void SetCaseSensitive(bool Value);
  bool OwnsObjects() const { return owns_objects_; }
  void SetOwnsObjects(bool Value) { owns_objects_ = Value; }

 protected:
  String Get(Integer Index) const override;
  Integer GetCount() const override { return static_cast<Integer>(items_.size()); }
  TObject* GetObject(Integer Index) const override;
  void SetUpdateState(bool Updating) override;
  // AnsiCompareStr when CaseSensitive, else AnsiCompareText.
  Integer CompareStrings(const String& S1, const String& S2) const override;

  virtual void Changed();
  virtual void Changing();
  virtual void InsertItem(Integer Index, const String& S, TObject* AObject);

 private:
  struct Item {
    String S;
    TObject* Obj = nullptr;
  };
  void CheckIndex(Integer Index) const;

  std::vector<Item> items_;
  bool sorted_ = false;
  TDuplicates duplicates_ = dupIgnore;
  bool case_sensitive_ = false;
  bool owns_objects_;
};

// Splits Content into Strings (added in one update) and answers how many
// items were found. Characters of WhiteSpace, CR and LF before an item are
// skipped; an item ends at a character of Separators, CR, LF, NUL or the end
// of Content. A ' or " opens a quoted part that the same quote closes;
// separators inside it do not end the item, and the quotes stay in the item.
// Empty items are not added. Nothing happens when Content is empty or
// Strings is null.
Integer ExtractStrings(StringView Separators, StringView WhiteSpace, StringView Content, TStrings* Strings);

}  // namespace rtl
