// The toolbars' font-name, font-size and block-format combos, kept up to
// date with the browser's state at the caret by the designer frame shown.
#include "html/designer/htmlcommandform.h"
#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmldesignerupdater.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

namespace {

// The control named Name among the controls inside Root, at any depth.
pantil::TControl* FindControlByName(pantil::TWinControl& Root, const String& Name) {
  // Depth-first search in child order: a control's own name is tested before its children are
  // entered, and the first match ends the search. Root itself is never compared, and the match
  // ignores case.
  for (Integer i = 0; i < Root.ControlCount(); ++i) {
    pantil::TControl* control = Root.Controls(i);
    if (rtl::SameText(control->Name(), Name)) return control;
    if (auto* inner = dynamic_cast<pantil::TWinControl*>(control))
      if (pantil::TControl* found = FindControlByName(*inner, Name)) return found;
  }
  return nullptr;
}

}  // namespace

pantil::TComboBoxEx* THTMLBaseFrameWindow::FindCombo(const String& Name, Integer Index) const {
  // Index 0 searches the view frame and any other value the main form. The result is null when
  // there is no such root, no control of that name, or one that is not a TComboBoxEx, so callers
  // must allow for null.
  pantil::TWinControl* root = Index == 0 ? ViewFrame() : pantil::Application->MainForm();
  return root ? dynamic_cast<pantil::TComboBoxEx*>(FindControlByName(*root, Name)) : nullptr;
}

pantil::TComboBoxEx* THTMLBaseFrameWindow::GetBlockFmtsCombo(Integer Index) {
  return FindCombo(sBlockFmtsComboName, Index);
}

pantil::TComboBoxEx* THTMLBaseFrameWindow::GetFontNameCombo(Integer Index) {
  return FindCombo(sFontNameComboName, Index);
}

pantil::TComboBoxEx* THTMLBaseFrameWindow::GetFontSizeCombo(Integer Index) {
  return FindCombo(sFontSizeComboName, Index);
}

bool THTMLBaseFrameWindow::ComboRefreshable(pantil::TComboBoxEx* Combo) {
  // The null test comes first because the other two calls go through the pointer.
  return Combo && !Combo->Focused() && !Combo->ComponentState().Contains(rtl::csDestroying);
}

// The combos work on the browser the designer's actions work on: enabled
// while it is this frame's and holds a page to edit.
void THTMLBaseFrameWindow::ShowComboState(pantil::TComboBoxEx& Combo) {
  const bool enabled =
      DesignerBoundBrowser() == WebBrowserEx1 && WebBrowserEx1->GetActiveDocument() && !WebBrowserEx1->UserMode();
  Combo.SetEnabled(enabled);
  Combo.SetColor(enabled ? pantil::clWindow : pantil::clBtnFace);
}

void THTMLBaseFrameWindow::PopulateBlockFormats(pantil::TComboBoxEx* Combo) {
  if (!ComboRefreshable(Combo)) return;
  // The list is emptied before the page is asked for, so without a document it stays empty and
  // ToolbarUpdated will try again on its next call.
  Combo->Items().Clear();
  if (!WebBrowserEx1->GetActiveDocument()) return;
  const rtl::Variant formats = WebBrowserEx1->CommandTarget().Exec(browser::IDM_GETBLOCKFMTS);
  for (const rtl::Variant& format : formats.AsArray()) Combo->Items().Add(format.AsString());
}

void THTMLBaseFrameWindow::UpdateBlockFmts(pantil::TComboBoxEx* Combo) {
  if (!ComboRefreshable(Combo)) return;
  // The enabled state is set before the document test, so a combo with no page behind it is still
  // greyed; its selection is then left as it was.
  ShowComboState(*Combo);
  if (!WebBrowserEx1->GetActiveDocument()) return;
  const rtl::Variant format = WebBrowserEx1->CommandTarget().Exec(browser::IDM_BLOCKFMT);
  Integer index = -1;
  // The index doubles as the stop condition, so the first match ends the loop. An empty answer or
  // an unlisted format leaves -1, which clears the selection.
  for (Integer i = 0; index < 0 && i < Combo->Items().Count() && !format.IsEmpty(); ++i)
    if (rtl::SameText(Combo->Items().Strings(i), format.AsString())) index = i;
  Combo->SetItemIndex(index);
}

