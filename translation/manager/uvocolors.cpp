/*
 * Holds the grid's colour schemes and keeps them in the registry, one sub-key per scheme below the
 * colour key. A scheme is a list of ten colours whose position is the role, and the same order
 * runs through the tables here and the lines of an editor's list. Initialize sets the key name,
 * creates the built-in schemes, lets stored ones replace them and installs the hook that reports
 * two mark colours. Readers get the current scheme through SelectedScheme, which falls back when
 * the stored selection does not fit. Finalize undoes this in reverse.
 */
#include "translation/manager/uvocolors.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvouihooks.h"
#include "translation/model/uvoutils_registry.h"

namespace uvobase {

// Exists between Initialize and Finalize; SelectedColorsScheme dereferences it without a test.
std::unique_ptr<TUVOColorSchemes> UVOColorSchemes;

namespace {

using namespace pantil;

// Set at unit start-up: UVOBaseRegKey + "\Color".
String ColorRegKey;

// One role's registry value name and its caption. The caption is a reference, so the string it
// names must outlive the table.
struct TRoleInfo {
  const char16_t* RegName;
  const String& DisName;
};

// Indexed by role number, so the order must match TUVOColor; a swapped pair would store and show
// one role's colour as the other's.
const std::array<TRoleInfo, UVOColorCount> kRoles = {{
    {u"EditBackgroundColor", sEditBackgroundColor},
    {u"EditForegroundColor", sEditForegroundColor},
    {u"Non_editBackgroundColor", sNon_EditBackgroundColor},
    {u"Non_editForegroundColor", sNon_EditForegroundColor},
    {u"SelectionBackgroundColor", sSelectionBackgroundColor},
    {u"SelectionForegroundColor", sSelectionForegroundColor},
    {u"UntranslatedItemColor", sUntranslatedItemColor},
    {u"TranslatedItemColor", sTranslatedItemColor},
    {u"Auto_TranslatedItemColor", sAuto_TranslatedItemColor},
    {u"UnusedItemColor", sUnusedItemColor},
}};

using TSchemeColors = std::array<TColor, UVOColorCount>;

// The colours stand in role order: "Classic" starts with navy and yellow, the edit field's
// background and text, and has red at 6 for untranslated items.
struct TBuiltInScheme {
  const String& Name;
  TSchemeColors Colors;
};

// Every new scheme starts with the colours of "Default".
const std::array<TBuiltInScheme, 4> kBuiltIns = {{
    {sColorSchemeClassic, {clNavy, clYellow, clNavy, clSilver, clSilver, clNavy, clRed, clGreen, clYellow, clGray}},
    {sColorSchemeDefault, {clWhite, clBlack, clGray, clWhite, clNavy, clWhite, clRed, clSilver, clYellow, clGray}},
    {sColorSchemeOcean, {clAqua, clBlack, clAqua, clGray, clBlue, clAqua, clRed, clLime, clYellow, clGray}},
    {sColorSchemeTwilight, {clBlack, clAqua, clBlack, clGray, clWhite, clBlack, clMaroon, clGreen, clOlive, clBlack}},
}};
// Bound to position 1, so "Default" must stay the second entry of kBuiltIns.
const TSchemeColors& kNewSchemeColors = kBuiltIns[1].Colors;

// Guards the vector accesses, which do not check by themselves: with a Count of 4, indexes 0 to 3
// pass, while -1 and 4 raise.
void CheckIndex(Integer Index, std::size_t Count) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= Count)
    throw EListError(u"List index out of bounds (%d)", {Index});
}

String SchemeKey(const String& RegName) {
  return RegName.empty() ? ColorRegKey : ColorRegKey + u"\\" + RegName;
}

}  // namespace

// Packs the colour number into the pointer value itself, so a list line can carry it without an
// allocation. The result points to no object and must not be dereferenced or freed.
TObject* ColorToObject(TColor Color) {
  return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Color));
}

TColor ObjectToColor(const TObject* Object) {
  return static_cast<TColor>(reinterpret_cast<std::intptr_t>(Object));
}

// --- TUVOColorScheme ---

