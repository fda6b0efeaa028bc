// The designer's command form with the real host parts: a Design view in an
// editor window binds its browser, and the form's actions, combos, colours,
// grid and glyphs work on that page; the host's toolbar machinery asks the
// form what to offer and make.
#include "html/designer/htmldesignercmds.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "html/designer/htmlframedrop.h"
#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmlregions.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "html/designer/tests/designertesting.h"
#include "platform/hostkit/core/projectimages.h"
#include "platform/hostkit/ide/toolbarform.h"
#include "platform/pantil/menus_shortcut.h"
#include "testing/answerer.h"

namespace markdesk {
namespace {

using designertest::AppliedCommands;
using designertest::TCommandFormHost;
using designertest::TDesignerSettingsRegistered;

TEST(DesignerCommands, EachActionHasItsTextsCategoryAndKeys) {
  TCommandFormHost host;
  struct Row {
    const char16_t* name;
    const String& category;
    const char16_t* caption;
    const char16_t* hint;
    const char16_t* shortcut;
    bool autoCheck;
  };
  const Row rows[] = {
      {u"HTMLGridActn", sHTMLViewCategory, u"显示网格", u"显示表格", u"", true},
      {u"HTMLShowGlyphsAction", sHTMLViewCategory, u"显示标记标志符号", u"显示标记标志符号", u"", true},
      {u"HTMLSnapToGridActn", sHTMLAlignCategory, u"对齐网格", u"吸附网格", u"", true},
      {u"WebBrowserAlignHorizontalCenters1", sHTMLAlignCategory, u"中间", u"水平居中对齐", u"", false},
      {u"WebBrowserMakeSameSize1", sHTMLSizeCategory, u"两者", u"相同尺寸", u"", false},
      {u"WebBrowserDesignTimeLock1", sHTMLCommandsCategory, u"锁定元素", u"锁定元素|锁定以防止移动一个或多个元素", u"",
       false},
      {u"WebBrowserInsertDIVTag", sHTMLCommandsCategory, u"DIV", u"插入 div 标签", u"", false},
      {u"WebBrowserBold1", sHTMLFormatCategory, u"粗体", u"粗体", u"Ctrl+B", false},
      {u"WebBrowserItalic1", sHTMLFormatCategory, u"斜体", u"斜体", u"Ctrl+I", false},
      {u"WebBrowserUnderLine1", sHTMLFormatCategory, u"下划线", u"下划线", u"Ctrl+U", false},
      {u"WebBrowserUnorderedList1", sHTMLFormatCategory, u"项目符号列表", u"未排序列表", u"", false},
      {u"FontNameAction", sHTMLFormatCategory, u"字体名称", u"", u"", false},
      {u"WebBrowserTableInsertRowBelow", sHTMLTableCategory, u"行下面(&B)", u"当前行的下方插入行", u"", false},
      {u"HTMLInsertUserControlAction", sASPCommandsCategory, u"插入用户控件...", u"插入用户控件", u"", false},
      {u"HTMLTableCellAction", sWebBrowserCategory, u"属性...", u"", u"", false},
      {u"ShowMarkupEditor", sWebBrowserCategory, u"显示标记", u"", u"", false},
      {u"EditFormatDocument", String(), u"格式化文档(&F)", u"", u"", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(rtl::StringToUtf8(row.name));
    pantil::TCustomAction& action = host.Action(row.name);
    EXPECT_EQ(action.Category(), row.category);
    EXPECT_EQ(action.Caption(), row.caption);
    EXPECT_EQ(action.Hint(), row.hint);
    EXPECT_EQ(action.ShortCut(), *row.shortcut ? pantil::TextToShortCut(row.shortcut) : 0);
    EXPECT_EQ(action.AutoCheck(), row.autoCheck);
    EXPECT_EQ(action.ActionList(), host.Form().ActionList);
  }
  // 63 actions of the form and the three combo actions.
  EXPECT_EQ(host.Form().ActionList->ActionCount(), 66);
  // The align category is not offered for customising.
  EXPECT_LT(host.Form().Categories().IndexOf(sHTMLAlignCategory), 0);
  EXPECT_GE(host.Form().Categories().IndexOf(sHTMLFormatCategory), 0);
}

// What the user has selected decides which commands apply.
TEST(DesignerCommands, ActionStatesFollowTheKindOfSelection) {
  TCommandFormHost host;
  struct Case {
    const char* selection;
    std::function<void(TCommandFormHost&)> select;
    std::vector<const char16_t*> enabled;
    std::vector<const char16_t*> disabled;
  };
  const Case cases[] = {
      {"caret in text",
       [](TCommandFormHost& H) { H.CaretInto(u"p"); },
       {u"WebBrowserBold1", u"FontSizeAction", u"HTMLInsertImageAction", u"HTMLInsertTableAction",
        u"HTMLInsertInputAction"},
       {u"WebBrowserTableInsertRowAbove", u"HTMLTableCellAction", u"HTMLImageAction", u"WebBrowserAlignControlsLeft1"}},
      {"caret in a cell",
       [](TCommandFormHost& H) { H.CaretInto(u"c"); },
       {u"WebBrowserTableInsertRowAbove", u"WebBrowserTableDeleteColumn1", u"HTMLTableCellAction",
        u"HTMLTablePropertiesAction"},
       {u"HTMLImageAction", u"HTMLInputAction", u"WebBrowserMakeSameWidth1"}},
      {"text selected",
       [](TCommandFormHost& H) { H.SelectText(u"p"); },
       {u"WebBrowserBold1", u"WebBrowserCreateURL1", u"BlockFormatsAction"},
       {u"HTMLTableCellAction", u"WebBrowserAlignControlsTop1"}},
      {"one image",
       [](TCommandFormHost& H) { H.SelectControls({u"i"}); },
       {u"HTMLImageAction", u"WebBrowserDesignTimeLock1"},
       {u"HTMLInputAction", u"WebBrowserAlignControlsLeft1", u"WebBrowserTableInsertCell1"}},
      {"one input", [](TCommandFormHost& H) { H.SelectControls({u"n"}); }, {u"HTMLInputAction"}, {u"HTMLImageAction"}},
      {"two controls",
       [](TCommandFormHost& H) {
         H.SelectControls({u"d1", u"d2"});
       },
       {u"WebBrowserAlignControlsLeft1", u"WebBrowserMakeSameSize1", u"WebBrowserBringToFront1"},
       {u"HTMLImageAction", u"HTMLTableCellAction"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    c.select(host);
    for (const char16_t* name : c.enabled) EXPECT_TRUE(host.Enabled(name)) << rtl::StringToUtf8(name);
    for (const char16_t* name : c.disabled) EXPECT_FALSE(host.Enabled(name)) << rtl::StringToUtf8(name);
    // The combos follow Bold.
    EXPECT_EQ(host.Enabled(u"FontNameAction"), host.Enabled(u"WebBrowserBold1"));
  }
  // No page bound: nothing of the browser applies.
  host.Form().CommandUpdater->SetBrowser(nullptr);
  for (const char16_t* name : {u"WebBrowserBold1", u"FontSizeAction", u"HTMLShowGlyphsAction", u"HTMLImageAction",
                               u"HTMLBackColor", u"HTMLInsertTableAction"})
    EXPECT_FALSE(host.Enabled(name)) << rtl::StringToUtf8(name);
}

TEST(DesignerCommands, TheGlyphTableNamesThePackagesPicturesAndTheSwitchReachesThePage) {
  TCommandFormHost host;
  const String text = host.Form().GlyphTable().Text();
  EXPECT_TRUE(text.starts_with(u"%%a^^%%res://markdesk.qpl/GIFS/anchor^^%%0^^%%3^^%%3^^%%0^^%%20^^%%15^^**%%br^^"));
  EXPECT_NE(text.find(u"%%div^^%%res://markdesk.qpl/GIFS/divend^^%%1^^%%3^^%%3^^%%0^^%%43^^%%15^^**"), String::npos);
  EXPECT_EQ(host.Form().GlyphTable().Entries().size(), 14U);
  EXPECT_TRUE(host.Form().GlyphTable().Entries().back().TagName == u"unknown" &&
              host.Form().GlyphTable().Entries().back().Width == 23);

  const auto& executed = host.Browser().CommandTarget().ExecutedCommands();
  host.Form().HTMLShowGlyphsAction->Execute();
  ASSERT_FALSE(executed.empty());
  EXPECT_EQ(executed.back().CmdID, browser::IDM_ADDTOGLYPHTABLE);
  EXPECT_EQ(executed.back().In.AsString(), text);
  host.Form().HTMLShowGlyphsAction->Execute();
  EXPECT_EQ(executed.back().CmdID, browser::IDM_EMPTYGLYPHTABLE);
}

TEST(DesignerCommands, TheGridIsOneBehaviourOnAGridPageAndGoesWithTheBrowser) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  EXPECT_TRUE(host.Enabled(u"HTMLGridActn"));
  EXPECT_TRUE(host.Enabled(u"HTMLSnapToGridActn"));
  form.ShowGrid(true);
  form.ShowGrid(true);
  ASSERT_EQ(form.GridBehaviorWrapper->Behaviors().size(), 1U);
  EXPECT_EQ(form.GridBehaviorWrapper->Behaviors()[0]->GetElement(), host.Page(*host.frame).Body());
  EXPECT_EQ(form.HTMLEditHost->GetGridBehavior(), form.GridBehavior());
  EXPECT_TRUE(form.HTMLEditHost->GetGridBehavior()->ShowGrid());
  // One focus rectangle at a time, on the element it was shown around.
  form.DisplayFocusRect(host.Named(u"d1"));
  ASSERT_EQ(form.FocusBehaviorWrapper->Behaviors().size(), 1U);
  EXPECT_EQ(form.FocusBehaviorWrapper->Behaviors()[0]->GetElement(), &host.Named(u"d1"));
  form.HideFocusRect();
  EXPECT_TRUE(form.FocusBehaviorWrapper->Behaviors().empty());

  // Unbinding hides the grid, marks the designer read-only on the palette
  // and forgets the user-control command of an ASP.NET page.
  form.HTMLInsertUserControlAction->OnExecute = [](rtl::TObject*) {};
  form.CommandUpdater->SetBrowser(nullptr);
  EXPECT_TRUE(form.GridBehaviorWrapper->Behaviors().empty());
  EXPECT_EQ(form.GridBehavior(), nullptr);
  EXPECT_TRUE(host.host.Palette().HasToolPaletteContext(sHTMLDesignerReadOnlyContext));
  EXPECT_FALSE(form.HTMLInsertUserControlAction->OnExecute);
  form.CommandUpdater->SetBrowser(host.frame->WebBrowserEx1);
  EXPECT_FALSE(host.host.Palette().HasToolPaletteContext(sHTMLDesignerReadOnlyContext));
}

TEST(DesignerCommands, AFlowPageKeepsTheGridActionsDisabled) {
  TCommandFormHost host("<html><body><p>flow</p></body></html>");
  for (const char16_t* name : {u"HTMLGridActn", u"HTMLSnapToGridActn"}) {
    host.Action(name).SetEnabled(true);
    EXPECT_FALSE(host.Enabled(name)) << rtl::StringToUtf8(name);
  }
}

TEST(DesignerCommands, TheCombosApplyTheChosenItemToTheSelection) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  form.Setup();
  pantil::TToolBar* format = hostkit::FindIDEToolbar(u"HTMLFormatToolBar");
  ASSERT_EQ(format, form.HTMLFormatToolBar);
  // The host's toolbar holds one box per combo action, made by the form.
  std::vector<pantil::TComboBoxEx*> boxes;
  for (Integer i = 0; i < format->ControlCount(); ++i)
    if (auto* box = dynamic_cast<pantil::TComboBoxEx*>(format->Controls(i))) boxes.push_back(box);
  ASSERT_EQ(boxes.size(), 3U);
  EXPECT_EQ(boxes[0]->Action(), form.FontSizeAction);
  EXPECT_EQ(boxes[0]->Width(), 61);
  EXPECT_EQ(boxes[1]->Action(), form.FontNameAction);
  EXPECT_EQ(boxes[1]->Width(), 145);
  EXPECT_EQ(boxes[2]->Width(), 111);

  host.SelectText(u"p");
  boxes[0]->Items().Assign(form.FontSizeCombo->Items());
  boxes[0]->SimulateSelect(4);
  auto applied = AppliedCommands(host.Browser());
  ASSERT_FALSE(applied.empty());
  EXPECT_EQ(applied.back().CmdID, browser::IDM_FONTSIZE);
  EXPECT_EQ(applied.back().In.AsString(), u"5");
  EXPECT_EQ(applied.back().Option, browser::OLECMDEXECOPT_DONTPROMPTUSER);

  // In the font-name box Enter applies the font; another key does not.
  pantil::TComboBoxEx& names = *boxes[1];
  names.Items().Clear();
  for (const char16_t* font : {u"Arial", u"MS Sans Serif"}) names.Items().Add(font);
  names.SetItemIndex(1);
  const std::size_t count = host.Browser().CommandTarget().ExecutedCommands().size();
  for (rtl::Word key : {rtl::Word(65), rtl::Word(13)}) form.FontNameComboKeyDown(&names, key, {});
  applied = AppliedCommands(host.Browser(), count);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied.back().CmdID, browser::IDM_FONTNAME);
  EXPECT_EQ(applied.back().In.AsString(), u"MS Sans Serif");
  // A TrueType font shows image 1, a bitmap font image 0.
  form.FontNameComboDropDown(&names);
  EXPECT_EQ(names.ItemImageIndex(0), 1);
  EXPECT_EQ(names.ItemImageIndex(1), 0);
  EXPECT_TRUE(IsTrueType(*form.Canvas(), u"Times New Roman"));

  // Entering a box enables it while the current page has a Design view.
  names.SetEnabled(false);
  form.ComboEnter(&names);
  EXPECT_TRUE(names.Enabled());
}

TEST(DesignerCommands, TheHostsToolbarsOfferTheFormsActionsAndGetNewBoxes) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  const std::vector<pantil::TBasicAction*> offered = hostkit::CustomizableActions(form);
  const auto isOffered = [&](const char16_t* Name) {
    return std::find(offered.begin(), offered.end(), form.FindComponent(Name)) != offered.end();
  };
  for (const char16_t* name : {u"HTMLSnapToGridActn", u"HTMLTableCellAction", u"HTMLTablePropertiesAction",
                               u"WebBrowserAlignControlsLeft1", u"WebBrowserAlignVerticalCenters1"})
    EXPECT_FALSE(isOffered(name)) << rtl::StringToUtf8(name);
  for (const char16_t* name : {u"WebBrowserBold1", u"HTMLGridActn", u"FontNameAction", u"WebBrowserMakeSameSize1"})
    EXPECT_TRUE(isOffered(name)) << rtl::StringToUtf8(name);

