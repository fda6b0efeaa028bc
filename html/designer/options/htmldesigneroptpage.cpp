/*
 * Builds the designer's options page in code and ties its controls to the settings by value name.
 * The constructor lays out four groups and binds the check boxes and lists at once, while the grid
 * size edits stay unbound until PropertySheetCreate has set their arrows. The highlight colour has
 * no bound control: the button opens the colour dialog, whose accept handler writes the setting
 * and repaints the sample. The settings object must exist before the page is made.
 */
#include "html/designer/options/htmldesigneroptpage.h"

#include "html/dialogs/webcolors.h"
#include "platform/pantil/controls_place.h"
#include "platform/pantil/graphics_colors.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

using pantil::Bounds;
using pantil::Place;

namespace {

// ValueName has to be spelled as in the constructor of THTMLDesignerAddInOptions, since the set
// and that name are all that link the box to its field.
hostkit::TPropCheckBox* NewCheckBox(TComponent* Owner, pantil::TWinControl* Parent, const String& Name,
                                    const String& Caption, hostkit::TRegistryPropSet* Set, const String& ValueName,
                                    const pantil::TRect& Rect) {
  auto* box = Place<hostkit::TPropCheckBox>(Owner, Parent, Name, Caption, Rect);
  box->SetPropSet(Set);
  box->SetPropName(ValueName);
  return box;
}

// The arrows stop at 200, short of the field's own range.
pantil::TUpDown* NewGridArrows(TComponent* Owner, pantil::TWinControl* Parent, const String& Name,
                               pantil::TWinControl* Edit) {
  // The lower limit of 2 is the same as that of the grid size fields.
  auto* arrows = Place<pantil::TUpDown>(Owner, Parent, Name);
  arrows->SetMin(2);
  arrows->SetMax(200);
  arrows->SetAssociate(Edit);
  return arrows;
}

}  // namespace

