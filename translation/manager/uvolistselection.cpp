/*
 * Offers a list of texts below the source text and hands back the one picked. A single form is
 * made on first request and reused, so a caller fills it with SetData, shows it, and then reads
 * GetData. SetData replaces what the last use left, and FormShow moves the selection to the first
 * item at each show.
 */
#include "translation/manager/uvolistselection.h"

#include "platform/pantil/controls_place.h"
#include "translation/model/uvointlutils.h"

namespace uvobase {

using namespace pantil;

std::unique_ptr<TfrmList> AfrmList;

namespace {

const String sListCaption = u"选择";
const String sLanguageText = u"语言文字： %s";
const String sListOK = u"确定";
const String sListCancel = u"取消";

}  // namespace

TfrmList::TfrmList(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"frmList");
  SetCaption(sListCaption);
  SetBorderIcons({biSystemMenu});
  SetPosition(poScreenCenter);
  SetBounds(0, 0, 282, 338);
  Constraints().SetMinWidth(250);
  Constraints().SetMinHeight(300);
  lblOrigText = Place<TLabel>(this, this, u"lblOrigText", Bounds(8, 8, 120, 13));
  ebOrigText = Place<TEdit>(this, this, u"ebOrigText", Bounds(8, 24, 258, 21));
  ebOrigText->SetReadOnly(true);
  ebOrigText->SetColor(clBtnFace);
  lblXlatText = Place<TLabel>(this, this, u"lblXlatText", Bounds(8, 52, 120, 13));
  lbItems = Place<TListBox>(this, this, u"lbItems", Bounds(8, 68, 258, 198));
  lbItems->SetSorted(true);
  lbItems->SetAnchors({akLeft, akTop, akRight, akBottom});
  btnOK = Place<TButton>(this, this, u"btnOK", Bounds(110, 274, 75, 25));
  btnOK->SetCaption(sListOK);
  btnOK->SetDefault(true);
  btnOK->SetModalResult(mrOk);
  btnCancel = Place<TButton>(this, this, u"btnCancel", Bounds(191, 274, 75, 25));
  btnCancel->SetCaption(sListCancel);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
  OnShow = TNotifyEvent(this, &TfrmList::FormShow);
}

void TfrmList::SetData(const String& OrigText, win::LCID OrigLCID, win::LCID XlatLCID, const TStringList* List) {
  lblOrigText->SetCaption(Format(sLanguageText, {LCIDToLangName(OrigLCID)}));
  lblXlatText->SetCaption(Format(sLanguageText, {LCIDToLangName(XlatLCID)}));
  ebOrigText->SetText(OrigText);
  TStrings& items = lbItems->Items();
  // Cleared first because the form is reused; a null List leaves the box empty.
  items.WithUpdate([&] {
    items.Clear();
    if (List) items.AddStrings(*List);
  });
}

// Read from the box and not from the caller's list: the box sorts its items, so its index need not
// match the list's. Without a selection the result is an empty string.
String TfrmList::GetData() const {
  const Integer index = lbItems->ItemIndex();
  return index >= 0 ? lbItems->Items().Strings(index) : String();
}

void TfrmList::FormShow(TObject*) {
  // With no items there is no index 0 to select, and the focus is left where it is.
  if (lbItems->Items().Count() == 0) return;
  lbItems->SetItemIndex(0);
  SetActiveControl(lbItems);
}

// The form has no owner component, so AfrmList alone keeps and frees it. A call after Finalize
// would create a new one.
TfrmList* frmList() {
  if (!AfrmList) AfrmList = std::make_unique<TfrmList>(nullptr);
  return AfrmList.get();
}

namespace uvolistselection {

void Finalize() {
  AfrmList.reset();
}

}  // namespace uvolistselection

}  // namespace uvobase
