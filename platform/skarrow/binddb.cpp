/*
 * Binds controls to the fields of a data set and publishes the classes that do it. A link owns one
 * contained binding, which reads the control, and for a field link the member name, back from the
 * link, while SetDataSource hands the scope on to it. Member names and columns reach the fields
 * through one chain, from scope to data source to data set, and a missing step counts as no data
 * set. Constructing a link also publishes the classes, once, with base entries before derived
 * ones.
 */
#include "platform/skarrow/binddb.h"

#include <typeinfo>

#include "platform/pantil/classes_published.h"
#include "platform/skarrow/bindclasses.h"

namespace skarrow {

namespace {

// The contained bindings take their control from their link, and a field
// link's binding its source member from the link's field name.
class TDBFieldLinkBinding : public TBindLink {
 public:
  // The link makes this binding while the link itself is still being constructed, so the
  // constructor only keeps the reference and calls nothing on it. The null owner leaves
  // destruction to the link's unique_ptr.
  explicit TDBFieldLinkBinding(const TBaseBindDBFieldLink& Link) : TBindLink(nullptr), link_(Link) {}
  TComponent* ControlComponent() const override { return link_.ControlComponent(); }
  String GetSourceMemberName() const override { return link_.FieldName(); }

 private:
  const TBaseBindDBFieldLink& link_;
};

class TDBGridLinkBinding : public TBindGridLink {
 public:
  explicit TDBGridLinkBinding(const TBaseBindDBGridLink& Link) : TBindGridLink(nullptr), link_(Link) {}
  TComponent* ControlComponent() const override { return link_.ControlComponent(); }

 private:
  const TBaseBindDBGridLink& link_;
};

}  // namespace

// --- TCustomBindScopeDB ---

HResult TCustomBindScopeDB::QueryInterface(const TGUID& iid, void** obj) {
  // No reference is added for the caller, because AddRef and Release only return -1: the
  // component's lifetime does not depend on its interface references.
  if (iid == IScopeMemberNames::IID || iid == IInterface::IID) {
    *obj = static_cast<IScopeMemberNames*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

void TCustomBindScopeDB::GetMemberNames(TStrings& List) {
  const TDataSet* dataSet = DataSet();
  if (!dataSet) return;
  for (Integer i = 0; i < dataSet->FieldCount(); ++i) List.Add(dataSet->FieldList(i).FullName());
}

void TCustomBindScopeDB::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == dataSource_) dataSource_ = nullptr;
}

// --- TBaseBindDBControlLink ---

void TBaseBindDBControlLink::SetDataSource(TCustomBindScopeDB* Value) {
  SetLinkedComponent(dataSource_, Value);
  // The contained binding gets the same scope as its source, null included. A binding that is not
  // a TCommonBindComponent is passed over, and then only the link's own pointer changes.
  if (auto* binding = dynamic_cast<TCommonBindComponent*>(GetBindComponent())) binding->SetSourceComponent(Value);
}

void TBaseBindDBControlLink::Notification(TComponent* AComponent, TOperation Operation) {
  TContainedBindComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == dataSource_) dataSource_ = nullptr;
}

// --- TBaseBindDBFieldLink ---

TBaseBindDBFieldLink::TBaseBindDBFieldLink(TComponent* AOwner)
    : TBaseBindDBControlLink(AOwner), bindLink_(std::make_unique<TDBFieldLinkBinding>(*this)) {
  PublishBindDBClasses();
}

TBaseBindDBFieldLink::~TBaseBindDBFieldLink() = default;

TContainedBindComponent* TBaseBindDBFieldLink::GetBindComponent() const {
  return bindLink_.get();
}

// --- columns ---

TField* TBaseDBGridLinkColumn::Field() const {
  // The lookup runs afresh on each call, so it follows a change of scope, data source or
  // FieldName. A column in another kind of collection has no link to ask and answers null.
  const auto* columns = dynamic_cast<const TBaseDBGridLinkColumns*>(Collection());
  const TCustomBindScopeDB* scope = columns ? columns->GridLink().DataSource() : nullptr;
  const TDataSet* dataSet = scope ? scope->DataSet() : nullptr;
  return dataSet ? dataSet->FindField(FieldName) : nullptr;
}

