/*
 * Covers the shared helpers of the manager: message boxes, help, the folder chooser, component
 * names, language nodes, and the start and end of the unit. Boxes and dialogs are answered by a
 * scripted user that also checks what they show; without one, the application logs the question
 * and takes a default answer. Several helpers keep state between calls, such as a cached setting
 * or a counter, and the tests call Finalize to bring that state back to its start.
 */
#include "translation/manager/uvocommon.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"
#include "testing/answerer.h"
#include "testing/pinnedsettings.h"
#include "testing/tempdir.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvobase.h"
#include "translation/model/tests/uvocommon_fixture.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvostrs.h"

namespace uvobase {
namespace {

using namespace pantil;

// The package's units through this one started, then the class library
// running.
class UvocommonTest : public UvocommonFixture {
 protected:
  UvocommonTest() : UvocommonFixture(PackageUnits(), "Uvocommon") {}

  testing::ApplicationScope app;
};

// --- Messages ---

std::vector<String> ErrorsShown;
// A plain function with no fixture to write to, so what it records outlives a test and must be
// cleared before use.
void RecordError(const String& Msg) {
  ErrorsShown.push_back(Msg);
}

TEST_F(UvocommonTest, ShowErrorShowsAnErrorBoxOrHandsTheMessageToTheReplacement) {
  std::vector<String> boxes;
  testing::ModalAnswerer answerer([&](TCustomForm& form) {
    auto& box = dynamic_cast<TMessageForm&>(form);
    EXPECT_EQ(box.DlgType(), mtError);
    EXPECT_EQ(box.Buttons(), TMsgDlgButtons{mbOK});
    boxes.push_back(box.Message());
    return mrOk;
  });
  ShowError(u"no replacement");
  ErrorsShown.clear();
  // From here errors go to the replacement and no box opens, unless InIDE is set: then the box is
  // used even though a replacement exists.
  ShowErrorFunc = &RecordError;
  ShowError(u"replaced");
  InIDE = true;
  ShowError(u"inside the host");
  InIDE = false;
  EXPECT_EQ(boxes, (std::vector<String>{u"no replacement", u"inside the host"}));
  EXPECT_EQ(ErrorsShown, (std::vector<String>{u"replaced"}));
}

TEST_F(UvocommonTest, AnErrorRaisedWhileTheErrorBoxIsOpenIsDropped) {
  std::vector<String> boxes;
  testing::ModalAnswerer answerer([&](TCustomForm& form) {
    boxes.push_back(dynamic_cast<TMessageForm&>(form).Message());
    // Raised while the first box is still open, so it is dropped, neither queued nor nested. Once
    // that box closes, errors show again, as "third" does.
    ShowError(u"second");
    return mrOk;
  });
  ShowError(u"first");
  ShowError(u"third");
  EXPECT_EQ(boxes, (std::vector<String>{u"first", u"third"}));
}

TEST_F(UvocommonTest, InformationAndQuestionsShowTheirTypeAndButtons) {
  testing::ModalAnswerer answerer([](TCustomForm& form) {
    auto& box = dynamic_cast<TMessageForm&>(form);
    // This form of the call has no don't-ask state, so the box must not have the extra check box.
    EXPECT_EQ(box.FindComponent(u"ViewOption"), nullptr);
    return box.DlgType() == mtInformation ? mrOk : mrNo;
  });
  EXPECT_EQ(ShowInformation(u"Done.", {mbOK}), mrOk);
  EXPECT_EQ(AskQuestion(u"Save?", mtConfirmation, mbYesNoCancel), mrNo);
  EXPECT_EQ(answerer.Questions(),
            (std::vector<String>{u"Information \"Done.\" (OK)", u"Confirm \"Save?\" (Yes, No, Cancel)"}));
}

TEST_F(UvocommonTest, TheDontAskBoxSitsBelowTheButtonsAndReportsItsState) {
  struct Case {
    bool Before;
    bool Ticked;
    TModalResult Answer;
  };
  // The state changes with Yes in the first row and with No in the second, so it is handed back
  // for either answer. The third row leaves it as it was.
  for (const Case c : {Case{false, true, mrYes}, Case{true, false, mrNo}, Case{true, true, mrCancel}}) {
    testing::ModalAnswerer answerer([&](TCustomForm& form) {
      auto& box = dynamic_cast<TMessageForm&>(form);
      auto* viewOption = dynamic_cast<TCheckBox*>(box.FindComponent(u"ViewOption"));
      // Gives up on a missing check box instead of using a null pointer in the checks below.
      if (!viewOption) {
        ADD_FAILURE() << "no ViewOption";
        return mrCancel;
      }
      EXPECT_EQ(viewOption->Parent(), &box);
      EXPECT_EQ(viewOption->Caption(), SDontShowMsgAgain);
      EXPECT_EQ(viewOption->Checked(), c.Before);
      const TSize text = MeasureText(*box.Font(), SDontShowMsgAgain);
      const TButton& last = *box.Button(mbCancel);
      // The box starts 10 below the buttons, and its width adds one text height to the text. With
      // a button at top 50 and height 25 and a text of 120 by 13, it sits at 4, 85 with size 133
      // by 13. The form is then 108 high, which leaves 10 below the box.
      EXPECT_EQ(viewOption->BoundsRect(), Bounds(4, last.Top() + last.Height() + 10, text.cx + text.cy, text.cy));
      EXPECT_EQ(box.ClientHeight(), last.Top() + last.Height() + text.cy + 20);
      viewOption->SetChecked(c.Ticked);
      return c.Answer;
    });
    bool dontAsk = c.Before;
    EXPECT_EQ(AskQuestion(u"Upgrade the repository?", mtConfirmation, mbYesNoCancel, dontAsk), c.Answer);
    EXPECT_EQ(dontAsk, c.Ticked);
  }
}

TEST_F(UvocommonTest, ABatchRunTakesTheDefaultAnswerAndKeepsTheDontAskState) {
  bool dontAsk = true;
  // No answerer is set up, so the application picks the answer itself: Yes here, OK for the error.
  // With no user to tick the box, dontAsk keeps its value.
  EXPECT_EQ(AskQuestion(u"Upgrade?", mtConfirmation, mbYesNo, dontAsk), mrYes);
  EXPECT_TRUE(dontAsk);
  ShowError(u"Broken");
  ASSERT_EQ(app.Log().size(), 2u);
  EXPECT_EQ(app.Log()[0], u"Unanswered: Confirm \"Upgrade?\" (Yes, No) -> mrYes");
  EXPECT_EQ(app.Log()[1], u"Unanswered: Error \"Broken\" (OK) -> mrOk");
}

TEST_F(UvocommonTest, AssertionsShowOnlyWithTheSettingReadOnce) {
  testing::ModalAnswerer answerer({mrOk, mrOk});
  UVOAssert(u"silent", true);
  // The first call has read the setting and kept it. Finalize forgets it, so the next call reads
  // the 1 written below.
  uvocommon_env::Finalize();
  WriteSetting([](win::TRegistry& r) { r.WriteInteger(u"ShowAsserts", 1); });
  UVOAssert(u"shown", false);
  WriteSetting([](win::TRegistry& r) { r.WriteInteger(u"ShowAsserts", 0); });
  // Still shown although the registry now says 0, because the value read by the previous call
  // stays in force.
  UVOAssert(u"still shown", true);
  ASSERT_EQ(answerer.Questions().size(), 2u);
  EXPECT_EQ(answerer.Questions()[0], u"Error \"UVOAssert:\r\n\r\nshown\" (OK)");
  EXPECT_EQ(answerer.Questions()[1], u"Error \"UVOAssert:\r\n\r\nstill shown\" (OK)");
}

TEST_F(UvocommonTest, HelpFileStandsInForOneCall) {
  Application->SetHelpFile(u"main.hlp");
  // The other file applies to this request alone. The next one passes no file and gets main.hlp
  // again.
  ShowHelp(7101, u"other.hlp");
  ShowHelp(7102, u"");
  EXPECT_EQ(Application->HelpFile(), u"main.hlp");
  const auto& requests = Application->HelpRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].HelpFile, u"other.hlp");
  EXPECT_EQ(requests[0].Data, 7101);
  EXPECT_EQ(requests[1].HelpFile, u"main.hlp");
  EXPECT_EQ(requests[1].Command, HELP_CONTEXT);
}

