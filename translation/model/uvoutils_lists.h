// Shared containers of the translation environment: integer lists, string
// lists that own a typed object per entry, a reference-counted string list
// behind an interface, a first-in-first-out queue of strings, and two
// conditional helpers.
#pragma once

#include "platform/rtl/interfaces.h"
#include "platform/rtl/lists.h"
#include "platform/rtl/stringlist.h"

namespace uvobase {

using namespace rtl;

// 32-bit signed integers kept in the pointer slots of a list.
class TUVOIntegerList : public TList {
 public:
  // Answers the new entry's index.
  Integer Add(Integer Value);
  Integer GetInteger(Integer Index) const;
  void SetInteger(Integer Index, Integer Value);
};

class TUVODirtyList : public TUVOIntegerList {
 public:
  // The first index holding Value, scanning from 0; -1 when none does.
  Integer IndexOf(Integer Value) const;
};

// A string list that owns the object of each entry: deleting the entry,
// clearing the list and destroying it free the object.
class TUVOStringObjectList : public TStringList {
 public:
  TUVOStringObjectList() = default;
  // Detaches both change events first: no event fires while the list goes.
  ~TUVOStringObjectList() override;

  // Removes the entry, then frees its object.
  void Delete(Integer Index) override;
  // Deletes entries until none is left, in one update, so that every object
  // is freed through Delete.
  void Clear() override;

  // The first index after From whose string matches S; -1 when none does.
  // Raises EAbstractError here.
  virtual Integer NextOf(const String& S, Integer From) const;
  // How many entries carry ResName. Raises EAbstractError here.
  virtual Integer NumberOfResName(const String& ResName) const;
};

// A string list with a 32-bit signed integer in each entry's object slot; the
// numbers are not objects and nothing is freed.
class TUVOStringIntegerList : public TStringList {
 public:
  // Answers the new entry's index.
  Integer AddItem(const String& S, Integer Value);
  Integer GetInt(Integer Index) const;
  void SetInt(Integer Index, Integer Value);
  // Adds Delta to every value strictly greater than Pos.
  void AdjustList(Integer Pos, Integer Delta);
};

// A named text span: where a resource's text starts and how long it is.
class TUVOIntPair : public TObject {
 public:
  TUVOIntPair(const String& AResName, Integer AStart, Integer ASize, const String& AStr)
      : FResname(AResName), FStart(AStart), FSize(ASize), FStr(AStr) {}

  const String& ResName() const { return FResname; }
  void SetResName(const String& Value) { FResname = Value; }
  Integer Start() const { return FStart; }
  void SetStart(Integer Value) { FStart = Value; }
  Integer Size() const { return FSize; }
  void SetSize(Integer Value) { FSize = Value; }
  const String& Str() const { return FStr; }
  void SetStr(const String& Value) { FStr = Value; }

 private:
  String FResname;
  Integer FStart;
  Integer FSize;
  String FStr;
};

class TUVOStringObject : public TObject {
 public:
  TUVOStringObject(const String& AValue, const String& AValue2) : FString1(AValue), FString2(AValue2) {}

  const String& Value() const { return FString1; }
  void SetValue(const String& AValue) { FString1 = AValue; }
  const String& Value2() const { return FString2; }
  void SetValue2(const String& AValue) { FString2 = AValue; }

 private:
  String FString1;
  String FString2;
};

class TUVOWideStringObject : public TObject {
 public:
  explicit TUVOWideStringObject(const String& AValue) : FString(AValue) {}

  const String& Value() const { return FString; }
  void SetValue(const String& AValue) { FString = AValue; }

 private:
  String FString;
};

// Named text spans. Names match exactly (ordinal, case-sensitive), unlike
// the string list's own lookup.
//
// The field accessors need the entry's TUVOIntPair: an entry without one
// raises EListError, an object of another class EInvalidCast.
class TUVOStringIntPairList : public TUVOStringObjectList {
 public:
  // Adds Name with a new TUVOIntPair; answers the index.
  Integer AddItem(const String& Name, const String& ResName, Integer Start, Integer Size, const String& Str);
  // The entry's object; null when it has none.
  TUVOIntPair* GetIntPair(Integer Index) const;
  String GetResName(Integer Index) const;
  void SetResName(Integer Index, const String& Value);
  Integer GetStart(Integer Index) const;
  void SetStart(Integer Index, Integer Value);
  Integer GetSize(Integer Index) const;
  void SetSize(Integer Index, Integer Value);
  String GetStr(Integer Index) const;
  void SetStr(Integer Index, const String& Value);