  // The host makes the toolbar again: the form's box is the new one, empty
  // and disabled until a page takes it, with the old one's handlers.
  pantil::TToolBar toolbar(nullptr);
  pantil::TComboBoxEx* old = form.FontNameCombo;
  old->SetParent(&toolbar);
  old->SetText(u"Arial");
  hostkit::RebuildIDEToolbar(form, toolbar);
  ASSERT_NE(form.FontNameCombo, old);
  EXPECT_EQ(form.FontNameCombo->Parent(), &toolbar);
  EXPECT_EQ(form.FontNameCombo->Name(), sFontNameComboName);
  EXPECT_EQ(form.FontNameCombo->Width(), 145);
  EXPECT_EQ(form.FontNameCombo->Action(), form.FontNameAction);
  EXPECT_TRUE(form.FontNameCombo->OnEnter);
  EXPECT_FALSE(form.FontNameCombo->Enabled());
  EXPECT_TRUE(form.FontNameCombo->Text().empty());

  // A loaded layout starts with empty boxes.
  form.FontNameCombo->SetText(u"Arial");
  hostkit::LoadToolbarLayout(form, toolbar);
  EXPECT_TRUE(form.FontNameCombo->Text().empty());
}

TEST(DesignerCommands, TheColourDialogColoursTheSelection) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  host.SelectText(u"p");
  EXPECT_TRUE(host.Enabled(u"HTMLForeColor"));
  testing::ModalAnswerer answer([](pantil::TCustomForm& Form) {
    auto& colors = dynamic_cast<markpanels::TWebColorDlg&>(Form);
    colors.ColorEdit->SetText(u"Red");
    colors.OKButton->SimulateClick();
    return pantil::mrNone;
  });
  ASSERT_TRUE(form.HTMLForeColor->Execute());
  const auto applied = AppliedCommands(host.Browser());
  ASSERT_FALSE(applied.empty());
  EXPECT_EQ(applied.back().CmdID, browser::IDM_FORECOLOR);
  EXPECT_EQ(applied.back().In.AsString(), u"#FF0000");
  // Without a bound page the colours do not apply.
  form.CommandUpdater->SetBrowser(nullptr);
  EXPECT_FALSE(host.Enabled(u"HTMLBackColor"));
}