TEST_F(UvocommonTest, FolderChooserAsksTheShellWithTheOptionsFlags) {
  testing::ScopedTempDir dir;
  struct Case {
    TSelectDirExtOpts Options;
    Cardinal Flags;
  };
  // The new-folder button is switched off by a flag, so leaving out sdNewFolder adds
  // BIF_NONEWFOLDERBUTTON, as in the first row. The second row lacks sdNewUI and so has no
  // BIF_NEWDIALOGSTYLE. BIF_RETURNONLYFSDIRS is set in both.
  const Case cases[] = {
      {{sdNewUI}, BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON},
      {{sdNewFolder, sdShowEdit, sdShowShares, sdShowFiles, sdValidateDir},
       BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_SHAREABLE | BIF_BROWSEINCLUDEFILES | BIF_VALIDATE},
  };
  for (const Case& c : cases) {
    testing::ModalAnswerer answerer([&](TCustomForm& form) {
      auto& dialog = dynamic_cast<TFolderDialogForm&>(form);
      EXPECT_EQ(dialog.Flags(), c.Flags);
      EXPECT_EQ(dialog.Title(), u"选择根目录");
      EXPECT_EQ(dialog.Root(), u"/");
      EXPECT_EQ(dialog.OwnerWnd(), HWND{7});
      EXPECT_EQ(dialog.Directory(), dir.Path());
      // Answers with the path without its trailing delimiter, which the caller must then find in
      // its own variable.
      dialog.SetDirectory(ExcludeTrailingPathDelimiter(dir.Path()));
      return mrOk;
    });
    String directory = dir.Path();
    EXPECT_TRUE(UVOSelectDirectory(u"选择根目录", u"/", 7, directory, c.Options));
    EXPECT_EQ(directory, ExcludeTrailingPathDelimiter(dir.Path()));
  }
}