  // NextOf(S, -1).
  Integer IndexOf(const String& S) const override;
  Integer NextOf(const String& S, Integer From) const override;
  Integer NumberOfResName(const String& ResName) const override;
  // Adds Delta to each Start strictly greater than Pos, from entry FromIndex
  // to the last; sizes stay as they are.
  void AdjustList(Integer FromIndex, Integer Pos, Integer Delta);

 private:
  TUVOIntPair& Pair(Integer Index) const;
};

// Entries of a key (the list string), a value and a resource name, kept in a
// TUVOStringObject as Value and Value2. Keys are looked up with the string
// list's own IndexOf: ignoring case unless the list is case-sensitive.
class TUVOStringPairList : public TUVOStringObjectList {
 public:
  // Adds Key, then sets its value and resource name; answers the index.
  Integer AddPair(const String& Key, const String& ResName, const String& Value);
  // Empty when the entry has no object.
  String Get2(Integer Index) const;
  String GetResName(Integer Index) const;
  // Create the entry's object when it has none.
  void Put2(Integer Index, const String& Value);
  void PutResName(Integer Index, const String& ResName);
  // The value of Key's entry; empty when there is none.
  String GetV(const String& Key) const;
  // Sets the value of Key's entry, adding one when there is none.
  void SetV(const String& Key, const String& Value);
  // Counts the entries whose resource name equals ResName exactly.
  Integer NumberOfResName(const String& ResName) const override;

 private:
  TUVOStringObject* StringObject(Integer Index) const;
};

// Entries of a key (the list string) and a value kept in a
// TUVOWideStringObject; keys are looked up as in TUVOStringPairList.
class TUVOStringWideStringList : public TUVOStringObjectList {
 public:
  // Adds Key, then sets its value; answers the index.
  Integer AddPair(const String& Key, const String& Value);
  // Empty when the entry has no object.
  String GetW(Integer Index) const;
  // Creates the entry's object when it has none.
  void PutW(Integer Index, const String& Value);
  String GetV(const String& Key) const;
  void SetV(const String& Key, const String& Value);

 private:
  TUVOWideStringObject* WideStringObject(Integer Index) const;
};

// A list of strings shared by reference counting. Bad indices raise
// EListError.
struct IUVOWideStrings : IInterface {
  static constexpr TGUID IID = GUID("{145F6662-74AB-471C-89FC-659B33759533}");
  using Inherited = IInterface;

  // Appends S; answers its index.
  virtual Integer Add(const String& S) = 0;
  virtual void Clear() = 0;
  virtual String Get(Integer Index) = 0;
  virtual Integer GetCount() = 0;
  // Replaces the string at Index.
  virtual void Put(Integer Index, const String& S) = 0;
  // Deletes every entry that is empty once white space and control
  // characters are trimmed; the entries kept are not changed.
  virtual void TrimList() = 0;

 protected:
  ~IUVOWideStrings() = default;
};

class TUVOWideStringList : public TImplements<TInterfacedObject, IUVOWideStrings> {
 public:
  Integer Count() const { return FStrings.Count(); }

  Integer Add(const String& S) override;
  void Clear() override;
  String Get(Integer Index) override;
  Integer GetCount() override;
  void Put(Integer Index, const String& S) override;
  void TrimList() override;

 private:
  TUVOWideStringObject& Entry(Integer Index) const;

  // Owns its TUVOWideStringObjects.
  TObjectList FStrings;
};

// A first-in-first-out queue of strings.
class TUVOStringQue : public TObject {
 public:
  TUVOStringQue();

  void Push(const String& S);
  // The oldest string, taken out of the queue; empty when the queue is.
  String Pop();
  bool IsEmpty() const;
  void Clear();

  // The queue's list is never sorted, and an unsorted list adds every
  // string whatever its duplicates rule: a string already queued is queued
  // again either way.
  bool AllowDuplicates() const;
  void SetAllowDuplicates(bool Value);

 private:
  TStringList FStringQue;
};

inline Integer CondInt(bool Flag, Integer A, Integer B) {
  return Flag ? A : B;
}

inline String CondStr(bool Flag, const String& A, const String& B) {
  return Flag ? A : B;
}

}  // namespace uvobase
