/*
 * Follows one chain of components, from data set through data source and scope to grid link, first
 * as it is built and then as it is torn down. The form owns the heap components, so whatever the
 * test does not delete goes with it.
 */
#include "platform/skarrow/binddb.h"

#include <gtest/gtest.h>

#include <memory>

namespace skarrow {
namespace {

TEST(BindDBTest, AScopeOffersTheNestedFieldsOfItsDataSetAndColumnsFindTheirFields) {
  TComponent form(nullptr);
  auto* dataSet = new TDataSet(&form);
  dataSet->AddField(u"ID");
  TField& address = dataSet->AddField(u"Address");
  TField& city = dataSet->AddField(u"City", &address);
  EXPECT_EQ(city.FullName(), u"Address.City");
  EXPECT_EQ(city.ParentField(), &address);
  TDataSet other(nullptr);
  // The parent field belongs to dataSet, so another data set must refuse it.
  EXPECT_THROW(other.AddField(u"Street", &address), EInvalidOperation);

  auto* source = new TDataSource(&form);
  auto* scope = new TBindScopeDB(&form);
  ComPtr<IScopeMemberNames> names = ComponentInterface<IScopeMemberNames>(scope);
  ASSERT_TRUE(names);
  TStringList members;
  names->GetMemberNames(members);
  // The scope has no data source yet, so it adds no names and the same list can be reused below.
  EXPECT_EQ(members.Count(), 0);
  scope->SetDataSource(source);
  source->SetDataSet(dataSet);
  names->GetMemberNames(members);
  EXPECT_EQ(members.CommaText(), u"ID,Address,Address.City");
  // Components are not counted: the reference must not outlive the scope.
  names = nullptr;

  auto* link = new TBindDBGridLink(&form);
  link->SetDataSource(scope);
  TBaseDBGridLinkColumns& columns = link->Columns();
  EXPECT_EQ(columns.State(), TDBGridLinkColumnsState::Default);
  // A column naming no existing field. The count of 3 after rebuilding, not 4, shows that the
  // columns were replaced by one per field, nested ones included.
  columns.AddColumn()->FieldName = u"Gone";
  columns.RebuildColumns();
  EXPECT_EQ(columns.State(), TDBGridLinkColumnsState::Customized);
  ASSERT_EQ(columns.Count(), 3);
  EXPECT_EQ(columns.Items(2)->Field(), &city);
  EXPECT_EQ(columns.Items(2)->DisplayName(), u"Address.City");
  // The contained binding reads the link's scope and drives its control.
  auto* grid = new TComponent(&form);
  link->SetControlComponent(grid);
  auto* contained = dynamic_cast<TCommonBindComponent*>(link->GetBindComponent());
  ASSERT_TRUE(contained);
  EXPECT_EQ(contained->ControlComponent(), grid);
  EXPECT_EQ(contained->SourceComponent(), scope);

  // Links, scopes and sources forget what is destroyed.
  delete dataSet;
  // The column itself survives; only its field is forgotten.
  EXPECT_EQ(columns.Items(2)->Field(), nullptr);
  // Deletion goes from the far end of the chain inwards, so each check looks at a holder that is
  // still alive.
  delete source;
  EXPECT_EQ(scope->DataSource(), nullptr);
  delete scope;
  EXPECT_EQ(link->DataSource(), nullptr);
  // The contained binding was fetched before the scope died, so this shows that it drops its own
  // reference too.
  EXPECT_EQ(contained->SourceComponent(), nullptr);
}

}  // namespace
}  // namespace skarrow
