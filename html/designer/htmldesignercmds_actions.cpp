// The command form's actions, toolbars and menus, and what the host's
// toolbar machinery asks of them.
#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmlviewframe.h"
#include "platform/browser/elementactions.h"
#include "platform/browser/formatactions.h"
#include "platform/hostkit/core/services.h"
#include "platform/pantil/menus_shortcut.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

namespace {

struct TActionTexts {
  const char16_t* Name;
  const String& Category;
  const char16_t* Caption;
  const char16_t* Hint = u"";
  const char16_t* ShortCut = u"";
};

}  // namespace

// Names and texts every action of the form gets; a checkable one of the
// form's own is checked and unchecked by running it.
template <class A>
static A* AddAction(THTMLDesignerCommands& Form, A* Action, const TActionTexts& Texts, bool Checkable = false) {
  Action->SetName(Texts.Name);
  Action->SetCategory(Texts.Category);
  Action->SetCaption(Texts.Caption);
  Action->SetHint(Texts.Hint);
  if (*Texts.ShortCut) Action->SetShortCut(pantil::TextToShortCut(Texts.ShortCut));
  if constexpr (std::is_base_of_v<browser::TWebBrowserAction, A>)
    Action->SetCommandUpdater(Form.CommandUpdater);
  else
    Action->SetAutoCheck(Checkable);
  Action->SetActionList(Form.ActionList);
  return Action;
}