// The base class is given the designer's own property set, read through the global pointer before
// any of the page's controls exist.
THTMLDesignerOptions::THTMLDesignerOptions(TComponent* AOwner)
    : TDesignerOptionsPage(AOwner, HTMLDesignerAddInOptions->DesignerOptions) {
  SetCaption(u"HTML 选项");
  SetHelpContext(12461);
  GroupBox1 = Place<pantil::TGroupBox>(this, this, u"GroupBox1", u" 表格选项 ", Bounds(8, 8, 384, 96));
  chkbxShowGrid =
      NewCheckBox(this, GroupBox1, u"chkbxShowGrid", u"显示表格(&W)", FPropSet, u"ShowGrid", Bounds(12, 20, 160, 17));
  chkbxSnapToGrid = NewCheckBox(this, GroupBox1, u"chkbxSnapToGrid", u"吸附网格(&P)", FPropSet, u"SnapToGrid",
                                Bounds(12, 44, 160, 17));
  lblGridSize = Place<pantil::TLabel>(this, GroupBox1, u"lblGridSize", u"网格大小:", Bounds(190, 20, 80, 13));
  lblGridSizeX = Place<pantil::TLabel>(this, GroupBox1, u"lblGridSizeX", u"&X", Bounds(190, 44, 12, 13));
  // Left without a property set here, unlike the check boxes above; ShowGridSize binds it once the
  // arrows have their position.
  edtGridSizeX = Place<hostkit::TPropEdit>(this, GroupBox1, u"edtGridSizeX", Bounds(206, 40, 50, 21));
  updwnGridSizeX = NewGridArrows(this, GroupBox1, u"updwnGridSizeX", edtGridSizeX);
  updwnGridSizeX->OnClick = {this, &THTMLDesignerOptions::updwnGridSizeXClick};
  lblGridSizeX->SetFocusControl(edtGridSizeX);
  lblGridSizeY = Place<pantil::TLabel>(this, GroupBox1, u"lblGridSizeY", u"&Y", Bounds(280, 44, 12, 13));
  edtGridSizeY = Place<hostkit::TPropEdit>(this, GroupBox1, u"edtGridSizeY", Bounds(296, 40, 50, 21));
  updwnGridSizeY = NewGridArrows(this, GroupBox1, u"updwnGridSizeY", edtGridSizeY);
  updwnGridSizeY->OnClick = {this, &THTMLDesignerOptions::updwnGridSizeYClick};
  lblGridSizeY->SetFocusControl(edtGridSizeY);

  GroupBox2 = Place<pantil::TGroupBox>(this, this, u"GroupBox2", u" 设计器元素突出显示 ", Bounds(8, 112, 384, 80));
  PropCheckBox3 = NewCheckBox(this, GroupBox2, u"PropCheckBox3", u"标签编辑器中进行编辑时，突出显示设计器的元素(&H)",
                              FPropSet, u"HighlightTagEditorTag", Bounds(12, 20, 360, 17));
  // The box stores its own setting through its binding; this handler only keeps the colour button
  // in step with it.
  PropCheckBox3->OnClick = {this, &THTMLDesignerOptions::PropCheckBox3Click};
  HighlightColorBtn =
      Place<pantil::TButton>(this, GroupBox2, u"HighlightColorBtn", u"选择突出显示颜色(&S)", Bounds(12, 44, 160, 25));
  HighlightColorBtn->OnClick = {this, &THTMLDesignerOptions::HighlightColorBtnClick};
  // This caption lasts until PropertySheetCreate puts the stored colour's text in its place.
  HighlightSample = Place<pantil::TPanel>(this, GroupBox2, u"HighlightSample", u"#00000", Bounds(190, 44, 120, 25));

  GroupBox3 = Place<pantil::TGroupBox>(this, this, u"GroupBox3", u" 设计器选项 ", Bounds(8, 200, 384, 100));
  PropCheckBox1 =
      NewCheckBox(this, GroupBox3, u"PropCheckBox1", u"呈现 HTML 控件，使用 Windows 主题 （需要 Windows XP）(&R)",
                  FPropSet, u"UseWindowsTheme", Bounds(12, 20, 360, 17));
  InsertDIVCheckBox =
      NewCheckBox(this, GroupBox3, u"InsertDIVCheckBox", u"返回键被按下时插入 DIV 标签 （默认为 P 标签）(&I)", FPropSet,
                  u"InsertDIVonReturn", Bounds(12, 44, 360, 17));
  lblPageLayout =
      Place<pantil::TLabel>(this, GroupBox3, u"lblPageLayout", u"默认页面布局(&D):", Bounds(12, 72, 110, 13));
  // The captions follow the order of the entries in the DefaultPageLayout field, flow before grid,
  // and not the order of their numbers, which are 1 and 0. Reordering one list without the other
  // would put the wrong caption on a choice.
  PropComboBox1 = NewEnumList(this, GroupBox3, u"PropComboBox1", {u"流布局", u"网格布局"}, FPropSet,
                              u"DefaultPageLayout", Bounds(130, 68, 140, 21));
  lblPageLayout->SetFocusControl(PropComboBox1);

  GroupBox4 = Place<pantil::TGroupBox>(this, this, u"GroupBox4", u" 默认编辑器视图 ", Bounds(8, 308, 384, 52));
  lblHTMLView = Place<pantil::TLabel>(this, GroupBox4, u"lblHTMLView", u"HT&ML:", Bounds(12, 24, 50, 13));
  cbHTMLView = NewEnumList(this, GroupBox4, u"cbHTMLView", {u"设计器", u"标记编辑器"}, FPropSet, u"DefaultEditorView",
                           Bounds(70, 20, 140, 21));
  lblHTMLView->SetFocusControl(cbHTMLView);

  // The page owns the dialog and keeps this one for every use of the colour button.
  WebColorDlg1 = new markpanels::TWebColorDlg(this);
  WebColorDlg1->SetName(u"WebColorDlg1");
  // The setting always holds "#RRGGBB", which every browser reads.
  WebColorDlg1->AllowColorNames = false;
  WebColorDlg1->OnAccept = {this, &THTMLDesignerOptions::WebColorDlg1Accept};
}

