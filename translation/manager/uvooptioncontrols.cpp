/*
 * Creates the controls of the option pages at fixed pixel positions and returns them in plain
 * structs of pointers. Check boxes, edits, the file name box and radio groups are tied to a
 * property set and a field name through Bind, so their values travel without code here. The
 * general, repository and form designer builders read the global UVOINTOptionProps, which has to
 * exist before they are called. The colour and font builders bind nothing and leave filling their
 * lists and grid to the caller.
 */
#include "translation/manager/uvooptioncontrols.h"

#include "platform/pantil/controls_place.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvoextoptionpage.h"
#include "translation/model/uvointoptionprop.h"

namespace uvobase {

using namespace pantil;

namespace {

TGroupBox* AddGroup(TComponent* Owner, TWinControl* Parent, const String& Name, const String& Caption,
                    const TRect& Bounds) {
  auto* group = Place<TGroupBox>(Owner, Parent, Name, Bounds);
  group->SetCaption(Caption);
  return group;
}

// Returns the control it was given, typed as before, so that creating and binding fit in one
// expression. The field is named by text, so the compiler does not notice a misspelt name.
template <class T>
T* Bind(T* Control, TRegistryPropSet* Set, const String& Field) {
  Control->SetPropSet(Set);
  Control->SetPropName(Field);
  return Control;
}

// One row of a group. Top is relative to the group, and rows follow each other at steps of 20.
hostkit::TPropCheckBox* AddCheck(TComponent* Owner, TWinControl* Parent, const String& Name, const String& Caption,
                                 TRegistryPropSet* Set, const String& Field, Integer Top) {
  auto* box = Place<hostkit::TPropCheckBox>(Owner, Parent, Name, Bounds(12, Top, 300, 17));
  box->SetCaption(Caption);
  return Bind(box, Set, Field);
}

// Sits to the right of a field that ends at 367: the editor box runs from 12 to 367 and the
// repository box from 76 to 367, which leaves a gap of 6 before 373. A wider field would run under
// the button.
TButton* AddBrowseButton(TComponent* Owner, TWinControl* Parent, const String& Name) {
  auto* button = Place<TButton>(Owner, Parent, Name, Bounds(373, 20, 25, 21));
  button->SetCaption(u"...");
  return button;
}

// Leaves the group unbound; the callers wrap the result in Bind, so the items already exist when
// the field is attached.
hostkit::TPropRadioGroup* AddRadioGroup(TComponent* Owner, TWinControl* Parent, const String& Name,
                                        const String& Caption, const TRect& Bounds,
                                        std::initializer_list<String> Items) {
  auto* group = Place<hostkit::TPropRadioGroup>(Owner, Parent, Name, Bounds);
  group->SetCaption(Caption);
  group->Items().WithUpdate([&] {
    for (const String& item : Items) group->Items().Add(item);
  });
  return group;
}

}  // namespace

// The groups are stacked by hand with a gap of 7: the first ends at 8 + 85 = 93 and the next
// starts at 100. Each check box takes 20 pixels of group height, 65 for two and 85 for three, so a
// further box means a taller group and a shift of all groups below it.
TUVOGeneralOptionControls BuildGeneralOptions(TComponent* Owner, TWinControl* Parent) {
  TUVOINTOptionProps& props = *UVOINTOptionProps;
  TUVOGeneralOptionControls c;
  c.ResDLLWizardGroup = AddGroup(Owner, Parent, u"ResDLLWizardGroup", sUVOExtOptionPageProgram, Bounds(8, 8, 409, 85));
  // Boxes in one group can belong to different sets: this one is in CommonPropSet, the other two
  // in UVOPropSet. With the editor in RQVPropSet the page spans three sets, and loading or saving
  // it has to cover them all.
  c.AutoQueryRepository = AddCheck(Owner, c.ResDLLWizardGroup, u"AutoQueryRepository", u"自动查询资源库(&A)",
                                   props.CommonPropSet, u"Automatically Query Repository", 20);
  c.AutoCompileProject = AddCheck(Owner, c.ResDLLWizardGroup, u"AutoCompileProject", u"自动编译工程(&C)",
                                  props.UVOPropSet, u"Automatically Compile Projects", 40);
  c.ShowTranslationManager =
      AddCheck(Owner, c.ResDLLWizardGroup, u"ShowTranslationManager", u"RDW 后显示翻译管理器(&T)", props.UVOPropSet,
               u"Show Translation Manager After RDW", 60);
  c.gbTM = AddGroup(Owner, Parent, u"gbTM", sUVOExtOptionPageExternalTM, Bounds(8, 100, 409, 65));
  c.AutomaticallyQuoteStrings = AddCheck(Owner, c.gbTM, u"AutomaticallyQuoteStrings", u"自动引用字符串(&Q)",
                                         props.CommonPropSet, u"Automatically Quote Strings", 20);
  // This field name and HideEmptyItems are written without spaces, unlike the others. They are
  // keys, so the spelling has to stay.
  c.UseNewlyTranslated = AddCheck(Owner, c.gbTM, u"UseNewlyTranslated", u"使用 'NewlyTranslated' 状态(&U)",
                                  props.CommonPropSet, u"UseNewlyTranslated", 40);
  c.gbMisc = AddGroup(Owner, Parent, u"gbMisc", u" 杂项 ", Bounds(8, 172, 409, 65));
  c.AutoSaveFiles = AddCheck(Owner, c.gbMisc, u"AutoSaveFiles", u"自动保存文件(&O)", props.CommonPropSet,
                             u"Automatically Save Files", 20);
  c.HideEmptyItems =
      AddCheck(Owner, c.gbMisc, u"HideEmptyItems", u"隐藏空项目(&I)", props.CommonPropSet, u"HideEmptyItems", 40);
  c.gbExternalEditor = AddGroup(Owner, Parent, u"gbExternalEditor", u" 外部编辑器(&E) ", Bounds(8, 244, 409, 53));
  c.ebEditor = Bind(Place<hostkit::TPropEdit>(Owner, c.gbExternalEditor, u"ebEditor", Bounds(12, 20, 355, 21)),
                    props.RQVPropSet, u"EditorFilename");
  c.btnEditor = AddBrowseButton(Owner, c.gbExternalEditor, u"btnEditor");
  return c;
}

TUVORepositoryOptionControls BuildRepositoryOptions(TComponent* Owner, TWinControl* Parent) {
  TUVOINTOptionProps& props = *UVOINTOptionProps;
  TUVORepositoryOptionControls c;
  c.RepositoryGroup = AddGroup(Owner, Parent, u"RepositoryGroup", u" 翻译资源库 ", Bounds(8, 8, 409, 57));
  auto* label = Place<TLabel>(Owner, c.RepositoryGroup, u"RepositoryFilenameLabel", Bounds(12, 24, 60, 13));
  label->SetCaption(u"文件名(&N) :");
  c.RepositoryFilenameComboBox = Place<hostkit::TPropHistoryComboBox>(
      Owner, c.RepositoryGroup, u"RepositoryFilenameComboBox", Bounds(76, 20, 291, 21));
  // The history needs its own manager and name, apart from the set and field that hold the current
  // file name.
  c.RepositoryFilenameComboBox->SetHistoryManager(props.UVOHistoryManager);
  c.RepositoryFilenameComboBox->SetHistoryName(u"hlRepositoryFilename");
  Bind(c.RepositoryFilenameComboBox, props.RepositoryPropSet, u"Filename");
  c.RepositoryBrowse = AddBrowseButton(Owner, c.RepositoryGroup, u"RepositoryBrowse");
  // The items stand for the fields' values by position.
  c.DuplicateActionGroup =
      Bind(AddRadioGroup(Owner, Parent, u"DuplicateActionGroup", u" 重复操作 ", Bounds(8, 72, 200, 129),
                         {u"跳过(&S)", u"添加(\r\nA)(&A)", u"强制添加(&F)", u"替换(&R)", u"显示选定内容(&D)"}),
           props.AddToRepositoryPropSet, u"DuplicateAction");
  // The radio groups grow by 20 pixels per item on top of 29: three items take 89, the five beside
  // them 129. As positions are the stored values, inserting or moving an item would change the
  // meaning of saved settings; a new one belongs at the end. The two groups write to different
  // sets.
  c.MultipleFindActionGroup =
      Bind(AddRadioGroup(Owner, Parent, u"MultipleFindActionGroup", u" 多个查找操作 ", Bounds(216, 72, 200, 89),
                         {u"跳过(&K)", u"第一次使用(&U)", u"显示选定内容(&I)"}),
           props.GetFromRepositoryPropSet, u"MultipleFindAction");
  return c;
}

// The members inside Editor are the ones the colour editor's own struct holds; the group box,
// actions and buttons are kept beside it. Schemes and elements are not filled in here.
TUVOColorOptionControls BuildColorOptions(TComponent* Owner, TWinControl* Parent, const String& SaveHint) {
  TUVOColorOptionControls c;
  auto* schemeLabel = Place<TLabel>(Owner, Parent, u"ColorSchemeLabel", Bounds(8, 8, 120, 13));
  schemeLabel->SetCaption(u"配色方案(&C):");
  c.Editor.ColorSchemeComboBox = Place<TComboBox>(Owner, Parent, u"ColorSchemeComboBox", Bounds(8, 24, 193, 21));
  c.Editor.ColorSchemeComboBox->SetStyle(csDropDownList);
  auto* elementLabel = Place<TLabel>(Owner, Parent, u"ElementLabel", Bounds(8, 52, 120, 13));
  elementLabel->SetCaption(u"元素(&E):");
  c.Editor.ElementList = Place<TListBox>(Owner, Parent, u"ElementList", Bounds(8, 68, 193, 164));
  // An owner-drawn list paints no items by itself, so the caller has to supply the drawing. The
  // fixed style also takes one height for all items, set next.
  c.Editor.ElementList->SetStyle(lbOwnerDrawFixed);
  c.Editor.ElementList->SetItemHeight(PPI96(16, 96));
  c.Editor.ColorGrid = Place<TPanel>(Owner, Parent, u"ColorGrid", Bounds(216, 24, 100, 100));
  c.Editor.ColorGrid->SetCaption(String());
  // Wide enough for the longest caption left of the bevel and the longest
  // role name right of it.
  c.SampleGroupBox = AddGroup(Owner, Parent, u"SampleGroupBox", u"示例", Bounds(216, 132, 281, 132));
  // Fills the group inside its frame: 2 + 277 = 279 of 281 across and 15 + 115 = 130 of 132 down.
  // The bevel shares this parent, so its position is measured from the group, not from the paint
  // box.
  c.Editor.SamplePaintBox = Place<TPaintBox>(Owner, c.SampleGroupBox, u"SamplePaintBox", Bounds(2, 15, 277, 115));
  c.Editor.SampleBevel = Place<TBevel>(Owner, c.SampleGroupBox, u"SampleBevel", Bounds(127, 19, 2, 107));
  c.Editor.SampleBevel->SetShape(bsLeftLine);
  c.Editor.cbUseColors = Place<TCheckBox>(Owner, Parent, u"cbUseColors", Bounds(8, 244, 193, 17));
  c.Editor.cbUseColors->SetCaption(u"使用的颜色(&U)");
  // Has to exist before the first call of the action lambda below, which attaches each new action
  // to it.
  c.ColorActionList = new TActionList(Owner);
  c.ColorActionList->SetName(u"ColorActionList");
  auto action = [&](const String& Name, const String& Caption, const String& Hint) {
    auto* result = new TAction(Owner);
    result->SetName(Name);
    result->SetActionList(c.ColorActionList);
    result->SetCaption(Caption);
    result->SetHint(Hint);
    return result;
  };
  // The actions have no handler yet; until the caller sets one, the buttons have nothing to run.
  c.ColorSaveAction = action(u"ColorSaveAction", u"另存为(&S)", SaveHint);
  c.ColorRemoveAction = action(u"ColorRemoveAction", u"删除(&R)", u"删除配色方案");
  // Caption and hint are copied once, so a later change to the action's texts does not reach its
  // button.
  auto button = [&](const String& Name, TAction* Action, Integer Top) {
    auto* result = Place<TButton>(Owner, Parent, Name, Bounds(324, Top, 97, 25));
    result->SetCaption(Action->Caption());
    result->SetHint(Action->Hint());
    // The pointer is captured by value because the handler outlives this function; a reference to
    // the parameter would dangle.
    result->OnClick = [Action](TObject*) { Action->Execute(); };
    return result;
  };
  c.ColorSaveButton = button(u"ColorSaveButton", c.ColorSaveAction, 24);
  c.ColorRemoveButton = button(u"ColorRemoveButton", c.ColorRemoveAction, 56);
  return c;
}

TUVOFontOptionControls BuildFontOptions(TComponent* Owner, TWinControl* Parent) {
  TUVOFontOptionControls c;
  c.GridFontsGroup = AddGroup(Owner, Parent, u"GridFontsGroup", u" 网格的字体(&G) ", Bounds(8, 8, 409, 300));
  c.GridFontsGrid = Place<TStringGrid>(Owner, c.GridFontsGroup, u"GridFontsGrid", Bounds(12, 20, 385, 200));
  c.GridFontsGrid->SetColCount(3);
  // No fixed column, but one fixed row for headings, so data starts at row 1. The heading and cell
  // texts are the caller's to write.
  c.GridFontsGrid->SetFixedCols(0);
  c.GridFontsGrid->SetFixedRows(1);
  // Adds to the grid's present options instead of replacing them. Together the two flags let the
  // user select several whole rows, so one font choice can serve more than one row.
  c.GridFontsGrid->SetOptions(c.GridFontsGrid->Options() + TGridOptions{goRowSelect, goRangeSelect});
  c.GridFontsGrid->SetScrollBars(ssVertical);
  auto* sampleLabel = Place<TLabel>(Owner, c.GridFontsGroup, u"GridFontsSampleLabel", Bounds(12, 232, 60, 13));
  sampleLabel->SetCaption(u"示例 :");
  c.GridFontsSample = Place<TPanel>(Owner, c.GridFontsGroup, u"GridFontsSample", Bounds(76, 228, 221, 57));
  c.GridFontsSample->SetCaption(sUVOGridFontSampleText);
  // Ends at 305 + 92 = 397, flush with the right edge of the grid at 12 + 385.
  c.FontButton = Place<TButton>(Owner, c.GridFontsGroup, u"FontButton", Bounds(305, 228, 92, 25));
  c.FontButton->SetCaption(u"字体(&F)...");
  return c;
}

// GroupBounds has to leave room for contents that reach 264 + 41 = 305 across and 42 + 21 = 63
// down.
TUVOFormDesignerOptionControls BuildFormDesignerOptions(TComponent* Owner, TWinControl* Parent,
                                                        const TRect& GroupBounds) {
  TRegistryPropSet* set = UVOINTOptionProps->FormDesignerPropSet;
  TUVOFormDesignerOptionControls c;
  c.gbFormDesigner = AddGroup(Owner, Parent, u"gbFormDesigner", u" 窗体设计器 ", GroupBounds);
  // Narrower than the shared AddCheck: 12 + 150 ends at 162, before the labels at 170, while a box
  // 300 wide would cover them.
  const auto addCheck = [&](const String& Name, const String& Caption, const String& Field, Integer Top) {
    auto* box = Place<hostkit::TPropCheckBox>(Owner, c.gbFormDesigner, Name, Bounds(12, Top, 150, 17));
    box->SetCaption(Caption);
    return Bind(box, set, Field);
  };
  // Makes a label and its edit from one base name: GridSizeX gives lbGridSizeX and ebGridSizeX.
  // The edit is returned and the label comes back through the reference.
  const auto addSize = [&](const String& Name, const String& Caption, const String& Field, Integer Top,
                           TLabel*& Label) {
    // The offset of 4 centres the label, 13 high, on the edit, 21 high.
    Label = Place<TLabel>(Owner, c.gbFormDesigner, u"lb" + Name, Caption, Bounds(170, Top + 4, 90, 13));
    auto* edit =
        Bind(Place<hostkit::TPropEdit>(Owner, c.gbFormDesigner, u"eb" + Name, Bounds(264, Top, 41, 21)), set, Field);
    // Lets the accelerator in the label's caption move the focus to the edit.
    Label->SetFocusControl(edit);
    return edit;
  };
  // Boxes start 2 pixels below the edits of the same row, 20 against 18 and 44 against 42, so that
  // both share a centre line.
  c.pcbDisplayGrid = addCheck(u"pcbDisplayGrid", u"显示网格(&G)", u"Display Grid", 20);
  c.pcbSnapToGrid = addCheck(u"pcbSnapToGrid", u"吸附网格(&P)", u"Snap to Grid", 44);
  c.ebGridSizeX = addSize(u"GridSizeX", u"表格尺寸X(&X): ", u"Grid Size X", 18, c.lbGridSizeX);
  c.ebGridSizeY = addSize(u"GridSizeY", u"表格尺寸Y(&Y): ", u"Grid Size Y", 42, c.lbGridSizeY);
  return c;
}

}  // namespace uvobase
