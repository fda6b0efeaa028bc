/*
 * Declares the designer's settings as typed fields on one registry property set, loads them when
 * the object is made and writes them back on SaveOptions. Each field carries its value name,
 * default and caption, and the integer sizes of the grid carry a range too. After a save, the
 * event tells listeners first and then the browser library gets the default positioning. The
 * getters turn the numbers of the enum fields into answers callers can use directly.
 */
#include "html/designer/options/htmldesigneroptions.h"

#include <initializer_list>

#include "platform/browser/positioning.h"

namespace markdesk {

// Null until the host has made the settings. The constructor of the options page reads through it
// without a check, so the settings must exist before a page does.
THTMLDesignerAddInOptions* HTMLDesignerAddInOptions = nullptr;
hostkit::THostEvent<void(rtl::TObject*)> EvHTMLDesignerOptionsSaved;

THTMLDesignerAddInOptions::THTMLDesignerAddInOptions(TComponent* AOwner)
    : TDesignerAddInOptions(AOwner, kHTMLDesignerOptionsPageClass) {
  auto* set = DesignerOptions = NewPropSet(this, u"DesignerOptions", u"HTMLDesigner\\General");
  DesignerOptGridSizeX = NewIntegerField(set, u"GridSizeX", 8, u"Grid Size X", 2, 500);
  DesignerOptGridSizeY = NewIntegerField(set, u"GridSizeY", 8, u"GridSizeY", 2, 500);
  DesignerOptShowGrid = NewBooleanField(set, u"ShowGrid", true, u"ShowGrid");
  DesignerOptSnapToGrid = NewBooleanField(set, u"SnapToGrid", true, u"对齐网格");
  DesignerOptionsUseTheme =
      NewBooleanField(set, u"UseWindowsTheme", true, u"HTML 控件使用 Windows 主题 （需要 Windows XP）");
  TagEditorSplitterPos = NewIntegerField(set, u"TagEditorSplitterPos", 100, u"TagEditorSplitterPos");
  DesignerDisplayTagEditor = NewBooleanField(set, u"DisplayTagEditor", false, u"显示标签编辑器");
  DesignerInsertDIVonReturn =
      NewBooleanField(set, u"InsertDIVonReturn", false, u"返回键被按下时插入 DIV 标签 （默认为 P 标签）");
  DesignerHighlightColor = NewStringField(set, u"HighlightColor", u"#FFFFD7", u"突出显示颜色");
  DesignerAllowEditingASPNETTags = NewBooleanField(set, u"AllowEditingASPNETTags", true, u"启用 ASP.net 标签编辑");
  DesignerHighlightTagEditorTag =
      NewBooleanField(set, u"HighlightTagEditorTag", false, u"标签编辑器中进行编辑时，突出显示设计器");
  TrayPanelSplitterPos = NewIntegerField(set, u"TrayPanelSplitterPos", 100, u"TrayPanelSplitterPos");
  DesignerMaxInsiteErrors = NewIntegerField(set, u"MaxInsiteErrors", 100, u"MaxInsiteErrors");
  DesignerCodeFolding = NewBooleanField(set, u"HTMLCodeFolding", false, u"HTMLCodeFolding");
  // GetDefaultPositioning tests the number after the "=", not the place in the list: Flow Layout
  // comes first but is 1, which gives true, and Grid Layout is 0, which gives false.
  DefaultPageLayoutEnumPropField =
      NewEnumField(set, u"DefaultPageLayout", {u"Flow Layout=1", u"Grid Layout=0"}, 1, u"DefaultPageLayout");
  DefaultEditorViewEnumPropField =
      NewEnumField(set, u"DefaultEditorView", {u"Designer=0", u"Markup Editor=1"}, 0, u"DefaultEditorView");
  AspDefaultEditorViewEnumPropField = NewEnumField(
      set, u"AspDefaultEditorView", {u"Designer=0", u"Markup Editor=1", u"Code Editor=2"}, 0, u"AspDefaultEditorView");
  DesignerHighlightErrorColor = NewStringField(set, u"HighlightErrorColor", u"lightpink", u"突出显示颜色错误");
  DesignerUseErrorHighlight = NewBooleanField(set, u"UseErrorHighlight", false, u"使用错误突出显示");
  DesignerAutoShowSmartTasks = NewBooleanField(set, u"AutoShowSmartTasks", true, u"创建控件时，自动显示智能的任务(&A)");
  // The settings the designer applies when they are saved tell the host they
  // changed; the others are only stored.
  for (hostkit::TPropField* field : std::initializer_list<hostkit::TPropField*>{
           DesignerOptGridSizeX, DesignerOptGridSizeY, DesignerOptShowGrid, DesignerOptSnapToGrid,
           DesignerOptionsUseTheme, TagEditorSplitterPos, DesignerDisplayTagEditor, DesignerInsertDIVonReturn,
           DesignerHighlightColor}) {
    // The cast matches the object to the base class whose OptionChanged is bound here.
    field->OnChange = {static_cast<hostkit::TAddInOptionsEx*>(this), &hostkit::TAddInOptionsEx::OptionChanged};
  }
  // Comes last, when every field has been made on the set.
  DesignerOptions->LoadPropValues();
}

// The fields are stored before the event fires, so a handler finds the new values in the set. The
// browser still has its earlier default positioning while Fire runs.
void THTMLDesignerAddInOptions::SaveOptions() {
  TDesignerAddInOptions::SaveOptions();
  DesignerOptions->SavePropValues();
  EvHTMLDesignerOptionsSaved.Fire(this);
  // New elements go where the default page layout says.
  browser::SetDefaultPositioning(GetDefaultPositioning() ? 1 : 0);
}

bool THTMLDesignerAddInOptions::GetDefaultEditorView() const {
  return DefaultEditorViewEnumPropField->Value() != 0;
}

bool THTMLDesignerAddInOptions::GetDefaultPositioning() const {
  return DefaultPageLayoutEnumPropField->Value() != 0;
}

// Any number other than 1 or 2 counts as the designer: a stored 7 or -1 comes back as 0, so
// callers need handle three views only.
Integer THTMLDesignerAddInOptions::GetAspDefaultEditorView() const {
  const Integer view = AspDefaultEditorViewEnumPropField->Value();
  return view == 1 || view == 2 ? view : 0;
}

namespace htmldesigneroptions {

// Takes the address of the global pointer, not its value, which is still null at this point.
void Initialize() {
  hostkit::EnvironmentOptions().RegisterAddInOptions(&HTMLDesignerAddInOptions);
}

void Finalize() {
  hostkit::EnvironmentOptions().UnregisterAddInOptions<THTMLDesignerAddInOptions>();
}

}  // namespace htmldesigneroptions

}  // namespace markdesk
