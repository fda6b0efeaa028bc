// Colour schemes of the translation grid: a scheme gives a colour to each of
// ten roles (editable and read-only cells, the selection, and one colour per
// translation state). One shared list holds the schemes, the selected one and
// the switch that turns colouring by scheme on or off; it is kept in the
// registry under UVOBaseRegKey + "\Color", one sub-key per scheme.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/graphics.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/system.h"
#include "platform/rtl/tobject.h"

namespace uvobase {

using namespace rtl;
using pantil::TColor;

// The colour roles; the ordinal is the role's position in every scheme.
enum TUVOColor {
  iclEditBackgroundColor,
  iclEditForegroundColor,
  iclNon_EditBackgroundColor,
  iclNon_EditForegroundColor,
  iclSelectionBackground,
  iclSelectionForeground,
  iclUntranslatedItemColor,
  iclTranslatedItemColor,
  iclAuto_TranslatedItemColor,
  iclUnusedItemColor
};
inline constexpr Integer UVOColorCount = iclUnusedItemColor + 1;

inline const String sEditBackgroundColor = u"编辑背景颜色";
inline const String sEditForegroundColor = u"编辑前景色";
inline const String sNon_EditBackgroundColor = u"非编辑背景颜色";
inline const String sNon_EditForegroundColor = u"非编辑前景色";
inline const String sSelectionBackgroundColor = u"选择内容背景颜色";
inline const String sSelectionForegroundColor = u"选择内容前景色";
inline const String sUntranslatedItemColor = u"未翻译的项的颜色";
inline const String sTranslatedItemColor = u"已翻译项颜色";
inline const String sAuto_TranslatedItemColor = u"自动翻译的项的颜色";
inline const String sUnusedItemColor = u"未使用的项的颜色";

// The built-in schemes' names, used as display and registry names alike.
inline const String sColorSchemeClassic = u"传统";
inline const String sColorSchemeDefault = u"默认";
inline const String sColorSchemeOcean = u"海洋";
inline const String sColorSchemeTwilight = u"黄昏";

// String lists carry a colour in the object slot of a line, as an integer
// that is never dereferenced.
TObject* ColorToObject(TColor Color);
TColor ObjectToColor(const TObject* Object);

// One entry of a scheme.
struct TUVOColorRec {
  // The registry value name of the role; spelled as stored
  // ("Non_editBackgroundColor", "SelectionBackgroundColor").
  String ColorRegName;
  String ColorDisName;
  TUVOColor UVOColor = iclEditBackgroundColor;
  TColor Color = 0;
};

class TUVOColorScheme : public TObject {
 public:
  // Ten entries in role order with the colours of the "Default" scheme; not
  // built in.
  TUVOColorScheme(const String& RegName, const String& DisName);

  // Replaces the colour of the last entry named ColorRegName (compared
  // exactly); appends an entry when there is none.
  void Add(const String& ColorRegName, const String& ColorDisName, TColor Color, TUVOColor Role);
  void Clear();
  // Raises EListError outside 0..Count-1.
  void Delete(Integer Index);
  // Every entry, the built-in flag and both names.
  void Assign(const TUVOColorScheme& Source);

  // The entry at the role's position; raises EListError when the scheme has
  // fewer entries.
  TColor GetColor(TUVOColor Role) const;
  void SetColor(TUVOColor Role, TColor Color);
  String GetColorDisName(TUVOColor Role) const;
  String GetColorRegName(TUVOColor Role) const;
  Integer GetCount() const { return static_cast<Integer>(FUVOColorList.size()); }
  Integer Count() const { return GetCount(); }

  // Built-in schemes cannot be removed in the option pages.
  bool IsOEM() const { return FIsOEM; }
  const String& SchemeDisName() const { return FSchemeDisName; }
  // The scheme's identity: its sub-key's name and the key of every lookup.
  const String& SchemeRegName() const { return FSchemeRegName; }

