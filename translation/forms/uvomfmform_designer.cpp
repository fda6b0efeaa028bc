// Between the form editor and the designer of the shown translated form:
// edited translations go into the form, and the designer's moves, resizes
// and selections come back into the grid.
#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/win/codepages.h"
#include "translation/forms/uvoformutils.h"
#include "translation/forms/uvomfmform.h"
#include "translation/forms/uvomfmmgr.h"
#include "translation/forms/uvomfmviewer.h"

namespace mfm160 {

using namespace uvobase;

namespace {

TUVOMFMForm* EditorForm() {
  return static_cast<TUVOMFMForm*>(MFMTranslator()->GetForm());
}

// An object segment's name, without its kind letter.
StringView SegmentName(StringView S) {
  return S.size() >= 2 && S[1] == u':' ? S.substr(2) : S;
}

// The value a coded translation gives the form: a string literal's text,
// else the coded text itself.
String FormValue(const String& Coded) {
  const std::string text = win::StringToAnsi(Coded);
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
  if (!StartsFormLiteral(text, at)) return Coded;
  try {
    return ReadFormLiteral(text, at);
  } catch (const pantil::EParserError&) {
    // The parser's errors count as handled: the coded text goes as it is.
    return Coded;
  }
}

}  // namespace

bool MatchDesignerPath(const String& AID, const String& APath, String& Rest) {
  // Inherited and inline components carry their own kind letters in item
  // identifiers, while the designer names every component with "O:"; so
  // the names are compared segment by segment.
  std::size_t at = 0;
  for (std::size_t from = 0; from <= APath.size();) {
    const std::size_t dot = std::min(APath.find(u'.', from), APath.size());
    const StringView want = SegmentName(StringView(APath).substr(from, dot - from));
    const std::size_t end = AID.find(u'.', at);
    if (end == String::npos) return false;
    const StringView segment = StringView(AID).substr(at, end - at);
    // Only component segments, which carry their kind letter: a property
    // of the parent named like the component (the form's Font for a button
    // named Font) is none.
    if (segment.size() < 2 || segment[1] != u':') return false;
    if (AnsiCompareText(want, SegmentName(segment)) != 0) return false;
    at = end + 1;
    from = dot + 1;
  }
  Rest = AID.substr(at);
  return true;
}

void TUVOMFMForm::UVOGridCellValueChangedEvent(TObject* Sender, Integer ACol, Integer ARow) {
  TUVOTranslatorForm::UVOGridCellValueChangedEvent(Sender, ACol, ARow);
  if (Sender == nullptr) return;
  const ComPtr<IUVOFormDesigner> designer = MFMViewer().Designer();
  if (!designer) return;
  const String id = UVOGrid->Cells(EnumToCol(idColId), ARow);
  const String value = FormValue(UVOEncodeFormString(UVOGrid->Cells(EnumToCol(idColCurr), ARow)));
  designer->SetPropertyValue(GetObjectName(id), GetPropName(id), value);
}

void TUVOMFMForm::UpdateGridFromDesigner(const String& Path, std::vector<std::pair<String, Integer>> Pairs) {
  const Integer idCol = EnumToCol(idColId);
  const Integer xlatCol = EnumToCol(idColCurr);
  for (Integer row = UVOGrid->FixedRows(); row < UVOGrid->RowCount() && !Pairs.empty(); ++row) {
    String prop;
    if (!MatchDesignerPath(UVOGrid->Cells(idCol, row), Path, prop)) continue;
    const auto pair =
        std::find_if(Pairs.begin(), Pairs.end(), [&](const auto& P) { return AnsiCompareText(P.first, prop) == 0; });
    if (pair == Pairs.end()) continue;
    const String value = IntToStr(pair->second);
    // Each property is written once; the other pairs wait for later rows.
    Pairs.erase(pair);
    if (UVOGrid->Cells(xlatCol, row) == value) continue;
    UVOGrid->SetCells(xlatCol, row, value);
    UVOGrid->SetCol(xlatCol);
    ValidateText(UVOGrid, xlatCol, row);
    // Without a sender: the value came from the form and does not go back.
    UVOGridCellValueChangedEvent(nullptr, xlatCol, row);
    UpdateDirty(row);
    UVOGrid->UVOGridEnter(nullptr);
  }
}

void TUVOMFMForm::SelectComponent(const String& Path) {
  const Integer idCol = EnumToCol(idColId);
  for (Integer row = UVOGrid->FixedRows(); row < UVOGrid->RowCount(); ++row) {
    String prop;
    // The component's own properties, not those of its children.
    if (!MatchDesignerPath(UVOGrid->Cells(idCol, row), Path, prop) || prop.find(u':') != String::npos) continue;
    UVOGrid->SetRow(row);
    UVOGrid->SetCol(EnumToCol(idColCurr));
    return;
  }
}

void TUVOFormDesignerNotifier::ComponentMoved(const String& Path, Integer Left, Integer Top) {
  EditorForm()->UpdateGridFromDesigner(Path, {{u"Top", Top}, {u"Left", Left}});
}

void TUVOFormDesignerNotifier::ComponentResized(const String& Path, Integer Width, Integer Height) {
  EditorForm()->UpdateGridFromDesigner(
      Path, {{u"Height", Height}, {u"Width", Width}, {u"ClientHeight", Height}, {u"ClientWidth", Width}});
}

void TUVOFormDesignerNotifier::ComponentSelected(const String& Path) {
  EditorForm()->SelectComponent(Path);
}

}  // namespace mfm160
