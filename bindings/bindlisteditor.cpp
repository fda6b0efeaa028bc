#include "bindings/bindlisteditor.h"

#include <algorithm>
#include <unordered_map>

#include "bindings/bindclipboard.h"
#include "bindings/bindnewdialog.h"
#include "platform/hostkit/ide/designeditors.h"
#include "platform/pantil/classes_registry.h"
#include "platform/pantil/dialogs.h"
#include "platform/pantil/menus_shortcut.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindhooks.h"
#include "platform/win/registry.h"

namespace wirebench {

TNotifyDataBindingListChange NotifyDataBindingListChange = nullptr;

namespace {

const String sAllDataBindings = u"(全部 Skarrow)";
const String sNoCategory = u"(无分类)";
const String sEditCaption = u"编辑 %s%s%s";
const String sConfirmDelete = u"删除 %s 吗?";
const String sNewCommon = u"新建 %s";
const String sNewCommonHint = u"新建 %s|创建新的 %s";

template <class T>
T* Control(TComponent* Owner, pantil::TWinControl* Parent, const String& Name, pantil::TAlign Align) {
  auto* control = new T(Owner);
  control->SetName(Name);
  control->SetAlign(Align);
  control->SetParent(Parent);
  return control;
}

TObject* KindObject(TCategoryKind Kind) {
  return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Kind));
}

TCategoryKind ObjectKind(TObject* Object) {
  return CategoryKinds[reinterpret_cast<std::intptr_t>(Object)];
}

void* IndexData(Integer Index) {
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(Index));
}

Integer DataIndex(const pantil::TListItem* Row) {
  return static_cast<Integer>(reinterpret_cast<std::intptr_t>(Row->Data()));
}

String Description(TContainedBindComponent* DataBinding) {
  const ComPtr<skarrow::IBindCompDesigner> designer = skarrow::GetBindCompDesigner(pantil::GetClassInfo(*DataBinding));
  return designer ? designer->GetDescription(DataBinding) : String();
}

// Each binding of the list by its position, found without walking the list
// once per binding.
std::unordered_map<const TContainedBindComponent*, Integer> Positions(const TCustomBindingsList& List) {
  std::unordered_map<const TContainedBindComponent*, Integer> positions;
  positions.reserve(static_cast<std::size_t>(List.BindCompCount()));
  for (Integer i = 0; i < List.BindCompCount(); ++i) positions.emplace(List.BindComps(i), i);
  return positions;
}

// Counts a nesting level for as long as it lives.
struct TNested {
  explicit TNested(Integer& Counter) : counter(Counter) { ++counter; }
  ~TNested() { --counter; }
  TNested(const TNested&) = delete;
  TNested& operator=(const TNested&) = delete;
  Integer& counter;
};

}  // namespace

std::vector<TDataBindingListDesigner*>& DesignersList() {
  static std::vector<TDataBindingListDesigner*> designers;
  return designers;
}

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
  DescriptionsAction->SetChecked(true);
  SelectAllAction = action(u"SelectAllAction", u"全选(&A)", 0, -1, u"选择全部|选择所有绑定", nullptr);
  SelectAllAction->OnExecute = [this](TObject*) { SelectAll(); };
  EditCopy1 = action(u"EditCopy1", u"复制(&C)", ShortCut(u'C', ctrl), -1, u"", nullptr);
  EditCopy1->OnExecute = [this](TObject*) { Copy(); };
  EditCut1 = action(u"EditCut1", u"剪切(&T)", ShortCut(u'X', ctrl), -1, u"", nullptr);
  EditCut1->OnExecute = [this](TObject*) {
    Copy();
    Remove();
  };
  EditPaste1 = action(u"EditPaste1", u"粘贴(&P)", ShortCut(u'V', ctrl), -1, u"", nullptr);
  EditPaste1->OnExecute = [this](TObject*) { Paste(); };

  NewDataBindingsPopup = new pantil::TPopupMenu(this);
  NewDataBindingsPopup->SetName(u"NewDataBindingsPopup");
  NewDataBindingsPopup->OnPopup = TNotifyEvent(this, &TDataBindingListDesigner::NewDataBindingsPopupPopup);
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
  OnKeyPress = pantil::TKeyPressEvent(this, &TDataBindingListDesigner::FormKeyPress);
  OnKeyDown = pantil::TKeyEvent(this, &TDataBindingListDesigner::FormKeyDown);
  OnClose = pantil::TCloseEvent(this, &TDataBindingListDesigner::FormClose);
  DesignersList().push_back(this);
}

