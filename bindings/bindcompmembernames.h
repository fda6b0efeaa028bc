// The value lists of a binding's source member and of a database link's
// field name: the members the binding's source (its "SourceComponent", or a
// link's "DataSource") names through the framework's member-names interface.
// The binding is the first edited object, or the binding that owns the
// collection of the edited item, however deeply nested.
#pragma once

#include "platform/hostkit/ide/designeditors.h"

namespace wirebench {

using namespace rtl;

class TSourceMemberNamePropertyEditor : public hostkit::TStringProperty {
 public:
  using hostkit::TStringProperty::TStringProperty;
  // A sorted value list.
  hostkit::TPropertyAttributes GetAttributes() override;
  void GetValues(const std::function<void(const String&)>& Proc) override;

 protected:
  // The published property of the binding that holds its source.
  virtual String GetSourceComponentName();
};

class TFieldNamePropertyEditor : public TSourceMemberNamePropertyEditor {
 public:
  using TSourceMemberNamePropertyEditor::TSourceMemberNamePropertyEditor;

 protected:
  String GetSourceComponentName() override;
};

}  // namespace wirebench
