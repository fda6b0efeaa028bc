/*
 * Builds the find dialog in code, with fixed positions, and connects it to the stored search
 * options. The two check boxes are bound to a property set by field name, so no code here copies
 * their values. The direction is handled by hand: FormCreate reads it into the radio buttons and
 * FormClose writes it back. The history box gets its key path in the constructor and its root key
 * in FormCreate.
 */
#include "translation/manager/uvorepositorysearchform.h"

#include "platform/pantil/controls_place.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

using namespace pantil;

namespace {

hostkit::TPropCheckBox* PlaceCheckBox(TWinControl* Parent, TComponent* Owner, const String& Name, const String& Caption,
                                      const String& Field, const TRect& Bounds) {
  // The parent comes before the owner in this helper's parameters, while Place takes the owner
  // first.
  auto* box = Place<hostkit::TPropCheckBox>(Owner, Parent, Name, Caption, Bounds);
  box->SetPropSet(UVOINTOptionProps->RepositorySearchPropSet);
  box->SetPropName(Field);
  return box;
}

}  // namespace

TfrmRepositorySearchForm::TfrmRepositorySearchForm(TComponent* AOwner) : TForm(AOwner) {
  SetCaption(u"查找文本");
  SetBorderStyle(bsDialog);
  SetBorderIcons({biSystemMenu});
  SetPosition(poScreenCenter);
  SetClientWidth(359);
  SetClientHeight(138);
  TextToFindLabel = Place<TLabel>(this, this, u"TextToFindLabel", u"查找内容(&T):", Bounds(8, 12, 70, 13));
  TextToFind = new TUVOHistoryComboBox(this);
  TextToFind->SetName(u"TextToFind");
  TextToFind->SetParent(this);
  TextToFind->SetBounds(76, 8, 278, 21);
  TextToFind->SetKeyPath(u"History Lists\\hlRepositorySearchText");
  TextToFindLabel->SetFocusControl(TextToFind);
  // The panel fills the form below the text box: 34 + 104 gives the client height of 138. Its
  // right-hand controls end at 351, which leaves a margin of 8.
  Panel = Place<TPanel>(this, this, u"Panel", String(), Bounds(0, 34, 359, 104));
  Panel->SetBevelOuter(bvNone);
  OptionsGroup = Place<TGroupBox>(this, Panel, u"OptionsGroup", u" 选项 ", Bounds(8, 0, 150, 64));
  CaseSense =
      PlaceCheckBox(OptionsGroup, this, u"CaseSense", u"区分大小写(&C)", u"Case Sensitive", Bounds(8, 16, 130, 17));
  WholeWords =
      PlaceCheckBox(OptionsGroup, this, u"WholeWords", u"全字匹配(&W)", u"Whole Words", Bounds(8, 38, 130, 17));
  DirectionGroup = Place<TGroupBox>(this, Panel, u"DirectionGroup", u" 方向 ", Bounds(166, 0, 185, 64));
  ForwardDir = Place<TRadioButton>(this, DirectionGroup, u"ForwardDir", u"向前(&D)", Bounds(8, 16, 80, 17));
  BackwardDir = Place<TRadioButton>(this, DirectionGroup, u"BackwardDir", u"向后(&B)", Bounds(96, 16, 80, 17));
  OKButton = Place<TButton>(this, Panel, u"OKButton", u"确定", Bounds(195, 72, 75, 25));
  OKButton->SetDefault(true);
  // A modal result on the button closes the modal form without a click handler.
  OKButton->SetModalResult(mrOk);
  CancelButton = Place<TButton>(this, Panel, u"CancelButton", u"取消", Bounds(276, 72, 75, 25));
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);
  OnCreate = TNotifyEvent(this, &TfrmRepositorySearchForm::FormCreate);
  OnClose = TCloseEvent(this, &TfrmRepositorySearchForm::FormClose);
}

void TfrmRepositorySearchForm::FormCreate(TObject*) {
  // One of the two buttons is checked in either case, which lets FormClose read ForwardDir alone.
  if (UVOINTOptionProps->RepositorySearchForward->Value())
    ForwardDir->SetChecked(true);
  else
    BackwardDir->SetChecked(true);
  TextToFind->SetRootKey(UVOBaseRegKey());
}

void TfrmRepositorySearchForm::FormClose(TObject*, TCloseAction&) {
  // The modal result is not consulted, so the direction is stored after a cancelled search too.
  UVOINTOptionProps->RepositorySearchForward->SetValue(ForwardDir->Checked());
}

}  // namespace uvobase