// Fills in what the bindings made in the constructor don't cover. The button's state is taken from
// the stored setting here, as PropCheckBox3Click runs only on a click.
void THTMLDesignerOptions::PropertySheetCreate(TObject*) {
  ShowGridSize(updwnGridSizeX, edtGridSizeX, u"GridSizeX", HTMLDesignerAddInOptions->DesignerOptGridSizeX->Value());
  ShowGridSize(updwnGridSizeY, edtGridSizeY, u"GridSizeY", HTMLDesignerAddInOptions->DesignerOptGridSizeY->Value());
  HighlightColorBtn->SetEnabled(HTMLDesignerAddInOptions->DesignerHighlightTagEditorTag->Value());
  ShowHighlightColor(HTMLDesignerAddInOptions->DesignerHighlightColor->Value());
}

// The arrows stop at 200 while the field holds sizes up to 500: they take
// their place while the edit is not yet bound, and the edit, bound then,
// shows the field's own size, which opening the page leaves as it is.
void THTMLDesignerOptions::ShowGridSize(pantil::TUpDown* Arrows, hostkit::TPropEdit* Edit, const String& ValueName,
                                        Integer Size) {
  // With a stored size of 300 the arrows can go no further than 200. Were the edit bound already,
  // that 200 could reach the field through it; bound afterwards, the edit shows 300.
  Arrows->SetPosition(Size);
  Edit->SetPropSet(FPropSet);
  Edit->SetPropName(ValueName);
}

// A text that can't be read as a colour leaves the panel's colour as it was, but still becomes the
// caption, so the sample shows what the setting holds.
void THTMLDesignerOptions::ShowHighlightColor(const String& Color) {
  if (const std::optional<pantil::TColor> color = markpanels::WebColorStrToColor(Color)) {
    HighlightSample->SetColor(*color);
  }
  HighlightSample->SetCaption(Color);
}

// Passes the edit's text on to the field after a click on the arrows. Field() needs the binding
// ShowGridSize makes, so PropertySheetCreate has to come first.
void THTMLDesignerOptions::updwnGridSizeXClick(TObject*, pantil::TUDBtnType) {
  edtGridSizeX->Field()->SetAsString(edtGridSizeX->Text());
}

void THTMLDesignerOptions::updwnGridSizeYClick(TObject*, pantil::TUDBtnType) {
  edtGridSizeY->Field()->SetAsString(edtGridSizeY->Text());
}

// Goes by the box as it stands on the page, not by the stored setting.
void THTMLDesignerOptions::PropCheckBox3Click(TObject*) {
  HighlightColorBtn->SetEnabled(PropCheckBox3->Checked());
}

// The dialog opens on the colour the setting holds now, including one accepted earlier on this
// page. The result of ShowModal isn't needed, because an accepted colour arrives through
// WebColorDlg1Accept.
void THTMLDesignerOptions::HighlightColorBtnClick(TObject*) {
  WebColorDlg1->SetSelectedColor(HTMLDesignerAddInOptions->DesignerHighlightColor->Value());
  WebColorDlg1->ShowModal();
}

// Writes the field directly, since neither the button nor the sample is bound to it, and then
// shows the same text on the sample.
void THTMLDesignerOptions::WebColorDlg1Accept(TObject*) {
  const String text = WebColorDlg1->GetSelectedColor();
  HTMLDesignerAddInOptions->DesignerHighlightColor->SetValue(text);
  ShowHighlightColor(text);
}

namespace htmldesigneroptpage {

// The name is the one THTMLDesignerAddInOptions passes to its base class, which is how the
// settings and this page are matched. Finalize must use the same name.
void Initialize() {
  hostkit::RegisterPropertySheetClass<THTMLDesignerOptions>(kHTMLDesignerOptionsPageClass);
}

void Finalize() {
  hostkit::UnregisterPropertySheetClass(kHTMLDesignerOptionsPageClass);
}

}  // namespace htmldesigneroptpage

}  // namespace markdesk
