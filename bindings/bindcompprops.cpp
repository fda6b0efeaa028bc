/*
 * Adds a row to the host's inspector that lists the bindings of the selected component, with one
 * sub-row for each. The filter inserts a TDataBindingSyntheticProperty, whose sub-rows are
 * TDataBindingComponentProperty objects that reach their binding through a TProxyComponent. Both
 * kinds of row open a TBindCompListView as their drop-down and receive the user's choice through
 * its callbacks. Deletion has two stages: a confirmed binding goes into one shared list, which
 * hides it from ComponentBindings, and it is freed when a proxy that holds it is destroyed.
 */
#include "bindings/bindcompprops.h"

#include <algorithm>

#include "bindings/bindcompregconst.h"
#include "platform/hostkit/core/services.h"
#include "platform/pantil/dialogs.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindhooks.h"

namespace wirebench {

namespace {

constexpr Integer kDropDownRowHeight = 17;
// With more rows than this the drop-down keeps the height of 14 and makes room for a scroll bar.
constexpr Integer kMaxDropDownRows = 14;

// The result is null when the host does not offer the service, so callers test it before use.
ComPtr<hostkit::IWQEPropInspServices> InspectorServices() {
  ComPtr<hostkit::IWQEPropInspServices> services;
  Supports<hostkit::IWQEPropInspServices>(hostkit::QuorvanIDEServices, &services);
  return services;
}

// The bindings whose deletion was confirmed. It hears when one of them is
// freed in another way (its form closes, the bindings list deletes it) and
// drops it, so that the proxy of its row never frees it a second time.
class TDeletedBindings : public TComponent {
 public:
  TDeletedBindings() : TComponent(nullptr) {}
  ~TDeletedBindings() override {
    // The remaining bindings outlive this list and must not notify it once it is gone.
    for (TComponent* binding : list_) binding->RemoveFreeNotification(this);
  }
  void Add(TComponent* Binding) {
    // Each binding is held once, so the single erase in Remove is enough to take it out.
    if (std::find(list_.begin(), list_.end(), Binding) != list_.end()) return;
    list_.push_back(Binding);
    Binding->FreeNotification(this);
  }
  // The result tells the caller whether it is the one to free the binding. If two proxies hold the
  // same binding, the first gets true and deletes it; the second finds no entry.
  bool Remove(TComponent* Binding) {
    const auto it = std::find(list_.begin(), list_.end(), Binding);
    if (it == list_.end()) return false;
    list_.erase(it);
    Binding->RemoveFreeNotification(this);
    return true;
  }
  bool Contains(TComponent* Binding) const { return std::find(list_.begin(), list_.end(), Binding) != list_.end(); }
  const std::vector<TComponent*>& List() const { return list_; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // The binding is already being destroyed here, so its entry is only dropped. A component that
    // is not in the list changes nothing.
    if (Operation == opRemove) std::erase(list_, AComponent);
  }

