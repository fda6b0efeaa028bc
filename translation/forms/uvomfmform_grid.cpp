// The form editor's grid: lines that set off the rows of one component from
// the next, and pick lists for translations of enumerated properties.
#include "platform/rtl/utf8.h"
#include "translation/forms/uvomfmform.h"
#include "translation/forms/uvomfmmgr.h"
#include "translation/manager/uvocolors.h"

namespace mfm160 {

using namespace uvobase;
using pantil::TColor;

namespace {

// A line that shows on every background of the scheme: black unless one of
// the backgrounds is black itself; then the text colour of editable cells,
// or of read-only cells when that one would vanish in a background.
TColor SeparatorColor(const TUVOColorScheme& Scheme) {
  const TColor selection = Scheme.GetColor(iclSelectionBackground);
  const TColor readOnly = Scheme.GetColor(iclNon_EditBackgroundColor);
  if (Scheme.GetColor(iclEditBackgroundColor) != 0 && readOnly != 0 && selection != 0) return pantil::clBlack;
  const TColor text = Scheme.GetColor(iclEditForegroundColor);
  return text == selection || text == readOnly ? Scheme.GetColor(iclNon_EditForegroundColor) : text;
}

}  // namespace

// Sorted up, a group's first row is at its top; sorted down, at its bottom.
// A line goes on both rows next to a group border, so that it shows whichever
// of the two is painted last.
void TUVOMFMForm::UVOGridDrawCell(TObject*, Integer, Integer ARow, const pantil::TRect& Rect, pantil::TGridDrawState) {
  TUVOGrid& grid = *UVOGrid;
  if (ARow < 2 || grid.ColDefs()->Count() == 0) return;
  const TSortDirection direction = grid.ColDefs()->Items(0)->SortDirection();
  if (direction == sdNone) return;
  const bool up = direction == sdUp;
  const Integer top = Rect.Top - grid.GridLineWidth();
  Integer y;
  if (grid.ObjectDelimeter(ARow) != 0)
    y = up ? top : Rect.Bottom;
  else if (up && ARow + 1 < grid.RowCount() && grid.ObjectDelimeter(ARow + 1) != 0)
    y = Rect.Bottom;
  else if (!up && grid.ObjectDelimeter(ARow - 1) != 0)
    y = top;
  else
    return;
  const TUVOColorScheme* scheme = SelectedColorsScheme();
  if (scheme == nullptr) return;
  pantil::TCanvas& canvas = *grid.Canvas();
  const TColor pen = canvas.Pen().Color();
  canvas.Pen().SetColor(SeparatorColor(*scheme));
  canvas.MoveTo(Rect.Left, y);
  canvas.LineTo(Rect.Right, y);
  canvas.Pen().SetColor(pen);
}

const pantil::TPropInfo* TUVOMFMForm::EnumeratedProperty(Integer ACol, Integer ARow) {
  ComPtr<IUVONotesItem> item;
  ComPtr<IUVOFormNotesItem> formItem;
  if (ACol != EnumToCol(idColCurr) || !GetItem(ARow, item) || !Supports(item, &formItem)) return nullptr;
  // The class as recorded may carry its child position or collection mark.
  const String className = GetClassName(formItem->GetClassType(), false, nullptr);
  const pantil::TClassInfo* classInfo = pantil::FindClassInfo(StringToUtf8(className));
  if (classInfo == nullptr) return nullptr;
  const pantil::TPropInfo* prop = pantil::GetPropInfo(*classInfo, StringToUtf8(GetPropName(item->GetID())));
  return prop != nullptr && prop->Kind == pantil::tkEnumeration ? prop : nullptr;
}

void TUVOMFMForm::UVOGridGetEditStyle(TObject*, Integer ACol, Integer ARow, pantil::TEditStyle& Value) {
  if (EnumeratedProperty(ACol, ARow) != nullptr) Value = pantil::esPickList;
}

void TUVOMFMForm::UVOGridGetPickListItems(Integer ACol, Integer ARow, TStrings* Items) {
  Items->Clear();
  if (const pantil::TPropInfo* prop = EnumeratedProperty(ACol, ARow))
    for (const std::string& name : prop->EnumNames) Items->Add(Utf8ToString(name));
}

}  // namespace mfm160
