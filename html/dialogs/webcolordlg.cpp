/*
 * Builds the colour dialog and keeps its list and edit in step. The edit holds the actual choice:
 * a click in the list copies a name into it, and both GetSelectedColor and the OK check read from
 * it. OK closes the dialog only when that text converts to a colour, and then raises OnAccept.
 */
#include "html/dialogs/webcolordlg.h"

#include "html/dialogs/webcolors.h"
#include "platform/pantil/dialogs.h"
#include "platform/pantil/graphics_images.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace markpanels {

void AddWebColorSwatches(pantil::TCustomImageList& Images) {
  Images.SetSize(16, 16);
  for (const TWebColor& c : WebNamedColors()) {
    pantil::TBitmap swatch;
    swatch.SetSize(16, 16);
    pantil::TCanvas& canvas = swatch.Canvas();
    canvas.Brush().SetColor(pantil::clBlack);
    canvas.FrameRect({1, 1, 15, 15});
    canvas.Brush().SetColor(c.Value);
    // Right and bottom edges are exclusive, so the colour fills pixels 2 to 13, just inside the
    // black frame.
    canvas.FillRect({2, 2, 14, 14});
    Images.Add(swatch, nullptr);
  }
}

TWebColorDlg::TWebColorDlg(TComponent* AOwner) : pantil::TForm(AOwner) {
  SetCaption(u"颜色");
  SetBorderStyle(pantil::bsDialog);
  SetPosition(pantil::poScreenCenter);
  Swatches = new pantil::TImageList(this);
  AddWebColorSwatches(*Swatches);
  ColorList = new pantil::TListBox(this);
  ColorList->SetName(u"ColorList");
  ColorList->SetParent(this);
  for (const TWebColor& c : WebNamedColors()) ColorList->Items().Add(c.Name.substr(kWebColorPrefix.size()));
  ColorList->OnClick = {this, &TWebColorDlg::ColorListClick};
  ColorEdit = new pantil::TEdit(this);
  ColorEdit->SetName(u"ColorEdit");
  ColorEdit->SetParent(this);
  OKButton = new pantil::TButton(this);
  OKButton->SetName(u"OKButton");
  OKButton->SetParent(this);
  OKButton->SetCaption(u"确定");
  OKButton->SetDefault(true);
  OKButton->OnClick = {this, &TWebColorDlg::OKButtonClick};
  CancelButton = new pantil::TButton(this);
  CancelButton->SetName(u"CancelButton");
  CancelButton->SetParent(this);
  CancelButton->SetCaption(u"取消");
  CancelButton->SetCancel(true);
  // Cancel closes through its modal result; OK has none set, because its handler must check the
  // text first.
  CancelButton->SetModalResult(pantil::mrCancel);
}

String TWebColorDlg::GetSelectedColor() const {
  const String text = Trim(ColorEdit->Text());
  if (!AllowColorNames) {
    // With names off, "Red" is returned as "#FF0000". Text that is no colour falls through
    // unchanged, so the error message can quote it.
    if (const std::optional<pantil::TColor> color = WebColorStrToColor(text)) return ColorToWebHex(*color);
  }
  return text;
}

void TWebColorDlg::SetSelectedColor(const String& Value) {
  ColorEdit->SetText(Value);
  // Only the text is compared: "#FF0000" selects nothing, although Red has that value.
  ColorList->SetItemIndex(ColorList->Items().IndexOf(Value));
}

void TWebColorDlg::ColorListClick(TObject*) {
  if (ColorList->ItemIndex() >= 0) ColorEdit->SetText(ColorList->Items().Strings(ColorList->ItemIndex()));
}

void TWebColorDlg::OKButtonClick(TObject*) {
  if (!WebColorStrToColor(GetSelectedColor())) {
    pantil::MessageDlg(Format(sNoWebColor, {GetSelectedColor()}), pantil::mtError, {pantil::mbOK}, 0);
    ColorEdit->SetFocus();
    return;
  }
  SetModalResult(pantil::mrOk);
  if (OnAccept) OnAccept(this);
}

}  // namespace markpanels