// The designer options set the form up when it is made, and again whenever
// the user saves them.
TEST(DesignerCommands, TheDesignerOptionsReachTheForm) {
  const TDesignerSettingsRegistered settings;
  THTMLDesignerAddInOptions& options = *HTMLDesignerAddInOptions;
  options.DesignerOptGridSizeX->SetValue(12);
  options.DesignerOptGridSizeY->SetValue(5);
  options.DesignerOptSnapToGrid->SetValue(false);
  options.DesignerOptShowGrid->SetValue(false);
  options.DesignerHighlightColor->SetValue(u"#102030");
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  EXPECT_EQ(form.HTMLEditHost->GridSizeX(), 12);
  EXPECT_EQ(form.HTMLEditHost->GridSizeY(), 5);
  EXPECT_FALSE(form.HTMLEditHost->SnapToGrid());
  EXPECT_FALSE(form.HTMLSnapToGridActn->Checked());
  EXPECT_FALSE(form.HTMLGridActn->Checked());
  EXPECT_EQ(form.HTMLTableDesigner->TableHighlightColor, u"#102030");
  // The grid action off: the page shows no grid.
  EXPECT_EQ(form.GridBehavior(), nullptr);

  form.ShowGrid(true);
  options.DesignerOptGridSizeX->SetValue(20);
  options.DesignerOptShowGrid->SetValue(false);
  options.DesignerHighlightColor->SetValue(u"#405060");
  options.SaveOptions();
  EXPECT_EQ(form.HTMLEditHost->GridSizeX(), 20);
  EXPECT_EQ(form.HTMLTableDesigner->CellHighlightColor, u"#405060");
  ASSERT_NE(form.HTMLEditHost->GetGridBehavior(), nullptr);
  EXPECT_FALSE(form.HTMLEditHost->GetGridBehavior()->ShowGrid());
}