 private:
  // These pointers do not own the bindings; an entry stays only while its binding is alive and
  // waiting to be freed.
  std::vector<TComponent*> list_;
};

// One list for the whole process, created on first use, so that rows and proxies that do not know
// each other see the same deletions.
TDeletedBindings& DeletedBindingsList() {
  static TDeletedBindings list;
  return list;
}

const pantil::TPropInfo& ProxyComponentPropInfo() {
  // The class information is registered once, on the first call, and the reference is kept for all
  // later rows.
  static const pantil::TClassInfo& info = []() -> const pantil::TClassInfo& {
    pantil::TPropInfo prop;
    prop.Name = "ComponentProperty";
    prop.Kind = pantil::tkClass;
    prop.TypeName = "TComponent";
    prop.GetObject = [](TPersistent& Obj) -> TPersistent* {
      // The cast is unchecked: this property information may only be used with a TProxyComponent.
      return static_cast<TProxyComponent&>(Obj).ComponentProperty();
    };
    return pantil::RegisterClassInfo(typeid(TProxyComponent), {"TProxyComponent", nullptr, {std::move(prop)}, nullptr});
  }();
  return info.Props.front();
}

// What a command or verb of a drop-down acts on; none.
TComponent* ActionReferent(pantil::TCustomAction* Action) {
  // The list asks for this component to be notified of its destruction, and DropItemsOf compares
  // against it to find the commands that must go.
  if (auto* factory = dynamic_cast<TFactoryAction*>(Action)) return factory->FBindingsList;
  if (auto* verb = dynamic_cast<TVerbAction*>(Action)) return verb->FComponent;
  return nullptr;
}

// The host's drop-down width, when it tells one.
void TakeHostWidth(const ComPtr<hostkit::IPropertyHost>& Host, pantil::TControl& List) {
  ComPtr<hostkit::IPropertyHostWidth> width;
  if (Supports<hostkit::IPropertyHostWidth>(Host, &width)) List.SetWidth(width->GetDropDownWidth());
}

}  // namespace

// --- TCustomSyntheticProperty ---

hostkit::TPropertyAttributes TCustomSyntheticProperty::GetAttributes() {
  // The not-nestable flag keeps the row out of a binding's own sub-rows, where
  // TDataBindingComponentProperty::GetProperties leaves out rows so marked.
  return hostkit::paReadOnly | hostkit::paNotNestable;
}

// --- Bindings of a component ---

std::vector<TContainedBindComponent*> ComponentBindings(TComponent* Component) {
  std::vector<TContainedBindComponent*> bindings;
  // Bindings are looked for among the components with the same owner. A null component, or one
  // without an owner, gives an empty result.
  TComponent* owner = Component ? Component->Owner() : nullptr;
  for (Integer i = 0; owner && i < owner->ComponentCount(); ++i) {
    auto* binding = dynamic_cast<TContainedBindComponent*>(owner->Components(i));
    // A binding that is confirmed for deletion still exists until its proxy goes, so it has to be
    // hidden here.
    if (!binding || DeletedBindingsList().Contains(binding)) continue;
    // The designer registered for the binding's class decides whether it binds the component; a
    // class without one is passed over.
    const ComPtr<skarrow::IBindCompDesigner> designer = skarrow::GetBindCompDesigner(pantil::GetClassInfo(*binding));
    if (designer && designer->BindsComponent(binding, Component)) bindings.push_back(binding);
  }
  return bindings;
}

// --- TBindCompListView ---

TBindCompListView::TBindCompListView(TComponent* AOwner)
    : pantil::TListView(AOwner),
      FImageList(new pantil::TImageList(this)),
      FTempStringList(std::make_unique<TStringList>()) {
  SetShowColumnHeaders(false);
  // The report view needs a column to show the captions in; RebuildItems sets its width.
  Columns().Add();
  SetReadOnly(true);
  SetRowSelect(true);
  SetViewStyle(pantil::vsReport);
  SetHeight(kDropDownRowHeight);
  SetWidth(200);
  // Hidden until its row hands it to the inspector.
  SetVisible(false);
}

TBindCompListView::~TBindCompListView() {
  // The items go before the actions they stand for.
  Items().Clear();
  FActionsDictionary.clear();
}

void TBindCompListView::SetCustomActions(std::unique_ptr<TComponent> Actions) {
  // Both containers point to actions owned by the old actions_, so they are emptied before the
  // assignment below frees those.
  FCustomActions.clear();
  FActionsDictionary.clear();
  actions_ = std::move(Actions);
  for (Integer i = 0; actions_ && i < actions_->ComponentCount(); ++i)
    if (auto* action = dynamic_cast<pantil::TCustomAction*>(actions_->Components(i))) {
      FCustomActions.push_back(action);
      // Asks for notice of the component's destruction, so that DropItemsOf can remove the command
      // before it acts on a freed object.
      if (TComponent* referent = ActionReferent(action)) referent->FreeNotification(this);
    }
}

void TBindCompListView::SetDesigner(const ComPtr<hostkit::IDesigner>& Value) {
  if (Value.get() == FDesigner.get()) return;
  FDesigner = Value;
  Integer count = 0;
  if (FDesigner)
    FDesigner->GetComponentNames(skarrow::BindClassOf<TContainedBindComponent>(), [&](const String&) { ++count; });
  // A first estimate from the number of bindings on the form: 2 give (2 + 3) * 17 = 85, and 11 or
  // more give 14 * 17 = 238. RebuildItems replaces it with a measured height.
  SetHeight(count == 0 ? kDropDownRowHeight : (std::min(count, 11) + 3) * kDropDownRowHeight);
  // Without a handle and while hidden, filling is left to VisibleChanged.
  if (HandleAllocated() || Visible()) RebuildItems();
}

void TBindCompListView::VisibleChanged() {
  pantil::TListView::VisibleChanged();
  if (Visible() && FDesigner && FDesigner->GetRoot()) RebuildItems();
}

void TBindCompListView::ClearItems() {
  // The two pointers and the dictionary's keys refer to list items, so they are dropped before the
  // items are destroyed.
  FSelectComponentItem = nullptr;
  FDeleteComponentItem = nullptr;
  FActionsDictionary.clear();
  Items().Clear();
}

void TBindCompListView::RebuildItems() {
  pantil::TListItems& items = Items();
  items.BeginUpdate();
  ClearItems();
  FImageList->Clear();
  // Lets Notification empty the list if the component is freed while the drop-down exists.
  if (FControlComponent) FControlComponent->FreeNotification(this);
  Integer widest = 0;
  Integer fixed = 0;
  Integer existing = 0;
  const pantil::TCanvas& canvas = *Canvas();
  const auto widen = [&](pantil::TListItem* Item, Integer Extra) {
    widest = std::max(widest, canvas.TextWidth(Item->Caption()) + Extra);
  };
  if (FOptions.Contains(dblvSelectExisting) && FDesigner) {
    FDesigner->GetComponentNames(skarrow::BindClassOf<TContainedBindComponent>(), [&](const String& Name) {
      auto* binding = dynamic_cast<TContainedBindComponent*>(FDesigner->GetComponent(Name));
      // Only bindings of this list's control component are offered, out of all those the designer
      // knows.
      if (!binding || binding->ControlComponent() != FControlComponent) return;
      pantil::TListItem* item = items.Add();
      item->SetCaption(binding->Name());
      item->SetData(binding);
      // The item holds a bare pointer to the binding, so the list must hear when the binding is
      // freed.
      binding->FreeNotification(this);
      ++existing;
      widen(item, 0);
    });
    // Sorts while the list holds bindings only; the commands inserted afterwards keep their own
    // order above them.
    AlphaSort();
  }
  // Inserts at the next place from the top, ahead of the bindings, and moves that place down by
  // one.
  const auto insertFixed = [&](const String& Caption) {
    pantil::TListItem* item = items.Insert(fixed++);
    item->SetCaption(Caption);
    widen(item, 0);
    return item;
  };
  // The resource texts hold no placeholder: the binding's name never shows.
  if (FOptions.Contains(dblvDelete))
    FDeleteComponentItem = insertFixed(Format(SDeleteDataBinding, {FDataBindingComponentName}));
  if (FOptions.Contains(dblvSelect))
    FSelectComponentItem = insertFixed(Format(SSelectDataBinding, {FDataBindingComponentName}));
  // An item without a caption is the separator. Here fixed is not raised, so later commands push
  // it down: with 2 bindings and 2 actions it goes in at 0, the actions take 0 and 1, and it ends
  // at 2 with the bindings at 3 and 4.
  if (existing > 0 && FOptions.Contains(dblvSelectExisting)) items.Insert(fixed);
  for (pantil::TCustomAction* action : FCustomActions) {
    if (!action->Enabled() || !action->Visible()) continue;
    pantil::TListItem* item = items.Insert(fixed++);
    item->SetCaption(action->Caption());
    // Ties the item to its action for ActOn; the item's data stays null, as non-null data marks a
    // binding.
    FActionsDictionary[item] = action;
    widen(item, FImageList->Width());
  }
  items.EndUpdate();
  const Integer count = items.Count();
  // With 20 items the list shows 14 and adds the scroll bar's width; with 14 or fewer nothing is
  // added.
  const Integer scrollBar = count > kMaxDropDownRows ? pantil::GetSystemMetrics(pantil::SM_CXVSCROLL) : 0;
  const Integer rows = std::min(count, kMaxDropDownRows);
  // The row height is measured on the first item, which exists only when count is not 0.
  SetHeight(count == 0 ? kDropDownRowHeight : rows * items[0]->DisplayRect(pantil::drBounds).Height());
  SetWidth(widest + scrollBar + 40);
  // Set after the list's own width, because the client width follows from it.
  Columns().Items(0)->SetWidth(ClientWidth() - scrollBar);
}

void TBindCompListView::Notification(TComponent* AComponent, TOperation Operation) {
  pantil::TListView::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Without its control component the list has no subject, so commands and items all go. For
  // another component only the rows that refer to it are removed.
  if (AComponent == FControlComponent) {
    FControlComponent = nullptr;
    FCustomActions.clear();
    ClearItems();
    return;
  }
  DropItemsOf(AComponent);
}

void TBindCompListView::DropItemsOf(TComponent* Referent) {
  // Removes just the pointers; the action objects stay with actions_.
  std::erase_if(FCustomActions,
                [Referent](pantil::TCustomAction* Action) { return ActionReferent(Action) == Referent; });
  pantil::TListItems& items = Items();
  bool bindingsLeft = false;
  // Runs from the end so that deleting an item does not shift those still to be visited.
  for (Integer i = items.Count(); i-- > 0;) {
    pantil::TListItem* item = items[i];
    const auto action = FActionsDictionary.find(item);
    const bool acted = action != FActionsDictionary.end() && ActionReferent(action->second) == Referent;
    if (item->Data() != Referent && !acted) {
      // Only binding items carry data, so this records whether a binding remains below the
      // separator.
      bindingsLeft = bindingsLeft || item->Data() != nullptr;
      continue;
    }
    // The entry is erased while its key still points to an existing item.
    if (acted) FActionsDictionary.erase(action);
    items.Delete(i);
  }
  // The separator stands between the commands and the bindings only.
  for (Integer i = items.Count(); !bindingsLeft && i-- > 0;)
    if (items[i]->Caption().empty() && !FActionsDictionary.contains(items[i])) items.Delete(i);
}

void TBindCompListView::ActOn(pantil::TListItem* Item) {
  // No item means a click beside the rows. The handler gets null, which
  // TDataBindingSyntheticProperty answers by closing the drop-down and selecting nothing.
  if (!Item) {
    if (FOnSelectDataBindingProperty) FOnSelectDataBindingProperty(this, nullptr);
  } else if (Item->Data()) {
    if (FOnSelectDataBindingProperty)
      FOnSelectDataBindingProperty(this, static_cast<TContainedBindComponent*>(Item->Data()));
  } else if (Item == FSelectComponentItem) {
    if (FOnSelectDataBindingComponent) FOnSelectDataBindingComponent(this);
  } else if (Item == FDeleteComponentItem) {
    if (FOnDeleteDataBinding) FOnDeleteDataBinding(this);
  } else if (const auto found = FActionsDictionary.find(Item); found != FActionsDictionary.end()) {
    // A factory command goes to the row that owns the drop-down, which supplies the context and
    // closes the list before running the factory. Other actions run directly. The separator
    // matches none of the branches and does nothing.
    if (auto* factoryAction = dynamic_cast<TFactoryAction*>(found->second)) {
      if (FOnNewDataBindingFactory)
        FOnNewDataBindingFactory(this, factoryAction->FFactory, factoryAction->FBindingsList);
    } else {
      found->second->Execute();
    }
  }
}

void TBindCompListView::MouseDown(pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X, Integer Y) {
  // Click receives no coordinates, so the position is kept here, before the inherited handling
  // runs.
  mouse_ = {X, Y};
  pantil::TListView::MouseDown(Button, Shift, X, Y);
}

void TBindCompListView::Click() {
  pantil::TListView::Click();
  ActOn(GetItemAt(mouse_.X, mouse_.Y));
}

void TBindCompListView::KeyDown(Word& Key, pantil::TShiftState Shift) {
  if (Key == pantil::VK_RETURN) {
    // Unlike a click beside the rows, Return without a selected item does nothing.
    if (pantil::TListItem* item = Selected()) ActOn(item);
    return;
  }
  // The key is dropped without reaching the inherited handling.
  if (Key == pantil::VK_RIGHT) return;
  pantil::TListView::KeyDown(Key, Shift);
}

bool TBindCompListView::IsCustomDrawn(pantil::TCustomDrawTarget, pantil::TCustomDrawStage Stage) {
  return Stage == pantil::cdPrePaint || Stage == pantil::cdPostPaint;
}

bool TBindCompListView::CustomDrawItem(pantil::TListItem* Item, pantil::TOwnerDrawState,
                                       pantil::TCustomDrawStage Stage) {
  // True leaves the drawing to the control. Only an item with an empty caption, the separator, is
  // painted here, and only in the pre-paint stage.
  if (Stage != pantil::cdPrePaint || !Item->Caption().empty()) return true;
  const TRect label = Item->DisplayRect(pantil::drLabel);
  pantil::TCanvas& canvas = *Canvas();
  canvas.Pen().SetColor(pantil::RGB(192, 192, 192));
  canvas.Brush().SetStyle(pantil::bsClear);
  // A label with top 34 and height 17 gives 34 + 8 = 42, by integer division.
  const Integer middle = label.Top + label.Height() / 2;
  // Across the whole label: a line that stopped at its width measured from
  // the left edge would fall short wherever the label does not start at 0.
  canvas.MoveTo(label.Left, middle);
  canvas.LineTo(label.Right, middle);
  return false;
}

// --- TProxyComponent ---

TProxyComponent::TProxyComponent(TComponent* AOwner, const ComPtr<hostkit::IDesigner>& ADesigner)
    : TComponent(AOwner), FDesigner(ADesigner) {}

TProxyComponent::~TProxyComponent() {
  // Kept in a local because SetComponent(nullptr) clears the field. The proxy lets go of the
  // binding first, so deleting it below does not call back into a proxy under destruction.
  TComponent* binding = FComponent;
  SetComponent(nullptr);
  // Without a confirmed deletion the binding just stays on its form. Remove also takes the entry
  // out, so no other proxy deletes it again.
  if (!binding || !DeletedBindingsList().Remove(binding)) return;
  delete binding;
  if (FDesigner) FDesigner->Modified();
}

void TProxyComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // A binding freed elsewhere leaves null here, and the destructor then has nothing to delete.
  if (Operation == opRemove && AComponent == FComponent) FComponent = nullptr;
}

