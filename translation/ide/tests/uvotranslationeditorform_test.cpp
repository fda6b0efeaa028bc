// The translation editor tab with the real form translator loaded from the
// host's folder (a folder of the test's own).
#include "translation/ide/uvotranslationeditorform.h"

#include <gtest/gtest.h>

#include "platform/rtl/packages.h"
#include "translation/ide/tests/uvobaseresdllproject_fixture.h"
#include "translation/ide/uvotranslatormanager.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/model/uvointf.h"
#include "translation/model/uvostrs.h"

namespace uvohost {
namespace {

constexpr Integer kEditorHelpContext = 7107;

// Gives each test a bin folder of its own that holds the translator package, and points BinDir at
// it, so a test can delete or replace the package without affecting others.
class TranslationTabTest : public ResDLLProjectTest {
 protected:
  // The base set-up comes first, and BinDir has to be set before a test opens its first file,
  // because that opening loads the translators.
  void SetUp() override {
    ResDLLProjectTest::SetUp();
    std::filesystem::create_directories(StringToUtf8(dir_.File(u"bin")));
    // A link is enough for loading, and removing it leaves the built package in place.
    std::filesystem::create_symlink(MFM160_FILE, StringToUtf8(dir_.File(u"bin/mfm160.qpl")));
    uvobase::BinDir = dir_.File(u"bin/");
  }
  // BinDir is a global that outlives the test, so it is cleared here and does not go on naming
  // this test's folder.
  void TearDown() override {
    uvobase::BinDir.clear();
    ResDLLProjectTest::TearDown();
  }

  // The German translation of form Name: the original and translated forms
  // with one button, and the notes with its translated caption; answers the
  // translated form's name.
  String MakeForm(const String& Name) {
    // Both forms get the same text; the German caption exists only in the notes file written
    // below.
    const std::string form =
        "object Form1: TForm1\r\n  object Button1: TButton\r\n    Caption = 'OK'\r\n  end\r\nend\r\n";
    Write(dir_.File(Name + u".mfm"), form);
    Write(dir_.File(u"de/" + Name + u".mfm"), form);
    // The header has to agree with the units: one translated and none untranslated, which is the
    // caption going from 'OK' to 'Gut'. The unit for the form itself has neither source nor target
    // text. The Order values 0 and 1 follow the order of the objects in the form.
    Write(dir_.File(u"de/" + Name + u".mqn"),
          R"(<?xml version="1.0" encoding="UTF-8"?>)"
          R"(<xliff version="1.0"><file original=")" +
              StringToUtf8(Name) +
              R"(.mfm" source-language="en-US" target-language="de-DE" datatype="t"><header>)"
              R"(<prop-group name="UVOHeaderProp"><prop prop-type="Version">9.0</prop>)"
              R"(<prop prop-type="SelfDateTime">45000.5</prop><prop prop-type="OrigDateTime">45000.25</prop>)"
              R"(<prop prop-type="XlatDateTime">0</prop><prop prop-type="Translated">1</prop>)"
              R"(<prop prop-type="UnTranslated">0</prop></prop-group></header><body>)" +
              Unit("O:Form1.", "", "", "0", "TForm1") +
              Unit("O:Form1.O:Button1.Caption", "'OK'", "'Gut'", "1", "TButton") + R"(</body></file></xliff>)");
    return dir_.File(u"de/" + Name + u".mfm");
  }

  // The arguments are pasted into the XML as they are, so they must not contain characters that
  // XML would need escaped, such as an ampersand or a less-than sign.
  static std::string Unit(const std::string& Id, const std::string& Source, const std::string& Target,
                          const std::string& Order, const std::string& Type) {
    return R"(<trans-unit id=")" + Id + R"("><source>)" + Source + "</source><target>" + Target +
           R"(</target><prop-group name="UVOFieldProp"><prop prop-type="Created">45000</prop>)"
           R"(<prop prop-type="Status">1</prop><prop prop-type="Order">)" +
           Order + R"(</prop><prop prop-type="Type">)" + Type +
           R"(</prop><prop prop-type="Localize">1</prop></prop-group></trans-unit>)";
  }

  // Changes the translation of the form's first row.
  static void EditFirstRow(TUVOTranslatorForm& Form) {
    // Rows count from 0 and the fixed heading rows come first, so their number is the index of the
    // first data row.
    const Integer row = Form.UVOGrid->FixedRows();
    ComPtr<uvobase::IUVONotesItem> item;
    ASSERT_TRUE(Form.GetItem(row, item));
    item->SetXlatText(u"'Neu'");
    // Changing the text does not mark the form dirty by itself; without this call the row would be
    // noticed only in idle time.
    Form.UpdateDirty(row);
    // A failed ASSERT leaves only this helper, so the calling test would still run on.
    ASSERT_EQ(Form.DirtyList().size(), 1u);
  }
};

