#include "translation/manager/uvoabout.h"

#include "platform/pantil/versioninfo.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace uvobase {

using namespace pantil;

namespace {

// Owner frees the label, Parent displays it. Automatic sizing is turned off before the bounds are
// set, so that the label keeps its full width and centring has an effect.
TLabel* AddLabel(TComponent* Owner, TWinControl* Parent, const String& Name, const TRect& Bounds) {
  auto* label = new TLabel(Owner);
  label->SetName(Name);
  label->SetParent(Parent);
  label->SetAutoSize(false);
  label->SetBoundsRect(Bounds);
  label->SetAlignment(taCenter);
  return label;
}

}  // namespace

TfrmUVOAbout::TfrmUVOAbout(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"frmUVOAbout");
  SetCaption(sUVOAboutCaption);
  SetBorderStyle(bsDialog);
  SetBorderIcons({biSystemMenu});
  SetClientWidth(314);
  SetClientHeight(152);
  SetPosition(poScreenCenter);
  Font()->SetName(u"Tahoma");
  Font()->SetHeight(-11);
  Panel1 = new TPanel(this);
  Panel1->SetName(u"Panel1");
  Panel1->SetParent(this);
  Panel1->SetBounds(8, 8, 297, 105);
  Panel1->SetCaption(String());
  Panel1->SetBevelInner(bvRaised);
  Panel1->SetBevelOuter(bvLowered);
  ProgramIcon = new TImage(this);
  ProgramIcon->SetName(u"ProgramIcon");
  ProgramIcon->SetParent(Panel1);
  ProgramIcon->SetBounds(16, 18, 33, 33);
  ProgramIcon->SetStretch(true);
  ProductName = AddLabel(this, Panel1, u"ProductName", Bounds(49, 16, 184, 13));
  ProductName->SetCaption(sUVOAboutProductName);
  Version = AddLabel(this, Panel1, u"Version", Bounds(51, 38, 179, 13));
  Copyright = AddLabel(this, Panel1, u"Copyright", Bounds(8, 80, 280, 13));
  OKBtn = new TButton(this);
  OKBtn->SetName(u"OKBtn");
  OKBtn->SetParent(this);
  OKBtn->SetBounds(119, 122, 83, 25);
  OKBtn->SetCaption(sUVOAboutOK);
  OKBtn->SetDefault(true);
  // Enter and Escape both press this button, as there is nothing to confirm or discard.
  OKBtn->SetCancel(true);
  OKBtn->SetModalResult(mrCancel);
  // Only hooked up here; the controls FormCreate writes to exist by now.
  OnCreate = TNotifyEvent(this, &TfrmUVOAbout::FormCreate);
}

void TfrmUVOAbout::FormCreate(TObject*) {
  ProgramIcon->Picture()->Assign(*Application->Icon());
  Version->SetCaption(Format(sUVOAboutVersion, {GetVersionInfoString(u"ProductVersion")}));
  Copyright->SetCaption(GetVersionInfoString(u"LegalCopyright"));
}

String GetVersionInfoString(const String& Key) {
  const TVersionInfo* info = ProgramVersionInfo();
  if (!info || info->Translations.empty()) return String();
  const TVersionTranslation& first = info->Translations.front();
  String value;
  // Language and code page form one block name of eight hex digits: 0x0409 and 0x04B0 give
  // \StringFileInfo\040904B0\ProductVersion.
  VerQueryString(*info, u"\\StringFileInfo\\" + IntToHex(first.Language, 4) + IntToHex(first.CodePage, 4) + u"\\" + Key,
                 value);
  return value;
}

}  // namespace uvobase
