// The bindings list editor's window: its parts, its remembered settings,
// the category list and the rows that pass its filter, the selection kept
// in step with the designer's, the designer's notifications, its keys, and
// opening it.
#include "bindings/bindlisteditor.h"

#include <algorithm>
#include <unordered_map>

#include "bindings/bindlisteditor_rows.h"
#include "platform/hostkit/ide/designeditors.h"
#include "platform/pantil/classes_registry.h"
#include "platform/pantil/menus_shortcut.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/win/registry.h"

namespace wirebench {

// Null until InitializeBindCompEdit sets it and again after FinalizeBindCompEdit, so a caller has
// to test it before calling through it.
TNotifyDataBindingListChange NotifyDataBindingListChange = nullptr;

namespace {

const String sAllDataBindings = u"(全部 Skarrow)";
const String sNoCategory = u"(无分类)";
const String sEditCaption = u"编辑 %s%s%s";

// The owner and the parent are separate arguments because nested controls are owned by the window
// but sit in a panel. The name and alignment are set before the parent, so the control is already
// aligned when it joins the layout.
template <class T>
T* Control(TComponent* Owner, pantil::TWinControl* Parent, const String& Name, pantil::TAlign Align) {
  auto* control = new T(Owner);
  control->SetName(Name);
  control->SetAlign(Align);
  control->SetParent(Parent);
  return control;
}

// Stores the kind's number itself in the object slot of a list entry; there is no object behind
// the pointer, so it must not be dereferenced or freed. ckAll, for example, is stored as 2, and
// ckCategory as 0, which is a null pointer.
TObject* KindObject(TCategoryKind Kind) {
  return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Kind));
}

// Reverses KindObject by using the pointer's number as an index: 2 gives CategoryKinds[2], which
// is ckAll. The index is not checked, so it may only be used on entries that FillCategories added,
// and CategoryKinds must keep the order of the enum.
TCategoryKind ObjectKind(TObject* Object) {
  return CategoryKinds[reinterpret_cast<std::intptr_t>(Object)];
}

}  // namespace

// The constructor adds each window and the destructor takes it out, so the list holds no freed
// windows. It holds plain pointers and owns nothing.
std::vector<TDataBindingListDesigner*>& DesignersList() {
  static std::vector<TDataBindingListDesigner*> designers;
  return designers;
}

// The order of the steps matters: the image list exists before the bar and menu that draw from it,
// the actions before the menus that show them, and the drop-down menu before the button that opens
// it. The window registers itself in DesignersList last, once all its parts are made. It has no
// designer or list yet; ShowDataBindingListDesignerClass sets both.
TDataBindingListDesigner::TDataBindingListDesigner(TComponent* AOwner) : hostkit::TToolbarDesignWindow(AOwner) {
  hostkit::SetFreeName(*this, u"DataBindingListDesigner");
  SetHelpContext(16201);
  SetClientWidth(535);
  SetClientHeight(321);
  SetKeyPreview(true);
  ImageList1 = new pantil::TImageList(this);
  ImageList1->SetName(u"ImageList1");
  ToolBar1->SetImages(ImageList1);
  PopupMenu1->SetImages(ImageList1);
  CreateActions();
  CreateMenus();
  CreateToolButtons();
  CreateControls();
  OnKeyPress = pantil::TKeyPressEvent(this, &TDataBindingListDesigner::FormKeyPress);
  OnKeyDown = pantil::TKeyEvent(this, &TDataBindingListDesigner::FormKeyDown);
  OnClose = pantil::TCloseEvent(this, &TDataBindingListDesigner::FormClose);
  DesignersList().push_back(this);
}