// Follows one tab through its life: the first file creates window, frame and form, the same file
// again changes nothing, a second file replaces the first in the same form, and a file without a
// translator leaves the shown one alone.
TEST_F(TranslationTabTest, AFormTranslationOpensInANewEditorWindowWithTheTranslatorLoadedOnce) {
  const String unit1 = MakeForm(u"Unit1");
  const String unit2 = MakeForm(u"Unit2");
  ASSERT_EQ(hostkit::EditWindowCount(), 0);
  OpenFile(unit1);

  ASSERT_EQ(hostkit::EditWindowCount(), 1);
  hostkit::TEditWindow* window = hostkit::EditWindows(0);
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(window->HelpContext(), kEditorHelpContext);
  auto* view = dynamic_cast<TTranslationEditorView*>(window->ActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetTabText(), u"翻译编辑器");
  TTranslationEditorFrame* frame = view->OwnedFrame();
  EXPECT_EQ(frame->Name(), u"TranslationEditorView");
  EXPECT_EQ(frame->Parent(), window->ViewArea());
  // The translator package finds its place in the host through these globals, so they must name
  // the panels of the frame that is shown.
  EXPECT_EQ(uvobase::GlobalParentPanel(), frame->pnlWorkspace);
  EXPECT_EQ(uvobase::GlobalParentDockPanel, frame->pnlDock);
  EXPECT_EQ(uvobase::GlobalParentDockSplitter, frame->DockSplitter);
  EXPECT_TRUE(IsPackageLoaded(u"mfm160"));
  EXPECT_EQ(ShownFileName(), unit1);
  TUVOTranslatorForm* form = ShownForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Parent(), frame->pnlWorkspace);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->FileName(), unit1);

  // A package file that cannot load in the translator's place shows that it
  // is not looked for again.
  std::filesystem::remove(StringToUtf8(dir_.File(u"bin/mfm160.qpl")));
  // The link had to be removed first, since writing to its name would follow it and overwrite the
  // real package.
  Write(dir_.File(u"bin/mfm160.qpl"), "not a package");
  EditFirstRow(*form);
  {
    // No answers are prepared, because opening the file already shown must ask nothing even though
    // it has a changed row.
    testing::ModalAnswerer none(std::vector<pantil::TModalResult>{});
    OpenFile(unit1);
  }
  EXPECT_EQ(hostkit::EditWindowCount(), 1);
  {
    // Another file would replace the changed one, so the form asks about saving; No drops the
    // change and lets the opening go on.
    testing::ModalAnswerer discard({pantil::mrNo});
    OpenFile(unit2);
    ASSERT_EQ(discard.Questions().size(), 1u) << "the changed file was asked about";
    EXPECT_NE(discard.Questions()[0].find(u"保存"), String::npos);
  }
  EXPECT_EQ(ShownFileName(), unit2);
  EXPECT_EQ(ShownForm(), form);
  EXPECT_EQ(form->FileName(), unit2);

  // No translator takes this extension, so the call throws, and it must do so before the shown
  // file is closed.
  EXPECT_THROW(OpenFile(dir_.File(u"de/Unit1.zzz")), EListError);
  EXPECT_EQ(ShownFileName(), unit2);
}

TEST_F(TranslationTabTest, ClosingTheTabAsksTheShownFormAndTheNextTabReusesTheWindowAndFrame) {
  const String unit1 = MakeForm(u"Unit1");
  // The window exists before the file is opened, so a count that stays at 1 shows that the tab
  // joined it and no second window was made.
  auto* window = pantil::CreateForm<hostkit::TEditWindow>(pantil::Application);
  OpenFile(unit1);
  ASSERT_EQ(hostkit::EditWindowCount(), 1) << "the open editor window holds the tab";
  auto* view = dynamic_cast<TTranslationEditorView*>(window->ActiveView());
  ASSERT_NE(view, nullptr);
  TTranslationEditorFrame* frame = view->OwnedFrame();
  TUVOTranslatorForm* form = ShownForm();
  EditFirstRow(*form);
  {
    // Closing the view asks the same question as switching files, and No lets it close.
    testing::ModalAnswerer discard({pantil::mrNo});
    window->CloseView(view);
    EXPECT_EQ(discard.Questions().size(), 1u);
  }
  EXPECT_EQ(ShownFileName(), u"");
  EXPECT_EQ(ShownForm(), nullptr);
  // The form is hidden and not destroyed, so the pointer taken before closing can still be used
  // here.
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(uvobase::GlobalParentPanel(), nullptr);
  EXPECT_EQ(uvobase::GlobalParentDockPanel, frame->pnlDock) << "the dock globals stay";

  // No file is opened this time; showing the view alone has to bring back the same frame and set
  // the parent panel again.
  TTranslationEditorView* again = ShowTranslationEditorView();
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(again->EditWindow(), window);
  EXPECT_EQ(again->OwnedFrame(), frame);
  EXPECT_EQ(uvobase::GlobalParentPanel(), frame->pnlWorkspace);
}

