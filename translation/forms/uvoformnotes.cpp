/*
 * Carries the order, class, localize flag and marks of a form item through copying and storing.
 * GetText, SetText and Assign let the base class do its part first and then handle these five
 * fields. ReadCustomProp and WriteCustomProp do the same work for the property group, through the
 * form item interface. Text record and property group share the field names and the reading of the
 * flag, so a change to either touches both.
 */
#include "translation/forms/uvoformnotes.h"

#include <typeinfo>

#include "platform/rtl/sysutils.h"
#include "translation/model/uvoutils_files.h"

namespace mfm160 {

using namespace uvobase;

namespace {

constexpr StringView kOrder = u"Order";
constexpr StringView kType = u"Type";
constexpr StringView kLocalize = u"Localize";
constexpr StringView kOpen = u"Open";
constexpr StringView kClose = u"Close";

// The separator of the old text form's fields.
constexpr char16_t kSep = u'\x04';

String OldKey(StringView Name) {
  return kSep + String(Name) + u':';
}

// The base's writer leaves a property alone when the value is empty, and a
// save updates the document it read: a mark or class that became empty
// would come back from the file unless its property goes.
void WriteFormProp(const xml::TXMLElement& Group, StringView Name, const String& Value) {
  if (!Value.empty()) {
    WriteProp(Group, Name, Value);
  } else if (const xml::TXMLElement Stale = Group.FirstChildElement(u"prop", u"prop-type", Name)) {
    Group.RemoveChild(Stale);
  }
}

// The stored flag keeps only the low eight bits of the number, as a byte.
bool LocalizeFromStr(const String& S) {
  // "256" therefore reads as false and "257" as true.
  return (StrToInt(S) & 0xFF) != 0;
}

}  // namespace

TUVOFormNotesItem::TUVOFormNotesItem() : TUVONotesItemImpl(0, 0) {}

TUVOFormNotesItem* TUVOFormNotesItem::Of(IUVONotesItem& Item) {
  // Comparing type ids settles the exact class without a dynamic_cast, which is left for derived
  // and foreign classes.
  if (typeid(Item) == typeid(TUVOFormNotesItem)) return static_cast<TUVOFormNotesItem*>(&Item);
  return dynamic_cast<TUVOFormNotesItem*>(&Item);
}

void TUVOFormNotesItem::SetClassType(const String& Value) {
  // An unchanged name keeps the string shared with other items. A new name gets its own string, so
  // the others keep theirs.
  if (ClassNameView(FClassType) == Value) return;
  FClassType = Value.empty() ? nullptr : std::make_shared<const String>(Value);
}

String TUVOFormNotesItem::GetText(Integer OrigCodePage, Integer XlatCodePage, bool WithXlat) {
  String Text = TUVONotesItemImpl::GetText(OrigCodePage, XlatCodePage, WithXlat);
  // OldKey puts a separator in front of the first form field, so the last character of the base
  // record goes. The base record must not be empty.
  Text.pop_back();
  Text += OldKey(kOrder) + IntToStr(FOrder);
  Text += OldKey(kType) + GetClassType();
  Text += OldKey(kLocalize) + (FLocalize ? u"1" : u"0");
  Text += OldKey(kOpen) + FMarks.Open();
  Text += OldKey(kClose) + FMarks.Close();
  Text += kSep;
  return Text;
}

void TUVOFormNotesItem::SetText(Integer OrigCodePage, Integer XlatCodePage, const String& Text) {
  TUVONotesItemImpl::SetText(OrigCodePage, XlatCodePage, Text);
  FOrder = StrToInt(GetOldNotesValue(Text, OldKey(kOrder)));
  SetClassType(GetOldNotesValue(Text, OldKey(kType)));
  FLocalize = LocalizeFromStr(GetOldNotesValue(Text, OldKey(kLocalize)));
  FMarks.SetOpen(GetOldNotesValue(Text, OldKey(kOpen)));
  FMarks.SetClose(GetOldNotesValue(Text, OldKey(kClose)));
}

void TUVOFormNotesItem::Assign(const ComPtr<IUVONotesItem>& Source) {
  TUVONotesItemImpl::Assign(Source);
  const auto Form = Source.Query<IUVOFormNotesItem>();
  if (!Form) return;
  FOrder = Form->GetOrder();
  // Two items of this class share one string; another implementation only offers its text, which
  // is compared and stored anew.
  if (const auto* Own = Of(*Source))
    FClassType = Own->FClassType;
  else
    SetClassType(Form->GetClassType());
  FLocalize = Form->GetLocalize();
  FMarks.SetOpen(Form->GetOpen());
  FMarks.SetClose(Form->GetClose());
}

ComPtr<IUVONotesItem> TUVOFormNotesFile::CreateNotesItem() {
  return MakeInterfaced<TUVOFormNotesItem>();
}

void TUVOFormNotesFile::ReadCustomProp(const xml::TXMLElement& Group, const ComPtr<IUVONotesItem>& Item) {
  const auto Form = Item.Query<IUVOFormNotesItem>();
  if (!Form) return;
  Form->SetOrder(StrToInt(ReadProp(Group, kOrder, {})));
  const String ClassType = ReadProp(Group, kType, {});
  // FClassNames supplies the shared string, which the interface's SetClassType could not pass on.
  if (auto* Own = TUVOFormNotesItem::Of(*Item))
    Own->ShareClassType(FClassNames.Of(ClassType));
  else
    Form->SetClassType(ClassType);
  Form->SetLocalize(LocalizeFromStr(ReadProp(Group, kLocalize, {})));
  Form->SetOpen(ReadProp(Group, kOpen, {}));
  Form->SetClose(ReadProp(Group, kClose, {}));
}

void TUVOFormNotesFile::WriteCustomProp(const xml::TXMLElement& Group, const ComPtr<IUVONotesItem>& Item) {
  const auto Form = Item.Query<IUVOFormNotesItem>();
  if (!Form) return;
  // Order and flag are written even when 0, because reading raises without them. Class and marks
  // may be absent, which reads as empty.
  WriteProp(Group, kOrder, IntToStr(Form->GetOrder()));
  WriteFormProp(Group, kType, Form->GetClassType());
  WriteProp(Group, kLocalize, Form->GetLocalize() ? u"1" : u"0");
  WriteFormProp(Group, kOpen, Form->GetOpen());
  WriteFormProp(Group, kClose, Form->GetClose());
}

}  // namespace mfm160