TUVOColorScheme::TUVOColorScheme(const String& RegName, const String& DisName)
    : FSchemeDisName(DisName), FSchemeRegName(RegName) {
  // Adding the roles in ascending order makes each entry's position equal its role, which Entry
  // relies on.
  for (Integer role = 0; role < UVOColorCount; ++role)
    Add(kRoles[role].RegName, kRoles[role].DisName, kNewSchemeColors[role], static_cast<TUVOColor>(role));
}

// A registry name already present just takes the new colour and keeps its caption, role and
// position. The comparison is exact, unlike the search for scheme names.
void TUVOColorScheme::Add(const String& ColorRegName, const String& ColorDisName, TColor Color, TUVOColor Role) {
  for (auto entry = FUVOColorList.rbegin(); entry != FUVOColorList.rend(); ++entry) {
    if (entry->ColorRegName == ColorRegName) {
      entry->Color = Color;
      return;
    }
  }
  FUVOColorList.push_back({ColorRegName, ColorDisName, Role, Color});
}

void TUVOColorScheme::Clear() {
  FUVOColorList.clear();
}

void TUVOColorScheme::Delete(Integer Index) {
  CheckIndex(Index, FUVOColorList.size());
  // Later entries move down one place, so from here on their position no longer equals their role:
  // after deleting entry 3, Entry(4) yields role 5.
  FUVOColorList.erase(FUVOColorList.begin() + Index);
}

// Copies the names and the built-in flag as well as the colours; a caller that wants to keep its
// own names has to save them first.
void TUVOColorScheme::Assign(const TUVOColorScheme& Source) {
  FUVOColorList = Source.FUVOColorList;
  FIsOEM = Source.FIsOEM;
  FSchemeDisName = Source.FSchemeDisName;
  FSchemeRegName = Source.FSchemeRegName;
}

TUVOColorRec& TUVOColorScheme::Entry(TUVOColor Role) {
  CheckIndex(Role, FUVOColorList.size());
  return FUVOColorList[Role];
}

const TUVOColorRec& TUVOColorScheme::Entry(TUVOColor Role) const {
  CheckIndex(Role, FUVOColorList.size());
  return FUVOColorList[Role];
}

TColor TUVOColorScheme::GetColor(TUVOColor Role) const {
  return Entry(Role).Color;
}

void TUVOColorScheme::SetColor(TUVOColor Role, TColor Color) {
  Entry(Role).Color = Color;
}

String TUVOColorScheme::GetColorDisName(TUVOColor Role) const {
  return Entry(Role).ColorDisName;
}

String TUVOColorScheme::GetColorRegName(TUVOColor Role) const {
  return Entry(Role).ColorRegName;
}

// An empty Key reads from the colour key itself. If the key cannot be opened the scheme stays as
// it is, and the present colour serves as the default for each value read.
void TUVOColorScheme::LoadAll(const String& Key) {
  TUVORegistry registry;
  if (!registry.OpenKeyReadOnly(Key.empty() ? ColorRegKey : Key)) return;
  if (registry.ValueExists(u"IsOEM")) FIsOEM = registry.SafeReadInt(u"IsOEM", FIsOEM) != 0;
  for (Integer role = 0; role < UVOColorCount; ++role) {
    TUVOColorRec& entry = Entry(static_cast<TUVOColor>(role));
    entry.Color = registry.SafeReadInt(kRoles[role].RegName, entry.Color);
  }
}

// Writes below the scheme's own sub-key, creating it if needed; when it cannot be opened, nothing
// is written and no error is raised.
void TUVOColorScheme::SaveAll() const {
  TUVORegistry registry;
  if (!registry.OpenKey(SchemeKey(FSchemeRegName), true)) return;
  registry.WriteInteger(u"IsOEM", FIsOEM ? 1 : 0);
  for (Integer role = 0; role < UVOColorCount; ++role)
    registry.WriteInteger(kRoles[role].RegName, GetColor(static_cast<TUVOColor>(role)));
}

