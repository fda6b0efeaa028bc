// The command form's actions: every action in its order as a table (its
// class, its texts, whether running it checks it), the form's fields kept
// from it, and what its own actions run and how they update (the form's
// handlers, the insert commands, the document commands).
#include <span>

#include "html/designer/htmldesignercmds.h"
#include "platform/browser/elementactions.h"
#include "platform/browser/formatactions.h"
#include "platform/pantil/menus_shortcut.h"

namespace markdesk {

namespace {

using namespace browser;

// The pointers and the category reference are borrowed, not copied, so they must outlive the row.
// The EditFormatDocument row binds Category to a temporary String(). That works because brace
// initialisation of an aggregate extends the temporary's life to that of the static table. A
// TActionTexts built the same way as a local variable would lose its category at the end of its
// scope.
struct TActionTexts {
  const char16_t* Name;
  const String& Category;
  const char16_t* Caption;
  // The rows that leave the hint out, such as WebBrowserBringToFront1, still get SetHint called,
  // with the empty string.
  const char16_t* Hint = u"";
  // Empty means no shortcut. It must not be null, because MakeActions reads its first character to
  // decide. Only the bold, italic and underline rows fill it.
  const char16_t* ShortCut = u"";
};

using TMakeAction = pantil::TCustomAction* (*)(rtl::TComponent* Owner);

// Turns a constructor into a plain function whose address fits TMakeAction, one instance for each
// action class. It suits classes that need nothing but the owner. Where a constructor takes more,
// such as the tag name or a direction flag, the table uses a lambda without captures instead,
// since only such a lambda converts to a function pointer.
template <class A>
pantil::TCustomAction* Make(rtl::TComponent* Owner) {
  return new A(Owner);
}

// Checkable comes last with a default, so a row can leave it out; only the grid, glyphs and
// snap-to-grid rows set it. MakeActions reads it just for actions that are not a
// TWebBrowserAction, so setting it on a browser action's row has no effect.
struct TActionRow {
  TMakeAction Make;
  TActionTexts Texts;
  // A checkable action of the form's own is checked and unchecked by
  // running it.
  bool Checkable = false;
};

// The order of the rows is the order in which actions are created and join the action list. The
// names are keys: KeepActions, the toolbar buttons and the menu entries find actions by these
// exact strings, so renaming a row means changing each of those places too. A menu entry whose
// name no longer matches turns into a plain item with the name as its caption.
std::span<const TActionRow> ActionRows() {
  // Being local to the function, the table is built on the first call and not while globals are
  // initialised, so the category strings it refers to need not be ready before then.
  static const TActionRow kRows[] = {
      {Make<pantil::TAction>, {u"HTMLGridActn", sHTMLViewCategory, u"显示网格", u"显示表格"}, true},
      {Make<pantil::TAction>,
       {u"HTMLShowGlyphsAction", sHTMLViewCategory, u"显示标记标志符号", u"显示标记标志符号"},
       true},
      {Make<TWebBrowserZeroBorder>, {u"WebBrowserZeroBorder1", sHTMLViewCategory, u"显示边框", u"显示边框"}},
      {Make<pantil::TAction>,
       {u"HTMLShowTagEditorAction", sHTMLViewCategory, u"标签编辑器", u"在设计器中显示标签编辑器"}},
      {Make<pantil::TAction>, {u"HTMLSnapToGridActn", sHTMLAlignCategory, u"对齐网格", u"吸附网格"}, true},
      {Make<TWebBrowserAlignControlsLeft>,
       {u"WebBrowserAlignControlsLeft1", sHTMLAlignCategory, u"左对齐", u"控件左对齐"}},
      {Make<TWebBrowserAlignControlsRight>,
       {u"WebBrowserAlignControlsRight1", sHTMLAlignCategory, u"右对齐", u"控件右对齐"}},
      {Make<TWebBrowserAlignControlsTop>,
       {u"WebBrowserAlignControlsTop1", sHTMLAlignCategory, u"顶部对齐", u"控件的顶部对齐"}},
      {Make<TWebBrowserAlignControlsBottom>,
       {u"WebBrowserAlignControlsBottom1", sHTMLAlignCategory, u"底部对齐", u"控件底部对齐"}},
      {Make<TWebBrowserAlignVerticalCenters>,
       {u"WebBrowserAlignVerticalCenters1", sHTMLAlignCategory, u"居中", u"垂直居中对齐"}},
      {Make<TWebBrowserAlignHorizontalCenters>,
       {u"WebBrowserAlignHorizontalCenters1", sHTMLAlignCategory, u"中间", u"水平居中对齐"}},
      {Make<TWebBrowserMakeSameWidth>, {u"WebBrowserMakeSameWidth1", sHTMLSizeCategory, u"宽度", u"相同宽度"}},
      {Make<TWebBrowserMakeSameHeight>, {u"WebBrowserMakeSameHeight1", sHTMLSizeCategory, u"高度", u"相同高度"}},
      {Make<TWebBrowserMakeSameSize>, {u"WebBrowserMakeSameSize1", sHTMLSizeCategory, u"两者", u"相同尺寸"}},
      {Make<TWebBrowserSelectAllControls>,
       {u"WebBrowserSelectAllControls1", sHTMLCommandsCategory, u"选择所有控件", u"选择所有 HTML 控件"}},
      {Make<TWebBrowserCreateURL>, {u"WebBrowserCreateURL1", sHTMLCommandsCategory, u"插入超链接...", u"创建链接"}},
      {Make<TWebBrowserRemoveURL>, {u"WebBrowserRemoveURL1", sHTMLCommandsCategory, u"删除链接", u"删除 URL"}},
      {Make<TWebBrowserAbsolutePosition>,
       {u"WebBrowserAbsolutePosition1", sHTMLCommandsCategory, u"绝对位置", u"绝对位置"}},
      {Make<TWebBrowserInsertFormTag>, {u"WebBrowserInsertFORMTag", sHTMLCommandsCategory, u"FORM", u"插入 form 标签"}},
      {[](rtl::TComponent* Owner) -> pantil::TCustomAction* { return new TWebBrowserInsertTag(Owner, u"DIV"); },
       {u"WebBrowserInsertDIVTag", sHTMLCommandsCategory, u"DIV", u"插入 div 标签"}},
      {[](rtl::TComponent* Owner) -> pantil::TCustomAction* { return new TWebBrowserInsertTag(Owner, u"SPAN"); },
       {u"WebBrowserInsertSPANTag", sHTMLCommandsCategory, u"SPAN", u"插入 span 标签"}},
      {Make<pantil::TAction>, {u"HTMLInsertImageAction", sHTMLCommandsCategory, u"图像...", u"插入图像"}},
      {Make<pantil::TAction>, {u"HTMLInsertInputAction", sHTMLCommandsCategory, u"输入...", u"输入 input"}},
      {Make<TWebBrowserDesignTimeLock>,
       {u"WebBrowserDesignTimeLock1", sHTMLCommandsCategory, u"锁定元素", u"锁定元素|锁定以防止移动一个或多个元素"}},
      {Make<TWebBrowserBold>, {u"WebBrowserBold1", sHTMLFormatCategory, u"粗体", u"粗体", u"Ctrl+B"}},
      {Make<TWebBrowserItalic>, {u"WebBrowserItalic1", sHTMLFormatCategory, u"斜体", u"斜体", u"Ctrl+I"}},
      {Make<TWebBrowserUnderLine>, {u"WebBrowserUnderLine1", sHTMLFormatCategory, u"下划线", u"下划线", u"Ctrl+U"}},
      {Make<TWebBrowserAlignLeft>, {u"WebBrowserAlignLeft1", sHTMLFormatCategory, u"左", u"左对齐"}},
      {Make<TWebBrowserAlignRight>, {u"WebBrowserAlignRight1", sHTMLFormatCategory, u"右", u"右对齐"}},
      {Make<TWebBrowserAlignCenter>, {u"WebBrowserAlignCenter1", sHTMLFormatCategory, u"居中", u"居中"}},
      {Make<TWebBrowserAlignFull>, {u"WebBrowserAlignFull1", sHTMLFormatCategory, u"合适", u"合适"}},
      {Make<TWebBrowserIndent>, {u"WebBrowserIndent1", sHTMLFormatCategory, u"增加缩进", u"增加缩进"}},
      {Make<TWebBrowserUnindent>, {u"WebBrowserUnindent1", sHTMLFormatCategory, u"减少缩进量", u"减少缩进量"}},
      {Make<TWebBrowserOrderedList>, {u"WebBrowserOrderedList1", sHTMLFormatCategory, u"已排序列表", u"已排序列表"}},
      {Make<TWebBrowserUnorderedList>,
       {u"WebBrowserUnorderedList1", sHTMLFormatCategory, u"项目符号列表", u"未排序列表"}},
      {Make<TWebBrowserSuperscript>, {u"WebBrowserSuperscript1", sHTMLFormatCategory, u"上标", u"上标"}},
      {Make<TWebBrowserSubscript>, {u"WebBrowserSubscript1", sHTMLFormatCategory, u"下标", u"下标"}},
      {Make<pantil::TAction>, {u"HTMLBackColor", sHTMLFormatCategory, u"背景颜色...", u"字体背景颜色"}},
      {Make<pantil::TAction>, {u"HTMLForeColor", sHTMLFormatCategory, u"前景色...", u"字体前景颜色"}},
      {Make<pantil::TAction>, {u"HTMLInsertTableAction", sHTMLTableCategory, u"表(&T)...", u"插入表格"}},
      {Make<TWebBrowserTableDelete>, {u"WebBrowserTableDelete1", sHTMLTableCategory, u"删除表", u"删除表"}},
      {[](rtl::TComponent* Owner) -> pantil::TCustomAction* { return new TWebBrowserTableMoveRow(Owner, true); },
       {u"WebBrowserTableMoveRowDown", sHTMLTableCategory, u"下移一行", u"向下移动一行"}},
      {[](rtl::TComponent* Owner) -> pantil::TCustomAction* { return new TWebBrowserTableMoveRow(Owner, false); },
       {u"WebBrowserTableMoveRowUp", sHTMLTableCategory, u"上移一行", u"向上移动一行"}},
      {Make<TWebBrowserTableDeleteCell>,
       {u"WebBrowserTableDeleteCell1", sHTMLTableCategory, u"删除单元格", u"删除单元格"}},
      {Make<TWebBrowserTableInsertCell>,
       {u"WebBrowserTableInsertCell1", sHTMLTableCategory, u"单元格(&C)", u"插入单元格"}},
      {Make<TWebBrowserTableDeleteRow>, {u"WebBrowserTableDeleteRow1", sHTMLTableCategory, u"删除行", u"删除行"}},
      {[](rtl::TComponent* Owner) -> pantil::TCustomAction* { return new TWebBrowserTableInsertRow(Owner, false); },
       {u"WebBrowserTableInsertRowAbove", sHTMLTableCategory, u"行上面(&A)", u"当前行上方插入行"}},
      {[](rtl::TComponent* Owner) -> pantil::TCustomAction* { return new TWebBrowserTableInsertRow(Owner, true); },
       {u"WebBrowserTableInsertRowBelow", sHTMLTableCategory, u"行下面(&B)", u"当前行的下方插入行"}},
      {[](rtl::TComponent* Owner) -> pantil::TCustomAction* { return new TWebBrowserTableInsertColumn(Owner, false); },
       {u"WebBrowserTableInsertColumnLeft", sHTMLTableCategory, u"左侧列(&L)", u"插入列到左边"}},
      {[](rtl::TComponent* Owner) -> pantil::TCustomAction* { return new TWebBrowserTableInsertColumn(Owner, true); },
       {u"WebBrowserTableInsertColumnRight", sHTMLTableCategory, u"右边一列(&R)", u"插入列到右边"}},
      {Make<TWebBrowserTableDeleteColumn>, {u"WebBrowserTableDeleteColumn1", sHTMLTableCategory, u"列", u"删除列"}},
      {Make<pantil::TAction>,
       {u"HTMLInsertUserControlAction", sASPCommandsCategory, u"插入用户控件...", u"插入用户控件"}},
      {Make<TWebBrowserTableAction>, {u"HTMLTablePropertiesAction", sWebBrowserCategory, u"属性..."}},
      {Make<TWebBrowserTableCellAction>, {u"HTMLTableCellAction", sWebBrowserCategory, u"属性..."}},
      {Make<TWebBrowserImageAction>, {u"HTMLImageAction", sWebBrowserCategory, u"属性..."}},
      {Make<TWebBrowserInputAction>, {u"HTMLInputAction", sWebBrowserCategory, u"属性..."}},
      {Make<TWebBrowserBringToFront>, {u"WebBrowserBringToFront1", sWebBrowserCategory, u"置于顶层"}},
      {Make<TWebBrowserSendToBack>, {u"WebBrowserSendToBack1", sWebBrowserCategory, u"置于底层"}},
      {Make<pantil::TAction>, {u"ViewInBrowser", sWebBrowserCategory, u"在浏览器中的查看"}},
      {Make<pantil::TAction>, {u"BrowseWith", sWebBrowserCategory, u"浏览方式..."}},
      {Make<pantil::TAction>, {u"AddToRepository", sWebBrowserCategory, u"添加到资源库..."}},
      {Make<pantil::TAction>, {u"ShowMarkupEditor", sWebBrowserCategory, u"显示标记"}},
      {Make<pantil::TAction>, {u"EditFormatDocument", String(), u"格式化文档(&F)"}},
  };
  // The span points into the static array, so it stays valid after the function returns.
  return kRows;
}

}  // namespace

// Creates an action for each row, then fills the form's fields and connects the handlers.
// CommandUpdater and ActionList are handed to the actions as they stand during the loop, so both
// must be set before this runs. MakeToolbars and MakeMenus look the actions up by name and
// therefore have to come after it.
void THTMLDesignerCommands::MakeActions() {
  for (const TActionRow& row : ActionRows()) {
    // The form is the owner, which is what lets FindComponent on the form find the action later by
    // its name.
    pantil::TCustomAction* action = row.Make(this);
    const TActionTexts& texts = row.Texts;
    action->SetName(texts.Name);
    action->SetCategory(texts.Category);
    action->SetCaption(texts.Caption);
    action->SetHint(texts.Hint);
    // Tests the first character, so an empty text skips the conversion. For WebBrowserBold1 the
    // text is "Ctrl+B" and TextToShortCut turns it into the key value.
    if (*texts.ShortCut) action->SetShortCut(pantil::TextToShortCut(texts.ShortCut));
    // The class decides the branch, not the table: browser actions share the form's one command
    // updater, while the form's own actions are told whether running them flips their check mark.
    // An action of the second kind without Checkable, such as HTMLInsertImageAction, gets
    // auto-check switched off explicitly.
    if (auto* browserAction = dynamic_cast<TWebBrowserAction*>(action))
      browserAction->SetCommandUpdater(CommandUpdater);
    else
      action->SetAutoCheck(row.Checkable);
    action->SetActionList(ActionList);
  }
  // This must come before the three wiring calls, because they dereference the fields without a
  // test and the fields get their values here.
  KeepActions();
  WireFormActions();
  WireInsertActions();
  WireDocumentActions();
}

// Looks each action up among the form's components by name and stores it in the field of the same
// name. A wrong name or a field type that the created class does not match leaves the field null
// without any message, and the wiring methods would then dereference null. A field added here
// needs a row in ActionRows with the same name and a fitting class.
void THTMLDesignerCommands::KeepActions() {
  // Taking the field as a reference to a pointer lets the compiler deduce its declared class, so
  // the cast always aims at the field's own type. Dereferencing the pointer in decltype yields a
  // reference type, which has to be stripped before it can form the cast's target.
  const auto keep = [this](auto*& Field, const char16_t* Name) {
    Field = dynamic_cast<std::remove_reference_t<decltype(*Field)>*>(FindComponent(Name));
  };
  keep(HTMLGridActn, u"HTMLGridActn");
  keep(HTMLShowGlyphsAction, u"HTMLShowGlyphsAction");
  keep(WebBrowserZeroBorder1, u"WebBrowserZeroBorder1");
  keep(HTMLShowTagEditorAction, u"HTMLShowTagEditorAction");
  // CanAddAction compares actions with this pointer, and with the two table property actions
  // below, so these fields serve as identities as well as for wiring.
  keep(HTMLSnapToGridActn, u"HTMLSnapToGridActn");
  keep(WebBrowserSelectAllControls1, u"WebBrowserSelectAllControls1");
  keep(WebBrowserInsertDIVTag, u"WebBrowserInsertDIVTag");
  keep(WebBrowserInsertSPANTag, u"WebBrowserInsertSPANTag");
  keep(HTMLInsertImageAction, u"HTMLInsertImageAction");
  keep(HTMLInsertInputAction, u"HTMLInsertInputAction");
  // Kept although no handler is attached to it: ComboActionUpdate reads its enabled state to
  // decide that of the combo actions.
  keep(WebBrowserBold1, u"WebBrowserBold1");
  keep(HTMLBackColor, u"HTMLBackColor");
  keep(HTMLForeColor, u"HTMLForeColor");
  keep(HTMLInsertTableAction, u"HTMLInsertTableAction");
  keep(HTMLInsertUserControlAction, u"HTMLInsertUserControlAction");
  keep(HTMLTablePropertiesAction, u"HTMLTablePropertiesAction");
  keep(HTMLTableCellAction, u"HTMLTableCellAction");
  keep(HTMLImageAction, u"HTMLImageAction");
  keep(HTMLInputAction, u"HTMLInputAction");
  keep(WebBrowserBringToFront1, u"WebBrowserBringToFront1");
  keep(WebBrowserSendToBack1, u"WebBrowserSendToBack1");
  keep(ViewInBrowser, u"ViewInBrowser");
  keep(BrowseWith, u"BrowseWith");
  keep(AddToRepository, u"AddToRepository");
  keep(ShowMarkupEditor, u"ShowMarkupEditor");
  // MakeMenus gives this field straight to its Format Document item, so it has to be filled by
  // then.
  keep(EditFormatDocument, u"EditFormatDocument");
}

// Connects the actions whose handlers are methods of the form itself. The fields are dereferenced
// unchecked, so KeepActions must have found all five.
void THTMLDesignerCommands::WireFormActions() {
  // Pairs this form with one of its methods. The method receives the sender, so several actions
  // can share a handler.
  const auto notify = [this](void (THTMLDesignerCommands::*Handler)(rtl::TObject*)) {
    return rtl::TNotifyEvent(this, Handler);
  };
  HTMLGridActn->OnExecute = notify(&THTMLDesignerCommands::HTMLGridActnExecute);
  // The grid and snap-to-grid actions use the same update handler. Its only argument is the
  // sender, so anything it does for one of them alone has to start from there.
  HTMLGridActn->OnUpdate = notify(&THTMLDesignerCommands::ActionUpdate);
  HTMLShowGlyphsAction->OnExecute = notify(&THTMLDesignerCommands::HTMLShowGlyphsActionExecute);
  HTMLShowGlyphsAction->OnUpdate = notify(&THTMLDesignerCommands::HTMLShowGlyphsActionUpdate);
  HTMLSnapToGridActn->OnExecute = notify(&THTMLDesignerCommands::HTMLSnapToGridActnExecute);
  HTMLSnapToGridActn->OnUpdate = notify(&THTMLDesignerCommands::ActionUpdate);
  // Both colour commands end up in the same dialog; their handlers differ in the command they note
  // down before opening it.
  HTMLBackColor->OnExecute = notify(&THTMLDesignerCommands::HTMLBackColorExecute);
  HTMLBackColor->OnUpdate = notify(&THTMLDesignerCommands::HTMLBackColorUpdate);
  HTMLForeColor->OnExecute = notify(&THTMLDesignerCommands::HTMLForeColorExecute);
  HTMLForeColor->OnUpdate = notify(&THTMLDesignerCommands::HTMLForeColorUpdate);
}

// Connects the insert and property actions to FInsertCommands. The lambdas capture the form and
// read the action fields when they run, not when they are wired, so a field pointed at another
// action later would redirect the updates while the event stayed on the old action.
void THTMLDesignerCommands::WireInsertActions() {
  // The event passes a pointer but the handler takes a reference, so the test is needed before
  // dereferencing. When no element was created, nothing is done.
  WebBrowserInsertDIVTag->OnElementCreated = [this](rtl::TObject*, Element* E) {
    if (E) FInsertCommands.WebBrowserInsertDIVTagElementCreated(*E);
  };
  WebBrowserInsertSPANTag->OnElementCreated = [this](rtl::TObject*, Element* E) {
    if (E) FInsertCommands.WebBrowserInsertSPANTagElementCreated(*E);
  };
  // Running the command needs no sender, while the update below hands over the action itself,
  // because the update is about that action.
  HTMLInsertImageAction->OnExecute = [this](rtl::TObject*) { FInsertCommands.HTMLInsertImageActionExecute(); };
  HTMLInsertImageAction->OnUpdate = [this](rtl::TObject*) {
    FInsertCommands.HTMLInsertImageActionUpdate(*HTMLInsertImageAction);
  };
  HTMLInsertInputAction->OnExecute = [this](rtl::TObject*) { FInsertCommands.HTMLInsertInputActionExecute(); };
  HTMLInsertInputAction->OnUpdate = [this](rtl::TObject*) {
    FInsertCommands.HTMLInsertInputActionUpdate(*HTMLInsertInputAction);
  };
  HTMLInsertTableAction->OnExecute = [this](rtl::TObject*) { FInsertCommands.HTMLInsertTableActionExecute(); };
  HTMLInsertTableAction->OnUpdate = [this](rtl::TObject*) {
    FInsertCommands.HTMLInsertTableActionUpdate(*HTMLInsertTableAction);
  };
  HTMLInsertUserControlAction->OnUpdate = [this](rtl::TObject*) {
    FInsertCommands.HTMLInsertUserControlActionUpdate(*HTMLInsertUserControlAction);
  };
  // The selected element is asked for at the moment the command runs, so the properties command
  // works on the selection of that moment and not on one from wiring time. The result is passed on
  // as it is, without a test here. The cell, image and input actions below follow the same
  // pattern, each asking its own action.
  HTMLTablePropertiesAction->OnExecute = [this](rtl::TObject*) {
    FInsertCommands.HTMLTablePropertiesActionExecute(HTMLTablePropertiesAction->SelectedElement());
  };
  HTMLTableCellAction->OnExecute = [this](rtl::TObject*) {
    FInsertCommands.HTMLTableCellActionExecute(HTMLTableCellAction->SelectedElement());
  };
  HTMLImageAction->OnExecute = [this](rtl::TObject*) {
    FInsertCommands.HTMLImageActionExecute(HTMLImageAction->SelectedElement());
  };
  HTMLInputAction->OnExecute = [this](rtl::TObject*) {
    FInsertCommands.HTMLInputActionExecute(HTMLInputAction->SelectedElement());
  };
}

// Connects the view and document actions to FDocumentCommands in pairs: the execute handler takes
// no argument and the update handler gets the action it is to update. As with the insert commands,
// the fields are read at call time and must not be null.
void THTMLDesignerCommands::WireDocumentActions() {
  HTMLShowTagEditorAction->OnExecute = [this](rtl::TObject*) { FDocumentCommands.HTMLShowTagEditorActionExecute(); };
  HTMLShowTagEditorAction->OnUpdate = [this](rtl::TObject*) {
    FDocumentCommands.HTMLShowTagEditorActionUpdate(*HTMLShowTagEditorAction);
  };
  // An update lambda must dereference the same field it is attached to. Since these pairs look
  // alike, a copied line with one name left unchanged would compile and update another action.
  ViewInBrowser->OnExecute = [this](rtl::TObject*) { FDocumentCommands.ViewInBrowserExecute(); };
  ViewInBrowser->OnUpdate = [this](rtl::TObject*) { FDocumentCommands.ViewInBrowserUpdate(*ViewInBrowser); };
  BrowseWith->OnExecute = [this](rtl::TObject*) { FDocumentCommands.BrowseWithExecute(); };
  BrowseWith->OnUpdate = [this](rtl::TObject*) { FDocumentCommands.BrowseWithUpdate(*BrowseWith); };
  AddToRepository->OnExecute = [this](rtl::TObject*) { FDocumentCommands.AddToRepositoryExecute(); };
  AddToRepository->OnUpdate = [this](rtl::TObject*) { FDocumentCommands.AddToRepositoryUpdate(*AddToRepository); };
  ShowMarkupEditor->OnExecute = [this](rtl::TObject*) { FDocumentCommands.ShowMarkupEditorExecute(); };
  ShowMarkupEditor->OnUpdate = [this](rtl::TObject*) { FDocumentCommands.ShowMarkupEditorUpdate(*ShowMarkupEditor); };
  // The same action stands behind the Format Document item that MakeMenus adds to the edit
  // commands, so this wiring serves that item as well.
  EditFormatDocument->OnExecute = [this](rtl::TObject*) { FDocumentCommands.EditFormatDocumentExecute(); };
  EditFormatDocument->OnUpdate = [this](rtl::TObject*) {
    FDocumentCommands.EditFormatDocumentUpdate(*EditFormatDocument);
  };
}

}  // namespace markdesk
