// The history combo box: texts entered, newest first, kept in the registry.
#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/win/registry.h"
#include "translation/manager/uvocontrols_small.h"
#include "translation/model/uvoutils_registry.h"

namespace uvobase {

using namespace pantil;

namespace {

String ItemName(Integer Index) {
  return u"Item" + IntToStr(Index);
}

}  // namespace

TUVOHistoryComboBox::TUVOHistoryComboBox(TComponent* AOwner) : TComboBox(AOwner) {}

String TUVOHistoryComboBox::KeyName() const {
  return FRootKey + u"\\" + FKeyPath;
}

void TUVOHistoryComboBox::LoadHistory() {
  Items().Clear();
  TUVORegistry reg;
  reg.SetRootKey(win::HKEY_CURRENT_USER);
  // The list is already cleared here, so a key that cannot be opened leaves it empty. Passing true
  // creates a missing key.
  if (!reg.OpenKey(KeyName(), true)) return;
  if (!reg.ValueExists(u"Count") || reg.GetDataType(u"Count") != win::TRegDataType::rdInteger) return;
  // A damaged count of millions is not asked for item by item.
  const Integer count = std::min(reg.ReadInteger(u"Count"), reg.NumberedListEnd(u"Item"));
  // A missing item is skipped and the later ones move up, so the list can end up shorter than
  // count.
  for (Integer i = 0; i < count; ++i) {
    if (reg.ValueExists(ItemName(i))) Items().Add(reg.ReadString(ItemName(i)));
  }
}

void TUVOHistoryComboBox::SaveHistory() {
  win::TRegistry reg;
  reg.SetRootKey(win::HKEY_CURRENT_USER);
  if (!reg.OpenKey(KeyName(), true)) return;
  // Items beyond Count may stay in the registry from a longer list, but LoadHistory stops at Count
  // and does not read them.
  reg.WriteInteger(u"Count", Items().Count());
  for (Integer i = 0; i < Items().Count(); ++i) reg.WriteString(ItemName(i), Items().Strings(i));
}

// Puts the entered text first and saves the list. A text already listed is moved, not added again,
// and an empty text changes nothing. The oldest entries drop off the end: with FMaxHistory 3 and
// the list c, b, a, entering d gives d, c, b. A negative FMaxHistory counts as 0 and empties the
// list.
void TUVOHistoryComboBox::UpdateHistory() {
  const String text = Text();
  if (text.empty()) return;
  Integer found = -1;
  for (Integer i = 0; i < Items().Count() && found < 0; ++i) {
    if (Items().Strings(i) == text) found = i;
  }
  if (found >= 0) {
    Items().Move(found, 0);
    SetItemIndex(0);
    SaveHistory();
  } else if (Items().Count() == 0) {
    Items().Add(text);
  } else {
    Items().Insert(0, text);
  }
  while (Items().Count() > std::max(FMaxHistory, 0)) Items().Delete(Items().Count() - 1);
  SaveHistory();
}

void TUVOHistoryComboBox::FillTextBox() {
  SetText(Items().Count() > 0 ? Items().Strings(0) : String());
}

}  // namespace uvobase