// Registration names the form and puts Format Document last in the host's
// Edit menu; the host's image list has the HTML file image.
TEST(DesignerCommands, RegistrationPlacesFormatDocumentInTheEditMenu) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  EXPECT_EQ(form.Name(), sHTMLDesignerCommandsName);
  pantil::TMenuItem* edit = host.host.Native().FindMenuItem(sHostEditMenuName);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Items(edit->Count() - 1), form.FormatDocumentMenuItem);
  EXPECT_EQ(hostkit::DefaultImageIndex(u".HTM"), form.ImageOffset() + 2);
  EXPECT_EQ(host.host.Native().Images().Count(), form.ImageOffset() + 4);
}

// While a Design view shows, the form's three menus join the host's menu
// bar after the host's own (the host's are of lower group index) and its
// view items close the host's View menu; hiding gives both back. With two
// editor windows, the view shown last holds them.
TEST(DesignerCommands, TheDesignViewMergesTheFormsMenusWhileItShows) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  pantil::TMainMenu& bar = *host.host.Native().GetMainMenu();
  pantil::TMenuItem* viewMenu = host.host.Native().FindMenuItem(sHostViewMenuName);
  std::vector<pantil::TMenuItem*> own;
  for (Integer i = 0; i < bar.Items()->Count(); ++i) own.push_back(bar.Items()->Items(i));
  const Integer viewItems = 2;
  const Integer formViewItems = 6;
  std::vector<pantil::TMenuItem*> merged = own;
  for (Integer i = 0; i < 3; ++i) merged.push_back(form.MainMenu1->Items()->Items(i));
  const auto expectMerged = [&] {
    EXPECT_EQ(bar.BarItems(), merged);
    ASSERT_EQ(viewMenu->Count(), viewItems + formViewItems);
    EXPECT_EQ(viewMenu->Items(viewMenu->Count() - 1)->Action(), form.HTMLShowTagEditorAction);
    EXPECT_EQ(form.HTMLViewMenuItems->Items()->Count(), 0);
  };
  const auto expectOwn = [&] {
    EXPECT_EQ(bar.BarItems(), own);
    EXPECT_EQ(viewMenu->Count(), viewItems);
    ASSERT_EQ(form.HTMLViewMenuItems->Items()->Count(), formViewItems);
    EXPECT_EQ(form.HTMLViewMenuItems->Items()->Items(1)->Action(), form.HTMLGridActn);
  };
  expectMerged();
  const ComPtr<rtl::IInterface> context = TCommandFormHost::Context(TCommandFormHost::Handler(*host.doc));
  host.View()->Hide(context, nullptr);
  expectOwn();
  host.Show(*host.doc);
  expectMerged();

  hostkit::TEditWindow second(nullptr);
  ASSERT_TRUE(hostkit::ShowEditorSubView(second, context, sHTMLDesignerViewName));
  expectMerged();
  host.View()->Hide(context, nullptr);
  expectMerged();
  hostkit::EditorSubViewFrame(second, sHTMLDesignerViewName)->Hide(context, nullptr);
  expectOwn();
}