// Line i becomes role i, with the caption as text and the colour as its object. LoadFrom depends
// on this layout.
void TUVOColorScheme::CopyTo(TStrings& Lines) const {
  Lines.WithUpdate([&] {
    Lines.Clear();
    for (Integer role = 0; role < UVOColorCount; ++role) {
      const TUVOColorRec& entry = Entry(static_cast<TUVOColor>(role));
      Lines.AddObject(entry.ColorDisName, ColorToObject(entry.Color));
    }
  });
}

// Needs at least ten lines in role order. The texts are ignored; the objects alone carry the
// colours.
void TUVOColorScheme::LoadFrom(const TStrings& Lines) {
  for (Integer role = 0; role < UVOColorCount; ++role)
    SetColor(static_cast<TUVOColor>(role), ObjectToColor(Lines.Objects(role)));
}

// --- TUVOColorSchemes ---

TUVOColorSchemes::TUVOColorSchemes() {
  for (const TBuiltInScheme& builtIn : kBuiltIns) {
    auto scheme = std::make_unique<TUVOColorScheme>(builtIn.Name, builtIn.Name);
    // The flag protects the scheme from removal in the editor and makes it a fallback in
    // SelectionIndex.
    scheme->FIsOEM = true;
    for (Integer role = 0; role < UVOColorCount; ++role)
      scheme->SetColor(static_cast<TUVOColor>(role), builtIn.Colors[role]);
    FColorSchemes.push_back(std::move(scheme));
  }
}

// Takes ownership and returns the scheme's index. A name already stored, compared without case,
// keeps its place and gets the new colours: adding "NIGHT" to a list with "Night" at 4 returns 4,
// and the name stays "Night".
Integer TUVOColorSchemes::Add(std::unique_ptr<TUVOColorScheme> Scheme) {
  const Integer index = IndexOf(Scheme->SchemeRegName());
  if (index < 0) {
    FColorSchemes.push_back(std::move(Scheme));
    return GetCount() - 1;
  }
  // The stored scheme keeps its names, so its sub-key is not renamed by a
  // name typed in another letter case.
  TUVOColorScheme& existing = *FColorSchemes[index];
  // Set aside because Assign overwrites both names.
  String regName = std::move(existing.FSchemeRegName);
  String disName = std::move(existing.FSchemeDisName);
  existing.Assign(*Scheme);
  existing.FSchemeRegName = std::move(regName);
  existing.FSchemeDisName = std::move(disName);
  return index;
}

void TUVOColorSchemes::Clear() {
  FColorSchemes.clear();
}

void TUVOColorSchemes::Delete(Integer Index) {
  CheckIndex(Index, FColorSchemes.size());
  // FSelected is not adjusted, so the caller has to set the selection again, as the editor's Apply
  // does.
  FColorSchemes.erase(FColorSchemes.begin() + Index);
}

void TUVOColorSchemes::SetColorScheme(Integer Index, std::unique_ptr<TUVOColorScheme> Scheme) {
  CheckIndex(Index, FColorSchemes.size());
  FColorSchemes[Index] = std::move(Scheme);
}

TUVOColorScheme* TUVOColorSchemes::GetColorScheme(Integer Index) const {
  CheckIndex(Index, FColorSchemes.size());
  return FColorSchemes[Index].get();
}

void TUVOColorSchemes::Assign(const TUVOColorSchemes& Source) {
  // Without this test, Clear would empty the source before it is copied.
  if (&Source == this) return;
  Clear();
  for (const auto& sourceScheme : Source.FColorSchemes) {
    // The empty names are placeholders that Assign replaces before Add looks the name up. Each
    // scheme is a new object, so later edits to one list do not reach the other, and pointers into
    // the old list are no longer valid.
    auto scheme = std::make_unique<TUVOColorScheme>(String(), String());
    scheme->Assign(*sourceScheme);
    Add(std::move(scheme));
  }
  FSelected = Source.FSelected;
  FUseColors = Source.FUseColors;
}

Integer TUVOColorSchemes::IndexOf(const String& Name) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (AnsiSameText(FColorSchemes[i]->SchemeRegName(), Name)) return i;
  return -1;
}