TDataBindingListDesigner::~TDataBindingListDesigner() {
  std::erase(DesignersList(), this);
}

// --- Settings ---

String TDataBindingListDesigner::SettingsKey() const {
  return Designer()->GetBaseRegKey() + u"\\Property Editors\\DataBindings Editor";
}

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
    column->SetWidth(settings.ReadInteger(section, u"Width" + IntToStr(i), column->Width()));
  }
  CategoryPanel->SetWidth(settings.ReadInteger(section, u"CategoryWidth", CategoryPanel->Width()));
  Splitter1->SetTop(ToolBar1->Top() + ToolBar1->Height());
  const bool toolbar = settings.ReadBool(section, u"Toolbar", true);
  ToolBar1->SetVisible(toolbar);
  Splitter1->SetVisible(toolbar);
  SetLargeButtons(settings.ReadBool(section, u"LargeButtons", false));
  const String className = settings.ReadString(section, u"DataBindingClass", u"");
  const pantil::TClassInfo* common = className.empty() ? nullptr : pantil::GetClass(StringToUtf8(className));
  if (common && skarrow::InheritsFrom(common, skarrow::BindClassOf<TContainedBindComponent>()))
    SetCommonDataBindingClass(common);
  else
    SetCommonDataBindingClass(nullptr);
}

void TDataBindingListDesigner::WriteSettings() {
  win::TRegistryIniFile settings(SettingsKey());
  const String& section = FDataBindingListClassName;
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
  const Integer index = DataIndex(Row);
  return index >= 0 && index < FDataBindingList->BindCompCount() ? FDataBindingList->BindComps(index) : nullptr;
}

pantil::TListItem* TDataBindingListDesigner::RowOf(const TContainedBindComponent* DataBinding) const {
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

bool TDataBindingListDesigner::Inherited(TComponent* Component) const {
  return Component && hostkit::TComponentEditor(Component, Designer()).IsInheritedFromAncestor();
}

void TDataBindingListDesigner::ClearListSelection() {
  const TNested lock(FStateLock);
  ListView1->ClearSelection();
}

void TDataBindingListDesigner::UpdateView(bool ReadSettings) {
  if (!FDataBindingList) return;
  const TNested lock(FStateLock);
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
  entries.InsertObject(0, sAllDataBindings, KindObject(ckAll));
  if (uncategorized) entries.AddObject(sNoCategory, KindObject(ckNone));
  entries.EndUpdate();

  if (!uncategorized && FCategoryKind == ckNone) {
    FCategoryKind = ckAll;
    FCategory.clear();
  }
  Integer found = -1;
  for (Integer i = 0; i < entries.Count() && found < 0; ++i) {
    const TCategoryKind kind = ObjectKind(entries.Objects(i));
    if (FCategoryKind == ckCategory ? kind == ckCategory && CompareText(entries.Strings(i), FCategory) == 0
                                    : kind == FCategoryKind)
      found = i;
  }
  if (found < 0) {
    FCategoryKind = ckAll;
    FCategory.clear();
    ListBox1->SetItemIndex(0);
  } else {
    if (FCategoryKind == ckCategory) FCategory = entries.Strings(found);
    ListBox1->SetItemIndex(found);
  }

  pantil::TListItems& rows = ListView1->Items();
  rows.BeginUpdate();
  const TScopeExit endUpdate([&rows] { rows.EndUpdate(); });
  if (ReadSettings) this->ReadSettings();
  rows.Clear();
  const Integer columns = ListView1->Columns().Count();
  for (Integer i = 0; i < list.BindCompCount(); ++i) {
    TContainedBindComponent* binding = list.BindComps(i);
    if (!PassesFilter(*binding)) continue;
    pantil::TListItem* row = rows.Add();
    row->SetCaption(binding->Name());
    row->SetData(IndexData(i));
    for (Integer column = 1; column < columns; ++column)
      row->SubItems().Add(column == 1 ? Description(binding) : String());
  }
}

void TDataBindingListDesigner::UpdateCaption() {
  if (!FDataBindingList || !FDataBindingList->Owner()) return;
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
  if (!DataBinding || DataBinding->BindingsList() != FDataBindingList) return;
  if (!PassesFilter(*DataBinding)) {
    FCategoryKind = DataBinding->Category().empty() ? ckNone : ckCategory;
    FCategory = DataBinding->Category();
    UpdateView(false);
  }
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
    FSelectionError = true;
    pantil::Application->HandleException(this);
    Close();
  }
}

