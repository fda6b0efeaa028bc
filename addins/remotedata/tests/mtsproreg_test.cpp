// The remote data module's gallery item with a fake of the host's COM
// wizards.
#include "addins/remotedata/mtsproreg.h"

#include <gtest/gtest.h>

#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"

namespace mtsproreg {
namespace {

// Records what ShowExpert sets and returns a chosen result from Run; the default 1 is the one that
// counts as finished.
struct FakeExpert : hostkit::IComWizardExpert {
  void SetCaption(const String& Value) override { caption = Value; }
  void SetName(const String& Value) override { name = Value; }
  void SetHelpContext(Integer Value) override { helpContext = Value; }
  void SetDescription(const String& Value) override { description = Value; }
  Integer Run() override { return answer; }
  String caption, name, description;
  Integer helpContext = 0;
  Integer answer = 1;
};

class RemoteDataModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory is global and captures this fixture, so TearDown must take it out before the
    // fixture goes. It reads expert_ at each call, which lets a test swap the wizard or set it to
    // null.
    hostkit::SetComWizardFactory([this](Integer Kind, const String& Personality) {
      requests_.emplace_back(Kind, Personality);
      return expert_;
    });
  }
  void TearDown() override { hostkit::SetComWizardFactory(nullptr); }

  std::shared_ptr<FakeExpert> expert_ = std::make_shared<FakeExpert>();
  std::vector<std::pair<Integer, String>> requests_;
  TNewRemoteDataModule item_{u"Marosk.Personality"};
};

TEST_F(RemoteDataModuleTest, ShowsTheRemoteDataModuleWizardAndKeepsItWhenFinished) {
  EXPECT_EQ(item_.GetParentInterface(), u"IAppServer");
  std::shared_ptr<hostkit::IComWizardExpert> expert;
  item_.ShowExpert(expert);
  EXPECT_EQ(expert, expert_);
  // Exactly one request, with the wizard kind and the personality the item was built with.
  EXPECT_EQ(requests_, (std::vector<std::pair<Integer, String>>{{6, u"Marosk.Personality"}}));
  EXPECT_EQ(expert_->caption, u"远程数据模块向导");
  EXPECT_EQ(expert_->name, u"远程数据模块");
  EXPECT_EQ(expert_->helpContext, 13434);
  EXPECT_EQ(expert_->description, u"使用远程数据模块向导在一个多层数据库应用程序中创建应用程序服务器。");
}

TEST_F(RemoteDataModuleTest, AnyOtherAnswerOrNoWizardLeavesNoExpert) {
  for (Integer answer : {0, 2}) {
    expert_->answer = answer;
    // Starts filled, so a null afterwards proves that ShowExpert cleared it and did not merely
    // leave it alone.
    std::shared_ptr<hostkit::IComWizardExpert> expert = expert_;
    item_.ShowExpert(expert);
    EXPECT_EQ(expert, nullptr) << answer;
  }
  // From here the factory gives no wizard, and ShowExpert must return before it uses one.
  expert_ = nullptr;
  std::shared_ptr<hostkit::IComWizardExpert> expert;
  item_.ShowExpert(expert);
  EXPECT_EQ(expert, nullptr);
}

TEST(MtsRegPackageTest, LoadsFromItsFileAndUnloads) {
  const rtl::TPackageHandle package = rtl::LoadPackage(rtl::Utf8ToString(MTSREG_FILE));
  // A zero handle means nothing was loaded, so the test ends here instead of unloading it.
  ASSERT_NE(package, 0);
  EXPECT_NO_THROW(rtl::UnloadPackage(package));
}

}  // namespace
}  // namespace mtsproreg
