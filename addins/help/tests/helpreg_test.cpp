// The help menu's items, the viewer's start and stop with the host's main
// window, and the default personality's help traits.
#include "addins/help/helpreg.h"

#include "addins/help/defaulthelp.h"
#include "addins/help/tests/helpfakes.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostevents.h"

namespace helpbridge_test {
namespace {

// Follows one full life: registration, the main window's creation and destruction fired by hand,
// then Finalize. The menu items and the viewer are checked after each window event.
TEST(HelpRegTest, MenusAndViewerLiveWithTheMainWindow) {
  testing::ApplicationScope app;
  testing::PinnedClock clock(45000.0);
  FakeHelp2 help2;
  Boxes boxes;
  hostkit::THost host;
  helpreg::IDERegister();
  hostkit::MainFormCreated.Fire(nullptr);

  pantil::TMenuItem* contents = host.Native().FindMenuItem(u"HelpContentsItem");
  ASSERT_EQ(contents->Count(), 3);
  // Name, caption and image index of each item, in menu order.
  const std::tuple<const char16_t*, const char16_t*, rtl::Integer> items[] = {
      {u"ToCMenuItem", u"目录", 16}, {u"SearchMenuItem", u"搜索", 75}, {u"IndexMenuItem", u"索引", 75}};
  for (rtl::Integer i = 0; i < 3; ++i) {
    const auto& [name, caption, image] = items[i];
    pantil::TMenuItem* item = contents->Items(i);
    EXPECT_EQ(item->Name(), name);
    EXPECT_EQ(item->Caption(), caption);
    EXPECT_EQ(item->ImageIndex(), image);
    EXPECT_EQ(static_cast<pantil::TAction*>(item->Action())->Category(), u"Help");
  }
  ASSERT_TRUE(htmlhelp2viewer::HelpViewer());
  EXPECT_EQ(hostkit::HelpManager().ViewerCount(), 1);

  // Three clicks give a single SetCollection, because the explorer started by the first click is
  // reused while it stays on the same collection.
  for (rtl::Integer i = 0; i < 3; ++i) contents->Items(i)->Click();
  ASSERT_TRUE(help2.explorer);
  EXPECT_EQ(help2.explorer->calls,
            (std::vector<String>{u"SetCollection ms-help://ondrelle.rs_tq7 ", u"Contents", u"Search", u"Index"}));

  hostkit::MainFormDestroyed.Fire(nullptr);
  EXPECT_EQ(contents->Count(), 0);
  EXPECT_EQ(htmlhelp2viewer::HelpViewer(), nullptr);
  EXPECT_EQ(hostkit::HelpManager().ViewerCount(), 0);
  // The viewer is gone by now; the fake's own reference keeps the explorer readable, and its last
  // call shows that it was closed on the way out.
  EXPECT_EQ(help2.explorer->calls.back(), u"Close");
  helpreg::Finalize();
  // Handlers left on these events would be run by later tests that fire them.
  EXPECT_EQ(hostkit::MainFormCreated.Count(), 0);
  EXPECT_EQ(hostkit::MainFormDestroyed.Count(), 0);
  // The help manager is reached through a global function and outlasts this test, so it is cleared
  // for the next one.
  hostkit::ClearHelpManager();
}

// The first half has no expectations of its own: it passes if the requests return without an
// exception although no viewer is registered.
TEST(HelpRegTest, WithoutHelpSystemOrNativeServicesNothingHappens) {
  testing::ApplicationScope app;
  hostkit::THost host;
  helpreg::THelpMenus menus;
  hostkit::ClearHelpManager();
  menus.ToCMenuItem()->Click();
  menus.DoShowIndex(nullptr);

  host.RemoveService(hostkit::IWJEServices::IID);
  helpreg::THelpMenus none;
  EXPECT_EQ(none.ToCMenuItem(), nullptr);
  // The three items are those of the first THelpMenus, which is still alive; the second one added
  // nothing.
  EXPECT_EQ(host.Native().FindMenuItem(u"HelpContentsItem")->Count(), 3);
}

// Throws on an empty keyword so that the test can see what a trait makes of an exception from the
// service.
struct FakeHelpServices : rtl::TInterfaced<hostkit::IWQEHelpServices> {
  void ShowKeywordHelp(const String& Keyword) override {
    if (Keyword.empty()) throw rtl::Exception(u"no keyword");
    shown.push_back(Keyword);
  }
  bool UnderstandsKeyword(const String& Keyword) override { return Keyword == u"TForm"; }
  std::vector<String> shown;
};

// One trait is called before and after the service is set, which shows that it looks the service
// up at each call and not when it is registered.
TEST(DefaultHelpTest, TraitsForwardToTheHostsHelpService) {
  hostkit::THost host;
  defaulthelp::IDERegister();
  const auto& traits = hostkit::PersonalityTraits();
  ASSERT_EQ(traits.size(), 3u);
  EXPECT_EQ(traits[0].Extra, u"Quorvan.EditOptions.C#");
  EXPECT_EQ(traits[0].TraitID, defaulthelp::kHelpTraitWithEditOptions);
  EXPECT_EQ(traits[2].TraitID, defaulthelp::kHelpTraits[1]);
  hostkit::IHelpTraits& trait = *traits[1].Trait;
  EXPECT_EQ(traits[0].Personality, u"Default.Personality");

  bool answer = true;
  EXPECT_EQ(trait.UnderstandsKeyword(u"TForm", answer), rtl::E_NOINTERFACE);
  const auto services = rtl::MakeInterfaced<FakeHelpServices>();
  host.Services().SetService(hostkit::IWQEHelpServices::IID, services);
  EXPECT_EQ(trait.ShowEditorHelp(u"TList"), rtl::S_OK);
  // The service's exception does not leave the trait; it comes back as a failure code.
  EXPECT_EQ(trait.ShowKeywordHelp(u""), rtl::E_FAIL);
  // The result code says only that the service was asked. The answer is in the second argument,
  // which started as true, so false proves that it was written.
  EXPECT_EQ(trait.UnderstandsKeyword(u"TButton", answer), rtl::S_OK);
  EXPECT_FALSE(answer);
  // ShowEditorHelp reaches the service as an ordinary keyword request, and the empty keyword was
  // never recorded because the service threw first.
  EXPECT_EQ(services->shown, std::vector<String>{u"TList"});

  defaulthelp::Finalize();
  EXPECT_TRUE(hostkit::PersonalityTraits().empty());
}

}  // namespace
}  // namespace helpbridge_test