TEST_F(UvocommonTest, FolderChooserForgetsAFolderThatDoesNotExist) {
  testing::ModalAnswerer answerer([](TCustomForm& form) {
    EXPECT_EQ(dynamic_cast<TFolderDialogForm&>(form).Directory(), u"");
    return mrCancel;
  });
  String directory = u"/no/such/folder";
  EXPECT_FALSE(UVOSelectDirectory(u"Pick", u"", 0, directory, {sdNewUI}));
  // The missing folder is cleared before the dialog opens, and it stays cleared on Cancel although
  // the call returns false.
  EXPECT_EQ(directory, u"");
}

TEST_F(UvocommonTest, ComponentNamesKeepIdentifierCharactersOrNumberTheRest) {
  TObject a;
  TObject b;
  const String addressA = ToString(std::to_string(reinterpret_cast<std::uintptr_t>(&a)));
  const String addressB = ToString(std::to_string(reinterpret_cast<std::uintptr_t>(&b)));
  // The space, the hyphen and the exclamation mark are dropped; the rest is joined to the object's
  // address by an underscore.
  EXPECT_EQ(MakeComponentName(&a, u"Dummy Comp-1!"), u"DummyComp1_" + addressA);
  // With no usable character left, a running number takes the place of the text: N0 here, N1 for
  // the next. Chinese characters do not count as usable.
  EXPECT_EQ(MakeComponentName(&a, u"(*)"), u"N0_" + addressA);
  EXPECT_EQ(MakeComponentName(&b, u"中文"), u"N1_" + addressB);
  // Restarts the numbering, so the empty text gets N0 again.
  uvocommon::Finalize();
  EXPECT_EQ(MakeComponentName(&a, u""), u"N0_" + addressA);
}