// The Design view takes the form's items into the host's Edit menu and its
// local menu, and the palette states follow what the form is bound to.
TEST(DesignerCommands, TheDesignViewShowsTheFormsItemsAndPaletteStates) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  THTMLViewFrame& view = *host.View();
  pantil::TMenuItem* selectAll = host.host.Native().FindMenuItem(sHostSelectAllItemName);
  ASSERT_NE(view.SelectAllControlsItem(), nullptr);
  EXPECT_EQ(selectAll->Parent()->Items(selectAll->MenuIndex() + 1), view.SelectAllControlsItem());
  EXPECT_EQ(view.SelectAllControlsItem()->Action(), form.WebBrowserSelectAllControls1);
  EXPECT_TRUE(view.SelectAllControlsItem()->Visible());
  EXPECT_TRUE(host.host.Palette().HasToolPaletteContext(sHTMLDesignerActiveContext));
  EXPECT_FALSE(host.host.Palette().HasToolPaletteContext(sHTMLDesignerReadOnlyContext));
  // A plain page takes no user controls.
  EXPECT_FALSE(form.HTMLInsertUserControlAction->Visible());
  EXPECT_TRUE(form.HTMLInsertUserControlAction->OnExecute);

  // The local menu's properties entry edits the innermost kind at hand.
  const auto item = [&](const char16_t* Name) { return dynamic_cast<pantil::TMenuItem*>(view.FindComponent(Name)); };
  host.CaretInto(u"c");
  view.LocalMenu->Popup(0, 0);
  EXPECT_EQ(item(u"Properties1")->Action(), form.HTMLTablePropertiesAction);
  EXPECT_TRUE(item(u"Properties1")->Visible());
  EXPECT_EQ(item(u"ShowMarkupEditor")->Action(), form.ShowMarkupEditor);
  host.SelectControls({u"i"});
  view.LocalMenu->Popup(0, 0);
  EXPECT_EQ(item(u"Properties1")->Action(), form.HTMLImageAction);
  host.CaretInto(u"p");
  view.LocalMenu->Popup(0, 0);
  EXPECT_FALSE(item(u"Properties1")->Visible());

  const ComPtr<rtl::IInterface> context = TCommandFormHost::Context(TCommandFormHost::Handler(*host.doc));
  view.Hide(context, nullptr);
  EXPECT_FALSE(view.SelectAllControlsItem()->Visible());
  EXPECT_FALSE(host.host.Palette().HasToolPaletteContext(sHTMLDesignerActiveContext));
  EXPECT_EQ(form.BoundBrowser(), nullptr);
  // A read-only buffer shows the page with no browser bound: read-only.
  host.doc->SetReadOnly(true);
  host.Show(*host.doc);
  EXPECT_TRUE(host.host.Palette().HasToolPaletteContext(sHTMLDesignerActiveContext));
  EXPECT_TRUE(host.host.Palette().HasToolPaletteContext(sHTMLDesignerReadOnlyContext));
}

