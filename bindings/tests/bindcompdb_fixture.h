// What the database editor tests share: the package's registries started
// with the designers and the database registration made, and a form with a
// data set of nested fields ("ID", "Name", "Address" with "Street" and
// "City", "Phone"), its data source and a database scope over it, a second
// data source no scope uses, and a grid link filling "Grid1" from the scope.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "bindings/bindcompdbreg.h"
#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/pantil/classes_components.h"
#include "platform/skarrow/binddb.h"
#include "testing/answerer.h"
#include "testing/startedunits.h"

namespace wirebench::testing {

class BindCompDBTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ::testing::ApplicationScope application_;
  std::optional<::testing::TStartedUnits> units_;
  std::unique_ptr<TComponent> form_;
  skarrow::TDataSet* customers_ = nullptr;
  skarrow::TDataSource* dataSource1_ = nullptr;
  skarrow::TDataSource* dataSource2_ = nullptr;
  skarrow::TBindScopeDB* scope_ = nullptr;
  TComponent* grid_ = nullptr;
  skarrow::TBindDBGridLink* gridLink_ = nullptr;
  hostkit::TFormDesigner* designerObject_ = nullptr;
  ComPtr<hostkit::IDesigner> designer_;
  // The palette pages and classes the registration handed over.
  std::vector<std::pair<String, std::vector<const pantil::TClassInfo*>>> palette_;

  template <class T>
  T* Make(const char16_t* Name) {
    auto* component = new T(form_.get());
    component->SetName(Name);
    return component;
  }
};

}  // namespace wirebench::testing
