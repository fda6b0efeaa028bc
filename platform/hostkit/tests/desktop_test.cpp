/*
 * Checks what the host keeps between sessions and what packages add to it. Windows are saved to
 * and restored from a desktop file through registered form classes and variables, menu items and
 * images from a package are placed among the host's, and settings go through a named file. The
 * registrations and the settings file name are shared state, so the tests undo them.
 */
#include "platform/hostkit/ide/desktop.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/host.h"
#include "testing/answerer.h"
#include "testing/tempdir.h"

namespace hostkit {
namespace {

// A dockable window that writes an entry of its own beside the inherited ones, which shows that
// saving a desktop reaches the override.
class TToolWindow : public TDockableForm {
 public:
  explicit TToolWindow(rtl::TComponent* AOwner) : TDockableForm(AOwner) {
    OnCreate = [this](rtl::TObject* Sender) { FormCreate(Sender); };
  }
  void SaveWindowState(rtl::TCustomIniFile& Desktop, bool IsProject) override {
    TDockableForm::SaveWindowState(Desktop, IsProject);
    Desktop.WriteString(DeskSection(), u"Own", u"yes");
  }
};

class DesktopTest : public ::testing::Test {
 protected:
  DesktopTest() {
    RegisterDesktopFormClass<TToolWindow>(u"Tool Window", u"ToolWindow");
    // Two names lead to the same window, one given at registration and one the class name; loading
    // a desktop must fill both variables.
    RegisterFieldAddress(u"ToolWindow", &window_);
    RegisterFieldAddress(u"TToolWindow", &byClassName_);
  }
  ~DesktopTest() override {
    // The window goes while its variables are still registered, because destroying it sets them to
    // null. If the test already deleted it, the pointer is null and this does nothing.
    delete window_;
    UnregisterFieldAddress(u"ToolWindow");
    UnregisterFieldAddress(u"TToolWindow");
    UnregisterDesktopFormClass(u"Tool Window");
  }
  testing::ApplicationScope app_;
  pantil::TCustomForm* window_ = nullptr;
  pantil::TCustomForm* byClassName_ = nullptr;
};

TEST_F(DesktopTest, ASavedWindowComesBackWithItsPlaceIntoTheRegisteredVariable) {
  rtl::TMemIniFile desktop(u"");
  desktop.WriteString(u"Stale Window", u"Left", u"1");
  {
    auto* window = pantil::CreateForm<TToolWindow>(nullptr);
    EXPECT_EQ(window->DeskSection(), u"Tool Window");
    window->SetBounds(10, 20, 300, 200);
    window->StayOnTopCmd().Execute();
    FocusWindow(window);
    // This class is registered but has no open window, so saving must erase its leftover section;
    // otherwise loading would bring back a window that was closed.
    RegisterDesktopFormClass<TToolWindow>(u"Stale Window", u"Stale");
    SaveDesktop(desktop, false);
    UnregisterDesktopFormClass(u"Stale Window");
    delete window;
  }
  EXPECT_FALSE(desktop.SectionExists(u"Stale Window"));
  EXPECT_EQ(desktop.ReadString(u"Tool Window", u"Own", u""), u"yes");

  LoadDesktop(desktop);
  ASSERT_NE(window_, nullptr);
  EXPECT_EQ(byClassName_, window_);
  auto* window = dynamic_cast<TToolWindow*>(window_);
  ASSERT_NE(window, nullptr);
  // The rectangle holds edges, not sizes: left 10 plus width 300 gives 310, and top 20 plus height
  // 200 gives 220.
  EXPECT_EQ(window->BoundsRect(), pantil::Rect(10, 20, 310, 220));
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(window->FormStyle(), pantil::fsStayOnTop);
  LoadDesktop(desktop);  // already open: not made twice
  EXPECT_EQ(window_, window);
  delete window;
  EXPECT_EQ(window_, nullptr);
  EXPECT_EQ(byClassName_, nullptr);
}

TEST(NativeServicesTest, PackageItemsGoBeforeAfterOrBelowTheNamedHostItem) {
  THost host;
  TNativeServices& native = host.Native();
  pantil::TMenuItem* view = native.FindMenuItem(u"ViewMenu");
  auto* before = new pantil::TMenuItem(nullptr);
  auto* after = new pantil::TMenuItem(nullptr);
  auto* child = new pantil::TMenuItem(nullptr);
  pantil::TAction action(nullptr);
  action.SetCaption(u"Tool");
  native.InsertMenuItem(u"ViewDesktopsMenu", nullptr, before, false, false);
  native.InsertMenuItem(u"ViewDesktopsMenu", &action, after, true, false);
  native.InsertMenuItem(u"HelpContentsItem", nullptr, child, false, true);
  EXPECT_EQ(before->MenuIndex() + 1, native.FindMenuItem(u"ViewDesktopsMenu")->MenuIndex());
  // ViewDesktopsMenu was the last item of the View menu, so the item placed after it becomes the
  // last.
  EXPECT_EQ(after->MenuIndex(), view->Count() - 1);
  EXPECT_EQ(after->Caption(), u"Tool");
  EXPECT_EQ(child->Parent(), native.FindMenuItem(u"HelpContentsItem"));
  EXPECT_THROW(native.InsertMenuItem(u"NoSuchItem", nullptr, child, false, false), pantil::EMenuError);
  // The items were made without an owner, so the test frees them, while the host and its menus
  // still exist.
  delete before;
  delete after;
  delete child;
}

TEST(NativeServicesTest, PackageImagesJoinTheHostsAfterItsOwn) {
  THost host;
  pantil::TImageList images(nullptr);
  pantil::TBitmap strip;
  strip.SetSize(32, 16);
  images.Add(strip, nullptr);
  // The strip is 32 by 16 pixels, which makes two images of 16. AddImages returns the index of the
  // first one added, so a second call gives 2.
  EXPECT_EQ(host.Native().AddImages(&images), 0);
  EXPECT_EQ(host.Native().AddImages(&images), 2);
  EXPECT_EQ(host.Native().Images().Count(), 4);
}

TEST(AppIniFileTest, TheSettingsFileIsReadWhenNamedAndWrittenOnUpdate) {
  const testing::ScopedTempDir dir;
  const String name = dir.File(u"settings.ini");
  SetAppIniFileName(name);
  AppIniFile().WriteString(u"Help", u"Namespace", u"ms-help://x");
  AppIniFile().UpdateFile();
  // Dropping the name empties the settings in memory, so the value read after naming the file
  // again must have come from disk.
  SetAppIniFileName(u"");
  EXPECT_EQ(IDEIniFile().ReadString(u"Help", u"Namespace", u""), u"");
  SetAppIniFileName(name);
  EXPECT_EQ(IDEIniFile().ReadString(u"Help", u"Namespace", u""), u"ms-help://x");
  SetAppIniFileName(u"");
}

}  // namespace
}  // namespace hostkit