void TDataBindingListDesigner::CreateActions() {
  // Builds one action of the window. Execute may be null, for the actions whose handler takes no
  // sender; those get a lambda right after. All of them share UpdateActions as their update
  // handler, so that one method has to tell them apart by sender.
  const auto action = [this](const String& Name, const String& Caption, pantil::TShortCut Key, Integer Image,
                             const String& Hint, void (TDataBindingListDesigner::*Execute)(TObject*)) {
    auto* made = new pantil::TAction(this);
    made->SetName(Name);
    made->SetCaption(Caption);
    made->SetShortCut(Key);
    made->SetImageIndex(Image);
    made->SetHint(Hint);
    made->SetActionList(ActionList1);
    made->OnExecute = TNotifyEvent(this, Execute);
    made->OnUpdate = TNotifyEvent(this, &TDataBindingListDesigner::UpdateActions);
    return made;
  };
  using pantil::ShortCut;
  const pantil::TShiftState ctrl{pantil::ssCtrl};
  NewCommonDataBinding = action(u"NewCommonDataBinding", u"常见", ShortCut(pantil::VK_INSERT, ctrl), -1, u"",
                                &TDataBindingListDesigner::NewCommonDataBindingExecute);
  // Hidden at the start, when no common class is known. ReadSettings later passes the remembered
  // class, or null, to SetCommonDataBindingClass.
  NewCommonDataBinding->SetVisible(false);
  NewBindCompDialog = action(u"NewBindCompDialog", u"新建绑定...", ShortCut(pantil::VK_INSERT, {}), 0,
                             u"新建绑定|从列表中创建新的绑定", &TDataBindingListDesigner::NewBindCompDialogExecute);
  RemoveBindComp =
      action(u"RemoveBindComp", u"删除(&D)", ShortCut(pantil::VK_DELETE, {}), 1, u"删除|删除所选绑定", nullptr);
  RemoveBindComp->OnExecute = [this](TObject*) { Remove(); };
  MoveUp = action(u"MoveUp", u"上移(&U)", ShortCut(pantil::VK_UP, ctrl), 2, u"上移|向上移动选择项", nullptr);
  MoveUp->OnExecute = [this](TObject*) { Move(true); };
  MoveDown = action(u"MoveDown", u"下移(&N)", ShortCut(pantil::VK_DOWN, ctrl), 3, u"下移|向下移动选择项", nullptr);
  MoveDown->OnExecute = [this](TObject*) { Move(false); };
  DescriptionsAction = action(u"DescriptionsAction", u"描述面板(&E)", 0, -1, u"描述|显示或隐藏描述面板",
                              &TDataBindingListDesigner::DescriptionsActionExecute);
  // Matches the default that ReadSettings uses for "Descriptions", so the action and the two
  // caption panels agree before settings are read.
  DescriptionsAction->SetChecked(true);
  SelectAllAction = action(u"SelectAllAction", u"全选(&A)", 0, -1, u"选择全部|选择所有绑定", nullptr);
  SelectAllAction->OnExecute = [this](TObject*) { SelectAll(); };
  EditCopy1 = action(u"EditCopy1", u"复制(&C)", ShortCut(u'C', ctrl), -1, u"", nullptr);
  EditCopy1->OnExecute = [this](TObject*) { Copy(); };
  EditCut1 = action(u"EditCut1", u"剪切(&T)", ShortCut(u'X', ctrl), -1, u"", nullptr);
  // The copy must come first, since Remove takes away the very bindings that Copy reads from the
  // selection.
  EditCut1->OnExecute = [this](TObject*) {
    Copy();
    Remove();
  };
  EditPaste1 = action(u"EditPaste1", u"粘贴(&P)", ShortCut(u'V', ctrl), -1, u"", nullptr);
  EditPaste1->OnExecute = [this](TObject*) { Paste(); };
}

void TDataBindingListDesigner::CreateMenus() {
  NewDataBindingsPopup = new pantil::TPopupMenu(this);
  NewDataBindingsPopup->SetName(u"NewDataBindingsPopup");
  NewDataBindingsPopup->OnPopup = TNotifyEvent(this, &TDataBindingListDesigner::NewDataBindingsPopupPopup);
  // A null Action makes an item with only a caption. The context menu below passes "-" as that
  // caption, so each nullptr in its list becomes a separator line.
  const auto menuItem = [this](pantil::TMenu* Menu, pantil::TBasicAction* Action, const String& Caption) {
    auto* item = new pantil::TMenuItem(this);
    if (Action)
      item->SetAction(Action);
    else
      item->SetCaption(Caption);
    Menu->Items()->Add(item);
  };
  for (pantil::TBasicAction* item : {NewBindCompDialog, NewCommonDataBinding}) menuItem(NewDataBindingsPopup, item, {});
  for (pantil::TBasicAction* item : std::initializer_list<pantil::TBasicAction*>{
           NewBindCompDialog, NewCommonDataBinding, nullptr, MoveUp, MoveDown, nullptr, EditCut1, EditCopy1, EditPaste1,
           RemoveBindComp, SelectAllAction, nullptr, DescriptionsAction})
    menuItem(PopupMenu1, item, u"-");
}

