/*
 * Builds a small modal form in code and runs it for a single value. UVOInputQuery creates the
 * form, sets the fonts, and shows and fills one of the two boxes. FormShow then fits the layout to
 * the font and places the focus, so those steps must be done before ShowModal. The modal result
 * decides whether the caller's value is replaced. The boxes' enter and exit events keep the flag
 * that FormKeyDown tests.
 */
#include "translation/manager/uvoinputquerydlg.h"

#include <memory>

#include "platform/pantil/controls_place.h"
#include "platform/pantil/dialogunits.h"
#include "translation/manager/uvogridfonts.h"

namespace uvobase {

using namespace pantil;

namespace {

const String sInputQueryName = u"frmUvoInputQuery";
const String sPrompt = u"提示";
const String sOK = u"确定";
const String sCancel = u"取消";

}  // namespace

TfrmUVOInputQuery::TfrmUVOInputQuery(TComponent* AOwner) : TForm(AOwner) {
  SetName(sInputQueryName);
  SetCaption(sInputQueryName);
  SetBorderIcons({biSystemMenu});
  SetKeyPreview(true);
  Prompt = Place<TLabel>(this, this, u"Prompt");
  Prompt->SetCaption(sPrompt);
  Combo = Place<TComboBox>(this, this, u"Combo");
  Combo->SetStyle(csDropDownList);
  Combo->Hide();
  Edit = Place<TEdit>(this, this, u"Edit");
  Edit->Hide();
  Prompt->SetFocusControl(Edit);
  ButtonOk = Place<TButton>(this, this, u"ButtonOk");
  ButtonOk->SetCaption(sOK);
  ButtonOk->SetDefault(true);
  ButtonOk->SetModalResult(mrOk);
  ButtonCancel = Place<TButton>(this, this, u"ButtonCancel");
  ButtonCancel->SetCaption(sCancel);
  ButtonCancel->SetCancel(true);
  ButtonCancel->SetModalResult(mrCancel);
  OnShow = TNotifyEvent(this, &TfrmUVOInputQuery::FormShow);
  OnKeyDown = TKeyEvent(this, &TfrmUVOInputQuery::FormKeyDown);
  // Both boxes report to the same two handlers, so one flag serves whichever box is shown.
  for (TWinControl* input : {static_cast<TWinControl*>(Combo), static_cast<TWinControl*>(Edit)}) {
    input->OnEnter = TNotifyEvent(this, &TfrmUVOInputQuery::InputEnter);
    input->OnExit = TNotifyEvent(this, &TfrmUVOInputQuery::InputExit);
  }

  // Laid out in dialog units, so the dialog grows with its font.
  const TDialogUnits units = DialogUnits(*Font());
  SetClientWidth(units.Horz(180));
  SetClientHeight(units.Vert(63));
  Prompt->SetBounds(units.Horz(8), units.Vert(8), Prompt->Width(), Prompt->Height());
  Combo->SetBounds(Prompt->Left(), units.Vert(19), units.Horz(164), Combo->Height());
  Combo->SetMaxLength(255);
  // Taken before UVOInputQuery sets the language's font; FormShow compares Edit's height with it
  // to find the growth.
  FOrigEditHeight = Combo->Height();
  Edit->SetBoundsRect(Combo->BoundsRect());
  const Integer buttonTop = units.Vert(41);
  const Integer buttonWidth = units.Horz(50);
  const Integer buttonHeight = units.Vert(14);
  ButtonOk->SetBounds(units.Horz(38), buttonTop, buttonWidth, buttonHeight);
  ButtonCancel->SetBounds(units.Horz(92), buttonTop, buttonWidth, buttonHeight);
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
}

// With a height of 21 at creation and 30 under the new font, the form grows and the buttons move
// down by 9. The growth is added to the present sizes, so a second show of the same form would add
// it again; UVOInputQuery makes a new form for each query.
void TfrmUVOInputQuery::FormShow(TObject*) {
  const Integer grown = Edit->Height() - FOrigEditHeight;
  SetClientHeight(ClientHeight() + grown);
  ButtonOk->SetTop(ButtonOk->Top() + grown);
  ButtonCancel->SetTop(ButtonCancel->Top() + grown);
  // The focus stays here when neither box is visible.
  SetActiveControl(ButtonOk);
  if (Edit->Visible()) {
    SetActiveControl(Edit);
    Edit->SelectAll();
  } else if (Combo->Visible()) {
    SetActiveControl(Combo);
    Combo->SelectAll();
  }
}

void TfrmUVOInputQuery::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (!FInEdit || (Key != VK_RETURN && Key != VK_ESCAPE)) return;
  SetModalResult(Key == VK_RETURN ? mrOk : mrCancel);
  // Clearing the key marks it as handled, so the box does not act on it as well.
  Key = 0;
}

void TfrmUVOInputQuery::InputEnter(TObject*) {
  FInEdit = true;
}

void TfrmUVOInputQuery::InputExit(TObject*) {
  FInEdit = false;
}

bool UVOInputQuery(const String& ACaption, const String& ASubCaption, const String& APrompt, String& Value,
                   TEditType AEditType, const TStrings* List, win::LCID ALCID) {
  const std::unique_ptr<TfrmUVOInputQuery> form(new TfrmUVOInputQuery(nullptr));
  form->Prompt->SetCaption(APrompt);
  form->SetCaption(Format(u"%s - %s", {ACaption, ASubCaption}));
  // The font registry exists only between its start-up and shutdown; without it the boxes keep the
  // font they have.
  if (UVOGridFonts) {
    const TFont& font = *UVOGridFonts->GetFont(ALCID);
    form->Combo->SetFont(font);
    form->Edit->SetFont(font);
  }
  switch (AEditType) {
    case etEditor:
      form->Edit->Show();
      form->Edit->SetText(Value);
      break;
    case etComboBox: {
      form->Combo->Show();
      if (List) form->Combo->Items().Assign(*List);
      const Integer index = form->Combo->Items().IndexOf(Value);
      // With the entries a, b and c, the value b selects index 1 and an unlisted value index 0.
      form->Combo->SetItemIndex(index >= 0 ? index : 0);
      break;
    }
    default:
      break;
  }
  if (form->ShowModal() != mrOk) return false;
  Value = AEditType == etEditor ? form->Edit->Text() : form->Combo->Text();
  return true;
}

}  // namespace uvobase