void THTMLDesignerCommands::MakeActions() {
  using namespace browser;
  const auto notify = [this](void (THTMLDesignerCommands::*Handler)(rtl::TObject*)) {
    return rtl::TNotifyEvent(this, Handler);
  };
  const auto action = [this](const TActionTexts& Texts, bool Checkable = false) {
    return AddAction(*this, new pantil::TAction(this), Texts, Checkable);
  };

  HTMLGridActn = action({u"HTMLGridActn", sHTMLViewCategory, u"显示网格", u"显示表格"}, true);
  HTMLGridActn->OnExecute = notify(&THTMLDesignerCommands::HTMLGridActnExecute);
  HTMLGridActn->OnUpdate = notify(&THTMLDesignerCommands::ActionUpdate);
  HTMLShowGlyphsAction =
      action({u"HTMLShowGlyphsAction", sHTMLViewCategory, u"显示标记标志符号", u"显示标记标志符号"}, true);
  HTMLShowGlyphsAction->OnExecute = notify(&THTMLDesignerCommands::HTMLShowGlyphsActionExecute);
  HTMLShowGlyphsAction->OnUpdate = notify(&THTMLDesignerCommands::HTMLShowGlyphsActionUpdate);
  WebBrowserZeroBorder1 = AddAction(*this, new TWebBrowserZeroBorder(this),
                                    {u"WebBrowserZeroBorder1", sHTMLViewCategory, u"显示边框", u"显示边框"});
  HTMLShowTagEditorAction =
      action({u"HTMLShowTagEditorAction", sHTMLViewCategory, u"标签编辑器", u"在设计器中显示标签编辑器"});
  HTMLShowTagEditorAction->OnExecute = [this](rtl::TObject*) { FDocumentCommands.HTMLShowTagEditorActionExecute(); };
  HTMLShowTagEditorAction->OnUpdate = [this](rtl::TObject*) {
    FDocumentCommands.HTMLShowTagEditorActionUpdate(*HTMLShowTagEditorAction);
  };

  HTMLSnapToGridActn = action({u"HTMLSnapToGridActn", sHTMLAlignCategory, u"对齐网格", u"吸附网格"}, true);
  HTMLSnapToGridActn->OnExecute = notify(&THTMLDesignerCommands::HTMLSnapToGridActnExecute);
  HTMLSnapToGridActn->OnUpdate = notify(&THTMLDesignerCommands::ActionUpdate);
  AddAction(*this, new TWebBrowserAlignControlsLeft(this),
            {u"WebBrowserAlignControlsLeft1", sHTMLAlignCategory, u"左对齐", u"控件左对齐"});
  AddAction(*this, new TWebBrowserAlignControlsRight(this),
            {u"WebBrowserAlignControlsRight1", sHTMLAlignCategory, u"右对齐", u"控件右对齐"});
  AddAction(*this, new TWebBrowserAlignControlsTop(this),
            {u"WebBrowserAlignControlsTop1", sHTMLAlignCategory, u"顶部对齐", u"控件的顶部对齐"});
  AddAction(*this, new TWebBrowserAlignControlsBottom(this),
            {u"WebBrowserAlignControlsBottom1", sHTMLAlignCategory, u"底部对齐", u"控件底部对齐"});
  AddAction(*this, new TWebBrowserAlignVerticalCenters(this),
            {u"WebBrowserAlignVerticalCenters1", sHTMLAlignCategory, u"居中", u"垂直居中对齐"});
  AddAction(*this, new TWebBrowserAlignHorizontalCenters(this),
            {u"WebBrowserAlignHorizontalCenters1", sHTMLAlignCategory, u"中间", u"水平居中对齐"});

  AddAction(*this, new TWebBrowserMakeSameWidth(this),
            {u"WebBrowserMakeSameWidth1", sHTMLSizeCategory, u"宽度", u"相同宽度"});
  AddAction(*this, new TWebBrowserMakeSameHeight(this),
            {u"WebBrowserMakeSameHeight1", sHTMLSizeCategory, u"高度", u"相同高度"});
  AddAction(*this, new TWebBrowserMakeSameSize(this),
            {u"WebBrowserMakeSameSize1", sHTMLSizeCategory, u"两者", u"相同尺寸"});

  WebBrowserSelectAllControls1 =
      AddAction(*this, new TWebBrowserSelectAllControls(this),
                {u"WebBrowserSelectAllControls1", sHTMLCommandsCategory, u"选择所有控件", u"选择所有 HTML 控件"});
  AddAction(*this, new TWebBrowserCreateURL(this),
            {u"WebBrowserCreateURL1", sHTMLCommandsCategory, u"插入超链接...", u"创建链接"});
  AddAction(*this, new TWebBrowserRemoveURL(this),
            {u"WebBrowserRemoveURL1", sHTMLCommandsCategory, u"删除链接", u"删除 URL"});
  AddAction(*this, new TWebBrowserAbsolutePosition(this),
            {u"WebBrowserAbsolutePosition1", sHTMLCommandsCategory, u"绝对位置", u"绝对位置"});
  AddAction(*this, new TWebBrowserInsertFormTag(this),
            {u"WebBrowserInsertFORMTag", sHTMLCommandsCategory, u"FORM", u"插入 form 标签"});
  WebBrowserInsertDIVTag = AddAction(*this, new TWebBrowserInsertTag(this, u"DIV"),
                                     {u"WebBrowserInsertDIVTag", sHTMLCommandsCategory, u"DIV", u"插入 div 标签"});
  WebBrowserInsertDIVTag->OnElementCreated = [this](rtl::TObject*, Element* E) {
    if (E) FInsertCommands.WebBrowserInsertDIVTagElementCreated(*E);
  };
  WebBrowserInsertSPANTag = AddAction(*this, new TWebBrowserInsertTag(this, u"SPAN"),
                                      {u"WebBrowserInsertSPANTag", sHTMLCommandsCategory, u"SPAN", u"插入 span 标签"});
  WebBrowserInsertSPANTag->OnElementCreated = [this](rtl::TObject*, Element* E) {
    if (E) FInsertCommands.WebBrowserInsertSPANTagElementCreated(*E);
  };
  HTMLInsertImageAction = action({u"HTMLInsertImageAction", sHTMLCommandsCategory, u"图像...", u"插入图像"});
  HTMLInsertImageAction->OnExecute = [this](rtl::TObject*) { FInsertCommands.HTMLInsertImageActionExecute(); };
  HTMLInsertImageAction->OnUpdate = [this](rtl::TObject*) {
    FInsertCommands.HTMLInsertImageActionUpdate(*HTMLInsertImageAction);
  };
  HTMLInsertInputAction = action({u"HTMLInsertInputAction", sHTMLCommandsCategory, u"输入...", u"输入 input"});
  HTMLInsertInputAction->OnExecute = [this](rtl::TObject*) { FInsertCommands.HTMLInsertInputActionExecute(); };
  HTMLInsertInputAction->OnUpdate = [this](rtl::TObject*) {
    FInsertCommands.HTMLInsertInputActionUpdate(*HTMLInsertInputAction);
  };
  AddAction(
      *this, new TWebBrowserDesignTimeLock(this),
      {u"WebBrowserDesignTimeLock1", sHTMLCommandsCategory, u"锁定元素", u"锁定元素|锁定以防止移动一个或多个元素"});

  WebBrowserBold1 = AddAction(*this, new TWebBrowserBold(this),
                              {u"WebBrowserBold1", sHTMLFormatCategory, u"粗体", u"粗体", u"Ctrl+B"});
  AddAction(*this, new TWebBrowserItalic(this),
            {u"WebBrowserItalic1", sHTMLFormatCategory, u"斜体", u"斜体", u"Ctrl+I"});
  AddAction(*this, new TWebBrowserUnderLine(this),
            {u"WebBrowserUnderLine1", sHTMLFormatCategory, u"下划线", u"下划线", u"Ctrl+U"});
  AddAction(*this, new TWebBrowserAlignLeft(this), {u"WebBrowserAlignLeft1", sHTMLFormatCategory, u"左", u"左对齐"});
  AddAction(*this, new TWebBrowserAlignRight(this), {u"WebBrowserAlignRight1", sHTMLFormatCategory, u"右", u"右对齐"});
  AddAction(*this, new TWebBrowserAlignCenter(this),
            {u"WebBrowserAlignCenter1", sHTMLFormatCategory, u"居中", u"居中"});
  AddAction(*this, new TWebBrowserAlignFull(this), {u"WebBrowserAlignFull1", sHTMLFormatCategory, u"合适", u"合适"});
  AddAction(*this, new TWebBrowserIndent(this), {u"WebBrowserIndent1", sHTMLFormatCategory, u"增加缩进", u"增加缩进"});
  AddAction(*this, new TWebBrowserUnindent(this),
            {u"WebBrowserUnindent1", sHTMLFormatCategory, u"减少缩进量", u"减少缩进量"});
  AddAction(*this, new TWebBrowserOrderedList(this),
            {u"WebBrowserOrderedList1", sHTMLFormatCategory, u"已排序列表", u"已排序列表"});
  AddAction(*this, new TWebBrowserUnorderedList(this),
            {u"WebBrowserUnorderedList1", sHTMLFormatCategory, u"项目符号列表", u"未排序列表"});
  AddAction(*this, new TWebBrowserSuperscript(this),
            {u"WebBrowserSuperscript1", sHTMLFormatCategory, u"上标", u"上标"});
  AddAction(*this, new TWebBrowserSubscript(this), {u"WebBrowserSubscript1", sHTMLFormatCategory, u"下标", u"下标"});
  HTMLBackColor = action({u"HTMLBackColor", sHTMLFormatCategory, u"背景颜色...", u"字体背景颜色"});
  HTMLBackColor->OnExecute = notify(&THTMLDesignerCommands::HTMLBackColorExecute);
  HTMLBackColor->OnUpdate = notify(&THTMLDesignerCommands::HTMLBackColorUpdate);
  HTMLForeColor = action({u"HTMLForeColor", sHTMLFormatCategory, u"前景色...", u"字体前景颜色"});
  HTMLForeColor->OnExecute = notify(&THTMLDesignerCommands::HTMLForeColorExecute);
  HTMLForeColor->OnUpdate = notify(&THTMLDesignerCommands::HTMLForeColorUpdate);

  HTMLInsertTableAction = action({u"HTMLInsertTableAction", sHTMLTableCategory, u"表(&T)...", u"插入表格"});
  HTMLInsertTableAction->OnExecute = [this](rtl::TObject*) { FInsertCommands.HTMLInsertTableActionExecute(); };
  HTMLInsertTableAction->OnUpdate = [this](rtl::TObject*) {
    FInsertCommands.HTMLInsertTableActionUpdate(*HTMLInsertTableAction);
  };
  AddAction(*this, new TWebBrowserTableDelete(this),
            {u"WebBrowserTableDelete1", sHTMLTableCategory, u"删除表", u"删除表"});
  AddAction(*this, new TWebBrowserTableMoveRow(this, true),
            {u"WebBrowserTableMoveRowDown", sHTMLTableCategory, u"下移一行", u"向下移动一行"});
  AddAction(*this, new TWebBrowserTableMoveRow(this, false),
            {u"WebBrowserTableMoveRowUp", sHTMLTableCategory, u"上移一行", u"向上移动一行"});
  AddAction(*this, new TWebBrowserTableDeleteCell(this),
            {u"WebBrowserTableDeleteCell1", sHTMLTableCategory, u"删除单元格", u"删除单元格"});
  AddAction(*this, new TWebBrowserTableInsertCell(this),
            {u"WebBrowserTableInsertCell1", sHTMLTableCategory, u"单元格(&C)", u"插入单元格"});
  AddAction(*this, new TWebBrowserTableDeleteRow(this),
            {u"WebBrowserTableDeleteRow1", sHTMLTableCategory, u"删除行", u"删除行"});
  AddAction(*this, new TWebBrowserTableInsertRow(this, false),
            {u"WebBrowserTableInsertRowAbove", sHTMLTableCategory, u"行上面(&A)", u"当前行上方插入行"});
  AddAction(*this, new TWebBrowserTableInsertRow(this, true),
            {u"WebBrowserTableInsertRowBelow", sHTMLTableCategory, u"行下面(&B)", u"当前行的下方插入行"});
  AddAction(*this, new TWebBrowserTableInsertColumn(this, false),
            {u"WebBrowserTableInsertColumnLeft", sHTMLTableCategory, u"左侧列(&L)", u"插入列到左边"});
  AddAction(*this, new TWebBrowserTableInsertColumn(this, true),
            {u"WebBrowserTableInsertColumnRight", sHTMLTableCategory, u"右边一列(&R)", u"插入列到右边"});
  AddAction(*this, new TWebBrowserTableDeleteColumn(this),
            {u"WebBrowserTableDeleteColumn1", sHTMLTableCategory, u"列", u"删除列"});

  HTMLInsertUserControlAction =
      action({u"HTMLInsertUserControlAction", sASPCommandsCategory, u"插入用户控件...", u"插入用户控件"});
  HTMLInsertUserControlAction->OnUpdate = [this](rtl::TObject*) {
    FInsertCommands.HTMLInsertUserControlActionUpdate(*HTMLInsertUserControlAction);
  };

  HTMLTablePropertiesAction = AddAction(*this, new TWebBrowserTableAction(this),
                                        {u"HTMLTablePropertiesAction", sWebBrowserCategory, u"属性..."});
  HTMLTablePropertiesAction->OnExecute = [this](rtl::TObject*) {
    FInsertCommands.HTMLTablePropertiesActionExecute(HTMLTablePropertiesAction->SelectedElement());
  };
  HTMLTableCellAction =
      AddAction(*this, new TWebBrowserTableCellAction(this), {u"HTMLTableCellAction", sWebBrowserCategory, u"属性..."});
  HTMLTableCellAction->OnExecute = [this](rtl::TObject*) {
    FInsertCommands.HTMLTableCellActionExecute(HTMLTableCellAction->SelectedElement());
  };
  HTMLImageAction =
      AddAction(*this, new TWebBrowserImageAction(this), {u"HTMLImageAction", sWebBrowserCategory, u"属性..."});
  HTMLImageAction->OnExecute = [this](rtl::TObject*) {
    FInsertCommands.HTMLImageActionExecute(HTMLImageAction->SelectedElement());
  };
  HTMLInputAction =
      AddAction(*this, new TWebBrowserInputAction(this), {u"HTMLInputAction", sWebBrowserCategory, u"属性..."});
  HTMLInputAction->OnExecute = [this](rtl::TObject*) {
    FInsertCommands.HTMLInputActionExecute(HTMLInputAction->SelectedElement());
  };
  WebBrowserBringToFront1 = AddAction(*this, new TWebBrowserBringToFront(this),
                                      {u"WebBrowserBringToFront1", sWebBrowserCategory, u"置于顶层"});
  WebBrowserSendToBack1 =
      AddAction(*this, new TWebBrowserSendToBack(this), {u"WebBrowserSendToBack1", sWebBrowserCategory, u"置于底层"});
  ViewInBrowser = action({u"ViewInBrowser", sWebBrowserCategory, u"在浏览器中的查看"});
  ViewInBrowser->OnExecute = [this](rtl::TObject*) { FDocumentCommands.ViewInBrowserExecute(); };
  ViewInBrowser->OnUpdate = [this](rtl::TObject*) { FDocumentCommands.ViewInBrowserUpdate(*ViewInBrowser); };
  BrowseWith = action({u"BrowseWith", sWebBrowserCategory, u"浏览方式..."});
  BrowseWith->OnExecute = [this](rtl::TObject*) { FDocumentCommands.BrowseWithExecute(); };
  BrowseWith->OnUpdate = [this](rtl::TObject*) { FDocumentCommands.BrowseWithUpdate(*BrowseWith); };
  AddToRepository = action({u"AddToRepository", sWebBrowserCategory, u"添加到资源库..."});
  AddToRepository->OnExecute = [this](rtl::TObject*) { FDocumentCommands.AddToRepositoryExecute(); };
  AddToRepository->OnUpdate = [this](rtl::TObject*) { FDocumentCommands.AddToRepositoryUpdate(*AddToRepository); };
  ShowMarkupEditor = action({u"ShowMarkupEditor", sWebBrowserCategory, u"显示标记"});
  ShowMarkupEditor->OnExecute = [this](rtl::TObject*) { FDocumentCommands.ShowMarkupEditorExecute(); };
  ShowMarkupEditor->OnUpdate = [this](rtl::TObject*) { FDocumentCommands.ShowMarkupEditorUpdate(*ShowMarkupEditor); };

  EditFormatDocument = action({u"EditFormatDocument", String(), u"格式化文档(&F)"});
  EditFormatDocument->OnExecute = [this](rtl::TObject*) { FDocumentCommands.EditFormatDocumentExecute(); };
  EditFormatDocument->OnUpdate = [this](rtl::TObject*) {
    FDocumentCommands.EditFormatDocumentUpdate(*EditFormatDocument);
  };
}