// Returns a copy, which does not follow later additions or removals.
std::vector<TComponent*> TProxyComponent::DeletedBindings() {
  return DeletedBindingsList().List();
}

void TProxyComponent::AddDeletedBinding(TComponent* Binding) {
  DeletedBindingsList().Add(Binding);
}

// --- TDataBindingSyntheticProperty ---

TDataBindingSyntheticProperty::~TDataBindingSyntheticProperty() = default;

hostkit::TPropertyAttributes TDataBindingSyntheticProperty::GetAttributes() {
  return hostkit::paSubProperties | hostkit::paReadOnly | hostkit::paVolatileSubProperties | hostkit::paNotNestable |
         hostkit::paCustomDropDown;
}

String TDataBindingSyntheticProperty::GetName() {
  return SDataBindingsPropertyName;
}

void TDataBindingSyntheticProperty::GetProperties(const hostkit::TGetPropProc& Proc) {
  for (TContainedBindComponent* binding : ComponentBindings(FComponent)) {
    const auto row = MakeInterfaced<TDataBindingComponentProperty>(FDesigner, binding);
    // The sub-row needs its parent's name to move the selection there after its binding is
    // deleted.
    row->FDataBindingsPropertyNamePath = SDataBindingsPropertyName;
    Proc(row);
  }
}

