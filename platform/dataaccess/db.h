// Data sets, their fields and data sources. A field may belong to an object
// field (its parent field); its full name is the parents' names and its own,
// joined by full stops. The data set's field list holds every field, nested
// ones included, in the order they were added. A data source hands its data
// set to the components that show it, and forgets it when it is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/classes.h"

namespace dataaccess {

using namespace rtl;

class TDataSet;

class TField : public TObject {
 public:
  TField(TDataSet& DataSet, const String& FieldName, TField* ParentField);

  const String& FieldName() const { return fieldName_; }
  // Null for a field of the data set itself.
  TField* ParentField() const { return parentField_; }
  // "<parent's full name>.<field name>", the field name for a top field.
  String FullName() const;
  TDataSet& DataSet() const { return dataSet_; }

 private:
  TDataSet& dataSet_;
  String fieldName_;
  TField* parentField_;
};

class TDataSet : public TComponent {
 public:
  using TComponent::TComponent;

  // A new field of the data set, or of Parent (a field of this data set).
  TField& AddField(const String& FieldName, TField* Parent = nullptr);
  // Every field, nested ones included, in the order they were added.
  Integer FieldCount() const { return static_cast<Integer>(fields_.size()); }
  TField& FieldList(Integer Index) const { return *fields_.at(static_cast<size_t>(Index)); }
  // By full name, ignoring case; null when none.
  TField* FindField(const String& FullName) const;

 private:
  std::vector<std::unique_ptr<TField>> fields_;
};

class TDataSource : public TComponent {
 public:
  using TComponent::TComponent;

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* Value) { SetLinkedComponent(dataSet_, Value); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TDataSet* dataSet_ = nullptr;
};

// Publishes TDataSet and TDataSource with the class library once; later
// calls do nothing.
void PublishDataAccessClasses();

}  // namespace dataaccess