namespace {

// Puts the buttons of Actions (none: a separator) on Toolbar in their order.
void FillToolbar(rtl::TComponent* Owner, pantil::TToolBar& Toolbar, std::initializer_list<pantil::TControl*> Controls) {
  for (pantil::TControl* control : Controls) {
    if (!control) {
      auto* separator = new pantil::TToolButton(Owner);
      separator->SetStyle(pantil::tbsSeparator);
      separator->SetWidth(8);
      control = separator;
    }
    control->SetParent(&Toolbar);
  }
}

}  // namespace

void THTMLDesignerCommands::MakeToolbars() {
  const auto make = [this](const char16_t* Name, const String& Caption, Integer ButtonWidth) {
    auto* toolbar = new pantil::TToolBar(this);
    toolbar->SetName(Name);
    toolbar->SetCaption(Caption);
    toolbar->SetWrapable(false);
    toolbar->SetImages(ImageList1);
    toolbar->SetButtonWidth(ButtonWidth);
    return toolbar;
  };
  const auto button = [this](const char16_t* ActionName) -> pantil::TControl* {
    auto* b = new pantil::TToolButton(this);
    b->SetAction(dynamic_cast<pantil::TBasicAction*>(FindComponent(ActionName)));
    return b;
  };
  HTMLDesignToolBar = make(u"HTMLDesignToolBar", sHTMLDesignToolBarCaption, 26);
  FillToolbar(
      this, *HTMLDesignToolBar,
      {button(u"HTMLForeColor"), button(u"HTMLBackColor"), nullptr, button(u"WebBrowserSubscript1"),
       button(u"WebBrowserSuperscript1"), nullptr, button(u"HTMLShowGlyphsAction"), button(u"WebBrowserZeroBorder1"),
       button(u"HTMLGridActn"), button(u"WebBrowserAbsolutePosition1"), nullptr, button(u"WebBrowserCreateURL1"),
       button(u"HTMLInsertInputAction"), button(u"HTMLInsertImageAction"), button(u"WebBrowserDesignTimeLock1")});
  HTMLFormatToolBar = make(u"HTMLFormatToolBar", sHTMLFormatToolBarCaption, 24);
  FontSizeCombo = MakeCombo(this, nullptr, 61);
  FontSizeCombo->SetName(sFontSizeComboName);
  FontSizeCombo->SetHint(sFontSizeComboHint);
  for (const char16_t* size : {u"1", u"2", u"3", u"4", u"5", u"6", u"7"}) FontSizeCombo->Items().Add(size);
  FontNameCombo = MakeCombo(this, nullptr, 145);
  FontNameCombo->SetName(sFontNameComboName);
  FontNameCombo->SetHint(sFontNameComboHint);
  FontNameCombo->SetImages(HTMLImageList);
  FontNameCombo->Items().Add(sFontNamePlaceholder);
  BlockFmtsCombo = MakeCombo(this, nullptr, 111);
  BlockFmtsCombo->SetName(sBlockFmtsComboName);
  BlockFmtsCombo->SetHint(sBlockFmtsComboHint);
  for (pantil::TComboBoxEx* combo : {FontSizeCombo, FontNameCombo, BlockFmtsCombo}) combo->SetEnabled(false);
  FillToolbar(
      this, *HTMLFormatToolBar,
      {FontSizeCombo, FontNameCombo, BlockFmtsCombo, nullptr, button(u"WebBrowserBold1"), button(u"WebBrowserItalic1"),
       button(u"WebBrowserUnderLine1"), nullptr, button(u"WebBrowserAlignLeft1"), button(u"WebBrowserAlignCenter1"),
       button(u"WebBrowserAlignRight1"), button(u"WebBrowserAlignFull1"), nullptr, button(u"WebBrowserOrderedList1"),
       button(u"WebBrowserUnorderedList1"), button(u"WebBrowserUnindent1"), button(u"WebBrowserIndent1")});
  HTMLTableToolBar = make(u"HTMLTableToolBar", sHTMLTableToolBarCaption, 24);
  FillToolbar(this, *HTMLTableToolBar,
              {button(u"HTMLInsertTableAction"), nullptr, button(u"WebBrowserTableInsertRowAbove"),
               button(u"WebBrowserTableInsertRowBelow"), button(u"WebBrowserTableDeleteRow1"),
               button(u"WebBrowserTableMoveRowUp"), button(u"WebBrowserTableMoveRowDown"), nullptr,
               button(u"WebBrowserTableInsertCell1"), button(u"WebBrowserTableDeleteCell1"),
               button(u"WebBrowserTableInsertColumnLeft"), button(u"WebBrowserTableInsertColumnRight"),
               button(u"WebBrowserTableDeleteColumn1")});
}

