// Editing the grid's colour schemes on a working copy, as the options dialog
// of the stand-alone manager and the host's colour option page both do: a
// scheme box, the list of the ten roles with their colours, sixteen palette
// panels, the use-colours switch and a sample. The copy reaches
// UVOColorSchemes only through Apply, so a cancelled dialog changes nothing.
#pragma once

#include <memory>

#include "platform/pantil/extctrls.h"
#include "platform/pantil/stdctrls.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvogridfonts.h"

namespace uvobase {

inline const String sUVOColorSaveCaption = u"保存新的颜色方案";
inline const String sUVOColorSavePrompt = u"输入新的颜色方案的名称:";
inline const String sUVOColorCannotOverwrite = u"不能覆盖原始颜色方案。";
inline const String sUVOColorReplaceScheme = u"颜色方案\"%s\"已存在.替换颜色方案？";
inline const String sUVOColorRemoveScheme = u"删除颜色方案\"%s\"？";
inline const String sUVOColorSampleEdit = u"编辑字段颜色";
inline const String sUVOColorSampleNonEdit = u"非编辑字段颜色";
inline const String sUVOColorSampleSelection = u"选择内容颜色";

// The controls the editor works on; they belong to the caller's form.
struct TUVOColorControls {
  pantil::TComboBox* ColorSchemeComboBox = nullptr;
  pantil::TListBox* ElementList = nullptr;
  pantil::TPanel* ColorGrid = nullptr;
  pantil::TPaintBox* SamplePaintBox = nullptr;
  pantil::TBevel* SampleBevel = nullptr;
  pantil::TCheckBox* cbUseColors = nullptr;
};

class TUVOColorSchemeEditor {
 public:
  // Takes a copy of UVOColorSchemes; shows nothing yet.
  explicit TUVOColorSchemeEditor(const TUVOColorControls& Controls);

  TUVOColorSchemes& TempColorSchemes() const { return *FTempColorSchemes; }
  // The index of the scheme ElementList shows; -1 when none.
  Integer CurrentlySelectedColor() const { return FCurrentlySelectedColor; }

  // Fills ColorGrid with the sixteen palette panels (owned by Owner, a
  // click runs PanelClick), shows the use-colours switch, lists the schemes
  // and shows the selected one (the first when none is).
  void LoadColors(TComponent* Owner, const TNotifyEvent& PanelClick);
  // The scheme box's choice: the shown scheme first takes back the list's
  // colours, then the chosen one fills the list.
  void ColorSchemeComboBoxChange();
  // The selected element takes the colour of the palette panel Sender; a
  // beep without a selected element.
  void PanelClick(TObject* Sender);
  // Each element line: a swatch of its colour, then its name.
  void ElementListDrawItem(Integer Index, const pantil::TRect& Rect);
  // The sample of the colours now in the list.
  void SamplePaintBoxPaint();
  // Asks for a name (not empty, not a built-in scheme's) and keeps the
  // list's colours as a new scheme of that name, after a confirmation when
  // the name is taken.
  void ColorSaveActionExecute();
  // After a confirmation, drops the shown scheme and shows the first one.
  void ColorRemoveActionExecute();
  // Whether the shown scheme may be removed: not a built-in one, and not
  // the last.
  bool CanRemoveScheme() const;
  // The shown scheme takes the list's colours; UVOColorSchemes takes the
  // copy, the shown scheme as selected and the use-colours switch, and is
  // saved.
  void Apply();

 private:
  // The colours now in ElementList into the shown scheme of the copy.
  void StoreElementColors();
  // The colour ElementList now holds for a role.
  TColor ElementColor(Integer Role) const;
  // Asks for a new scheme's name; false when the user cancels.
  bool AskSchemeName(String& Name);

  TUVOColorControls FControls;
  std::unique_ptr<TUVOColorSchemes> FTempColorSchemes;
  Integer FCurrentlySelectedColor = -1;
};

}  // namespace uvobase