// With the package's units through this one started: the language list
// names the locales.
TEST(UvocommonLanguageTest, LanguageNodesTakeTheLocaleNameUnlessItIsUnknown) {
  const TStartedUnits units("Uvocommon");
  const TUVOLangRec known{u"mine", 0x0409, u"ENU", u"/out/enu", u"Update", true};
  const TLang fromKnown(known);
  EXPECT_EQ(fromKnown.FName, LCIDToLangName(0x0409));
  EXPECT_EQ(fromKnown.FLCID, 0x0409u);
  EXPECT_EQ(fromKnown.FExt, u"ENU");
  EXPECT_EQ(fromKnown.FPath, u"/out/enu");
  EXPECT_EQ(fromKnown.FUpdateMode, u"Update");
  EXPECT_TRUE(fromKnown.FSelected);
  TUVOLangRec unknown = known;
  // No locale has this name to offer, so the node falls back on the name in the record.
  unknown.FLCID = 0x7FFF;
  EXPECT_EQ(TLang(unknown).FName, u"mine");
}

// --- Start-up and shutdown ---

TEST_F(UvocommonTest, InsideTheHostTheBinFolderAndTheReloadQueueAreSetUp) {
  EXPECT_EQ(ReloadQue, nullptr);
  // The module has to be registered while uvostrs::Initialize runs. It can be removed right
  // afterwards, and the cases below still behave as inside the host.
  win::RegisterLoadedModule(u"hostcore160.qpl");
  uvostrs::Initialize();
  win::UnregisterLoadedModule(u"hostcore160.qpl");
  struct Case {
    String Exe, BinDir;
  };
  // A last folder named "app", in any letter case, becomes its sibling "bin". It stays when it
  // lies directly under the root, and "myapp" stays because the whole folder name has to match.
  const Case cases[] = {{u"/opt/kvw/APP/kvw", u"/opt/kvw/bin/"},
                        {u"C:\\kvw\\App\\kvw.exe", u"C:\\kvw\\bin\\"},
                        {u"/opt/kvw/bin/kvw", u"/opt/kvw/bin/"},
                        {u"/app/kvw", u"/app/"},
                        {u"/opt/kvw/myapp/kvw", u"/opt/kvw/myapp/"}};
  for (const Case& c : cases) {
    SetExeName(c.Exe);
    uvocommon::Initialize();
    EXPECT_EQ(BinDir, c.BinDir);
    EXPECT_NE(ReloadQue, nullptr);
    // Pairs with Initialize in each round and removes the queue, so the next round shows it being
    // created anew.
    uvocommon::Finalize();
    EXPECT_EQ(ReloadQue, nullptr);
  }
}

TEST_F(UvocommonTest, ShutdownReturnsTheGlobalsToTheirStart) {
  TPanel panel(nullptr);
  // The panel is a local. Finalize clears the pointer to it before the panel goes out of scope.
  SetGlobalParentPanel(&panel);
  // Each global is moved off its starting value first, or the checks after Finalize would prove
  // nothing.
  GlobalInMarosk = false;
  GlobalPoint = {3, 4};
  GlobalRefreshTM = [](TObject*) {};
  ShowErrorFunc = &RecordError;
  uvocommon::Finalize();
  EXPECT_EQ(GlobalParentPanel(), nullptr);
  EXPECT_TRUE(GlobalInMarosk);
  EXPECT_EQ(GlobalPoint.Col, 0);
  EXPECT_FALSE(GlobalRefreshTM);
  EXPECT_EQ(ShowErrorFunc, nullptr);
}

}  // namespace
}  // namespace uvobase
