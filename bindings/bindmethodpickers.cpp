/*
 * Runs a checklist of registered binding methods or output converters, with one form class serving
 * both through a constant table of differences. SetBindArtifacts indexes the caller's collection
 * by identifier and fills the rows, and ApplyChanges later turns the check boxes back into edits
 * of that same collection, so it needs SetBindArtifacts first. Rows are tied to their descriptions
 * by a stored number, not by place. The select-all box works from cached flags that row changes
 * mark as stale. Window and column sizes are read when a designer is set and written back on
 * closing.
 */
#include "bindings/bindmethodpickers.h"

#include <set>

#include "platform/pantil/stdclasses.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/registry.h"

namespace wirebench {

namespace {

// The picker keeps a reference to its kind rather than a copy, so these two live at namespace
// scope.
const TBindArtifactsPickerKind kMethods{u"方法",
                                        16206,
                                        472,
                                        u"方法名称",
                                        &skarrow::TBindingMethodsFactory::GetRegisteredMethods,
                                        &TBindArtifactDescription::Name,
                                        u"\\Expr Methods Editor"};
const TBindArtifactsPickerKind kOutputConverters{u"输出转换器",
                                                 16207,
                                                 471,
                                                 u"转换器ID",
                                                 &skarrow::TValueRefConverterFactory::GetConverterDescriptions,
                                                 &TBindArtifactDescription::ID,
                                                 u"\\Output Converter Editor"};

// The form is both owner and parent of the control, and the picker's own code deletes none of
// them.
template <class T>
T* Control(pantil::TForm* Form, const String& Name) {
  auto* control = new T(Form);
  control->SetName(Name);
  control->SetParent(Form);
  return control;
}

// Reads back the number FillList stored. The list sorts its rows by text, so a row's index does
// not tell which description it belongs to.
Integer RowNumber(const pantil::TListItem* Row) {
  return static_cast<Integer>(reinterpret_cast<std::intptr_t>(Row->Data()));
}

}  // namespace

String FrameworkText(const pantil::TClassInfo* FrameworkClass) {
  // The tests ask whether the standard class descends from the framework class, not the reverse.
  // TComponent and its ancestors therefore give an empty text, and TControl itself gives Pantil.
  // The TComponent test must come first, since its ancestors are ancestors of TControl too and
  // would pass the second test.
  if (!FrameworkClass || skarrow::InheritsFrom(&pantil::StandardClass<TComponent>(), FrameworkClass)) return {};
  if (skarrow::InheritsFrom(&pantil::StandardClass<pantil::TControl>(), FrameworkClass)) return u"Pantil";
  return u"GLX";
}

TBindArtifactsPicker::TBindArtifactsPicker(TComponent* AOwner, const TBindArtifactsPickerKind& Kind)
    : pantil::TForm(AOwner), kind_(Kind) {
  SetCaption(Kind.Caption);
  SetHelpContext(Kind.HelpContext);
  SetClientWidth(Kind.ClientWidth);
  SetClientHeight(466);
  Constraints().SetMinWidth(254);
  Constraints().SetMinHeight(200);
  SetPosition(pantil::poScreenCenter);
  ActionList1 = new pantil::TActionList(this);
  AcceptAction = new pantil::TAction(this);
  AcceptAction->SetName(u"AcceptAction");
  AcceptAction->SetCaption(u"确定");
  AcceptAction->SetActionList(ActionList1);
  // Nothing to do here: the dialog closes through the modal result of OKBtn.
  AcceptAction->OnExecute = [](TObject*) {};
  AcceptAction->OnUpdate = [this](TObject*) { AcceptAction->SetEnabled(FModified); };
  ActionSelectAll = new pantil::TAction(this);
  ActionSelectAll->SetName(u"ActionSelectAll");
  ActionSelectAll->SetCaption(u"选择/取消全选(&S)");
  ActionSelectAll->SetActionList(ActionList1);
  ActionSelectAll->OnUpdate = TNotifyEvent(this, &TBindArtifactsPicker::ActionSelectAllUpdate);
  ActionSelectAll->OnExecute = TNotifyEvent(this, &TBindArtifactsPicker::ActionSelectAllExecute);

  ListView1 = Control<pantil::TListView>(this, u"ListView1");
  ListView1->SetViewStyle(pantil::vsReport);
  ListView1->SetCheckboxes(true);
  for (const auto& [caption, width] :
       {std::pair<String, Integer>{Kind.FirstColumn, 200}, {u"单元名称", 100}, {u"框架", 100}}) {
    pantil::TListColumn* column = ListView1->Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(width);
  }
  ListView1->SetColumnClick(false);
  ListView1->SetShowHint(true);
  ListView1->SetSortType(pantil::stText);
  ListView1->OnChange = pantil::TLVChangeEvent(this, &TBindArtifactsPicker::ListView1Change);
  ListView1->OnInfoTip = pantil::TLVInfoTipEvent(this, &TBindArtifactsPicker::ListView1InfoTip);
  // The box shows the rows' state; only the user's click selects or clears.
  CheckBoxSelectAll = Control<pantil::TCheckBox>(this, u"CheckBoxSelectAll");
  CheckBoxSelectAll->SetCaption(ActionSelectAll->Caption());
  CheckBoxSelectAll->SetAllowGrayed(true);
  // Setting the box's state from code may arrive here as well; FChecking makes the action ignore
  // that.
  CheckBoxSelectAll->OnClick = [this](TObject*) { ActionSelectAll->Execute(); };
  OKBtn = Control<pantil::TButton>(this, u"OKBtn");
  OKBtn->SetAction(AcceptAction);
  OKBtn->SetDefault(true);
  OKBtn->SetModalResult(pantil::mrOk);
  // Run once the button is linked, so that OK starts out disabled while FModified is still false.
  AcceptAction->Update();
  CancelBtn = Control<pantil::TButton>(this, u"CancelBtn");
  CancelBtn->SetCaption(u"取消");
  CancelBtn->SetCancel(true);
  CancelBtn->SetModalResult(pantil::mrCancel);
  HelpBtn = Control<pantil::TButton>(this, u"HelpBtn");
  HelpBtn->SetCaption(u"帮助");
  HelpBtn->OnClick = [this](TObject*) {
    if (pantil::Application) pantil::Application->HelpContext(HelpContext());
  };
  OnShow = [this](TObject*) { ListView1->SetFocus(); };
  OnClose = pantil::TCloseEvent(this, &TBindArtifactsPicker::FormClose);
}

TBindArtifactsPicker::~TBindArtifactsPicker() = default;

// Needs a designer; both callers return early without one.
String TBindArtifactsPicker::SettingsKey() const {
  return FDesignerIntf->GetBaseRegKey() + u"\\Property Editors" + kind_.KeyEnding;
}

void TBindArtifactsPicker::SetDesigner(const ComPtr<hostkit::IDesigner>& Designer) {
  FDesignerIntf = Designer;
  if (!Designer) return;
  win::TRegistryIniFile settings(SettingsKey());
  const String section = ClassName();
  // Each current size serves as the default, so a value that was never saved changes nothing. The
  // window uses Width and the columns Width0, Width1 and so on, in the same section.
  SetWidth(settings.ReadInteger(section, u"Width", Width()));
  SetHeight(settings.ReadInteger(section, u"Height", Height()));
  for (Integer i = 0; i < ListView1->Columns().Count(); ++i) {
    pantil::TListColumn* column = ListView1->Columns().Items(i);
    column->SetWidth(settings.ReadInteger(section, u"Width" + IntToStr(i), column->Width()));
  }
}

void TBindArtifactsPicker::FormClose(TObject*, pantil::TCloseAction&) {
  if (!FDesignerIntf) return;
  win::TRegistryIniFile settings(SettingsKey());
  const String section = ClassName();
  // The section is emptied first, so only the values written below remain in it.
  settings.EraseSection(section);
  settings.WriteInteger(section, u"Width", Width());
  settings.WriteInteger(section, u"Height", Height());
  for (Integer i = 0; i < ListView1->Columns().Count(); ++i)
    settings.WriteInteger(section, u"Width" + IntToStr(i), ListView1->Columns().Items(i)->Width());
  settings.UpdateFile();
}

void TBindArtifactsPicker::SetBindArtifacts(TBindArtifacts& BindArtifacts) {
  // Keeps the address of the caller's collection, which must outlive the picker's use of it. The
  // index by identifier has to be complete before FillList, which looks up each row's state in it.
  FBindArtifacts = &BindArtifacts;
  FArtifactDictionary.clear();
  for (Integer i = 0; i < BindArtifacts.Count(); ++i) {
    TBindArtifactItem* item = BindArtifacts.Items(i);
    if (!FArtifactDictionary.emplace(item->ID, item).second) throw EListError(u"Duplicates not allowed");
  }
  FillList();
}

void TBindArtifactsPicker::FillList() {
  pantil::TListItems& rows = ListView1->Items();
  // Makes ListView1Change ignore the rows being built, so that filling does not count as a user's
  // edit. The scope exit resets it even if filling throws.
  filling_ = true;
  rows.BeginUpdate();
  const TScopeExit done([this, &rows] {
    rows.EndUpdate();
    filling_ = false;
  });
  rows.Clear();
  FDictionary.clear();
  std::set<String> seen;
  Integer number = 0;
  for (const TBindArtifactDescription& description : kind_.Descriptions()) {
    // The first description with a given identifier wins, and later ones get neither a row nor a
    // number.
    if (!seen.insert(description.ID).second) continue;
    pantil::TListItem* row = rows.Add();
    row->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(number)));
    row->SetCaption(description.*kind_.RowCaption);
    row->SubItems().Add(description.UnitName);
    row->SubItems().Add(FrameworkText(description.FrameworkClass));
    const auto item = FArtifactDictionary.find(description.ID);
    // An item's State is the reverse of the check box: true means unchecked. An artifact without
    // an item shows its default, so one enabled by default starts checked.
    row->SetChecked(item != FArtifactDictionary.end() ? !item->second->State : description.DefaultEnabled);
    FDictionary.emplace(number++, description);
  }
  // Changes during filling were ignored, so the select-all flags must be marked stale here.
  FUpdateAllChecked = true;
}

