/*
 * Builds the design-time world the database editor tests run in and takes it down again. SetUp
 * starts the package units, makes the registrations, then fills a form with linked components and
 * puts a designer over it; TearDown ends these in an order that frees the components first.
 */
#include "bindcompdb_fixture.h"

#include "bindings/bindcompdbreg.h"
#include "bindings/bindcompdesign.h"
#include "bindings/bindcompdesigners.h"
#include "bindings/wirebench.h"

namespace wirebench::testing {

void BindCompDBTest::SetUp() {
  // Set before the registrations below, so that the palette classes they publish land in palette_.
  pantil::RegisterComponentsProc = [this](const String& Page, pantil::TComponentClasses Classes) {
    palette_.emplace_back(Page, std::vector<const pantil::TClassInfo*>(Classes.begin(), Classes.end()));
  };
  units_.emplace(PackageUnits(), "BindCompDesign");
  bindcompdesigners::Register();
  bindcompdbreg::Register();
  form_ = std::make_unique<TComponent>(nullptr);
  form_->SetName(u"Form1");
  customers_ = Make<skarrow::TDataSet>(u"Customers");
  customers_->AddField(u"ID");
  customers_->AddField(u"Name");
  skarrow::TField& address = customers_->AddField(u"Address");
  // Passing the parent field nests this one, which gives it the dotted name "Address.Street".
  customers_->AddField(u"Street", &address);
  customers_->AddField(u"City", &address);
  customers_->AddField(u"Phone");
  dataSource1_ = Make<skarrow::TDataSource>(u"DataSource1");
  dataSource1_->SetDataSet(customers_);
  scope_ = Make<skarrow::TBindScopeDB>(u"BindScopeDB1");
  scope_->SetDataSource(dataSource1_);
  dataSource2_ = Make<skarrow::TDataSource>(u"DataSource2");
  dataSource2_->SetDataSet(customers_);
  grid_ = Make<TComponent>(u"Grid1");
  gridLink_ = Make<skarrow::TBindDBGridLink>(u"BindDBGridLink1");
  gridLink_->SetControlComponent(grid_);
  gridLink_->SetDataSource(scope_);
  // Both members refer to one object: designer_ holds the reference, designerObject_ gives tests
  // access to the concrete class, such as its modification count.
  designer_ = ComPtr<hostkit::IDesigner>(designerObject_ = new hostkit::TFormDesigner(form_.get(), String()));
}

void BindCompDBTest::TearDown() {
  // Frees the components made with the form as owner while the units are still started; the raw
  // component pointers are invalid from here on.
  form_.reset();
  hostkit::UnregisterDesignEditors();
  units_.reset();
  // The hook captured this fixture, so it must not stay set once the fixture is gone.
  pantil::RegisterComponentsProc = nullptr;
}

}  // namespace wirebench::testing