namespace {

// One menu item: a separator for "-", an action's item for an action
// name, else a sub-menu of that caption.
struct TMenuEntry {
  const char16_t* Text;
  std::vector<TMenuEntry> Items = {};
  bool Visible = true;
  const char16_t* Caption = nullptr;
};

void AddMenuItems(rtl::TComponent& Form, pantil::TMenuItem& Parent, const std::vector<TMenuEntry>& Entries) {
  for (const TMenuEntry& entry : Entries) {
    auto* item = new pantil::TMenuItem(&Form);
    auto* action = dynamic_cast<pantil::TBasicAction*>(Form.FindComponent(entry.Text));
    if (action)
      item->SetAction(action);
    else
      item->SetCaption(entry.Text);
    if (entry.Caption) item->SetCaption(entry.Caption);
    item->SetVisible(entry.Visible);
    Parent.Add(item);
    AddMenuItems(Form, *item, entry.Items);
  }
}

}  // namespace

void THTMLDesignerCommands::MakeMenus() {
  MainMenu1 = new pantil::TMainMenu(this);
  MainMenu1->SetImages(ImageList1);
  AddMenuItems(
      *this, *MainMenu1->Items(),
      {{u"格式(&F)",
        {{u"HTMLForeColor"},
         {u"HTMLBackColor"},
         {u"-"},
         {u"字体",
          {{u"WebBrowserBold1"},
           {u"WebBrowserItalic1"},
           {u"WebBrowserUnderLine1"},
           {u"-"},
           {u"WebBrowserSuperscript1"},
           {u"WebBrowserSubscript1"}}},
         {u"合适",
          {{u"WebBrowserAlignLeft1"},
           {u"WebBrowserAlignCenter1"},
           {u"WebBrowserAlignRight1"},
           {u"WebBrowserAlignFull1"}}},
         {u"-"},
         {u"WebBrowserUnindent1"},
         {u"WebBrowserIndent1"},
         {u"对齐",
          {{u"WebBrowserAlignControlsLeft1"},
           {u"WebBrowserAlignHorizontalCenters1"},
           {u"WebBrowserAlignControlsRight1"},
           {u"-"},
           {u"WebBrowserAlignControlsTop1"},
           {u"WebBrowserAlignVerticalCenters1"},
           {u"WebBrowserAlignControlsBottom1"}}},
         {u"相同大小", {{u"WebBrowserMakeSameWidth1"}, {u"WebBrowserMakeSameHeight1"}, {u"WebBrowserMakeSameSize1"}}},
         {u"-", {}, false},
         {u"WebBrowserDesignTimeLock1"}}},
       {u"表",
        {{u"插入",
          {{u"HTMLInsertTableAction", {}, false},
           {u"-", {}, false},
           {u"WebBrowserTableInsertColumnLeft"},
           {u"WebBrowserTableInsertColumnRight"},
           {u"-"},
           {u"WebBrowserTableInsertRowAbove"},
           {u"WebBrowserTableInsertRowBelow"},
           {u"-"},
           {u"WebBrowserTableInsertCell1"}}},
         {u"删除",
          {{u"WebBrowserTableDelete1", {}, true, u"表"},
           {u"WebBrowserTableDeleteColumn1"},
           {u"WebBrowserTableDeleteRow1", {}, true, u"行"},
           {u"WebBrowserTableDeleteCell1", {}, true, u"单元格"}}},
         {u"移动", {{u"WebBrowserTableMoveRowUp"}, {u"WebBrowserTableMoveRowDown"}}}}},
       {u"插入",
        {{u"WebBrowserInsertFORMTag"},
         {u"WebBrowserInsertSPANTag"},
         {u"WebBrowserInsertDIVTag"},
         {u"-"},
         {u"HTMLInsertInputAction"},
         {u"HTMLInsertTableAction"},
         {u"HTMLInsertImageAction"},
         {u"书签...", {}, false},
         {u"WebBrowserCreateURL1"},
         {u"HTMLInsertUserControlAction"}}}});
  for (Integer i = 0; i < MainMenu1->Items()->Count(); ++i) MainMenu1->Items()->Items(i)->SetGroupIndex(45);
  // The bookmark item has no command yet.
  MainMenu1->Items()->Items(2)->Items(7)->SetEnabled(false);

  HTMLViewMenuItems = new pantil::TPopupMenu(this);
  AddMenuItems(*this, *HTMLViewMenuItems->Items(),
               {{u"-"},
                {u"HTMLGridActn"},
                {u"HTMLSnapToGridActn"},
                {u"WebBrowserZeroBorder1"},
                {u"HTMLShowGlyphsAction"},
                {u"HTMLShowTagEditorAction"}});

  EditMenuCmds = new pantil::TPopupMenu(this);
  FormatDocumentMenuItem = new pantil::TMenuItem(this);
  FormatDocumentMenuItem->SetName(u"FormatDocumentMenuItem");
  FormatDocumentMenuItem->SetAction(EditFormatDocument);
  EditMenuCmds->Items()->Add(FormatDocumentMenuItem);
}