void TBaseDBGridLinkColumn::RestoreDefaults() {
  Title.clear();
  Width = -1;
}

String TBaseDBGridLinkColumn::DisplayName() const {
  // With Title "Client" and FieldName "NAME" the answer is "Client"; after RestoreDefaults it is
  // "NAME". The base class's text appears when both are empty.
  if (!Title.empty()) return Title;
  return FieldName.empty() ? TCollectionItem::DisplayName() : FieldName;
}

TBaseDBGridLinkColumns::TBaseDBGridLinkColumns(TBaseBindDBGridLink* AOwner)
    : TOwnedCollection(AOwner, ItemClassOf<TBaseDBGridLinkColumn>()), gridLink_(*AOwner) {}

void TBaseDBGridLinkColumns::RebuildColumns() {
  BeginUpdate();
  try {
    Clear();
    const TCustomBindScopeDB* scope = gridLink_.DataSource();
    if (const TDataSet* dataSet = scope ? scope->DataSet() : nullptr)
      for (Integer i = 0; i < dataSet->FieldCount(); ++i) AddColumn()->FieldName = dataSet->FieldList(i).FullName();
  } catch (...) {
    // Closes the update before passing the exception on, so the collection is not left in an open
    // update. Columns added before the failure stay, and state_ keeps its former value.
    EndUpdate();
    throw;
  }
  EndUpdate();
  // Set even when there was no data set and no column was made, whereas Loaded answers Default for
  // an empty collection.
  state_ = TDBGridLinkColumnsState::Customized;
}

void TBaseDBGridLinkColumns::Loaded() {
  state_ = Count() > 0 ? TDBGridLinkColumnsState::Customized : TDBGridLinkColumnsState::Default;
}

// --- TBaseBindDBGridLink ---

TBaseBindDBGridLink::TBaseBindDBGridLink(TComponent* AOwner)
    : TBaseBindDBControlLink(AOwner), columns_(this), gridLink_(std::make_unique<TDBGridLinkBinding>(*this)) {
  PublishBindDBClasses();
}

TBaseBindDBGridLink::~TBaseBindDBGridLink() = default;

TContainedBindComponent* TBaseBindDBGridLink::GetBindComponent() const {
  return gridLink_.get();
}

// --- publishing ---

namespace {

using pantil::TPropInfo;

template <class T>
const TClassInfo& PublishDB(const char* Name, const TClassInfo* Parent, std::vector<TPropInfo> Props = {}) {
  return pantil::RegisterClassInfo(
      typeid(T), {Name, Parent, std::move(Props), [](TComponent* Owner) -> TComponent* { return new T(Owner); }});
}

// Made by their links, never by the class library.
template <class T>
const TClassInfo& PublishContained(const char* Name, const TClassInfo* Parent, std::vector<TPropInfo> Props = {}) {
  return pantil::RegisterClassInfo(typeid(T), {Name, Parent, std::move(Props), nullptr});
}

TPropInfo FieldNameProp() {
  TPropInfo prop;
  prop.Name = "FieldName";
  prop.Kind = pantil::tkString;
  prop.Get = [](TPersistent& Obj) { return Variant(static_cast<TBaseBindDBFieldLink&>(Obj).FieldName()); };
  prop.Set = [](TPersistent& Obj, const Variant& Value) {
    static_cast<TBaseBindDBFieldLink&>(Obj).SetFieldName(Value.AsString());
  };
  return prop;
}

TPropInfo ColumnsProp() {
  TPropInfo prop;
  prop.Name = "Columns";
  prop.Kind = pantil::tkClass;
  prop.TypeName = "TBaseDBGridLinkColumns";
  // No SetObject is given: the columns are a member of the link, so they can be filled but not
  // replaced.
  prop.GetObject = [](TPersistent& Obj) -> TPersistent* { return &static_cast<TBaseBindDBGridLink&>(Obj).Columns(); };
  return prop;
}

TPropInfo ColumnTextProp(const char* Name, String TBaseDBGridLinkColumn::*Member) {
  TPropInfo prop;
  prop.Name = Name;
  prop.Kind = pantil::tkString;
  prop.Get = [Member](TPersistent& Obj) { return Variant(static_cast<TBaseDBGridLinkColumn&>(Obj).*Member); };
  prop.Set = [Member](TPersistent& Obj, const Variant& Value) {
    static_cast<TBaseDBGridLinkColumn&>(Obj).*Member = Value.AsString();
  };
  return prop;
}

TPropInfo ColumnWidthProp() {
  TPropInfo prop;
  prop.Name = "Width";
  prop.Kind = pantil::tkInteger;
  prop.Get = [](TPersistent& Obj) { return Variant(static_cast<TBaseDBGridLinkColumn&>(Obj).Width); };
  prop.Set = [](TPersistent& Obj, const Variant& Value) {
    static_cast<TBaseDBGridLinkColumn&>(Obj).Width = static_cast<Integer>(Value.AsInt64());
  };
  return prop;
}

}  // namespace

