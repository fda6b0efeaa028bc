/*
 * Checks the window as it is created, then clicks the two buttons and judges the result by the
 * marker folder, the message boxes and the status bar. SwitchTest carries shell scripts of its
 * own, so a click there runs a real process, and the folder bin/EN holds the state from one click
 * to the next.
 */
#include <filesystem>

#include "langswap/tests/langswapfixture.h"
#include "platform/rtl/utf8.h"

namespace langswap::test {
namespace {

TEST_F(FormTest, TheWindowAsCreated) {
  // Release, title and build date of the string table, joined; the title brings its own leading
  // space.
  EXPECT_EQ(form_->Caption(), u"TQ7 langswap - 2012.08.08");
  EXPECT_EQ(form_->BorderStyle(), bsSingle);
  EXPECT_EQ(form_->BorderIcons(), TBorderIcons{biSystemMenu});
  EXPECT_EQ(form_->Position(), poScreenCenter);
  EXPECT_EQ(form_->ClientWidth(), 352);
  EXPECT_EQ(form_->ClientHeight(), 305);
  EXPECT_EQ(form_->StatusBar1->Panels().Count(), 1);
  EXPECT_EQ(form_->StatusBar1->Panels().Items(0)->Text(), u"就绪");
  EXPECT_EQ(form_->StatusBar1->Panels().Items(0)->Width(), 170);
  EXPECT_EQ(form_->StatusBar1->Panels().Items(0)->Alignment(), taCenter);
  EXPECT_TRUE(form_->Memo1->ReadOnly());
  // The carried text is in code page 936, so this line reads right only when it was decoded as
  // such.
  EXPECT_EQ(form_->Memo1->Lines().Strings(0), u"本汉化包适用于 TQ7 (16.0.4504.48759)，其他版本请勿使用。");
  EXPECT_EQ(form_->Memo1->Parent(), form_->GroupBox2);
  EXPECT_EQ(form_->GroupBox2->Caption(), u"信息");
  EXPECT_EQ(form_->GroupBox1->Caption(), u"选项");
  // Captions are compared with their leading space. Of the four boxes only cbx_ide is ticked and
  // can be changed.
  const struct {
    TCheckBox* Box;
    const char16_t* Caption;
    bool Checked;
    bool Enabled;
  } boxes[] = {{form_->cbx_ide, u" IDE", true, true},
               {form_->cbx_dotnet, u" .net", false, false},
               {form_->cbx_welcome, u" Welcome", false, false},
               {form_->cbx_Source, u" Source", false, false}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(rtl::StringToUtf8(b.Caption));
    EXPECT_EQ(b.Box->Parent(), form_->GroupBox1);
    EXPECT_EQ(b.Box->Caption(), b.Caption);
    EXPECT_EQ(b.Box->Checked(), b.Checked);
    EXPECT_EQ(b.Box->Enabled(), b.Enabled);
  }
  EXPECT_EQ(form_->Button1->Caption(), u"切换中文版");
  EXPECT_EQ(form_->Button2->Caption(), u"还原英文版");
}

// Scripts that do what the carried ones do to the marker folder, in the
// shell: the switch makes bin/EN, the restore removes it.
class SwitchTest : public FormTest {
 protected:
  // Each script refuses when its work is already done, and exits with 0 even then, so the exit
  // code cannot tell the two outcomes apart; the echoed marker can.
  SwitchTest() {
    const std::string bin = rtl::StringToUtf8(host_.Bin());
    CarryScript(kSwitchScript,
                rtl::Utf8ToString("if [ -d '" + bin +
                                  "/EN' ]; then echo '[执行错误]：当前使用的是汉化版，请还原英文版再切换！。'; "
                                  "exit 0; fi\nmkdir '" +
                                  bin + "/EN'\necho '已完成。'\n"));
    CarryScript(kRestoreScript, rtl::Utf8ToString("if [ ! -d '" + bin +
                                                  "/EN' ]; then echo '[执行错误]：当前使用的是英文版！。'; exit 0; fi\n"
                                                  "rmdir '" +
                                                  bin + "/EN'\necho '已完成。'\n"));
  }
  bool Translated() const { return std::filesystem::is_directory(rtl::StringToUtf8(host_.Bin() + u"/EN")); }

  // Members are built before the constructor's body runs, so host_.Bin() can already be used
  // there.
  HostInstall host_;
};

TEST_F(SwitchTest, SwitchesAndRestoresAndRefusesTheWrongState) {
  form_->Button1->Click();
  EXPECT_TRUE(Translated());
  form_->Button1->Click();
  // The refused second switch must have left the folder alone, or this restore would be refused as
  // well.
  form_->Button2->Click();
  EXPECT_FALSE(Translated());
  form_->Button2->Click();
  // One box per click: switched, refused, restored, refused. A success names the button's caption;
  // a refusal shows the table's message, not the line the script echoed.
  EXPECT_EQ(Boxes(), (std::vector<String>{u"切换中文版已完成，谢谢合作！", u"当前使用的是汉化版，请还原英文版再切换！",
                                          u"还原英文版已完成，谢谢合作！", u"当前使用的是英文版！"}));
  EXPECT_TRUE(form_->Enabled());
  EXPECT_EQ(form_->StatusBar1->Panels().Items(0)->Text(), u"就绪");
}

TEST_F(SwitchTest, BusyWhileTheScriptRuns) {
  bool seen = false;
  // This handler runs inside Click, while the script sleeps, which is when the busy state can be
  // observed.
  const HWND window = Application->RegisterWindow([&](TMessage&) {
    seen = true;
    EXPECT_FALSE(form_->Enabled());
    EXPECT_EQ(form_->StatusBar1->Panels().Items(0)->Text(), u"正在切换中文版,请稍候......");
  });
  Application->PostMessage(window, WM_USER, 0, 0);
  // Replaces the script from the constructor; the sleep leaves time for the posted message to be
  // handled.
  CarryScript(kSwitchScript, u"sleep 0.2\n");
  form_->Button1->Click();
  // Without this check the test would also pass if the handler, and the expectations in it, never
  // ran.
  EXPECT_TRUE(seen);
  EXPECT_TRUE(form_->Enabled());
  EXPECT_EQ(form_->StatusBar1->Panels().Items(0)->Text(), u"就绪");
  // The handler refers to the local variable seen, so it must not outlive the test.
  Application->UnregisterWindow(window);
}

TEST_F(SwitchTest, NothingRunsWhenTheHostIsNotReady) {
  // An empty RootDir is enough to stop the click: one box and no marker folder.
  HostInstall::SetValue(u"RootDir", u"");
  form_->Button1->Click();
  EXPECT_FALSE(Translated());
  EXPECT_EQ(Boxes().size(), 1u);
}

// The carried command-interpreter scripts do not run in the shell: without
// the marker the switch reports the state message.
TEST_F(FormTest, AScriptWithoutTheMarkerReportsTheStateMessage) {
  // The host has to be in place, or the click would end at the readiness check with another
  // message.
  HostInstall host;
  form_->Button2->Click();
  EXPECT_EQ(Boxes(), std::vector<String>{u"当前使用的是英文版！"});
}

}  // namespace
}  // namespace langswap::test