// Compares each row with its default and edits the collection to match. Run it once for each
// SetBindArtifacts, as items added here are not entered in FArtifactDictionary.
void TBindArtifactsPicker::ApplyChanges() {
  pantil::TListItems& rows = ListView1->Items();
  for (Integer i = 0; i < rows.Count(); ++i) {
    const auto found = FDictionary.find(RowNumber(rows[i]));
    if (found == FDictionary.end()) continue;
    const TBindArtifactDescription& description = found->second;
    const bool checked = rows[i]->Checked();
    const auto item = FArtifactDictionary.find(description.ID);
    if (item != FArtifactDictionary.end()) {
      // A checked row that is enabled by default needs no item, so its item is removed from both
      // the collection and the index. Any other existing item just takes the new state.
      if (checked && description.DefaultEnabled) {
        FBindArtifacts->Delete(item->second->Index());
        FArtifactDictionary.erase(item);
      } else {
        item->second->State = !checked;
      }
    } else if (checked != description.DefaultEnabled) {
      // Only a departure from the default gets a new item: unchecking one enabled by default adds
      // State true, and checking one disabled by default adds State false.
      auto* added = static_cast<TBindArtifactItem*>(FBindArtifacts->Add());
      added->ID = description.ID;
      added->State = !checked;
    }
  }
}