// Each Design view holds its own copies of the form's toolbars, whose boxes
// the frame shown fills and whose choices reach the page.
TEST(DesignerCommands, TheDesignViewHoldsItsOwnCopiesOfTheFormsToolbars) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  THTMLViewFrame& view = *host.View();
  for (const char16_t* name : {u"HTMLDesignToolBar", u"HTMLFormatToolBar", u"HTMLTableToolBar"}) {
    pantil::TToolBar* toolbar = view.FindToolbar(name);
    ASSERT_NE(toolbar, nullptr) << rtl::StringToUtf8(name);
    EXPECT_EQ(toolbar->Owner(), &view);
    EXPECT_NE(toolbar, form.FindComponent(name));
  }
  pantil::TComboBoxEx* size = host.frame->GetFontSizeCombo(0);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->Action(), form.FontSizeAction);
  host.SelectText(u"p");
  host.frame->WebBrowserEx1CommandStateChange(nullptr);
  EXPECT_TRUE(size->Enabled());
  ASSERT_GT(size->Items().Count(), 2);
  size->SimulateSelect(2);
  const auto applied = AppliedCommands(host.Browser());
  ASSERT_FALSE(applied.empty());
  EXPECT_EQ(applied.back().CmdID, browser::IDM_FONTSIZE);
  EXPECT_EQ(applied.back().In.AsString(), size->Items().Strings(2));
}

// Drops snap to the form's grid as the snap action says.
TEST(DesignerCommands, DropsSnapToTheFormsGrid) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  form.HTMLEditHost->SetGridSizeX(8);
  form.HTMLSnapToGridActn->SetChecked(true);
  form.HTMLSnapToGridActn->OnExecute(form.HTMLSnapToGridActn);
  EXPECT_EQ(host.frame->DropAccess().SnapLeft(13), 16);
  form.HTMLSnapToGridActn->SetChecked(false);
  form.HTMLSnapToGridActn->OnExecute(form.HTMLSnapToGridActn);
  EXPECT_EQ(host.frame->DropAccess().SnapLeft(13), 13);
}

}  // namespace
}  // namespace markdesk