bool THTMLDesignerCommands::CanAddAction(pantil::TBasicAction* Action) {
  const auto* contained = dynamic_cast<pantil::TContainedAction*>(Action);
  if (contained && rtl::SameText(contained->Category(), sHTMLAlignCategory)) return false;
  return Action != HTMLSnapToGridActn && Action != HTMLTableCellAction && Action != HTMLTablePropertiesAction;
}

pantil::TComboBoxEx* THTMLDesignerCommands::MakeCombo(rtl::TComponent* Owner, pantil::TCustomAction* Action,
                                                      Integer Width) {
  auto* combo = new pantil::TComboBoxEx(Owner);
  combo->SetWidth(Width);
  if (Action) combo->SetAction(Action);
  combo->OnEnter = rtl::TNotifyEvent(this, &THTMLDesignerCommands::ComboEnter);
  return combo;
}

void THTMLDesignerCommands::CreateButton(pantil::TWinControl* Owner, pantil::TControl*& Control,
                                         pantil::TBasicAction* Action) {
  pantil::TComboBoxEx* combo = nullptr;
  // The boxes keep the names the designer frames find them by.
  if (Action == FontSizeAction) {
    combo = MakeCombo(Owner, FontSizeAction, 61);
    combo->SetName(sFontSizeComboName);
    combo->OnSelect = rtl::TNotifyEvent(this, &THTMLDesignerCommands::FontSizeComboSelect);
  } else if (Action == FontNameAction) {
    combo = MakeCombo(Owner, FontNameAction, 145);
    combo->SetName(sFontNameComboName);
    combo->OnSelect = rtl::TNotifyEvent(this, &THTMLDesignerCommands::FontNameComboSelect);
    combo->OnKeyDown = pantil::TKeyEvent(this, &THTMLDesignerCommands::FontNameComboKeyDown);
    combo->OnChange = rtl::TNotifyEvent(this, &THTMLDesignerCommands::FontNameComboChange);
    combo->OnDropDown = rtl::TNotifyEvent(this, &THTMLDesignerCommands::FontNameComboDropDown);
  } else if (Action == BlockFormatsAction) {
    combo = MakeCombo(Owner, BlockFormatsAction, 111);
    combo->SetName(sBlockFmtsComboName);
    combo->OnSelect = rtl::TNotifyEvent(this, &THTMLDesignerCommands::BlockFmtsComboSelect);
  }
  if (!combo) return;
  combo->SetParent(Owner);
  Control = combo;
}

