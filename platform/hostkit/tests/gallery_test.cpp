/*
 * Checks two kinds of registry: gallery categories, items and wizards, which are empty once the
 * host is destroyed, and the gauntlet of handlers that are offered modules as they open, which
 * exists apart from any host. The hosts therefore live in inner blocks, so that the state after
 * their end can be examined.
 */
#include "platform/hostkit/ide/gallery.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/gauntlet.h"
#include "platform/hostkit/core/host.h"
#include "platform/rtl/fileutils.h"

namespace hostkit {
namespace {

class TNamedWizard : public rtl::TInterfaced<IWQEWizard> {
 public:
  explicit TNamedWizard(String Name) : name_(std::move(Name)) {}
  String GetIDString() override { return u"Test." + name_; }
  String GetName() override { return name_; }
  void Execute() override {}

 private:
  const String name_;
};

// A global because items are registered as a class, leaving the test no instance to ask.
int GExecuted = 0;

class TCountingItem : public TNewTemplate {
 public:
  void Execute() override { ++GExecuted; }
};

TEST(GalleryTest, CategoriesItemsAndWizardsLiveWithTheHost) {
  GExecuted = 0;
  {
    THost host;
    const auto manager = GalleryCategoryManager();
    TGalleryCategory* category = manager->AddCategory(u"Kit.New", u"New", nullptr);
    // Identifiers match regardless of case, and a repeat returns the first category with its
    // display name unchanged.
    EXPECT_EQ(manager->AddCategory(u"kit.new", u"Other", nullptr), category);
    EXPECT_EQ(category->DisplayName, u"New");
    RegisterNewHandler(category, u"Item", u"ICON", u"Kit.Item", NewTemplateClass<TCountingItem>(), true);
    // Registering the same item identifier again replaces the entry, so one item stays, with the
    // later caption.
    RegisterNewHandler(category, u"Item again", u"ICON", u"Kit.Item", NewTemplateClass<TCountingItem>(), false);
    ASSERT_EQ(GalleryItems().size(), 1u);
    EXPECT_EQ(GalleryItems()[0].Caption, u"Item again");
    EXPECT_TRUE(ExecuteGalleryItem(u"Kit.Item"));
    EXPECT_FALSE(ExecuteGalleryItem(u"Kit.None"));
    EXPECT_EQ(GExecuted, 1);

    const Integer first = RegisterPackageWizard(rtl::MakeInterfaced<TNamedWizard>(u"A"));
    RegisterPackageWizard(rtl::MakeInterfaced<TNamedWizard>(u"B"));
    RemoveWizard(first);
    ASSERT_EQ(Wizards().size(), 1u);
    EXPECT_EQ(Wizards()[0]->GetName(), u"B");
    // No wizard has index 5; an unknown index throws instead of being ignored.
    EXPECT_THROW(RemoveWizard(5), rtl::EListError);
  }
  EXPECT_FALSE(GalleryCategoryManager());
  EXPECT_TRUE(GalleryItems().empty());
  EXPECT_TRUE(Wizards().empty());
}

class TRecordingMember : public TModuleHandlerGauntletMember {
 public:
  TRecordingMember(std::vector<String>& Log, String Name) : log_(Log), name_(std::move(Name)) {}
  void AttachHandler(const ComPtr<IWQEModule>& Module) override {
    log_.push_back(name_ + u":" + rtl::ExtractFileName(Module->GetFileName()));
  }

 private:
  std::vector<String>& log_;
  const String name_;
};

TEST(GauntletTest, OpenedModulesAreOfferedToTheMembersInOrder) {
  std::vector<String> log;
  TRecordingMember late(log, u"late");
  TRecordingMember early(log, u"early");
  // The smaller number goes first, so 10 precedes 1000 although it is added later.
  ModuleHandlerGauntlet().Add(&late, 1000);
  ModuleHandlerGauntlet().Add(&early, 10);
  {
    THost host;
    host.OpenDocument(u"/src/a.pas", "");
  }
  // The gauntlet was given pointers to locals, so they must come off before the members are
  // destroyed.
  ModuleHandlerGauntlet().Remove(&late);
  ModuleHandlerGauntlet().Remove(&early);
  EXPECT_EQ(ModuleHandlerGauntlet().Count(), 0);
  // The host opens its project group as a module too.
  EXPECT_EQ(log, (std::vector<String>{u"early:ProjectGroup1.groupproj", u"late:ProjectGroup1.groupproj", u"early:a.pas",
                                      u"late:a.pas"}));
}

}  // namespace
}  // namespace hostkit