void TDataBindingListDesigner::CreateToolButtons() {
  // A button without an action is left blank for the caller to style, as the separator ToolButton5
  // is.
  const auto button = [this](const String& Name, pantil::TAction* Action) {
    auto* made = new pantil::TToolButton(this);
    made->SetName(Name);
    // A button joins the bar at the place its Left covers: past the last,
    // so in the order made.
    if (ToolBar1->ButtonCount() > 0) made->SetLeft(ToolBar1->Buttons(ToolBar1->ButtonCount() - 1)->BoundsRect().Right);
    made->SetParent(ToolBar1);
    if (Action) made->SetAction(Action);
    return made;
  };
  ToolButton1 = button(u"ToolButton1", NewBindCompDialog);
  ToolButton1->SetStyle(pantil::tbsDropDown);
  ToolButton1->SetDropdownMenu(NewDataBindingsPopup);
  ToolButton2 = button(u"ToolButton2", RemoveBindComp);
  button(u"ToolButton5", nullptr)->SetStyle(pantil::tbsSeparator);
  ToolButton3 = button(u"ToolButton3", MoveUp);
  ToolButton4 = button(u"ToolButton4", MoveDown);
}

void TDataBindingListDesigner::CreateControls() {
  CategoryPanel = Control<pantil::TPanel>(this, this, u"CategoryPanel", pantil::alLeft);
  CategoryPanel->SetWidth(123);
  Panel3 = Control<pantil::TPanel>(this, CategoryPanel, u"Panel3", pantil::alTop);
  Panel3->SetHeight(18);
  Panel3->SetCaption(u"类别(&I):");
  ListBox1 = Control<pantil::TListBox>(this, CategoryPanel, u"ListBox1", pantil::alClient);
  ListBox1->OnClick = TNotifyEvent(this, &TDataBindingListDesigner::ListBox1Click);
  Splitter2 = Control<pantil::TSplitter>(this, this, u"Splitter2", pantil::alLeft);
  Splitter2->SetWidth(4);
  ActionPanel = Control<pantil::TPanel>(this, this, u"ActionPanel", pantil::alClient);
  Panel4 = Control<pantil::TPanel>(this, ActionPanel, u"Panel4", pantil::alTop);
  Panel4->SetHeight(18);
  Panel4->SetCaption(u"绑定组件(&B):");
  // The column order is relied on elsewhere: FillRows puts the binding's name in the first column
  // and its description in the second, and the settings store widths by column number.
  ListView1 = Control<pantil::TListView>(this, ActionPanel, u"ListView1", pantil::alClient);
  ListView1->SetViewStyle(pantil::vsReport);
  auto* name = ListView1->Columns().Add();
  name->SetCaption(u"名称");
  name->SetWidth(100);
  auto* description = ListView1->Columns().Add();
  description->SetCaption(u"描述");
  description->SetWidth(200);
  ListView1->SetColumnClick(false);
  ListView1->SetDragMode(pantil::dmAutomatic);
  // Keeps the selected rows visible while the focus is in another window, such as the object
  // inspector that edits them.
  ListView1->SetHideSelection(false);
  ListView1->SetMultiSelect(true);
  ListView1->SetReadOnly(true);
  ListView1->SetRowSelect(true);
  ListView1->OnChange = pantil::TLVChangeEvent(this, &TDataBindingListDesigner::ListView1Change);
  ListView1->OnDblClick = TNotifyEvent(this, &TDataBindingListDesigner::ListView1DblClick);
  ListView1->OnKeyPress = pantil::TKeyPressEvent(this, &TDataBindingListDesigner::ListView1KeyPress);
  ListView1->OnStartDrag = pantil::TStartDragEvent(this, &TDataBindingListDesigner::ListView1StartDrag);
  ListView1->OnDragOver = pantil::TDragOverEvent(this, &TDataBindingListDesigner::ListView1DragOver);
  ListView1->OnDragDrop = pantil::TDragDropEvent(this, &TDataBindingListDesigner::ListView1DragDrop);
  ListView1->OnEndDrag = pantil::TEndDragEvent(this, &TDataBindingListDesigner::ListView1EndDrag);
}