String THTMLDesignerCommands::GetRootViewFrameType() {
  return u"THTMLViewFrame";
}

namespace {

// The combo boxes of Container whose action is one of the combo actions.
std::vector<pantil::TComboBoxEx*> ComboActionBoxes(pantil::TWinControl& Container) {
  std::vector<pantil::TComboBoxEx*> boxes;
  for (Integer i = 0; i < Container.ControlCount(); ++i)
    if (auto* combo = dynamic_cast<pantil::TComboBoxEx*>(Container.Controls(i));
        combo && (dynamic_cast<TFontSizeAction*>(combo->Action()) || dynamic_cast<TFontNameAction*>(combo->Action()) ||
                  dynamic_cast<TBlockFormatsAction*>(combo->Action())))
      boxes.push_back(combo);
  return boxes;
}

}  // namespace

void THTMLDesignerCommands::ToolbarLoaded(pantil::TWinControl* Container) {
  TIDEToolbarForm::ToolbarLoaded(Container);
  for (pantil::TComboBoxEx* combo : ComboActionBoxes(*Container)) combo->SetText(String());
}

pantil::TControl* THTMLDesignerCommands::CreateToolbarControl(pantil::TToolBar* ToolBar, pantil::TControl* Control) {
  auto* old = dynamic_cast<pantil::TComboBoxEx*>(Control);
  if (!old || ComboActionBoxes(*ToolBar).empty()) return Control;
  rtl::TComponent* owner = pantil::Application->MainForm();
  auto* combo = new pantil::TComboBoxEx(owner ? owner : pantil::Application);
  if (old == FontNameCombo) FontNameCombo = combo;
  if (old == FontSizeCombo) FontSizeCombo = combo;
  if (old == BlockFmtsCombo) BlockFmtsCombo = combo;
  combo->SetAction(old->Action());
  const String name = old->Name();
  old->SetName(String());
  combo->SetName(name);
  combo->SetWidth(old->Width());
  combo->OnChange = old->OnChange;
  combo->OnDropDown = old->OnDropDown;
  combo->OnEnter = old->OnEnter;
  combo->OnKeyDown = old->OnKeyDown;
  combo->OnSelect = old->OnSelect;
  combo->SetParent(ToolBar);
  combo->SetVisible(true);
  combo->SetText(String());
  combo->SetEnabled(false);
  return Control;
}

void THTMLDesignerCommands::BeforeSave(pantil::TWinControl* Container) {
  for (pantil::TComboBoxEx* combo : ComboActionBoxes(*Container))
    FComboData.push_back(std::make_unique<TComboData>(combo));
}

void THTMLDesignerCommands::AfterSave(pantil::TWinControl*) {
  FComboData.clear();
}

void THTMLDesignerCommands::Setup() {
  TIDEToolbarForm::Setup();
  HTMLDesignToolBar = AddToolbar(HTMLDesignToolBar);
  HTMLFormatToolBar = AddToolbar(HTMLFormatToolBar);
  HTMLTableToolBar = AddToolbar(HTMLTableToolBar);
}

}  // namespace markdesk