void TDataBindingSyntheticProperty::Edit(const ComPtr<hostkit::IPropertyHost>& Host, bool) {
  FHost = Host;
  // The previous drop-down is destroyed before a new one is built. The list has no component
  // owner; this row holds it.
  FBindCompListView.reset();
  FBindCompListView = std::make_unique<TBindCompListView>(nullptr);
  TBindCompListView& list = *FBindCompListView;
  list.FOptions = {dblvCreateNewFactory, dblvSelectExisting};
  list.FControlComponent = FComponent;
  TakeHostWidth(Host, list);
  list.FOnNewDataBindingFactory = {this, &TDataBindingSyntheticProperty::NewDataBindingFactory};
  list.FCreateDataBindingFactoryContext = {this, &TDataBindingSyntheticProperty::CreateDataBindingFactoryContext};
  list.FOnSelectDataBindingProperty = {this, &TDataBindingSyntheticProperty::SelectDataBindingProperty};
  list.SetDesigner(FDesigner);
  // A bare component serves as the owner of the collected actions; handing it to SetCustomActions
  // hands over all of them.
  auto actions = std::make_unique<TComponent>(nullptr);
  if (FDesigner)
    CollectFactoryActions(
        *FDesigner,
        [&list](TCustomBindingsList* BindingsList) {
          ComPtr<IBindCompFactoryContext> context;
          if (list.FCreateDataBindingFactoryContext)
            list.FCreateDataBindingFactoryContext(&list, BindingsList, context);
          return context;
        },
        actions.get());
  list.SetCustomActions(std::move(actions));
  // Becoming visible triggers RebuildItems through VisibleChanged, so options, component, designer
  // and actions have to be in place before this line.
  list.SetVisible(true);
  Host->DropDownControl(&list);
}