void TDataBindingListDesigner::GetSelection() {
  if (!Designer() || !FDataBindingList) return;
  ClearListSelection();
  TDesignerSelections selection;
  Designer()->GetSelections(selection);
  if (selection.empty() || selection.size() > static_cast<std::size_t>(FDataBindingList->BindCompCount())) return;
  if (static_cast<std::size_t>(ListView1->Items().Count()) < selection.size()) UpdateView(false);
  const TNested lock(FStateLock);
  const auto positions = Positions(*FDataBindingList);
  std::unordered_map<Integer, pantil::TListItem*> rows;
  for (Integer i = 0; i < ListView1->Items().Count(); ++i)
    rows.emplace(DataIndex(ListView1->Items()[i]), ListView1->Items()[i]);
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
  if (Change != pantil::ctState || FUpdateCount > 0 || FStateLock > 0 || selectionPosted_) return;
  selectionPosted_ = pantil::Application->PostMessage(Handle(), WM_PUSHSELECTION, 0, 0);
}

void TDataBindingListDesigner::WndProc(pantil::TMessage& Message) {
  if (Message.Msg != WM_PUSHSELECTION) return hostkit::TToolbarDesignWindow::WndProc(Message);
  selectionPosted_ = false;
  // A window that closed has nothing left to push.
  if (!FDataBindingList) return;
  if (FUpdateCount > 0 || FStateLock > 0)
    selectionPosted_ = pantil::Application->PostMessage(Handle(), WM_PUSHSELECTION, 0, 0);
  else
    SetSelection();
}

// --- The designer's notifications ---

String TDataBindingListDesigner::UniqueName(TComponent* Component) {
  String category;
  if (auto* binding = dynamic_cast<TContainedBindComponent*>(Component)) category = binding->Category();
  return Designer()->UniqueName(category + Component->ClassName());
}

void TDataBindingListDesigner::ItemsModified(IDesigner* ADesigner) {
  if (!FDataBindingList || FUpdateCount > 0) return;
  TContainedBindComponent* focused = RowBinding(ListView1->ItemFocused());
  UpdateView(false);
  if (ADesigner == Designer().get()) {
    FocusDataBinding(focused);
    GetSelection();
  }
  UpdateCaption();
}

