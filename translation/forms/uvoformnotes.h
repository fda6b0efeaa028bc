// The translation file of a form and its items: each item also records where
// its value stands in the form (its place in the property order, the class
// of the object that owns it, the marks around it in form text) and whether
// it is to be translated.
#pragma once

#include "translation/forms/uvoformclassnames.h"
#include "translation/forms/uvoformmarks.h"
#include "translation/model/uvonotes.h"

namespace mfm160 {

using namespace rtl;

class TUVOFormNotesItem : public uvobase::TUVONotesItemImpl<uvobase::IUVOFormNotesItem> {
 public:
  // Both code pages 0; order 0, no class, no marks, not to be translated.
  TUVOFormNotesItem();

  // The base record followed by "Order:", "Type:", "Localize:", "Open:" and
  // "Close:", each behind the field separator, and a final separator.
  String GetText(Integer OrigCodePage, Integer XlatCodePage, bool WithXlat) override;
  // Raises EConvertError when the order or the localize flag is missing or
  // not a number; a missing class or mark is empty.
  void SetText(Integer OrigCodePage, Integer XlatCodePage, const String& Text) override;
  // The five form fields too when Source is a form item.
  void Assign(const ComPtr<uvobase::IUVONotesItem>& Source) override;

  bool GetLocalize() override { return FLocalize; }
  void SetLocalize(bool Value) override { FLocalize = Value; }
  Integer GetOrder() override { return FOrder; }
  String GetClassType() override { return ClassNameText(FClassType); }
  String GetOpen() override { return FMarks.Open(); }
  String GetClose() override { return FMarks.Close(); }
  void SetOrder(Integer Value) override { FOrder = Value; }
  void SetClassType(const String& Value) override;
  void SetOpen(const String& Value) override { FMarks.SetOpen(Value); }
  void SetClose(const String& Value) override { FMarks.SetClose(Value); }

  // The form item behind Item; null for an item of another class.
  static TUVOFormNotesItem* Of(uvobase::IUVONotesItem& Item);
  // The class shared with the other items and values of it, which a large
  // form's notes hold by the hundred thousand.
  const TUVOClassName& SharedClassType() const { return FClassType; }
  void ShareClassType(TUVOClassName Value) { FClassType = std::move(Value); }

 private:
  // -1: no place in the current form.
  Integer FOrder = 0;
  bool FLocalize = false;
  TUVOClassName FClassType;
  TUVOFormMarks FMarks;
};

class TUVOFormNotesFile : public uvobase::TUVOCustomNotesFile {
 public:
  static String GetExts() { return u".mqn;.yfn"; }
  ComPtr<uvobase::IUVONotesItem> CreateNotesItem() override;
  String GetType() override { return u"maroskform"; }
  // A form item's five fields in the unit's property group; other items
  // have none. Reading raises EConvertError for a missing or malformed order
  // or localize flag.
  void ReadCustomProp(const xml::TXMLElement& Group, const ComPtr<uvobase::IUVONotesItem>& Item) override;
  void WriteCustomProp(const xml::TXMLElement& Group, const ComPtr<uvobase::IUVONotesItem>& Item) override;

 private:
  // The classes of the items read, each held once.
  TUVOClassNames FClassNames;
};

}  // namespace mfm160