void TDataBindingSyntheticProperty::CreateDataBindingFactoryContext(TObject*, TCustomBindingsList* BindingsList,
                                                                    ComPtr<IBindCompFactoryContext>& AContext) {
  AContext = FComponent
                 ? ComPtr<IBindCompFactoryContext>(new TDataBindingFactoryContext(FDesigner, FComponent, BindingsList))
                 : nullptr;
}

void TDataBindingSyntheticProperty::NewDataBindingFactory(TObject*, const ComPtr<IBindCompFactory>& Factory,
                                                          TCustomBindingsList* BindingsList) {
  if (!FComponent) return;
  const ComPtr<TDataBindingFactoryExecuteContext> context(
      new TDataBindingFactoryExecuteContext(FDesigner, FComponent, BindingsList));
  if (FHost) FHost->CloseDropDown();
  ExecuteFactory(Factory, context);
}

void TDataBindingSyntheticProperty::SelectDataBindingProperty(TObject*, TContainedBindComponent* DataBinding) {
  // The drop-down closes and the pending edit ends before the selection moves to another row.
  if (FHost) FHost->CloseDropDown();
  if (const auto services = InspectorServices()) services->EndEdit();
  // The path joins the parent row and the binding: a binding named Link1 gives the parent's name
  // followed by ".Link1".
  if (DataBinding) FDesigner->SelectItemName(SDataBindingsPropertyName + u"." + DataBinding->Name());
}