void TDataBindingListDesigner::ItemDeleted(IDesigner*, TPersistent* Item) {
  if (!FDataBindingList) return;
  if (Item == FDataBindingList) {
    FDataBindingList = nullptr;
    Close();
    return;
  }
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

// --- Commands ---

void TDataBindingListDesigner::UpdateActions(TObject*) {
  const Integer selected = ListView1->SelCount();
  const Integer rows = ListView1->Items().Count();
  RemoveBindComp->SetEnabled(selected > 0);
  MoveUp->SetEnabled(selected > 0 && rows >= 2);
  MoveDown->SetEnabled(selected > 0 && rows >= 2);
  SelectAllAction->SetEnabled(rows > 0);
  EditCopy1->SetEnabled(selected > 0);
  EditCut1->SetEnabled(selected > 0);
  EditPaste1->SetEnabled(selected > 0);
}

hostkit::TEditState TDataBindingListDesigner::GetEditState() {
  hostkit::TEditState state;
  if (hostkit::ClipboardComponents()) state.Include(hostkit::esCanPaste);
  if (ListView1->SelCount() > 0) {
    state.Include(hostkit::esCanCut);
    state.Include(hostkit::esCanCopy);
    state.Include(hostkit::esCanDelete);
  }
  return state;
}

bool TDataBindingListDesigner::EditAction(hostkit::TEditAction Action) {
  switch (Action) {
    case hostkit::eaCut:
      Copy();
      Remove();
      return true;
    case hostkit::eaCopy:
      Copy();
      return true;
    case hostkit::eaPaste:
      Paste();
      return true;
    case hostkit::eaDelete:
      Remove();
      return true;
    case hostkit::eaSelectAll:
      SelectAll();
      return true;
    default:
      return false;
  }
}

void TDataBindingListDesigner::Remove() {
  if (!FDataBindingList || !Designer()) return;
  if (Inherited(RowBinding(ListView1->ItemFocused()))) throw Exception(hostkit::SCantDeleteAncestor);
  {
    const TNested update(FUpdateCount);
    const TNested lock(FStateLock);
    TCustomBindingsList& list = *FDataBindingList;
    const Integer selected = ListView1->SelCount();
    if (selected == list.BindCompCount()) {
      // Every binding, not only the focused one: an inherited binding is
      // never freed.
      for (Integer i = 0; i < list.BindCompCount(); ++i)
        if (Inherited(list.BindComps(i))) throw Exception(hostkit::SCantDeleteAncestor);
      ClearListSelection();
      Designer()->SelectComponent(FDataBindingList);
      FItemIDList.clear();
      while (list.BindCompCount() > 0) delete list.BindComps(list.BindCompCount() - 1);
    } else if (selected > 0) {
      pantil::TListItems& rows = ListView1->Items();
      std::vector<TContainedBindComponent*> chosen;
      for (Integer i = rows.Count(); i-- > 0;) {
        if (!rows[i]->Selected()) continue;
        TContainedBindComponent* binding = RowBinding(rows[i]);
        if (!binding) continue;
        if (pantil::MessageDlg(Format(sConfirmDelete, {binding->Name()}), pantil::mtConfirmation, pantil::mbYesNoCancel,
                               0) != pantil::mrYes)
          return;
        chosen.push_back(binding);
      }
      const Integer focused = ListView1->ItemFocused() ? ListView1->ItemFocused()->Index() : 0;
      pantil::TListItem* next = nullptr;
      for (Integer i = focused + 1; i < rows.Count() && !next; ++i)
        if (!rows[i]->Selected()) next = rows[i];
      for (Integer i = std::min(focused, rows.Count() - 1); i >= 0 && !next; --i)
        if (!rows[i]->Selected()) next = rows[i];
      ClearListSelection();
      if (next) next->SetSelected(true);
      SetSelection();
      for (TContainedBindComponent* binding : chosen)
        if (Inherited(binding)) throw Exception(hostkit::SCantDeleteAncestor);
      const auto positions = Positions(list);
      std::sort(chosen.begin(), chosen.end(), [&positions](TContainedBindComponent* A, TContainedBindComponent* B) {
        return positions.at(A) > positions.at(B);
      });
      for (TContainedBindComponent* binding : chosen) delete binding;
    }
  }
  UpdateView(false);
  Designer()->Modified();
  if (pantil::TListItem* first = ListView1->Selected()) FocusDataBinding(RowBinding(first));
}

void TDataBindingListDesigner::Move(bool Up) {
  if (!FDataBindingList || !Designer()) return;
  pantil::TListItems& rows = ListView1->Items();
  const Integer selected = ListView1->SelCount();
  if (selected == 0 || selected == FDataBindingList->BindCompCount()) return;
  std::vector<Integer> chosenRows;
  for (Integer i = 0; i < rows.Count(); ++i)
    if (rows[i]->Selected()) chosenRows.push_back(i);
  // The bindings as the rows named them before anything moved.
  std::vector<TContainedBindComponent*> bindings;
  for (const Integer row : chosenRows) bindings.push_back(RowBinding(rows[row]));
  if (Up) {
    Integer target = chosenRows.front() > 0 ? chosenRows.front() - 1 : chosenRows.front();
    for (TContainedBindComponent* binding : bindings) binding->SetIndex(DataIndex(rows[target++]));
  } else {
    Integer target = chosenRows.back() < rows.Count() - 1 ? chosenRows.back() + 1 : chosenRows.back();
    for (auto binding = bindings.rbegin(); binding != bindings.rend(); ++binding)
      (*binding)->SetIndex(DataIndex(rows[target--]));
  }
  GetSelection();
  Designer()->Modified();
}

void TDataBindingListDesigner::SelectAll() {
  {
    const TNested lock(FStateLock);
    ListView1->Items().BeginUpdate();
    ListView1->SelectAll();
    ListView1->Items().EndUpdate();
  }
  SetSelection();
}

void TDataBindingListDesigner::Copy() {
  const std::vector<TContainedBindComponent*> bindings = SelectedBindings();
  CopyComponents(TDesignerSelections(bindings.begin(), bindings.end()));
}

std::vector<TContainedBindComponent*> TDataBindingListDesigner::ReadClipboard() {
  const std::unique_ptr<TMemoryStream> stream = hostkit::GetClipboardStream();
  std::vector<TComponent*> read;
  ReadClipboardComponents(*stream, FDataBindingList->Owner(), FDataBindingList, *Designer(),
                          {[](TComponent* C) { return dynamic_cast<TContainedBindComponent*>(C) != nullptr; },
                           [](TComponent* C) { return static_cast<TContainedBindComponent*>(C)->Category(); }},
                          FFixups, read);
  std::vector<TContainedBindComponent*> bindings;
  for (TComponent* component : read) bindings.push_back(static_cast<TContainedBindComponent*>(component));
  return bindings;
}

void TDataBindingListDesigner::Paste() {
  if (!FDataBindingList || !Designer()) return;
  // The binding, not its row: reading rebuilds the rows.
  TContainedBindComponent* before = RowBinding(ListView1->Selected());
  std::vector<TContainedBindComponent*> pasted;
  {
    const TScopeExit rebuild([this] { UpdateView(false); });
    pasted = ReadClipboard();
  }
  ClearListSelection();
  if (before && before->BindingsList() == FDataBindingList) {
    const Integer index = before->Index();
    for (auto binding = pasted.rbegin(); binding != pasted.rend(); ++binding) (*binding)->SetIndex(index);
  }
  GetSelection();
  Designer()->Modified();
}

// --- Dragging ---

void TDataBindingListDesigner::ListView1StartDrag(TObject*, pantil::TDragObject*& DragObject) {
  FDragObject = std::make_unique<TDataBindingDragObject>(ListView1);
  DragObject = FDragObject.get();
}

void TDataBindingListDesigner::ListView1DragOver(TObject*, TObject* Source, Integer X, Integer Y, pantil::TDragState,
                                                 bool& Accept) {
  const pantil::TListItem* row = ListView1->GetItemAt(X, Y);
  Accept = dynamic_cast<TDataBindingDragObject*>(Source) && row && !row->Selected();
}

void TDataBindingListDesigner::ListView1DragDrop(TObject*, TObject*, Integer X, Integer Y) {
  const pantil::TListItem* row = ListView1->GetItemAt(X, Y);
  if (!row || !FDataBindingList || !Designer()) return;
  Integer target = DataIndex(row);
  // The rows name bindings by where they stood, so the dragged ones are
  // known before they move.
  const std::vector<TContainedBindComponent*> dragged = SelectedBindings();
  {
    const TNested update(FUpdateCount);
    const Integer count = FDataBindingList->BindCompCount();
    for (TContainedBindComponent* binding : dragged) {
      const Integer from = binding->Index();
      binding->SetIndex(target);
      if (target < from && target < count - 1) ++target;
    }
  }
  PushSelection(dragged);
  Designer()->Modified();
}

void TDataBindingListDesigner::ListView1EndDrag(TObject*, TObject*, Integer, Integer) {
  FDragObject.reset();
}

// --- New bindings ---

void TDataBindingListDesigner::DoNewDataBinding(const String& Category, TContainedBindComponent* DataBinding) {
  try {
    DataBinding->SetBindingsList(FDataBindingList);
    DataBinding->SetName(UniqueName(DataBinding));
    pantil::TListItem* row = ListView1->Items().Add();
    row->SetCaption(DataBinding->Name());
    row->SetData(IndexData(DataBinding->Index()));
    row->SubItems().Add(Description(DataBinding));
    row->SetSelected(true);
    row->SetFocused(true);
    const TNested update(FUpdateCount);
    DataBinding->SetCategory(Category);
  } catch (...) {
    delete DataBinding;
    throw;
  }
  SetSelection();
  Designer()->Modified();
}

void TDataBindingListDesigner::NewBindCompDialogExecute(TObject*) {
  if (!FDataBindingList || !Designer()) return;
  if (Inherited(FDataBindingList)) throw Exception(hostkit::SCantAddToAncestor);
  TContainedBindComponent* last = nullptr;
  TExecuteNewDataBinding(FDataBindingList, Designer())
      .Execute([this] { ClearListSelection(); },
               [this, &last](const String& Category, TContainedBindComponent* DataBinding) {
                 SetCommonDataBindingClass(pantil::GetClassInfo(*DataBinding));
                 DoNewDataBinding(Category, DataBinding);
                 last = DataBinding;
               },
               nullptr, [this, &last] { FocusDataBinding(last); });
}

void TDataBindingListDesigner::SetCommonDataBindingClass(TContainedBindCompClass Value) {
  if (Value && Value != FCommonDataBindingClass) {
    String name = Utf8ToString(Value->ClassName);
    if (name.size() > 1 && name[0] == u'T') name.erase(0, 1);
    NewCommonDataBinding->SetCaption(Format(sNewCommon, {name}));
    NewCommonDataBinding->SetHint(Format(sNewCommonHint, {name, name}));
  }
  FCommonDataBindingClass = Value;
  NewCommonDataBinding->SetVisible(Value != nullptr);
}

void TDataBindingListDesigner::NewCommonDataBindingExecute(TObject*) {
  if (!FDataBindingList || !Designer() || !FCommonDataBindingClass) return;
  if (Inherited(FDataBindingList)) throw Exception(hostkit::SCantAddToAncestor);
  ClearListSelection();
  String category = FCategory;
  if (FCategoryKind == ckAll) {
    bool found = false;
    skarrow::EnumRegisteredBindComponents(
        [this, &category, &found](const String& Category, TContainedBindCompClass AClass, void*) {
          if (found || AClass != FCommonDataBindingClass) return;
          category = Category;
          found = true;
        },
        nullptr);
  }
  TContainedBindComponent* binding = skarrow::CreateBindComponent(Designer()->GetRoot(), FCommonDataBindingClass);
  if (!binding) return;
  DoNewDataBinding(category, binding);
  FocusDataBinding(binding);
}

void TDataBindingListDesigner::NewDataBindingsPopupPopup(TObject*) {
  pantil::TMenuItem* items = NewDataBindingsPopup->Items();
  for (Integer i = 0; i < items->Count(); ++i)
    items->Items(i)->SetDefault(items->Items(i)->Action() == NewBindCompDialog);
}

void TDataBindingListDesigner::DescriptionsActionExecute(TObject*) {
  DescriptionsAction->SetChecked(!DescriptionsAction->Checked());
  Panel3->SetVisible(DescriptionsAction->Checked());
  Panel4->SetVisible(DescriptionsAction->Checked());
}

void TDataBindingListDesigner::FormClose(TObject*, pantil::TCloseAction& Action) {
  Action = pantil::caFree;
  if (Designer()) {
    if (FDataBindingList && !FSelectionError) Designer()->SelectComponent(FDataBindingList);
    WriteSettings();
  }
  ++FStateLock;
}

// --- Opening ---

TDataBindingListDesigner* ShowDataBindingListDesignerClass(const ComPtr<IDesigner>& Designer,
                                                           TDataBindingListDesigner* (*Create)(TComponent*),
                                                           TCustomBindingsList* DataBindingList) {
  for (TDataBindingListDesigner* open : DesignersList())
    if (open->Designer() == Designer && open->FDataBindingList == DataBindingList) {
      open->Show();
      open->BringToFront();
      return open;
    }
  TDataBindingListDesigner* window = nullptr;
  try {
    window = Create(pantil::Application);
    window->SetDesigner(Designer);
    window->FDataBindingList = DataBindingList;
    window->FDataBindingListClassName = DataBindingList->ClassName() + u"1";
    window->UpdateView(true);
    window->UpdateCaption();
    window->Show();
    return window;
  } catch (...) {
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
    const std::vector<TDataBindingListDesigner*> open = DesignersList();
    for (TDataBindingListDesigner* designer : open) designer->NotifyDataBindingListChange();
  };
}

void FinalizeBindCompEdit() {
  while (!DesignersList().empty()) delete DesignersList().back();
  NotifyDataBindingListChange = nullptr;
}

}  // namespace wirebench
