// The framework's database classes. A database scope offers the fields of
// its data source's data set as members. A database link binds a control
// to a scope through a binding it contains and keeps for its life: a field
// link to one field (through a link binding), a grid link to the fields of
// the data set as a collection of columns (through a grid link binding).
//
// The columns are in their default state until the user customizes them:
// rebuilding makes one column per field and customizes the collection, and
// only then may columns be added by hand; columns read from a form are
// customized.
#pragma once

#include <memory>

#include "platform/dataaccess/db.h"
#include "platform/skarrow/bindgrids.h"
#include "platform/skarrow/bindscope.h"

namespace skarrow {

using dataaccess::TDataSet;
using dataaccess::TDataSource;
using dataaccess::TField;

class TCustomBindScopeDB : public TComponent, public IScopeMemberNames {
 public:
  using TComponent::TComponent;

  // Forgotten when it is destroyed.
  TDataSource* DataSource() const { return dataSource_; }
  void SetDataSource(TDataSource* Value) { SetLinkedComponent(dataSource_, Value); }
  // The data source's data set; null without either.
  TDataSet* DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }

  HResult QueryInterface(const TGUID& iid, void** obj) override;
  Integer AddRef() override { return -1; }
  Integer Release() override { return -1; }
  // The full names of the data set's fields, in its field list's order.
  void GetMemberNames(TStrings& List) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TDataSource* dataSource_ = nullptr;
};

class TBindScopeDB : public TCustomBindScopeDB {
 public:
  using TCustomBindScopeDB::TCustomBindScopeDB;
};

// A link that does its binding through a binding component it contains.
class TBaseBindDBControlLink : public TContainedBindComponent {
 public:
  using TContainedBindComponent::TContainedBindComponent;

  // The scope the link reads; forgotten when it is destroyed.
  TCustomBindScopeDB* DataSource() const { return dataSource_; }
  void SetDataSource(TCustomBindScopeDB* Value);
  // The contained binding; null when the link holds none. It drives the
  // link's control from the link's scope.
  virtual TContainedBindComponent* GetBindComponent() const = 0;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TCustomBindScopeDB* dataSource_ = nullptr;
};

class TBaseBindDBFieldLink : public TBaseBindDBControlLink {
 public:
  explicit TBaseBindDBFieldLink(TComponent* AOwner);
  ~TBaseBindDBFieldLink() override;

  const String& FieldName() const { return fieldName_; }
  void SetFieldName(const String& Value) { fieldName_ = Value; }
  TContainedBindComponent* GetBindComponent() const override;
  TBindLink& BindLink() const { return *bindLink_; }

 private:
  String fieldName_;
  std::unique_ptr<TBindLink> bindLink_;
};

class TBindDBEditLink : public TBaseBindDBFieldLink {
 public:
  using TBaseBindDBFieldLink::TBaseBindDBFieldLink;
};

class TBaseDBGridLinkColumn : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;

  String FieldName;
  // What the user customized; RestoreDefaults empties both (the column then
  // shows the field's name in the field's width).
  String Title;
  Integer Width = -1;

  // The field FieldName names in the grid link's data set; null without one.
  TField* Field() const;
  void RestoreDefaults();
  String DisplayName() const override;
};

class TBaseBindDBGridLink;

enum class TDBGridLinkColumnsState { Default, Customized };

class TBaseDBGridLinkColumns : public TOwnedCollection {
 public:
  explicit TBaseDBGridLinkColumns(TBaseBindDBGridLink* AOwner);

  TBaseDBGridLinkColumn* Items(Integer Index) const {
    return static_cast<TBaseDBGridLinkColumn*>(TCollection::Items(Index));
  }
  TBaseDBGridLinkColumn* AddColumn() { return static_cast<TBaseDBGridLinkColumn*>(Add()); }
  TBaseBindDBGridLink& GridLink() const { return gridLink_; }

  TDBGridLinkColumnsState State() const { return state_; }
  void SetState(TDBGridLinkColumnsState Value) { state_ = Value; }
  // One column per field of the data set's field list, named by its full
  // name (none without a data set), in one update; customizes the
  // collection.
  void RebuildColumns();
  // Columns read from a form are customized; none read, the collection is
  // in its default state.
  void Loaded() override;

 private:
  TBaseBindDBGridLink& gridLink_;
  TDBGridLinkColumnsState state_ = TDBGridLinkColumnsState::Default;
};

class TBaseBindDBGridLink : public TBaseBindDBControlLink {
 public:
  explicit TBaseBindDBGridLink(TComponent* AOwner);
  ~TBaseBindDBGridLink() override;

  TBaseDBGridLinkColumns& Columns() { return columns_; }
  TContainedBindComponent* GetBindComponent() const override;
  TBindGridLink& GridLink() const { return *gridLink_; }

 private:
  TBaseDBGridLinkColumns columns_;
  std::unique_ptr<TBindGridLink> gridLink_;
};

class TBindDBGridLink : public TBaseBindDBGridLink {
 public:
  using TBaseBindDBGridLink::TBaseBindDBGridLink;
};

// Publishes the database classes with the class library once.
void PublishBindDBClasses();

}  // namespace skarrow