// --- TDataBindingComponentProperty ---

TDataBindingComponentProperty::TDataBindingComponentProperty(const ComPtr<hostkit::IDesigner>& ADesigner,
                                                             TContainedBindComponent* Binding)
    : TDataBindingComponentProperty(ADesigner, std::make_unique<TProxyComponent>(nullptr, ADesigner)) {
  // The base was set up with an empty proxy; from here on the row's value is this binding.
  FProxyComponent->SetComponent(Binding);
}

// The base takes the bare pointer before the member takes ownership, an order that holds because
// bases are initialised before members.
TDataBindingComponentProperty::TDataBindingComponentProperty(const ComPtr<hostkit::IDesigner>& ADesigner,
                                                             std::unique_ptr<TProxyComponent> Proxy)
    : TImplements(ADesigner, {Proxy.get()}, ProxyComponentPropInfo()), FProxyComponent(std::move(Proxy)) {}

TDataBindingComponentProperty::~TDataBindingComponentProperty() {
  // The list goes first: its items may point to the binding, which the proxy's destructor may
  // delete.
  FActionListView.reset();
  FProxyComponent.reset();
}

TContainedBindComponent* TDataBindingComponentProperty::Binding() const {
  // Null once the binding has been freed, since the proxy clears its pointer then; callers have to
  // test for it.
  return dynamic_cast<TContainedBindComponent*>(FProxyComponent->FComponent);
}

hostkit::TPropertyAttributes TDataBindingComponentProperty::GetAttributes() {
  // Keeps the inherited behaviour but swaps the inherited value list for the row's own drop-down.
  return (hostkit::TComponentProperty::GetAttributes() | hostkit::paCustomDropDown) &
         ~(hostkit::paValueList | hostkit::paSortList);
}

String TDataBindingComponentProperty::GetName() {
  TContainedBindComponent* binding = Binding();
  return binding ? binding->Name() : hostkit::TComponentProperty::GetName();
}

TComponent* TDataBindingComponentProperty::GetComponentReference() {
  return Binding();
}

void TDataBindingComponentProperty::GetProperties(const hostkit::TGetPropProc& Proc) {
  TContainedBindComponent* binding = Binding();
  if (!binding) return;
  const hostkit::TDesignerSelections selection{binding};
  // The designer of the form that holds the binding is preferred; the row's own one is used if
  // there is none.
  ComPtr<hostkit::IDesigner> designer = hostkit::FindRootDesigner(binding->Owner());
  if (!designer) designer = DesignerRef();
  FFilterFuncDesigner = skarrow::GetBindCompDesigner(pantil::GetClassInfo(*binding));
  // The filter designer is a member set only for this call. The local object clears it on every
  // way out, including an exception.
  struct TClearFilter {
    ComPtr<skarrow::IBindCompDesigner>& Designer;
    ~TClearFilter() { Designer = nullptr; }
  } clear{FFilterFuncDesigner};
  hostkit::GetComponentProperties(
      selection,
      {pantil::tkInteger, pantil::tkInt64, pantil::tkFloat, pantil::tkEnumeration, pantil::tkString, pantil::tkClass,
       pantil::tkMethod, pantil::tkChar, pantil::tkWString},
      designer, Proc, [this, binding](const ComPtr<hostkit::IProperty>& Row) {
        if (Row->GetAttributes() & hostkit::paNotNestable) return false;
        // Leaves out the property through which the binding names its bound component. Without a
        // class designer every nestable row is kept.
        return !FFilterFuncDesigner || !FFilterFuncDesigner->BindsComponentPropertyName(binding, Row->GetName());
      });
}

