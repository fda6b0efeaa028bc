// The options dialogs of a native resource-DLL project and of one of its
// files.
#include "platform/pantil/graphics_fonts.h"
#include "platform/win/syssettings.h"
#include "translation/ide/native/uvow32projectoptions.h"

namespace uvonative {

namespace {

// What the pages take: the version information before the dialog shows and
// back on OK; a file's local options likewise.
constexpr Integer kReadVersionInfo = 104;
constexpr Integer kWriteVersionInfo = 105;
constexpr Integer kReadLocalOptions = 100;
constexpr Integer kWriteLocalOptions = 101;

// Chinese, Japanese and Korean system locales lay dialogs out with wider
// glyphs.
bool FarEastLocale() {
  const Integer primary = static_cast<Integer>(win::GetSystemDefaultLCID() & 0x3FF);
  return primary == 0x04 || primary == 0x11 || primary == 0x12;
}

// Makes room for the wider Cancel caption of a Far-East system font.
void WidenForFarEast(hostkit::TProjectOptionsDialog& Dialog) {
  if (!FarEastLocale() || Dialog.Font()->Size() != 9 || Dialog.CancelButton->Caption() != u"Cancel") return;
  Dialog.SetWidth(Dialog.Width() + 34);
  Dialog.SetHeight(Dialog.Height() + 28);
  for (pantil::TButton* button : {Dialog.OKButton, Dialog.CancelButton, Dialog.HelpButton})
    button->SetLeft(button->Left() + 34);
}

}  // namespace

void TUVOW32OptionsInterface::Edit(const String&, const String&) {
  const std::unique_ptr<TUVOW32OptionsDialog> dialog(
      pantil::CreateForm<TUVOW32OptionsDialog>(pantil::Application, String()));
  dialog->FPageProviders = MakeInterfaced<TInterfaceList>();
  hostkit::TPropertySheets& sheets = dialog->PropertySheets();
  sheets.BeginUpdate();
  sheets.AddPageItem(u"TVersionInfoPage");
  sheets.EndUpdate();
  dialog->DefaultCheckBox->Hide();
  WidenForFarEast(*dialog);
  if (const Integer ppi = pantil::Screen->PixelsPerInch(); ppi != 96)
    hostkit::ScaleControl(*dialog->PropSheetControl, ppi, 96);
  dialog->PageChange(nullptr);
  dialog->Broadcast(kReadVersionInfo, Options().VerInfOptions.get());
  if (dialog->ShowModal() != pantil::mrOk) return;
  dialog->Broadcast(kWriteVersionInfo, Options().VerInfOptions.get());
  SetModified(true);
}

void TUVOW32OptionsInterface::EditLocalOptions(const String& FileName) {
  const std::unique_ptr<hostkit::TBaseEnvironmentDialog> dialog(
      pantil::CreateForm<hostkit::TBaseEnvironmentDialog>(pantil::Application));
  hostkit::TPropertySheets& sheets = dialog->PropertySheets();
  sheets.BeginUpdate();
  sheets.AddPageItem(u"TUVOW32ResourceOptionPage");
  sheets.EndUpdate();
  dialog->PageChange(nullptr);
  TPersistent* local = GetLocalOptionObject(FileName);
  dialog->Broadcast(kReadLocalOptions, local);
  if (dialog->ShowModal() == pantil::mrOk) dialog->Broadcast(kWriteLocalOptions, local);
}

}  // namespace uvonative