  // Reads the built-in flag and the colours from Key (the list's key when
  // empty); a key that does not open, or a value that is missing or not an
  // integer, leaves what it would set as it is.
  void LoadAll(const String& Key);
  // Writes the flag and every colour to the scheme's sub-key of the list's
  // key, creating it; writes nothing when it cannot be opened.
  void SaveAll() const;

  // Ten lines in role order: the display text, with the colour as the line's
  // object.
  void CopyTo(TStrings& Lines) const;
  // The colour of role i from the object of line i; Lines holds at least ten.
  void LoadFrom(const TStrings& Lines);

 private:
  friend class TUVOColorSchemes;

  TUVOColorRec& Entry(TUVOColor Role);
  const TUVOColorRec& Entry(TUVOColor Role) const;

  std::vector<TUVOColorRec> FUVOColorList;
  bool FIsOEM = false;
  String FSchemeDisName;
  String FSchemeRegName;
};

class TUVOColorSchemes : public TObject {
 public:
  // The four built-in schemes, "Default" selected, colouring on.
  TUVOColorSchemes();

  // Takes Scheme. A scheme whose registry name equals Scheme's ignoring
  // letter case takes Scheme's colours and flag in place, keeping its own
  // names and position, and Scheme is freed; else Scheme is appended.
  // Answers the scheme's index.
  Integer Add(std::unique_ptr<TUVOColorScheme> Scheme);
  void Clear();
  // Raise EListError outside 0..Count-1.
  void Delete(Integer Index);
  void SetColorScheme(Integer Index, std::unique_ptr<TUVOColorScheme> Scheme);
  TUVOColorScheme* GetColorScheme(Integer Index) const;
  TUVOColorScheme* ColorScheme(Integer Index) const { return GetColorScheme(Index); }
  // Copies of every scheme, the selection and the switch.
  void Assign(const TUVOColorSchemes& Source);

  Integer GetCount() const { return static_cast<Integer>(FColorSchemes.size()); }
  Integer Count() const { return GetCount(); }
  // The first scheme whose registry name equals Name ignoring letter case;
  // -1 when none does.
  Integer IndexOf(const String& Name) const;

  // Replaces the list by the schemes stored as sub-keys (in the registry's
  // order) when there are any, then reads the selection and the switch. A
  // stored selection that names no scheme selects the first built-in scheme
  // (the first scheme when none is built in).
  void LoadAll();
  // Replaces the stored list by this one: the old key goes with all its
  // sub-keys, then the selection, the switch and every scheme are written.
  // Once written, the file types' status images are redrawn in the new
  // colours and, with UseColorsChanged, the project tree's icons are set
  // again (UpdateGlobalTreeViewImages). A key that cannot be created writes
  // and redraws nothing.
  void SaveAll(bool UseColorsChanged) const;

  // The option pages set both directly.
  Integer Selected() const { return FSelected; }
  void SetSelected(Integer Value) { FSelected = Value; }
  bool UseColors() const { return FUseColors; }
  void SetUseColors(bool Value) { FUseColors = Value; }

  // The scheme at the selection; while the selection names no scheme, the
  // first built-in scheme, else the first scheme; null for an empty list.
  TUVOColorScheme* SelectedScheme() const;

 private:
  // FSelected while it names a scheme, else the index SelectedScheme falls
  // back on; -1 for an empty list.
  Integer SelectionIndex() const;

  std::vector<std::unique_ptr<TUVOColorScheme>> FColorSchemes;
  Integer FSelected = 1;
  bool FUseColors = true;
};

extern std::unique_ptr<TUVOColorSchemes> UVOColorSchemes;

// UVOColorSchemes' selected scheme.
TUVOColorScheme* SelectedColorsScheme();

namespace uvocolors {
// Unit start-up builds the list's key and the shared list and loads it;
// shutdown frees the list and forgets the key.
void Initialize();
void Finalize();
}  // namespace uvocolors

}  // namespace uvobase