void PublishBindDBClasses() {
  // The static's initializer runs the lambda once, and again at the next call only if it threw.
  // Nothing in the lambda may construct a link, because the link's constructor calls this function
  // and would enter the same initialization again.
  static const bool published = [] {
    PublishBindComponentClasses();
    dataaccess::PublishDataAccessClasses();
    const TClassInfo& scope = PublishDB<TCustomBindScopeDB>(
        "TCustomBindScopeDB", nullptr,
        {ComponentReferenceProp("DataSource", "TDataSource", &TCustomBindScopeDB::DataSource,
                                &TCustomBindScopeDB::SetDataSource)});
    PublishDB<TBindScopeDB>("TBindScopeDB", &scope);
    // This class is abstract, so its entry has no creator. It is registered before the field and
    // grid links because they take the returned entry as their parent.
    const TClassInfo& link = PublishContained<TBaseBindDBControlLink>(
        "TBaseBindDBControlLink", BindClassOf<TContainedBindComponent>(),
        {ComponentReferenceProp("DataSource", "TCustomBindScopeDB", &TBaseBindDBControlLink::DataSource,
                                &TBaseBindDBControlLink::SetDataSource)});
    const TClassInfo& fieldLink =
        PublishContained<TBaseBindDBFieldLink>("TBaseBindDBFieldLink", &link, {FieldNameProp()});
    PublishDB<TBindDBEditLink>("TBindDBEditLink", &fieldLink);
    const TClassInfo& gridLink = PublishContained<TBaseBindDBGridLink>("TBaseBindDBGridLink", &link, {ColumnsProp()});
    PublishDB<TBindDBGridLink>("TBindDBGridLink", &gridLink);
    // A column is not a component and gets no creator here; its collection makes it through Add.
    pantil::RegisterClassInfo(typeid(TBaseDBGridLinkColumn),
                              {"TBaseDBGridLinkColumn",
                               nullptr,
                               {ColumnTextProp("FieldName", &TBaseDBGridLinkColumn::FieldName),
                                ColumnTextProp("Title", &TBaseDBGridLinkColumn::Title), ColumnWidthProp()},
                               nullptr});
    // These two take a link instead of an owner in their constructors, so PublishDB could not
    // create them. Their parents are the entries of the binding classes they derive from, which
    // lets InheritsFrom recognise them as such.
    PublishContained<TDBFieldLinkBinding>("TDBFieldLinkBinding", BindClassOf<TBindLink>());
    PublishContained<TDBGridLinkBinding>("TDBGridLinkBinding", BindClassOf<TBindGridLink>());
    return true;
  }();
  (void)published;
}

}  // namespace skarrow
