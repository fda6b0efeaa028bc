// The command form's toolbars and menus, and what the host's toolbar
// machinery asks of them.
#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmldesignerframe.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

namespace {

// Puts the buttons of Actions (none: a separator) on Toolbar in their order.
void FillToolbar(rtl::TComponent* Owner, pantil::TToolBar& Toolbar, std::initializer_list<pantil::TControl*> Controls) {
  // Setting the parent is what puts a control on the bar, so walking the list in order gives the
  // order of the buttons.
  for (pantil::TControl* control : Controls) {
    // A null entry asks for a separator. Because the list may hold nulls by design, a caller that
    // fails to create a control would get a gap here and no error.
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

// Builds the three toolbars from the actions, so MakeActions must have run, and ImageList1 and
// HTMLImageList must exist. The toolbars get no parent here; Setup later hands them to AddToolbar.
void THTMLDesignerCommands::MakeToolbars() {
  const auto make = [this](const char16_t* Name, const String& Caption, Integer ButtonWidth) {
    auto* toolbar = new pantil::TToolBar(this);
    toolbar->SetName(Name);
    toolbar->SetCaption(Caption);
    // A toolbar that does not wrap keeps its buttons in one row when space runs short.
    toolbar->SetWrapable(false);
    toolbar->SetImages(ImageList1);
    toolbar->SetButtonWidth(ButtonWidth);
    return toolbar;
  };
  // Finds the action by its name in ActionRows. A name that matches nothing yields a null action
  // and so a button without a command, with no error, which makes spelling the thing to check when
  // a button does nothing.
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
  // The null action makes MakeCombo skip SetAction. ComboActionBoxes picks boxes by their action,
  // so it passes over these three as long as none is assigned.
  FontSizeCombo = MakeCombo(this, nullptr, 61);
  FontSizeCombo->SetName(sFontSizeComboName);
  FontSizeCombo->SetHint(sFontSizeComboHint);
  // HTML font sizes run from 1 to 7. ComboSelect sends the item's text as the command argument, so
  // choosing the third entry sends "3"; any change to these texts changes what the browser
  // receives.
  for (const char16_t* size : {u"1", u"2", u"3", u"4", u"5", u"6", u"7"}) FontSizeCombo->Items().Add(size);
  FontNameCombo = MakeCombo(this, nullptr, 145);
  FontNameCombo->SetName(sFontNameComboName);
  FontNameCombo->SetHint(sFontNameComboHint);
  // SetFontImages assigns image 0 or 1 to the font names, and those numbers index into this list.
  FontNameCombo->SetImages(HTMLImageList);
  FontNameCombo->Items().Add(sFontNamePlaceholder);
  BlockFmtsCombo = MakeCombo(this, nullptr, 111);
  BlockFmtsCombo->SetName(sBlockFmtsComboName);
  BlockFmtsCombo->SetHint(sBlockFmtsComboHint);
  // The boxes start out disabled, as do the replacements that CreateToolbarControl makes.
  for (pantil::TComboBoxEx* combo : {FontSizeCombo, FontNameCombo, BlockFmtsCombo}) combo->SetEnabled(false);
  // The boxes are controls like the buttons, so they can stand in the same list and come first on
  // the bar.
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
  // Used first as a component name and, if nothing is found, as the caption. A caption must
  // therefore not equal the name of an action on the form.
  const char16_t* Text;
  // Since C++17 a vector may be declared with a type that is not complete yet, which is what
  // allows an entry to hold entries of its own kind.
  std::vector<TMenuEntry> Items = {};
  // A hidden entry is still created and still takes up an index in its parent.
  bool Visible = true;
  // Replaces the action's caption in this place only. WebBrowserTableDelete1, for instance, reads
  // 删除表 by its action but just 表 inside the delete sub-menu, where the verb would be repeated.
  const char16_t* Caption = nullptr;
};

// Builds the items depth first: each one is added to its parent before its own entries are added
// to it, and an empty entry list ends the recursion. The form owns the items at every level.
void AddMenuItems(rtl::TComponent& Form, pantil::TMenuItem& Parent, const std::vector<TMenuEntry>& Entries) {
  for (const TMenuEntry& entry : Entries) {
    auto* item = new pantil::TMenuItem(&Form);
    // For "-" and for sub-menu captions no component is found, so the pointer is null and the text
    // becomes the caption.
    auto* action = dynamic_cast<pantil::TBasicAction*>(Form.FindComponent(entry.Text));
    if (action)
      item->SetAction(action);
    else
      item->SetCaption(entry.Text);
    // Comes after SetAction so that the entry's own caption has the last word over the action's.
    if (entry.Caption) item->SetCaption(entry.Caption);
    item->SetVisible(entry.Visible);
    Parent.Add(item);
    AddMenuItems(Form, *item, entry.Items);
  }
}

// The form's main menu, merged into the host's while a Design view shows:
// Format, Table and Insert.
const std::vector<TMenuEntry>& MainMenuEntries() {
  // Positions matter. MakeMenus reaches the bookmark item as Items(2)->Items(7): the third top
  // menu, then form, span, div, separator, input, table and image at 0 to 6, and the bookmark at
  // 7. Adding or removing an entry ahead of it means changing those indices.
  static const std::vector<TMenuEntry> kEntries = {
      {u"格式(&F)",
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
        {u"HTMLInsertUserControlAction"}}}};
  return kEntries;
}

}  // namespace

// Needs the actions to exist, since entries are matched to them by name and EditFormatDocument is
// used through its field. Run earlier, it would give items captioned with action names.
void THTMLDesignerCommands::MakeMenus() {
  MainMenu1 = new pantil::TMainMenu(this);
  MainMenu1->SetImages(ImageList1);
  AddMenuItems(*this, *MainMenu1->Items(), MainMenuEntries());
  // All top-level items get the same group index, which is what menu merging sorts by, so they
  // stay together when merged.
  for (Integer i = 0; i < MainMenu1->Items()->Count(); ++i) MainMenu1->Items()->Items(i)->SetGroupIndex(45);
  // The bookmark item has no command yet.
  MainMenu1->Items()->Items(2)->Items(7)->SetEnabled(false);

  // The list begins with a separator, which sets these items off from whatever precedes them where
  // they are placed.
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
  // Uses the field and not a lookup by name, unlike the items made by AddMenuItems.
  FormatDocumentMenuItem->SetAction(EditFormatDocument);
  EditMenuCmds->Items()->Add(FormatDocumentMenuItem);
}

// Refuses the whole align category, compared without regard to case, and three single actions.
// Snap to grid already belongs to the align category in the table, so the pointer test matters for
// it only if its category changes; the two table property actions are in another category and
// depend on it. An action that is not a contained action has no category and goes straight to the
// pointer test.
bool THTMLDesignerCommands::CanAddAction(pantil::TBasicAction* Action) {
  const auto* contained = dynamic_cast<pantil::TContainedAction*>(Action);
  if (contained && rtl::SameText(contained->Category(), sHTMLAlignCategory)) return false;
  return Action != HTMLSnapToGridActn && Action != HTMLTableCellAction && Action != HTMLTablePropertiesAction;
}

// Shared by MakeToolbars and CreateButton. Name, parent and the remaining events are left to the
// caller; only the enter handler is common to all boxes.
pantil::TComboBoxEx* THTMLDesignerCommands::MakeCombo(rtl::TComponent* Owner, pantil::TCustomAction* Action,
                                                      Integer Width) {
  auto* combo = new pantil::TComboBoxEx(Owner);
  combo->SetWidth(Width);
  if (Action) combo->SetAction(Action);
  combo->OnEnter = rtl::TNotifyEvent(this, &THTMLDesignerCommands::ComboEnter);
  return combo;
}

// Supplies a combo box for the three combo actions. For other actions Control is left untouched,
// so whatever the caller put there still holds.
void THTMLDesignerCommands::CreateButton(pantil::TWinControl* Owner, pantil::TControl*& Control,
                                         pantil::TBasicAction* Action) {
  pantil::TComboBoxEx* combo = nullptr;
  // The boxes keep the names the designer frames find them by.
  if (Action == FontSizeAction) {
    combo = MakeCombo(Owner, FontSizeAction, 61);
    combo->SetName(sFontSizeComboName);
    combo->OnSelect = rtl::TNotifyEvent(this, &THTMLDesignerCommands::FontSizeComboSelect);
  } else if (Action == FontNameAction) {
    // Beyond selection, the font name box needs the key handler to apply a typed name on Enter,
    // and the change and drop-down handlers to keep the font images up to date.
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
  // Looks at direct children only, not inside nested containers. A box without an action fails all
  // three casts and is left out.
  for (Integer i = 0; i < Container.ControlCount(); ++i)
    if (auto* combo = dynamic_cast<pantil::TComboBoxEx*>(Container.Controls(i));
        combo && (dynamic_cast<TFontSizeAction*>(combo->Action()) || dynamic_cast<TFontNameAction*>(combo->Action()) ||
                  dynamic_cast<TBlockFormatsAction*>(combo->Action())))
      boxes.push_back(combo);
  return boxes;
}

}  // namespace

// The base class goes first, so the boxes are blanked after its own loading work and show no stale
// text.
void THTMLDesignerCommands::ToolbarLoaded(pantil::TWinControl* Container) {
  TIDEToolbarForm::ToolbarLoaded(Container);
  for (pantil::TComboBoxEx* combo : ComboActionBoxes(*Container)) combo->SetText(String());
}

// Passes Control through unless it is a combo box and the toolbar already holds a box with a combo
// action. Otherwise a new box is made on the toolbar, taking over the old one's action, name,
// width and events.
pantil::TControl* THTMLDesignerCommands::CreateToolbarControl(pantil::TToolBar* ToolBar, pantil::TControl* Control) {
  auto* old = dynamic_cast<pantil::TComboBoxEx*>(Control);
  if (!old || ComboActionBoxes(*ToolBar).empty()) return Control;
  // The new box belongs to the main form, or to the application while there is no main form, and
  // not to this command form.
  rtl::TComponent* owner = pantil::Application->MainForm();
  auto* combo = new pantil::TComboBoxEx(owner ? owner : pantil::Application);
  // The fields must follow the replacement, or later code would go on working with the old box.
  if (old == FontNameCombo) FontNameCombo = combo;
  if (old == FontSizeCombo) FontSizeCombo = combo;
  if (old == BlockFmtsCombo) BlockFmtsCombo = combo;
  combo->SetAction(old->Action());
  // The name is copied out and cleared on the old box before the new one takes it, because two
  // components of one owner may not share a name and frames look the boxes up by it.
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

// Adds one record for each matching box and keeps it until AfterSave. Calls for several containers
// pile up in the same list.
void THTMLDesignerCommands::BeforeSave(pantil::TWinControl* Container) {
  for (pantil::TComboBoxEx* combo : ComboActionBoxes(*Container))
    FComboData.push_back(std::make_unique<TComboData>(combo));
}

// Destroys the records of all containers at once, whichever container is passed.
void THTMLDesignerCommands::AfterSave(pantil::TWinControl*) {
  FComboData.clear();
}

// The toolbars must already exist. AddToolbar's result replaces each field, so code that runs
// later must use the field and not a pointer kept from before.
void THTMLDesignerCommands::Setup() {
  TIDEToolbarForm::Setup();
  HTMLDesignToolBar = AddToolbar(HTMLDesignToolBar);
  HTMLFormatToolBar = AddToolbar(HTMLFormatToolBar);
  HTMLTableToolBar = AddToolbar(HTMLTableToolBar);
}

}  // namespace markdesk