// FinalizeBindCompEdit relies on this removal: its loop ends only because each deleted window
// leaves the list.
TDataBindingListDesigner::~TDataBindingListDesigner() {
  std::erase(DesignersList(), this);
}

// --- Settings ---

String TDataBindingListDesigner::SettingsKey() const {
  // Asks the designer for the base key, so the designer must be set. ReadSettings checks that
  // first; WriteSettings leaves it to its caller.
  return Designer()->GetBaseRegKey() + u"\\Property Editors\\DataBindings Editor";
}

// Each size falls back to the control's current value, so a first opening keeps the sizes given at
// construction, such as 123 for the category panel. It must run after FDataBindingListClassName is
// set, because that is the section it reads.
void TDataBindingListDesigner::ReadSettings() {
  if (!Designer()) return;
  win::TRegistryIniFile settings(SettingsKey());
  const String& section = FDataBindingListClassName;
  SetWidth(settings.ReadInteger(section, u"Width", Width()));
  SetHeight(settings.ReadInteger(section, u"Height", Height()));
  const bool descriptions = settings.ReadBool(section, u"Descriptions", true);
  DescriptionsAction->SetChecked(descriptions);
  Panel3->SetVisible(descriptions);
  Panel4->SetVisible(descriptions);
  for (Integer i = 0; i < ListView1->Columns().Count(); ++i) {
    pantil::TListColumn* column = ListView1->Columns().Items(i);
    // The column number is added to the key: the first column is "Width0" and the second "Width1",
    // while plain "Width" is the window's own.
    column->SetWidth(settings.ReadInteger(section, u"Width" + IntToStr(i), column->Width()));
  }
  CategoryPanel->SetWidth(settings.ReadInteger(section, u"CategoryWidth", CategoryPanel->Width()));
  Splitter1->SetTop(ToolBar1->Top() + ToolBar1->Height());
  const bool toolbar = settings.ReadBool(section, u"Toolbar", true);
  ToolBar1->SetVisible(toolbar);
  Splitter1->SetVisible(toolbar);
  SetLargeButtons(settings.ReadBool(section, u"LargeButtons", false));
  const String className = settings.ReadString(section, u"DataBindingClass", u"");
  // Only a name is stored, so the class is looked up among the registered ones. An empty name, a
  // class no longer registered, or one that is not a contained binding all end in a null common
  // class.
  const pantil::TClassInfo* common = className.empty() ? nullptr : pantil::GetClass(StringToUtf8(className));
  if (common && skarrow::InheritsFrom(common, skarrow::BindClassOf<TContainedBindComponent>()))
    SetCommonDataBindingClass(common);
  else
    SetCommonDataBindingClass(nullptr);
}

void TDataBindingListDesigner::WriteSettings() {
  win::TRegistryIniFile settings(SettingsKey());
  const String& section = FDataBindingListClassName;
  // The section is emptied first because "DataBindingClass" is written only when there is a common
  // class. Without this, an earlier class would stay in the registry and return at the next
  // opening.
  settings.EraseSection(section);
  settings.WriteInteger(section, u"Width", Width());
  settings.WriteInteger(section, u"Height", Height());
  for (Integer i = 0; i < ListView1->Columns().Count(); ++i)
    settings.WriteInteger(section, u"Width" + IntToStr(i), ListView1->Columns().Items(i)->Width());
  settings.WriteBool(section, u"Descriptions", DescriptionsAction->Checked());
  settings.WriteBool(section, u"Toolbar", ToolBar1->Visible());
  settings.WriteInteger(section, u"CategoryWidth", CategoryPanel->Width());
  settings.WriteBool(section, u"LargeButtons", LargeButtons());
  if (FCommonDataBindingClass)
    settings.WriteString(section, u"DataBindingClass", Utf8ToString(FCommonDataBindingClass->ClassName));
  settings.UpdateFile();
}

// --- The view ---

bool TDataBindingListDesigner::PassesFilter(const TContainedBindComponent& DataBinding) const {
  // The category is compared without regard to case, just as FillCategories merges the entries, so
  // picking "Lists" also shows the bindings filed under "lists".
  switch (FCategoryKind) {
    case ckAll:
      return true;
    case ckNone:
      return DataBinding.Category().empty();
    case ckCategory:
      return CompareText(DataBinding.Category(), FCategory) == 0;
  }
  return false;
}

