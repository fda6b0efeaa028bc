/*
 * Sizes and draws a modal box whose single line is a row of text runs, each in its own font. The
 * two entry points create a form for one call, Execute stores the list and the type, and showing
 * the form measures the runs, fits the width and paints them. The list is only borrowed, so it
 * must stay alive until the modal call returns.
 */
#include "translation/manager/uvodialogs.h"

#include "translation/manager/uvocommon.h"

namespace uvobase {

using namespace pantil;

namespace {

// The room a message's icon takes: 32 pixels and a gap.
constexpr Integer kIconRoom = 37;
constexpr Integer kTextTop = 20;
constexpr Integer kRunGap = 2;

// An entry with no object, or with one that is not a font, is drawn in the fallback font instead
// of failing.
const TFont& RunFont(const TStrings& SL, Integer Index, const TFont& Fallback) {
  const auto* font = dynamic_cast<const TFont*>(SL.Objects(Index));
  return font ? *font : Fallback;
}

void ShowRuns(TStrings* SL, const String& ACaption, TMsgDlgType AMsgDlgType) {
  const std::unique_ptr<TUVOMessageForm> form(CreateForm<TUVOMessageForm>(nullptr));
  form->Execute(SL, ACaption, AMsgDlgType);
}

}  // namespace

TUVOMessageForm::TUVOMessageForm(TComponent* AOwner) : TForm(AOwner), FIcon(std::make_unique<TIcon>()) {
  SetBorderStyle(bsDialog);
  SetBorderIcons({});
  SetPosition(poScreenCenter);
  SetClientWidth(306);
  SetClientHeight(99);
  Constraints().SetMinWidth(314);
  Constraints().SetMinHeight(126);
  Button1 = new TButton(this);
  Button1->SetName(u"Button1");
  Button1->SetParent(this);
  Button1->SetBounds(115, 60, 75, 25);
  Button1->SetCaption(sUVOMessageFormOK);
  Button1->SetDefault(true);
  Button1->SetCancel(true);
  Button1->SetModalResult(mrOk);
  Button1->SetAnchors({akBottom});
}

TModalResult TUVOMessageForm::Execute(TStrings* SL, const String& ACaption, TMsgDlgType AMsgDlgType) {
  FSL = SL;
  FMsgDlgType = AMsgDlgType;
  SetCaption(ACaption);
  return ShowModal();
}

Word TUVOMessageForm::StockIcon() const {
  switch (FMsgDlgType) {
    case mtWarning:
      return IDI_EXCLAMATION;
    case mtError:
      return IDI_HAND;
    case mtInformation:
      return IDI_ASTERISK;
    case mtConfirmation:
      return IDI_QUESTION;
    case mtCustom:
      break;
  }
  return 0;
}

void TUVOMessageForm::DoShow() {
  TForm::DoShow();
  FormPaint(this);
}

void TUVOMessageForm::FormPaint(TObject*) {
  if (!FSL) return;
  FCanvas.ClearRecords();
  const bool withIcon = FMsgDlgType != mtCustom;
  const Integer count = FSL->Count();
  Integer width = withIcon ? kIconRoom : 0;
  // Runs of 40 and 60 pixels with an icon give 37 + 41 + 61 = 139, and two gaps between the three
  // parts make it 143.
  for (Integer i = 0; i < count; ++i) width += MeasureText(RunFont(*FSL, i, *Font()), FSL->Strings(i)).cx + 1;
  const Integer parts = count + (withIcon ? 1 : 0);
  if (parts > 1) width += kRunGap * (parts - 1);
  Integer margin = PPI96(15, 96);
  SetWidth(width + 2 * margin);
  // The form may not take the width asked for, as its constraints set a minimum of 314. The margin
  // is then worked out again to keep the content centred: for a content of 143 in a form of 314 it
  // becomes 85.
  if (Width() != width + 2 * margin) margin = (Width() - width) / 2;

  Integer x = margin;
  if (withIcon) {
    FCanvas.Draw(margin, kTextTop, *FIcon);
    x = margin + kIconRoom;
  }
  FCanvas.Brush().SetColor(clBtnFace);
  for (Integer i = 0; i < count; ++i) {
    FCanvas.SetFont(RunFont(*FSL, i, *Font()));
    const String& text = FSL->Strings(i);
    const TSize size = MeasureText(FCanvas.Font(), text);
    FCanvas.TextRect(Bounds(x, kTextTop, size.cx, size.cy), x, kTextTop, text);
    x += size.cx + kRunGap;
  }
}

// Joins the runs without separators, so any blank between them has to be part of the runs.
String TUVOMessageForm::ModalQuestion() const {
  String text;
  if (FSL)
    for (Integer i = 0; i < FSL->Count(); ++i) text += FSL->Strings(i);
  return Caption() + u": " + text;
}

void UVOShowInformation(TStrings* SL) {
  ShowRuns(SL, sUVOMessageFormInformation, mtInformation);
}

void UVOShowError(TStrings* SL) {
  ShowRuns(SL, sUVOMessageFormError, mtError);
}

}  // namespace uvobase