void TDataBindingComponentProperty::Edit(const ComPtr<hostkit::IPropertyHost>& Host, bool) {
  FHost = Host;
  FActionListView.reset();
  FActionListView = std::make_unique<TBindCompListView>(nullptr);
  TBindCompListView& list = *FActionListView;
  TContainedBindComponent* binding = Binding();
  list.FOptions = {dblvSelect, dblvDelete};
  list.FDataBindingComponentName = binding ? binding->Name() : String();
  TakeHostWidth(Host, list);
  list.FOnDeleteDataBinding = {this, &TDataBindingComponentProperty::DeleteDataBinding};
  list.FOnSelectDataBindingComponent = {this, &TDataBindingComponentProperty::SelectDataBindingComponent};
  auto actions = std::make_unique<TComponent>(nullptr);
  if (binding) CollectVerbActions(binding, DesignerRef(), actions.get());
  list.SetCustomActions(std::move(actions));
  // The actions are already in place, so a rebuild started by this call includes them.
  list.SetDesigner(DesignerRef());
  list.SetVisible(true);
  Host->DropDownControl(&list);
}

void TDataBindingComponentProperty::DeleteDataBinding(TObject*) {
  if (FHost) FHost->CloseDropDown();
  TContainedBindComponent* binding = Binding();
  if (!binding) return;
  if (pantil::MessageDlg(Format(SConfirmDeleteDataBinding, {binding->Name()}), pantil::mtConfirmation,
                         {pantil::mbYes, pantil::mbNo, pantil::mbCancel}, 0) != pantil::mrYes)
    return;
  // The binding is only recorded, not freed, because this row and its proxy still refer to it. The
  // proxy's destructor frees it when the row is released.
  TProxyComponent::AddDeletedBinding(binding);
  const auto services = InspectorServices();
  if (services) services->EndEdit();
  // The selection moves to the parent row before the rows are rebuilt, as the row for this binding
  // will no longer be listed.
  Designer()->SelectItemName(FDataBindingsPropertyNamePath);
  if (services) services->InvalidateRows();
}

void TDataBindingComponentProperty::SelectDataBindingComponent(TObject*) {
  if (FHost) FHost->CloseDropDown();
  if (TContainedBindComponent* binding = Binding()) Designer()->SetSelections(hostkit::TDesignerSelections{binding});
}

// --- TAddDataBindingsPropertyFilter ---

void TAddDataBindingsPropertyFilter::FilterProperties(const hostkit::TDesignerSelections& Selection,
                                                      std::vector<ComPtr<hostkit::IProperty>>& Properties) {
  // The row describes the bindings of a single component, so a selection of several gets none.
  if (Selection.size() > 1) return;
  auto* component = Selection.empty() ? nullptr : dynamic_cast<TComponent*>(Selection.front());
  if (!component) return;
  const pantil::TClassInfo* cls = pantil::GetClassInfo(*component);
  // Only classes registered with this option get the row.
  if (!cls || !skarrow::GetBoundComponentOptions(cls).Contains(skarrow::dbcoptAddDataBindingsProperty)) return;
  const auto row = MakeInterfaced<TDataBindingSyntheticProperty>(DesignerRef(), 1);
  row->FComponent = component;
  // In name order among the rows; after all of them when every name sorts
  // before it (the row does not jump to the top then).
  const auto place = std::find_if(Properties.begin(), Properties.end(), [](const ComPtr<hostkit::IProperty>& Row) {
    return Row && CompareText(SDataBindingsPropertyName, Row->GetName()) <= 0;
  });
  // Inserting shifts the later rows: if the first name that sorts at or after this one is at index
  // 3, the row takes 3 and that one moves to 4. CompareText ignores case, and null entries are
  // passed over.
  Properties.insert(place, row);
}

}  // namespace wirebench