TContainedBindComponent* TDataBindingListDesigner::RowBinding(const pantil::TListItem* Row) const {
  if (!Row || !FDataBindingList) return nullptr;
  // A row stores its binding's index, not a pointer, and the list may have shrunk since the rows
  // were filled. An index out of range therefore gives null, and callers must expect it.
  const Integer index = DataIndex(Row);
  return index >= 0 && index < FDataBindingList->BindCompCount() ? FDataBindingList->BindComps(index) : nullptr;
}

pantil::TListItem* TDataBindingListDesigner::RowOf(const TContainedBindComponent* DataBinding) const {
  // Matches by the index stored in the row, since row numbers differ from list indexes once a
  // filter is on. Returns null when the filter hides the binding.
  const Integer index = DataBinding->Index();
  for (Integer i = 0; i < ListView1->Items().Count(); ++i)
    if (DataIndex(ListView1->Items()[i]) == index) return ListView1->Items()[i];
  return nullptr;
}

std::vector<TContainedBindComponent*> TDataBindingListDesigner::SelectedBindings() const {
  std::vector<TContainedBindComponent*> bindings;
  for (Integer i = 0; i < ListView1->Items().Count(); ++i)
    if (ListView1->Items()[i]->Selected())
      if (TContainedBindComponent* binding = RowBinding(ListView1->Items()[i])) bindings.push_back(binding);
  return bindings;
}

// A null component counts as not inherited.
bool TDataBindingListDesigner::Inherited(TComponent* Component) const {
  return Component && hostkit::TComponentEditor(Component, Designer()).IsInheritedFromAncestor();
}

void TDataBindingListDesigner::ClearListSelection() {
  // The lock stops ListView1Change from posting this clearing to the designer, which would
  // otherwise replace its selection with the bindings list itself.
  const TNested lock(FStateLock);
  ListView1->ClearSelection();
}

// Rebuilds everything from the list, so all row pointers taken earlier are stale afterwards and
// the row selection is lost. The categories come first because SelectCategory may reset the filter
// that FillRows then applies.
void TDataBindingListDesigner::UpdateView(bool ReadSettings) {
  if (!FDataBindingList) return;
  const TNested lock(FStateLock);
  SelectCategory(FillCategories());
  pantil::TListItems& rows = ListView1->Items();
  rows.BeginUpdate();
  // Declared after the lock, so it runs before the lock is released: changes reported while the
  // list view catches up are still ignored.
  const TScopeExit endUpdate([&rows] { rows.EndUpdate(); });
  if (ReadSettings) this->ReadSettings();
  FillRows();
}

// Sorting puts names that differ only in case next to each other, and unique then keeps one of
// them. Categories "Lists", "", "fields" and "lists" give four entries: all bindings, fields, one
// spelling of Lists, and no category.
bool TDataBindingListDesigner::FillCategories() {
  const TCustomBindingsList& list = *FDataBindingList;
  std::vector<String> categories;
  bool uncategorized = false;
  for (Integer i = 0; i < list.BindCompCount(); ++i) {
    const String& category = list.BindComps(i)->Category();
    if (category.empty())
      uncategorized = true;
    else
      categories.push_back(category);
  }
  const auto less = [](const String& A, const String& B) { return CompareText(A, B) < 0; };
  std::sort(categories.begin(), categories.end(), less);
  categories.erase(std::unique(categories.begin(), categories.end(),
                               [](const String& A, const String& B) { return CompareText(A, B) == 0; }),
                   categories.end());
  TStrings& entries = ListBox1->Items();
  entries.BeginUpdate();
  entries.Clear();
  for (const String& category : categories) entries.AddObject(category, KindObject(ckCategory));
  // Must stay at position 0, as SelectCategory falls back to that index.
  entries.InsertObject(0, sAllDataBindings, KindObject(ckAll));
  if (uncategorized) entries.AddObject(sNoCategory, KindObject(ckNone));
  entries.EndUpdate();
  return uncategorized;
}

