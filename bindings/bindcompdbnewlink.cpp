/*
 * Fills a tree with the form's database scopes and data sources and reports which source or field
 * the user picked. Showing the form runs three steps in a fixed order: gather the entries from the
 * designer, list them as tree nodes, select the first usable node. The nodes carry plain pointers
 * to entries that FDataSources owns, so the tree is valid only as long as that list. The
 * optRequiresSource option decides whether a source or a field counts as a choice, and with it the
 * preselection and the OK button.
 */
#include "bindings/bindcompdbnewlink.h"

#include "bindings/bindcompdbconst.h"
#include "platform/skarrow/bindclasses.h"

namespace wirebench {

using pantil::TTreeNode;

// --- entries ---

String TDBLinkDataSource::DisplayName() const {
  if (FCustomBindScopeDB) return FCustomBindScopeDB->Name();
  return FDataSource ? FDataSource->Name() : String();
}

TDBLinkField& TDBLinkDataSource::AddField(const String& Name) {
  // Held by pointer so a field keeps its address when the vector grows; tree nodes and callers
  // refer to it directly.
  FFields.push_back(std::make_unique<TDBLinkField>(*this, Name));
  return *FFields.back();
}

TDBLinkDataSource& TDBLinkDataSources::Add(std::unique_ptr<TDBLinkDataSource> Source) {
  FList.push_back(std::move(Source));
  return *FList.back();
}

TDBLinkDataSource* TDBLinkDataSources::Find(const skarrow::TDataSource* DataSource) const {
  // Matches an entry made from the data source itself as well as a scope that uses it, which is
  // how GatherSources notices sources already covered.
  for (const auto& entry : FList)
    if (entry->DataSource() == DataSource ||
        (entry->CustomBindScopeDB() && entry->CustomBindScopeDB()->DataSource() == DataSource))
      return entry.get();
  return nullptr;
}

// --- TNewDBLinkForm ---

namespace {

// The fields Scope offers as its members; none when it names no members.
void AddMemberFields(TDBLinkDataSource& Entry, TComponent* Scope) {
  const ComPtr<skarrow::IScopeMemberNames> names = skarrow::ComponentInterface<skarrow::IScopeMemberNames>(Scope);
  if (!names) return;
  TStringList members;
  names->GetMemberNames(members);
  for (Integer i = 0; i < members.Count(); ++i) Entry.AddField(members.Strings(i));
}

std::vector<TComponent*> ComponentsOfClass(hostkit::IDesigner& Designer, const pantil::TClassInfo* Class) {
  // The designer hands out names, so each is looked up again; a name that yields no component is
  // dropped.
  std::vector<String> names;
  Designer.GetComponentNames(Class, [&names](const String& Name) { names.push_back(Name); });
  std::vector<TComponent*> components;
  for (const String& name : names)
    if (TComponent* component = Designer.GetComponent(name)) components.push_back(component);
  return components;
}

}  // namespace

TNewDBLinkForm::TNewDBLinkForm(TComponent* AOwner)
    : pantil::TForm(AOwner), FDataSources(std::make_unique<TDBLinkDataSources>()) {
  SetName(u"NewDBLinkForm");
  SetCaption(sNewDBLinkCaption);
  SetHelpContext(16203);
  SetClientWidth(244);
  SetClientHeight(355);
  Constraints().SetMinWidth(254);
  Constraints().SetMinHeight(200);
  SetPosition(pantil::poScreenCenter);
  Label1 = new pantil::TLabel(this);
  Label1->SetParent(this);
  Label1->SetCaption(sNewDBLinkFieldLabel);
  ActionTree = new pantil::TTreeView(this);
  ActionTree->SetParent(this);
  ActionTree->SetReadOnly(true);
  ActionTree->SetIndent(19);
  ActionTree->OnChange = pantil::TTVChangedEvent(this, &TNewDBLinkForm::ActionTreeChange);
  ActionTree->OnDblClick = rtl::TNotifyEvent(this, &TNewDBLinkForm::ActionTreeDblClick);
  const auto button = [this](const String& Caption, pantil::TModalResult Result) {
    auto* result = new pantil::TButton(this);
    result->SetParent(this);
    result->SetCaption(Caption);
    result->SetModalResult(Result);
    return result;
  };
  OKBtn = button(sOKButton, pantil::mrOk);
  OKBtn->SetDefault(true);
  // Stays disabled until AcceptActionUpdate sees a selection of the required kind.
  OKBtn->SetEnabled(false);
  CancelBtn = button(sCancelButton, pantil::mrCancel);
  CancelBtn->SetCancel(true);
  HelpBtn = button(sHelpButton, pantil::mrNone);
  OnShow = rtl::TNotifyEvent(this, &TNewDBLinkForm::FormShow);
}

void TNewDBLinkForm::SetDesigner(const ComPtr<hostkit::IDesigner>& Designer) {
  FDesigner = Designer;
}

void TNewDBLinkForm::SetOptions(TNewDBLinkOptions Options) {
  FOptions = Options;
  Label1->SetCaption(Options.Contains(optRequiresSource) ? sSelectDataSource : sSelectField);
}

void TNewDBLinkForm::FormShow(TObject*) {
  // Gathering frees the entries of an earlier showing while old nodes still point at them, so
  // listing must follow at once. Designer and options have to be set before this runs.
  GatherSources();
  ListSources();
  SelectFirst();
  if (ActionTree->CanFocus()) ActionTree->SetFocus();
}

void TNewDBLinkForm::GatherSources() {
  FDataSources = std::make_unique<TDBLinkDataSources>();
  if (!FDesigner) return;
  skarrow::PublishBindDBClasses();
  for (TComponent* component : ComponentsOfClass(*FDesigner, skarrow::BindClassOf<skarrow::TCustomBindScopeDB>())) {
    auto* scope = static_cast<skarrow::TCustomBindScopeDB*>(component);
    AddMemberFields(FDataSources->Add(std::make_unique<TDBLinkDataSource>(scope)), scope);
  }
  for (TComponent* component : ComponentsOfClass(*FDesigner, pantil::GetClassInfo(typeid(skarrow::TDataSource)))) {
    auto* dataSource = static_cast<skarrow::TDataSource*>(component);
    // Scopes were added first, so a source behind one is not listed twice: with BindScopeDB1 over
    // DataSource1, only BindScopeDB1 appears.
    if (FDataSources->Find(dataSource)) continue;
    TDBLinkDataSource& entry = FDataSources->Add(std::make_unique<TDBLinkDataSource>(dataSource));
    // A scope without an owner, alive for this pass only, asks the source for its fields. The
    // entry keeps the data source and the field names, never this scope.
    skarrow::TBindScopeDB scope(nullptr);
    scope.SetDataSource(dataSource);
    AddMemberFields(entry, &scope);
  }
}

void TNewDBLinkForm::ListSources() {
  pantil::TTreeNodes& nodes = ActionTree->Items();
  nodes.BeginUpdate();
  nodes.Clear();
  for (const auto& entry : FDataSources->DataSources()) {
    TTreeNode* node = nodes.AddChildObject(nullptr, entry->DisplayName(), entry.get());
    for (const auto& field : entry->Fields()) nodes.AddChildObject(node, field->DisplayName(), field.get());
    // When a source is wanted the nodes stay closed; their fields are still listed but do not
    // enable OK.
    if (!FOptions.Contains(optRequiresSource)) node->Expand(false);
  }
  nodes.EndUpdate();
}

void TNewDBLinkForm::SelectFirst() {
  TTreeNode* chosen = nullptr;
  if (FOptions.Contains(optRequiresSource)) {
    chosen = ActionTree->Items().GetFirstNode();
  } else {
    // Sources without fields are passed over: if the first has none and the second has three, the
    // first field of the second is chosen.
    for (TTreeNode* node = ActionTree->Items().GetFirstNode(); node && !chosen; node = node->GetNextSibling())
      chosen = node->getFirstChild();
  }
  if (chosen) ActionTree->SetSelected(chosen);
  // With nothing to choose no selection is set, so the button is brought up to date here and not
  // left to the change event.
  AcceptActionUpdate();
}

TDBLinkDataSource* TNewDBLinkForm::GetSelectedDataSource() const {
  const TTreeNode* node = ActionTree->Selected();
  // The level tells what the node's data is: sources are at 0, fields at 1. Casting without this
  // check would take one for the other.
  return node && node->Level() == 0 ? static_cast<TDBLinkDataSource*>(node->Data()) : nullptr;
}

TDBLinkField* TNewDBLinkForm::GetSelectedField() const {
  const TTreeNode* node = ActionTree->Selected();
  return node && node->Level() == 1 ? static_cast<TDBLinkField*>(node->Data()) : nullptr;
}

void TNewDBLinkForm::AcceptActionUpdate() {
  OKBtn->SetEnabled(FOptions.Contains(optRequiresSource) ? GetSelectedDataSource() != nullptr
                                                         : GetSelectedField() != nullptr);
}

void TNewDBLinkForm::ActionTreeChange(TObject*, TTreeNode*) {
  AcceptActionUpdate();
}

void TNewDBLinkForm::ActionTreeDblClick(TObject*) {
  // Goes through the button so that its modal result closes the dialog, and a double click on the
  // wrong kind of node does nothing here.
  if (OKBtn->Enabled()) OKBtn->Click();
}

}  // namespace wirebench