void THTMLBaseFrameWindow::UpdateFontName(pantil::TComboBoxEx* Combo) {
  if (!ComboRefreshable(Combo)) return;
  ShowComboState(*Combo);
  rtl::TStrings& fonts = *pantil::Screen->Fonts();
  if (Combo->Items().Count() != fonts.Count()) Combo->Items().Assign(fonts);
  if (!WebBrowserEx1->GetActiveDocument()) return;
  const rtl::Variant name = WebBrowserEx1->CommandTarget().Exec(browser::IDM_FONTNAME);
  // The position is found in the screen's list but applied to the combo, which relies on the combo
  // holding the same fonts in the same order.
  Combo->SetItemIndex(name.IsEmpty() || name.IsNull() ? -1 : fonts.IndexOf(name.AsString()));
  // A screen font shows whether it is TrueType.
  if (IHTMLCommandForm* form = HTMLCommandForm(); form && Combo->ItemIndex() >= 0) form->SetFontImages(*Combo, true);
}

void THTMLBaseFrameWindow::UpdateFontSize(pantil::TComboBoxEx* Combo) {
  if (!ComboRefreshable(Combo)) return;
  ShowComboState(*Combo);
  if (Combo->Items().Count() == 0)
    for (Integer size = 1; size <= 7; ++size) Combo->Items().Add(rtl::IntToStr(size));
  if (!WebBrowserEx1->GetActiveDocument()) return;
  const rtl::Variant size = WebBrowserEx1->CommandTarget().Exec(browser::IDM_FONTSIZE);
  // The items are the sizes 1 to 7 in order, so the position is the size less one: size 3 selects
  // index 2, the item "3". Without a size nothing is selected.
  Combo->SetItemIndex(size.IsEmpty() || size.IsNull() ? -1 : static_cast<Integer>(size.AsInt64()) - 1);
}

void THTMLBaseFrameWindow::UpdateFont() {
  FInFontUpdate = true;
  // The guard lowers the flag on every way out, exceptions included, so InFontUpdate holds exactly
  // as long as the refresh runs.
  const rtl::TScopeExit done([&] { FInFontUpdate = false; });
  for (Integer index : {0, 1}) {
    UpdateFontName(GetFontNameCombo(index));
    UpdateFontSize(GetFontSizeCombo(index));
  }
}

void THTMLBaseFrameWindow::UpdateBlockFormats() {
  FInBlockFmtsUpdate = true;
  const rtl::TScopeExit done([&] { FInBlockFmtsUpdate = false; });
  // This only selects among formats already listed; filling the list is left to ToolbarUpdated.
  for (Integer index : {0, 1}) UpdateBlockFmts(GetBlockFmtsCombo(index));
}

// Only the frame shown speaks for the combos: the others of the view keep
// their pages' states to themselves.
void THTMLBaseFrameWindow::WebBrowserEx1CommandStateChange(rtl::TObject*) {
  if (!IsActiveFrame()) return;
  UpdateFont();
  UpdateBlockFormats();
}

void THTMLBaseFrameWindow::ToolbarUpdated() {
  if (!IsActiveFrame()) return;
  for (Integer index : {0, 1}) {
    pantil::TComboBoxEx* combo = GetBlockFmtsCombo(index);
    if (!combo || combo->Items().Count() != 0) continue;
    // Filling must come first, since UpdateBlockFmts looks for the caret's format among the
    // combo's items.
    PopulateBlockFormats(combo);
    UpdateBlockFmts(combo);
  }
}

}  // namespace markdesk
