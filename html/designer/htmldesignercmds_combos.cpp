// The command form's combo boxes (font size, font name, block format) and
// its two colour commands.
#include "html/designer/htmlcurrentmodule.h"
#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmldesignermodule.h"
#include "platform/pantil/fonttable.h"
#include "platform/pantil/graphics_images.h"

namespace markdesk {

namespace {

// The image of a font in the font-name list, by whether it is TrueType.
constexpr Integer kFontImages[2] = {0, 1};
constexpr rtl::Word kEnterKey = 13;

}  // namespace

// Selects the font into Canvas, reads the TrueType bit from its metrics, and puts back the
// previous name, height, charset and style. The metrics must be read before the restore, or they
// would describe the old font.
bool IsTrueType(pantil::TCanvas& Canvas, const String& FontName) {
  const pantil::TFontData previous = Canvas.Font().Data();
  pantil::TFont font;
  font.SetName(FontName);
  font.SetHeight(10);
  font.SetCharset(pantil::DEFAULT_CHARSET);
  Canvas.SetFont(font);
  const pantil::TTextMetric metric = pantil::GetTextMetrics(Canvas.Font().Data());
  pantil::TFont restored;
  restored.SetName(previous.Name);
  restored.SetHeight(previous.Height);
  restored.SetCharset(previous.Charset);
  restored.SetStyle(previous.Style);
  Canvas.SetFont(restored);
  return (metric.tmPitchAndFamily & pantil::TMPF_TRUETYPE) != 0;
}

// Without a current designer module the box is left as it is; with one, it is enabled only if a
// designer frame exists.
void THTMLDesignerCommands::ComboEnter(rtl::TObject* Sender) {
  auto* combo = dynamic_cast<pantil::TComboBoxEx*>(Sender);
  const ComPtr<IHTMLDesignerModule> module = CurrentModuleAs<IHTMLDesignerModule>();
  if (!combo || !module) return;
  combo->SetEnabled(module->GetDesignerFrame() != nullptr);
  if (combo->Name() == sFontNameComboName) combo->SetImages(HTMLImageList);
}

void THTMLDesignerCommands::ComboSelect(rtl::TObject* Sender, Cardinal CmdID) {
  auto* combo = dynamic_cast<pantil::TComboBoxEx*>(Sender);
  const ComPtr<IHTMLDesignerModule> module = CurrentModuleAs<IHTMLDesignerModule>();
  if (!combo || !module) return;
  // The frame itself is showing the selection's font in the boxes.
  if (const THTMLBaseFrameWindow* frame = module->GetDesignerFrame(); frame && frame->InFontUpdate()) return;
  // The index is negative when no item is selected, for example when typed text matches none, and
  // no command is sent then.
  if (combo->ItemIndex() < 0) return;
  ExecCommand(CmdID, combo->Items().Strings(combo->ItemIndex()));
}

// Does nothing without a bound browser or a loaded document. The option flag keeps the browser
// from showing its own dialog.
void THTMLDesignerCommands::ExecCommand(Cardinal CmdID, const String& Argument) {
  browser::TWebBrowserEx* browser = BoundBrowser();
  if (!browser || !browser->GetActiveDocument()) return;
  browser->CommandTarget().Exec(CmdID, browser::OLECMDEXECOPT_DONTPROMPTUSER, rtl::Variant(Argument));
}

void THTMLDesignerCommands::FontNameComboKeyDown(rtl::TObject* Sender, rtl::Word& Key, pantil::TShiftState) {
  if (Key == kEnterKey) ComboSelect(Sender, browser::IDM_FONTNAME);
}

// With SelectedOnly just the chosen item is measured, which keeps each change cheap; a drop-down
// measures them all. A TrueType font gets image 1, others image 0.
void THTMLDesignerCommands::SetFontImages(pantil::TComboBoxEx& Combo, bool SelectedOnly) {
  pantil::TBitmap canvasOwner;
  for (Integer i = 0; i < Combo.Items().Count(); ++i)
    if (!SelectedOnly || i == Combo.ItemIndex())
      Combo.SetItemImageIndex(i, kFontImages[IsTrueType(canvasOwner.Canvas(), Combo.Items().Strings(i)) ? 1 : 0]);
}

void THTMLDesignerCommands::FontNameComboChange(rtl::TObject* Sender) {
  if (auto* combo = dynamic_cast<pantil::TComboBoxEx*>(Sender)) SetFontImages(*combo, true);
}

void THTMLDesignerCommands::FontNameComboDropDown(rtl::TObject* Sender) {
  if (auto* combo = dynamic_cast<pantil::TComboBoxEx*>(Sender)) SetFontImages(*combo, false);
}

void THTMLDesignerCommands::ComboActionUpdate(rtl::TObject* Sender) {
  if (auto* action = dynamic_cast<pantil::TCustomAction*>(Sender)) {
    // Bold is refreshed first so that its state is current before it is copied: where bold is
    // unavailable, so are the combo actions.
    WebBrowserBold1->Update();
    action->SetEnabled(WebBrowserBold1->Enabled());
  }
}

void THTMLDesignerCommands::HTMLBackColorExecute(rtl::TObject*) {
  // Must be set before the dialog opens, because WebColorDlg1Accept reads it to know which colour
  // to apply.
  FPendingColorCommand = browser::IDM_BACKCOLOR;
  WebColorDlg1->ShowModal();
}

void THTMLDesignerCommands::HTMLForeColorExecute(rtl::TObject*) {
  FPendingColorCommand = browser::IDM_FORECOLOR;
  WebColorDlg1->ShowModal();
}

void THTMLDesignerCommands::WebColorDlg1Accept(rtl::TObject*) {
  ExecCommand(FPendingColorCommand, WebColorDlg1->GetSelectedColor());
}

// Masks out the enabled bit, so other state bits do not influence the result.
void THTMLDesignerCommands::ColorUpdate(rtl::TObject* Sender, Cardinal CmdID) {
  if (auto* action = dynamic_cast<pantil::TCustomAction*>(Sender))
    action->SetEnabled((CommandUpdater->CommandState(CmdID) & browser::OLECMDF_ENABLED) != 0);
}

void THTMLDesignerCommands::HTMLBackColorUpdate(rtl::TObject* Sender) {
  ColorUpdate(Sender, browser::IDM_BACKCOLOR);
}

void THTMLDesignerCommands::HTMLForeColorUpdate(rtl::TObject* Sender) {
  ColorUpdate(Sender, browser::IDM_FORECOLOR);
}

}  // namespace markdesk
