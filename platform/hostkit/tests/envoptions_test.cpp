/*
 * Shows the environment options dialog with a scripted modal answer and compares the calls its
 * pages and add-in modules receive. The fixture registers a page class by name and an add-in that
 * asks for it; both append to one log, so a test can check the order between them. The log, the
 * add-in pointer and the registrations are global, which is why the fixture clears or undoes them
 * around each test.
 */
#include "platform/hostkit/ide/envoptions.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/answerer.h"

namespace hostkit {
namespace {

using rtl::String;

// What the pages and modules saw, in order.
std::vector<String> Events;

class TRecordingPage : public TPropertySheet {
 public:
  using TPropertySheet::TPropertySheet;
  void PropertySheetCreate(rtl::TObject*) override { Events.push_back(u"create"); }
  void PropertySheetShow(rtl::TObject*) override { Events.push_back(u"show"); }
  void PropertySheetBroadcast(rtl::TObject*, pantil::TMessage& Msg) override {
    // Logged as numbers, so the OK button's WM_COMMAND (273) with IDOK (1) reads "broadcast 273
    // 1".
    Events.push_back(u"broadcast " + rtl::IntToStr(static_cast<rtl::Integer>(Msg.Msg)) + u" " +
                     rtl::IntToStr(static_cast<rtl::Integer>(Msg.WParam)));
  }
  void PropertySheetDestroy(rtl::TObject*) override { Events.push_back(u"destroy"); }
};

// Wants the recording page and one whose class nobody registered; tells the
// host when it goes.
class TRecordingAddIn : public TAddInOptionsEx {
 public:
  explicit TRecordingAddIn(rtl::TComponent* AOwner) : TAddInOptionsEx(AOwner) {}
  // Lets the options drop their entry, so a plain delete also clears the variable registered for
  // this module.
  ~TRecordingAddIn() override { EnvironmentOptions().AddInDestroyed(this); }
  void CustomizeDialog(rtl::TStrings& PropertySheets, TEnvironmentOptionsDialog&) override {
    PropertySheets.Add(u"TRecordingPage");
    PropertySheets.Add(u"TMissingPage");
  }
  void SaveOptions() override { Events.push_back(u"save"); }
};

// Set and cleared by the options through the address given at registration; the tests don't assign
// it.
TRecordingAddIn* RecordingAddIn = nullptr;

class EnvOptionsTest : public ::testing::Test {
 protected:
  EnvOptionsTest() {
    Events.clear();
    RegisterPropertySheetClass<TRecordingPage>(u"TRecordingPage");
    EnvironmentOptions().RegisterAddInOptions(&RecordingAddIn);
  }
  ~EnvOptionsTest() override {
    // Also runs after a test that has already unregistered the module, so it has to accept one
    // that is gone.
    EnvironmentOptions().UnregisterAddInOptions<TRecordingAddIn>();
    UnregisterPropertySheetClass(u"TRecordingPage");
  }

  testing::ApplicationScope app_;
};

TEST_F(EnvOptionsTest, OkBroadcastsTheOkCommandToThePagesBeforeTheModulesSave) {
  ASSERT_NE(RecordingAddIn, nullptr);
  testing::ModalAnswerer answerer([](pantil::TCustomForm& Form) {
    auto& dialog = dynamic_cast<TEnvironmentOptionsDialog&>(Form);
    // Two pages were asked for; the name without a registered class is skipped instead of failing
    // the dialog.
    EXPECT_EQ(dialog.PageCount(), 1);
    EXPECT_NE(dialog.FindPage(u"trecordingpage"), nullptr);
    EXPECT_EQ(dialog.FindPage(u"TMissingPage"), nullptr);
    return pantil::mrOk;
  });
  EXPECT_EQ(ShowEnvironmentOptions(), pantil::mrOk);
  EXPECT_EQ(Events, (std::vector<String>{u"create", u"show", u"broadcast 273 1", u"save", u"destroy"}));
}

TEST_F(EnvOptionsTest, CancelLeavesPagesAndModulesUntold) {
  testing::ModalAnswerer answerer({pantil::mrCancel});
  EXPECT_EQ(ShowEnvironmentOptions(), pantil::mrCancel);
  EXPECT_EQ(Events, (std::vector<String>{u"create", u"show", u"destroy"}));
}

// A module unregistered, or one that went on its own, is asked no more and
// its variable is cleared.
TEST_F(EnvOptionsTest, ModulesThatAreGoneAreNotAsked) {
  delete RecordingAddIn;
  EXPECT_EQ(RecordingAddIn, nullptr);
  EXPECT_TRUE(EnvironmentOptions().AddIns().empty());
  testing::ModalAnswerer answerer({pantil::mrOk});
  // The page class is still registered, but with no module left to ask for it no page is created.
  ShowEnvironmentOptions();
  EXPECT_TRUE(Events.empty());

  EnvironmentOptions().RegisterAddInOptions(&RecordingAddIn);
  ASSERT_NE(RecordingAddIn, nullptr);
  EnvironmentOptions().UnregisterAddInOptions<TRecordingAddIn>();
  EXPECT_EQ(RecordingAddIn, nullptr);
  EXPECT_TRUE(EnvironmentOptions().AddIns().empty());
}

}  // namespace
}  // namespace hostkit
