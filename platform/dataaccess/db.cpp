/*
 * Keeps a data set's fields, finds them by dotted name and registers factories for the two
 * component classes. The data set owns the fields; full names are not stored but built from the
 * parent links at each lookup.
 */
#include "platform/dataaccess/db.h"

#include <typeinfo>

#include "platform/pantil/classes_published.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace dataaccess {

TField::TField(TDataSet& DataSet, const String& FieldName, TField* ParentField)
    : dataSet_(DataSet), fieldName_(FieldName), parentField_(ParentField) {}

String TField::FullName() const {
  return parentField_ ? parentField_->FullName() + u"." + fieldName_ : fieldName_;
}

TField& TDataSet::AddField(const String& FieldName, TField* Parent) {
  // Parent links stay inside one data set, and each field has its own allocation, so they survive
  // growth of the list.
  if (Parent && &Parent->DataSet() != this) throw EInvalidOperation(u"The parent field belongs to another data set");
  fields_.push_back(std::make_unique<TField>(*this, FieldName, Parent));
  return *fields_.back();
}

TField* TDataSet::FindField(const String& FullName) const {
  // The first match in order of adding wins, as duplicates are not refused. A field City under
  // Address answers to "address.city", not to "city".
  for (const auto& field : fields_)
    if (SameText(field->FullName(), FullName)) return field.get();
  return nullptr;
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Without this the pointer would dangle once the data set is destroyed.
  if (Operation == opRemove && AComponent == dataSet_) dataSet_ = nullptr;
}

void PublishDataAccessClasses() {
  static const bool published = [] {
    pantil::RegisterClassInfo(typeid(TDataSet), {"TDataSet", nullptr, {}, [](TComponent* Owner) -> TComponent* {
                                                   return new TDataSet(Owner);
                                                 }});
    pantil::RegisterClassInfo(typeid(TDataSource), {"TDataSource", nullptr, {}, [](TComponent* Owner) -> TComponent* {
                                                      return new TDataSource(Owner);
                                                    }});
    return true;
  }();
  (void)published;
}

}  // namespace dataaccess