void TBindArtifactsPicker::ListView1Change(TObject*, pantil::TListItem*, pantil::TItemChange Change) {
  if (filling_ || Change != pantil::ctState) return;
  FModified = true;
  FUpdateAllChecked = true;
  AcceptAction->Update();
}

void TBindArtifactsPicker::ListView1InfoTip(TObject*, pantil::TListItem* Item, String& InfoTip) {
  const auto found = FDictionary.find(RowNumber(Item));
  if (found == FDictionary.end()) return;
  InfoTip = found->second.Description.empty() ? found->second.Name : found->second.Description;
}

void TBindArtifactsPicker::ActionSelectAllUpdate(TObject*) {
  // FChecking keeps the SetState call below from being taken for a click, which would clear or
  // check every row.
  if (FChecking) return;
  FChecking = true;
  const TScopeExit done([this] { FChecking = false; });
  if (FUpdateAllChecked) {
    FUpdateAllChecked = false;
    FAllChecked = true;
    FAllUnchecked = true;
    // Each checked row disproves FAllUnchecked and each unchecked row disproves FAllChecked. One
    // checked row of three leaves both false and the box grayed. An empty list leaves both true,
    // so FAllChecked is dropped and the box shows unchecked.
    for (Integer i = 0; i < ListView1->Items().Count(); ++i)
      (ListView1->Items()[i]->Checked() ? FAllUnchecked : FAllChecked) = false;
    if (FAllChecked && FAllUnchecked) FAllChecked = false;
  }
  CheckBoxSelectAll->SetState(FAllChecked ? pantil::cbChecked : FAllUnchecked ? pantil::cbUnchecked : pantil::cbGrayed);
}

void TBindArtifactsPicker::ActionSelectAllExecute(TObject*) {
  if (FChecking) return;
  FChecking = true;
  const TScopeExit done([this] { FChecking = false; });
  // Mixed rows are cleared, as checked ones are.
  const bool check = FAllUnchecked && !FAllChecked;
  // filling_ stays false here, so these changes still reach ListView1Change as edits and enable
  // OK.
  pantil::TListItems& rows = ListView1->Items();
  rows.BeginUpdate();
  for (Integer i = 0; i < rows.Count(); ++i) rows[i]->SetChecked(check);
  rows.EndUpdate();
  FUpdateAllChecked = true;
}

TBindMethodsForm::TBindMethodsForm(TComponent* AOwner) : TBindArtifactsPicker(AOwner, kMethods) {
  SetName(u"BindMethodsForm");
}

TBindOutputConvertersForm::TBindOutputConvertersForm(TComponent* AOwner)
    : TBindArtifactsPicker(AOwner, kOutputConverters) {
  SetName(u"BindOutputConvertersForm");
}

}  // namespace wirebench