// Keeps the current filter if its entry still exists. When the last binding of the chosen category
// is deleted or moved elsewhere, the filter returns to all bindings, so the list never stays empty
// under a category that is gone.
void TDataBindingListDesigner::SelectCategory(bool Uncategorized) {
  if (!Uncategorized && FCategoryKind == ckNone) {
    FCategoryKind = ckAll;
    FCategory.clear();
  }
  const TStrings& entries = ListBox1->Items();
  Integer found = -1;
  for (Integer i = 0; i < entries.Count() && found < 0; ++i) {
    const TCategoryKind kind = ObjectKind(entries.Objects(i));
    // Only category entries are matched by text as well as kind, so a category whose name equals
    // the caption of a special entry is not confused with it.
    if (FCategoryKind == ckCategory ? kind == ckCategory && CompareText(entries.Strings(i), FCategory) == 0
                                    : kind == FCategoryKind)
      found = i;
  }
  if (found < 0) {
    FCategoryKind = ckAll;
    FCategory.clear();
    ListBox1->SetItemIndex(0);
  } else {
    // Takes over the spelling shown in the list, which may differ in case from the one remembered.
    if (FCategoryKind == ckCategory) FCategory = entries.Strings(found);
    ListBox1->SetItemIndex(found);
  }
}

void TDataBindingListDesigner::FillRows() {
  const TCustomBindingsList& list = *FDataBindingList;
  pantil::TListItems& rows = ListView1->Items();
  rows.Clear();
  const Integer columns = ListView1->Columns().Count();
  for (Integer i = 0; i < list.BindCompCount(); ++i) {
    TContainedBindComponent* binding = list.BindComps(i);
    if (!PassesFilter(*binding)) continue;
    pantil::TListItem* row = rows.Add();
    row->SetCaption(binding->Name());
    // Stores the index in the whole list, not the row number. With bindings A, B and C where only
    // A and C pass the filter, rows 0 and 1 hold 0 and 2.
    row->SetData(IndexData(i));
    // Column 0 is the caption, so the sub-items start at column 1. Columns past the description
    // get an empty text.
    for (Integer column = 1; column < columns; ++column)
      row->SubItems().Add(column == 1 ? Description(binding) : String());
  }
}

void TDataBindingListDesigner::UpdateCaption() {
  if (!FDataBindingList || !FDataBindingList->Owner()) return;
  // For a list BindingsList1 on Form1 the three parts fill in as "Form1", "." and "BindingsList1".
  const String caption =
      Format(sEditCaption, {FDataBindingList->Owner()->Name(), String(u"."), FDataBindingList->Name()});
  if (Caption() != caption) SetCaption(caption);
}

void TDataBindingListDesigner::ListBox1Click(TObject*) {
  const Integer index = ListBox1->ItemIndex();
  if (index < 0) {
    FCategoryKind = ckAll;
    FCategory.clear();
  } else {
    FCategoryKind = ObjectKind(ListBox1->Items().Objects(index));
    FCategory = FCategoryKind == ckCategory ? ListBox1->Items().Strings(index) : String();
  }
  UpdateView(false);
}

void TDataBindingListDesigner::FocusDataBinding(TContainedBindComponent* DataBinding) {
  // Null is accepted here because ItemsModified passes on whatever was focused, which may be
  // nothing.
  if (!DataBinding || DataBinding->BindingsList() != FDataBindingList) return;
  if (!PassesFilter(*DataBinding)) {
    FCategoryKind = DataBinding->Category().empty() ? ckNone : ckCategory;
    FCategory = DataBinding->Category();
    UpdateView(false);
  }
  // Taken only after a possible UpdateView, and needed so that focusing a row does not post a
  // selection push. The row is looked up here because UpdateView replaces the rows.
  const TNested lock(FStateLock);
  if (pantil::TListItem* row = RowOf(DataBinding)) {
    row->SetFocused(true);
    row->MakeVisible(false);
  }
}

// --- Selection ---

void TDataBindingListDesigner::SetSelection() {
  PushSelection(SelectedBindings());
}

// An empty selection selects the bindings list itself, so the object inspector shows the list;
// FItemIDList is then left as it was. Otherwise the bindings are given to the designer and
// remembered in FItemIDList for GetSelection.
void TDataBindingListDesigner::PushSelection(const std::vector<TContainedBindComponent*>& Bindings) {
  if (FSelectionError || !Designer() || !FDataBindingList) return;
  try {
    if (Bindings.empty()) {
      Designer()->SelectComponent(FDataBindingList);
      return;
    }
    FItemIDList.clear();
    TDesignerSelections selection;
    for (TContainedBindComponent* binding : Bindings) {
      selection.push_back(binding);
      FItemIDList.push_back(binding);
    }
    Designer()->SetSelections(selection);
  } catch (...) {
    // Set before the error is shown and the window closed, since either may run further messages
    // that would try the failing push again.
    FSelectionError = true;
    pantil::Application->HandleException(this);
    Close();
  }
}

