/*
 * Edits a private copy of the colour schemes through the caller's controls and hands it back to
 * UVOColorSchemes on Apply. While a scheme is shown, its current colours live in the element list,
 * one colour per line, and return to the copy when another scheme is chosen or the edit is
 * applied. The position in the scheme box doubles as the index in the copy, so each addition and
 * removal is made in both. LoadColors comes before the other actions, since it fills the box and
 * shows the first scheme.
 */
#include "translation/manager/uvocoloreditor.h"

#include <algorithm>
#include <iterator>

#include "platform/pantil/controls_place.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocommon.h"

namespace uvobase {

using namespace pantil;

namespace {

// Entry i colours panel i of the 4 by 4 grid, counted row by row: entry 6 lands in row 1, column
// 2.
constexpr TColor kPalette[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
                                 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

const String kBuiltInSchemes[] = {sColorSchemeClassic, sColorSchemeDefault, sColorSchemeOcean, sColorSchemeTwilight};

// Ignores letter case, so a built-in name typed in other capitals is refused too.
bool IsBuiltInName(const String& Name) {
  return std::any_of(std::begin(kBuiltInSchemes), std::end(kBuiltInSchemes),
                     [&](const String& BuiltIn) { return AnsiCompareText(BuiltIn, Name) == 0; });
}

}  // namespace

TUVOColorSchemeEditor::TUVOColorSchemeEditor(const TUVOColorControls& Controls)
    : FControls(Controls), FTempColorSchemes(std::make_unique<TUVOColorSchemes>()) {
  FTempColorSchemes->Assign(*UVOColorSchemes);
}

void TUVOColorSchemeEditor::LoadColors(TComponent* Owner, const TNotifyEvent& PanelClick) {
  TPanel& grid = *FControls.ColorGrid;
  const Integer width = grid.ClientWidth() / 4;
  const Integer height = grid.ClientHeight() / 4;
  for (Integer i = 0; i < 16; ++i) {
    auto* panel = Place<TPanel>(Owner, &grid, String(), Bounds((i % 4) * width, (i / 4) * height, width, height));
    panel->SetCaption(String());
    panel->SetBevelOuter(bvLowered);
    panel->SetBevelWidth(2);
    panel->SetColor(kPalette[i]);
    panel->OnClick = PanelClick;
  }
  FControls.cbUseColors->SetChecked(UVOColorSchemes->UseColors());
  TComboBox& schemes = *FControls.ColorSchemeComboBox;
  // Appends without clearing, so the box must be empty beforehand for its positions to match the
  // copy's indexes.
  for (Integer i = 0; i < FTempColorSchemes->Count(); ++i)
    schemes.Items().Add(FTempColorSchemes->ColorScheme(i)->SchemeDisName());
  const Integer selected = FTempColorSchemes->Selected();
  schemes.SetItemIndex(selected == -1 ? 0 : selected);
  // On the first call FCurrentlySelectedColor is still -1, so nothing is stored back from the
  // unfilled list.
  ColorSchemeComboBoxChange();
}

void TUVOColorSchemeEditor::StoreElementColors() {
  if (FCurrentlySelectedColor == -1) return;
  FTempColorSchemes->ColorScheme(FCurrentlySelectedColor)->LoadFrom(FControls.ElementList->Items());
}

void TUVOColorSchemeEditor::ColorSchemeComboBoxChange() {
  // Must come before the index changes: going from scheme 1 to 3, the list still holds the colours
  // of 1 and would otherwise overwrite those of 3.
  StoreElementColors();
  TListBox& elements = *FControls.ElementList;
  FCurrentlySelectedColor = FControls.ColorSchemeComboBox->ItemIndex();
  elements.Items().Clear();
  if (FCurrentlySelectedColor != -1) FTempColorSchemes->ColorScheme(FCurrentlySelectedColor)->CopyTo(elements.Items());
  FControls.SamplePaintBox->Repaint();
  elements.SetItemIndex(0);
}

void TUVOColorSchemeEditor::PanelClick(TObject* Sender) {
  TListBox& elements = *FControls.ElementList;
  const Integer element = elements.ItemIndex();
  if (element == -1) {
    Beep();
    return;
  }
  // The colour changes in the list line alone; the copy gets it at the next StoreElementColors.
  // Sender must be a TPanel, as the cast is not checked.
  elements.Items().PutObject(element, ColorToObject(static_cast<TPanel*>(Sender)->Color()));
  elements.Invalidate();
  FControls.SamplePaintBox->Repaint();
}

// The box opens again with the text entered last.
bool TUVOColorSchemeEditor::AskSchemeName(String& Name) {
  String answer;
  for (;;) {
    if (!InputQuery(sUVOColorSaveCaption, sUVOColorSavePrompt, answer)) return false;
    // An empty name is asked for again without a message; as a registry name it would stand for
    // the colour key itself, not a sub-key.
    if (answer.empty()) continue;
    if (IsBuiltInName(answer)) {
      ShowError(sUVOColorCannotOverwrite);
      continue;
    }
    Name = answer;
    return true;
  }
}

void TUVOColorSchemeEditor::ColorSaveActionExecute() {
  String name;
  if (!AskSchemeName(name)) return;
  if (FTempColorSchemes->IndexOf(name) != -1 &&
      MessageDlg(Format(sUVOColorReplaceScheme, {name}), mtConfirmation, mbYesNo, 0) != mrYes)
    return;
  auto scheme = std::make_unique<TUVOColorScheme>(name, name);
  // The edited colours go to the new name; this method does not store them in the scheme shown
  // before.
  scheme->LoadFrom(FControls.ElementList->Items());
  FTempColorSchemes->Add(std::move(scheme));
  TComboBox& schemes = *FControls.ColorSchemeComboBox;
  Integer index = schemes.Items().IndexOf(name);
  // Both lists append, so the positions stay equal: with schemes 0 to 3, a new one becomes 4 in
  // each.
  if (index == -1) index = schemes.Items().Add(name);
  schemes.SetItemIndex(index);
  FCurrentlySelectedColor = FTempColorSchemes->IndexOf(name);
}

bool TUVOColorSchemeEditor::CanRemoveScheme() const {
  const Integer shown = FControls.ColorSchemeComboBox->ItemIndex();
  // The test for -1 has to precede ColorScheme, which raises on an index out of range.
  return FTempColorSchemes->Count() > 1 && shown != -1 && !FTempColorSchemes->ColorScheme(shown)->IsOEM();
}

void TUVOColorSchemeEditor::ColorRemoveActionExecute() {
  TComboBox& schemes = *FControls.ColorSchemeComboBox;
  if (schemes.Items().Count() <= 1) return;
  if (MessageDlg(Format(sUVOColorRemoveScheme, {schemes.Text()}), mtConfirmation, mbYesNo, 0) != mrYes) return;
  const Integer index = schemes.ItemIndex();
  FTempColorSchemes->Delete(index);
  schemes.Items().Delete(index);
  schemes.SetItemIndex(schemes.Items().Count() > 0 ? 0 : -1);
  // Keeps the next call from storing the removed scheme's colours: after deleting 4 of 0 to 5, the
  // former 5 sits at index 4 and would receive them.
  FCurrentlySelectedColor = -1;
  ColorSchemeComboBoxChange();
}

void TUVOColorSchemeEditor::Apply() {
  StoreElementColors();
  const bool useColors = FControls.cbUseColors->Checked();
  // Compared before Assign, which overwrites the live switch with the copy's. For the same reason
  // the selection and the switch are set after it.
  const bool useColorsChanged = UVOColorSchemes->UseColors() != useColors;
  UVOColorSchemes->Assign(*FTempColorSchemes);
  UVOColorSchemes->SetSelected(FControls.ColorSchemeComboBox->ItemIndex());
  UVOColorSchemes->SetUseColors(useColors);
  UVOColorSchemes->SaveAll(useColorsChanged);
}

}  // namespace uvobase