TEST_F(TranslationTabTest, TheShownFormTakesTheWorkspacesSize) {
  OpenFile(MakeForm(u"Unit1"));
  hostkit::TEditWindow* window = hostkit::EditWindows(0);
  window->SetBounds(0, 0, 900, 700);
  pantil::TPanel* workspace = ShowTranslationEditorView()->OwnedFrame()->pnlWorkspace;
  // If the layout had not run, both heights could be 0 and the comparisons below would pass
  // without proving anything.
  ASSERT_GT(workspace->Height(), 0);
  EXPECT_EQ(ShownForm()->ClientWidth(), workspace->Width());
  EXPECT_EQ(ShownForm()->ClientHeight(), workspace->Height());
  // The second size shows that the form follows later changes and is not merely sized once on
  // opening.
  window->SetBounds(0, 0, 640, 480);
  EXPECT_EQ(ShownForm()->ClientWidth(), workspace->Width());
  EXPECT_EQ(ShownForm()->ClientHeight(), workspace->Height());
}

TEST_F(TranslationTabTest, TheApplicationsIdleTimeReachesTheShownForm) {
  OpenFile(MakeForm(u"Unit1"));
  TUVOTranslatorForm* form = ShownForm();
  ComPtr<uvobase::IUVONotesItem> item;
  ASSERT_TRUE(form->GetItem(form->UVOGrid->Row(), item));
  // UpdateDirty is left out on purpose, so only the idle handler can find the change.
  item->SetXlatText(u"'Neu'");
  EXPECT_FALSE(form->IsDirty());
  bool done = true;
  pantil::DispatchApplicationIdle(done);
  EXPECT_TRUE(form->IsDirty()) << "the form's idle work found the changed row";
  // A form with changed rows asks before it closes, and this test has no answer prepared, so the
  // list is emptied first.
  form->ResetDirtyList();
}

TEST_F(TranslationTabTest, AProjectFileOpensInTheTabAsSpelledOnDisk) {
  const String unit1 = MakeForm(u"Unit1");
  const auto project = Open(dir_.File(u"app_DEU.kvwproj"));
  // The file on disk is Unit1.mfm. The project lists it in another case, which matches no file
  // directly where the disk tells cases apart.
  const String listed = dir_.File(u"de/UNIT1.MFM");
  project->AddFiles({listed});
  ComPtr<hostkit::IWQEModule> module;
  // The list is searched by exact spelling, so unit1.mfm does not find the entry UNIT1.MFM and
  // nothing is opened.
  project->OpenModule(dir_.File(u"de/unit1.mfm"), true, module);
  EXPECT_EQ(ShownFileName(), u"") << "names the project does not list are not opened";
  project->OpenModule(listed, true, module);
  // The file opens in the editor tab, so no module is handed back.
  EXPECT_EQ(module, nullptr);
  EXPECT_EQ(ShownFileName(), unit1);
  // The disk spelling is used for opening only; the entry keeps the name it was added with.
  EXPECT_EQ(project->FileList()[0]->FileName(), listed);
}

TEST_F(TranslationTabTest, WithoutTranslatorPackagesNothingIsLoadedAndNothingIsClaimed) {
  // Removed before the first opening, since translators are looked for only once.
  std::filesystem::remove(StringToUtf8(dir_.File(u"bin/mfm160.qpl")));
  LoadTranslators();
  EXPECT_FALSE(IsPackageLoaded(u"mfm160"));
  // A package that does not exist gives the handle 0 and no exception.
  EXPECT_EQ(AddTranslator(dir_.File(u"bin/none.qpl")), 0u);
  EXPECT_THROW(OpenFile(MakeForm(u"Unit1")), EListError);
}

}  // namespace
}  // namespace uvohost