// Tries the stored index, then the first built-in scheme, then index 0; -1 means the list is
// empty. With five schemes and FSelected at 7, a built-in at 0 gives 0.
Integer TUVOColorSchemes::SelectionIndex() const {
  if (FSelected >= 0 && FSelected < GetCount()) return FSelected;
  for (Integer i = 0; i < GetCount(); ++i)
    if (FColorSchemes[i]->IsOEM()) return i;
  return FColorSchemes.empty() ? -1 : 0;
}

TUVOColorScheme* TUVOColorSchemes::SelectedScheme() const {
  const Integer index = SelectionIndex();
  return index < 0 ? nullptr : FColorSchemes[index].get();
}

void TUVOColorSchemes::LoadAll() {
  TUVORegistry registry;
  if (!registry.OpenKeyReadOnly(ColorRegKey)) return;
  TStringList names;
  registry.GetKeyNames(names);
  if (names.Count() > 0) {
    // Stored schemes replace the built-in ones as a whole; with no sub-keys, the constructor's
    // four remain.
    Clear();
    for (Integer i = 0; i < names.Count(); ++i) {
      auto scheme = std::make_unique<TUVOColorScheme>(names.Strings(i), names.Strings(i));
      scheme->LoadAll(SchemeKey(names.Strings(i)));
      Add(std::move(scheme));
    }
  }
  if (registry.ValueExists(u"Selected")) {
    // The selection is stored by name, because an index would point elsewhere if the sub-keys were
    // listed in a different order.
    FSelected = IndexOf(registry.SafeReadStr(u"Selected", String()));
    // A selection that names no scheme must still paint with one.
    if (FSelected < 0) FSelected = SelectionIndex();
  } else {
    FSelected = 0;
  }
  // A missing value counts as switched on.
  FUseColors = registry.SafeReadInt(u"UseColors", 1) != 0;
}

void TUVOColorSchemes::SaveAll(bool UseColorsChanged) const {
  TUVORegistry registry;
  // Clears the whole key first, so sub-keys of removed schemes do not come back at the next
  // LoadAll.
  registry.DeleteKey(ColorRegKey);
  if (!registry.OpenKey(ColorRegKey, true)) return;
  // Goes through the fallback, so an index out of range is saved as the name of the scheme really
  // used.
  const TUVOColorScheme* selected = SelectedScheme();
  registry.WriteString(u"Selected", selected != nullptr ? selected->SchemeRegName() : String());
  registry.WriteInteger(u"UseColors", FUseColors ? 1 : 0);
  registry.CloseKey();
  for (const auto& scheme : FColorSchemes) scheme->SaveAll();
  // The file types' status images are drawn in the scheme's colours; the
  // tree's icons change only when colouring was switched on or off.
  UpdateGlobalTreeViewImages(UseColorsChanged);
}

TUVOColorScheme* SelectedColorsScheme() {
  return UVOColorSchemes->SelectedScheme();
}

namespace uvocolors {

namespace {
// The hook start-up found, which shutdown puts back.
TMarkColorsFunc FoundMarkColorsFunc = nullptr;
}  // namespace

// The order matters: LoadAll needs the key name, and the hook needs the schemes. LoadAll clears
// the built-in schemes just when it has others to add, so the hook finds a scheme to read.
void Initialize() {
  ColorRegKey = UVOBaseRegKey() + u"\\Color";
  UVOColorSchemes = std::make_unique<TUVOColorSchemes>();
  UVOColorSchemes->LoadAll();
  // Keeps the previous hook for Finalize. The new one looks up the selected scheme at each call,
  // so a changed selection takes effect without installing it again.
  FoundMarkColorsFunc = std::exchange(MarkColorsFunc, []() -> std::array<TColor, 2> {
    const TUVOColorScheme& scheme = *SelectedColorsScheme();
    return {scheme.GetColor(iclUntranslatedItemColor), scheme.GetColor(iclAuto_TranslatedItemColor)};
  });
}

void Finalize() {
  // The hook goes back first, since the installed one reads UVOColorSchemes, which the next line
  // frees.
  MarkColorsFunc = std::exchange(FoundMarkColorsFunc, nullptr);
  UVOColorSchemes.reset();
  ColorRegKey.clear();
}

}  // namespace uvocolors

}  // namespace uvobase
