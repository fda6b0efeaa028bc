// Menus built at run time, and the placeholder that keeps an empty sub-menu
// a sub-menu.
#include <memory>

#include "translation/manager/uvocommon.h"

namespace uvobase {

using namespace pantil;

namespace {

// The name, built from the component itself, is what later identifies this item as the
// placeholder; the caption plays no part in that test.
TMenuItem* NewPlaceholder() {
  auto* placeholder = new TMenuItem(nullptr);
  placeholder->SetCaption(u"<Dummy>");
  placeholder->SetName(MakeComponentName(placeholder, u"DummyComp"));
  return placeholder;
}

// With Index 0 the result is one placeholder rather than an empty list: three real items become
// four once it is inserted, then the last three are deleted. A higher Index keeps the items before
// it and inserts nothing. A list that is already empty stays empty.
void ClearMenuItems(TMenuItem& Items, Integer Index) {
  if (Items.Count() == 0) return;
  Integer from = Index;
  if (Index == 0) {
    if (!UVOIsDummyComponent(Items.Items(0))) Items.Insert(0, NewPlaceholder());
    from = 1;
  }
  while (Items.Count() > from) delete Items.Items(Items.Count() - 1);
}

bool HasRealVisibleItems(const TMenuItem& Items) {
  if (Items.Count() == 0 || UVOIsDummyComponent(Items.Items(0))) return false;
  for (Integer i = 0; i < Items.Count(); ++i) {
    if (Items.Items(i)->Visible()) return true;
  }
  return false;
}

}  // namespace

TMenuItem* UVONewMenuItem(TComponent* AOwner, TMenuItem* AParent, const String& Caption, TShortCut ShortCut,
                          bool Checked, bool Enabled, const TNotifyEvent& OnClick, Integer HelpContext,
                          const String& Name, std::intptr_t Tag, TMenuItemAutoFlag AutoHotkeys) {
  auto item = std::make_unique<TMenuItem>(AOwner);
  item->SetCaption(Caption);
  item->SetShortCut(ShortCut);
  item->SetChecked(Checked);
  item->SetEnabled(Enabled);
  item->OnClick = OnClick;
  item->SetHelpContext(HelpContext);
  item->SetName(Name);
  item->SetTag(Tag);
  item->SetAutoHotkeys(AutoHotkeys);
  AParent->Add(item.get());
  // Adding comes first, so the parent does not pass through an empty state and Items(0) exists
  // even when the parent had no items before.
  if (UVOIsDummyComponent(AParent->Items(0))) delete AParent->Items(0);
  return item.release();
}

// The item is disabled even when Index left some items standing; UVORequestToEnableMenuItem
// enables it again if a real one is visible.
void UVOClearMenuItems(TMenuItem* MenuItem, Integer Index) {
  ClearMenuItems(*MenuItem, Index);
  MenuItem->SetEnabled(false);
}

void UVOClearMenuItems(TMenu* Menu, Integer Index) {
  ClearMenuItems(*Menu->Items(), Index);
}

bool UVORequestToEnableMenuItem(TMenuItem* MenuItem) {
  const bool enable = HasRealVisibleItems(*MenuItem);
  MenuItem->SetEnabled(enable);
  return enable;
}

bool UVORequestToEnableMenuItem(TMenu* Menu) {
  return HasRealVisibleItems(*Menu->Items());
}

bool UVOIsDummyComponent(const TComponent* C) {
  return C && C->Name() == MakeComponentName(C, u"DummyComp");
}

}  // namespace uvobase