// Restores the row selection after a rebuild. The designer's selection is used only for its size,
// to decide whether to go on; the rows come from FItemIDList. Bindings that have left the list or
// no longer pass the filter are dropped from FItemIDList for good.
void TDataBindingListDesigner::GetSelection() {
  if (!Designer() || !FDataBindingList) return;
  ClearListSelection();
  TDesignerSelections selection;
  Designer()->GetSelections(selection);
  if (selection.empty() || selection.size() > static_cast<std::size_t>(FDataBindingList->BindCompCount())) return;
  // Fewer rows than selected components means the rows may be out of date, so they are rebuilt
  // before the lookup table is made.
  if (static_cast<std::size_t>(ListView1->Items().Count()) < selection.size()) UpdateView(false);
  const TNested lock(FStateLock);
  const auto positions = Positions(*FDataBindingList);
  std::unordered_map<Integer, pantil::TListItem*> rows;
  for (Integer i = 0; i < ListView1->Items().Count(); ++i)
    rows.emplace(DataIndex(ListView1->Items()[i]), ListView1->Items()[i]);
  // Goes backwards so that erasing an entry does not shift those still to be visited.
  for (std::size_t i = FItemIDList.size(); i-- > 0;) {
    auto* binding = dynamic_cast<TContainedBindComponent*>(FItemIDList[i]);
    const auto position = binding ? positions.find(binding) : positions.end();
    if (position == positions.end() || !PassesFilter(*binding)) {
      FItemIDList.erase(FItemIDList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (const auto row = rows.find(position->second); row != rows.end()) row->second->SetSelected(true);
  }
}

void TDataBindingListDesigner::ListView1Change(TObject*, pantil::TListItem*, pantil::TItemChange Change) {
  // The control reports each row separately, so selecting ten rows brings many changes.
  // selectionPosted_ lets one message stand for them all, and the locks leave out changes made by
  // the window itself.
  if (Change != pantil::ctState || FUpdateCount > 0 || FStateLock > 0 || selectionPosted_) return;
  // If posting fails the flag stays false, and the next change tries again.
  selectionPosted_ = pantil::Application->PostMessage(Handle(), WM_PUSHSELECTION, 0, 0);
}

void TDataBindingListDesigner::WndProc(pantil::TMessage& Message) {
  if (Message.Msg != WM_PUSHSELECTION) return hostkit::TToolbarDesignWindow::WndProc(Message);
  // Cleared before the push, so a change that arrives during it can post a new message.
  selectionPosted_ = false;
  // A window that closed has nothing left to push.
  if (!FDataBindingList) return;
  // A push that falls within an update is not lost but posted again, until the update is over.
  if (FUpdateCount > 0 || FStateLock > 0)
    selectionPosted_ = pantil::Application->PostMessage(Handle(), WM_PUSHSELECTION, 0, 0);
  else
    SetSelection();
}

// --- The designer's notifications ---

String TDataBindingListDesigner::UniqueName(TComponent* Component) {
  String category;
  // The category is put before the class name, so a TBindLink in category "Lists" asks for a
  // unique name based on "ListsTBindLink". Other components use the class name alone.
  if (auto* binding = dynamic_cast<TContainedBindComponent*>(Component)) category = binding->Category();
  return Designer()->UniqueName(category + Component->ClassName());
}

void TDataBindingListDesigner::ItemsModified(IDesigner* ADesigner) {
  if (!FDataBindingList || FUpdateCount > 0) return;
  // Read before UpdateView, which removes the focused row. The binding itself survives the rebuild
  // and can be found in a new row.
  TContainedBindComponent* focused = RowBinding(ListView1->ItemFocused());
  UpdateView(false);
  // Changes reported by another designer only refresh the rows and the caption; focus and
  // selection are restored just for this window's own designer. Focusing comes first because it
  // may switch the filter and rebuild the rows, which would undo a restored selection.
  if (ADesigner == Designer().get()) {
    FocusDataBinding(focused);
    GetSelection();
  }
  UpdateCaption();
}

void TDataBindingListDesigner::ItemDeleted(IDesigner*, TPersistent* Item) {
  if (!FDataBindingList) return;
  if (Item == FDataBindingList) {
    // Cleared before closing, so that a push still waiting in the message queue finds no list and
    // does nothing.
    FDataBindingList = nullptr;
    Close();
    return;
  }
  // GetSelection casts the entries of FItemIDList, so a deleted item must leave it at once.
  std::erase(FItemIDList, Item);
}

void TDataBindingListDesigner::DesignerClosed(IDesigner* ADesigner, bool) {
  if (ADesigner != Designer().get()) return;
  FDataBindingList = nullptr;
  Close();
}

void TDataBindingListDesigner::Activated() {
  if (!Designer()) return;
  Designer()->Activate();
  SetSelection();
}

// --- Keys ---

void TDataBindingListDesigner::FormKeyPress(TObject*, Char& Key) {
  // The form previews keys, so Enter arrives here even when the list has the focus. Clearing Key
  // keeps it from going on to the control.
  if (Key == u'\r' && Designer()) {
    Designer()->ModalEdit(0, this);
    Key = 0;
  }
}

// The input method's key, in the window or the list (the form previews the
// list's keys), opens the object inspector's editor for what it composes.
void TDataBindingListDesigner::FormKeyDown(TObject*, Word& Key, pantil::TShiftState) {
  if (Key == hostkit::kImeProcessKey && Designer()) Designer()->ModalEdit(0, this);
}

void TDataBindingListDesigner::ListView1KeyPress(TObject*, Char& Key) {
  // Takes the printable ASCII characters except the space, which stays with the list view. The
  // character is handed to the property editor, so typing over a selected row starts an edit
  // there.
  if (Key >= u'!' && Key <= u'~' && Designer()) {
    Designer()->ModalEdit(Key, this);
    Key = 0;
  }
}

void TDataBindingListDesigner::ListView1DblClick(TObject*) {
  // A binding without an editor of its own has no default action.
  if (TContainedBindComponent* binding = RowBinding(ListView1->ItemFocused()))
    if (const std::unique_ptr<hostkit::TComponentEditor> editor = hostkit::GetComponentEditor(binding, Designer()))
      editor->Edit();
}

// --- Opening ---

TDataBindingListDesigner* ShowDataBindingListDesignerClass(const ComPtr<IDesigner>& Designer,
                                                           TDataBindingListDesigner* (*Create)(TComponent*),
                                                           TCustomBindingsList* DataBindingList) {
  // There is one window for each pair of designer and list; asking for the same pair again reuses
  // it.
  for (TDataBindingListDesigner* open : DesignersList())
    if (open->Designer() == Designer && open->FDataBindingList == DataBindingList) {
      open->Show();
      open->BringToFront();
      return open;
    }
  TDataBindingListDesigner* window = nullptr;
  try {
    window = Create(pantil::Application);
    // The designer, list and class name must be set before UpdateView(true): without a designer
    // the settings are skipped, and the class name gives their section, such as "TBindingsList1"
    // for a TBindingsList.
    window->SetDesigner(Designer);
    window->FDataBindingList = DataBindingList;
    window->FDataBindingListClassName = DataBindingList->ClassName() + u"1";
    window->UpdateView(true);
    window->UpdateCaption();
    window->Show();
    return window;
  } catch (...) {
    // The pointer is still null if Create itself failed, and deleting null does nothing. Otherwise
    // the destructor also takes the half-opened window out of DesignersList.
    delete window;
    return nullptr;
  }
}

TDataBindingListDesigner* ShowBindCompListDesigner(const ComPtr<IDesigner>& Designer,
                                                   TCustomBindingsList* DataBindingList) {
  return ShowDataBindingListDesignerClass(
      Designer, [](TComponent* Owner) { return new TDataBindingListDesigner(Owner); }, DataBindingList);
}

void InitializeBindCompEdit() {
  NotifyDataBindingListChange = [] {
    // Works on a copy, because BuildNewDataBindings is virtual and an override that opens or
    // closes an editor would change the list during the loop.
    const std::vector<TDataBindingListDesigner*> open = DesignersList();
    for (TDataBindingListDesigner* designer : open) designer->NotifyDataBindingListChange();
  };
}

void FinalizeBindCompEdit() {
  while (!DesignersList().empty()) delete DesignersList().back();
  NotifyDataBindingListChange = nullptr;
}

}  // namespace wirebench
