/*
 * Checks the table layout on its way between the shared table, the settings file and the options
 * dialog. The dialog tests run Edit with an answerer whose callback plays the user: it works the
 * controls while the dialog is open and returns the modal result that ends it. What the callback
 * records in local variables is checked after Edit returns, together with the shared table.
 */
#include "todo/idetodotableopts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/hostkit/ide/desktop.h"
#include "platform/pantil/dialogs_color.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/tempfolder.h"
#include "platform/rtl/utf8.h"
#include "testing/tempdir.h"
#include "todo/tests/listfixture.h"

namespace tasknotes {
namespace {

using testing_todo::ToDoListTest;

class TableOptionsTest : public ToDoListTest {
 protected:
  // The saved layout lives in the host's settings file, which outlives a
  // test: the next test starts from the default layout.
  ~TableOptionsTest() override { hostkit::AppIniFile().DeleteKey(u"ToDo List", u"HTMLTableOptions"); }
};

TEST_F(TableOptionsTest, TheLayoutSurvivesTheSettingsFileAndADamagedValueChangesNothing) {
  OpenProject("{ TODO: a }");
  THTMLTable& table = *HTMLTable();
  table.SetCaption(u"Plan <1> & 2");
  table.SetAlign(2);
  table.SetBorder(3);
  table.SetCellSpacing(4);
  table.SetCellPadding(5);
  table.SetWidth(80);
  table.SetBackgroundColor(0x123456);
  THTMLColumn& owner = table.GetColumn(ctOwner);
  owner.SetFont({5, u"Courier %", true, true, 0x0000FF});
  owner.SetVAlign(vaBottom);
  owner.SetWrap(false);
  owner.SetHeight(20);
  owner.SetWidth(33);
  owner.SetTitle(u"Who");
  table.GetColumn(ctStatus).SetVisible(false);
  // The generated text stands for the whole layout: comparing it later covers the table and column
  // settings above in one step.
  const String html = table.GenerateTable(*ToDoList());
  SaveTableOptions();

  FinalizeIDEToDoTable();
  CreateHTMLTable();
  // The new table must first differ from the saved layout; otherwise the equality after loading
  // could hold without anything being loaded.
  EXPECT_NE(HTMLTable()->GenerateTable(*ToDoList()), html);
  LoadTableOptions();
  EXPECT_EQ(HTMLTable()->GenerateTable(*ToDoList()), html);

  // Each value is loaded over a table that already has the full layout, so a load that gives up
  // halfway must not leave a single visible setting changed.
  for (const char16_t* damaged : {u"zz", u"54504630", u"ABC"}) {
    hostkit::AppIniFile().WriteString(u"ToDo List", u"HTMLTableOptions", damaged);
    LoadTableOptions();
    EXPECT_EQ(HTMLTable()->GenerateTable(*ToDoList()), html);
  }
}

TEST_F(TableOptionsTest, TheDialogEditsACopyPreviewsItAndOnOkGivesItToTheTable) {
  OpenProject("{ TODO: a }");
  HTMLTable()->SetCaption(u"App");
  TTableOptionsDlg& dialog = TableOptionsDlg();
  bool previewed = false, applyEnabled = true, refused = false;
  const testing::ModalAnswerer answer([&](pantil::TCustomForm&) {
    // Nothing has been clicked yet: the preview file is there and Apply is still disabled as soon
    // as the dialog opens.
    previewed = rtl::FileExists(dialog.FileName()) && dialog.Browser->GetActiveDocument();
    applyEnabled = dialog.btnApply->Enabled();
    EXPECT_EQ(dialog.edCaption->Text(), u"App");
    // On the columns tab the first column's title, then the owner column's,
    // each kept when the list moves on.
    dialog.PageControl->SimulateTabClick(1);
    EXPECT_EQ(dialog.edTitle->Text(), u"操作项目");
    dialog.edTitle->SetText(u"What");
    dialog.ColList->SetItemIndex(ctOwner);
    dialog.ColList->Click();
    EXPECT_EQ(dialog.edTitle->Text(), u"所有者");
    dialog.edTitle->SetText(u"Who");
    // Unlike the border below, a column width that is no number does not stop the dialog; the
    // column keeps its 15.
    dialog.edWidth->SetText(u"wide");
    dialog.cbVisible->SetChecked(false);
    dialog.edCaption->SetText(u"Tasks");
    // A table value that is no number keeps the dialog open.
    dialog.edBorder->SetText(u"thick");
    try {
      dialog.btnOK->Click();
    } catch (const rtl::Exception&) {
      // True only if the click raised an exception and also left the dialog without a result, so
      // that it stays open.
      refused = dialog.ModalResult() == pantil::mrNone;
    }
    dialog.edBorder->SetText(u"2");
    dialog.btnOK->Click();
    return dialog.ModalResult();
  });
  dialog.Edit();
  EXPECT_TRUE(previewed);
  EXPECT_FALSE(applyEnabled);
  EXPECT_TRUE(refused);
  // The preview file lasts only as long as the dialog is open.
  EXPECT_FALSE(rtl::FileExists(dialog.FileName()));
  THTMLTable& table = *HTMLTable();
  EXPECT_EQ(table.Caption(), u"Tasks");
  EXPECT_EQ(table.Border(), 2);
  EXPECT_EQ(table.GetColumn(ctActionItem).Title(), u"What");
  EXPECT_EQ(table.GetColumn(ctOwner).Title(), u"Who");
  EXPECT_EQ(table.GetColumn(ctOwner).Width(), 15);
  EXPECT_FALSE(table.GetColumn(ctOwner).Visible());
  EXPECT_NE(hostkit::AppIniFile().ReadString(u"ToDo List", u"HTMLTableOptions", {}), u"");

  // Cancelling leaves the table as it is.
  const testing::ModalAnswerer cancel([&](pantil::TCustomForm&) {
    dialog.edCaption->SetText(u"Other");
    return pantil::mrCancel;
  });
  dialog.Edit();
  EXPECT_EQ(table.Caption(), u"Tasks");
}

TEST_F(TableOptionsTest, TheColourButtonsStartAtTheShownColourAndAConfirmedOneIsApplied) {
  OpenProject("{ TODO: a }");
  TTableOptionsDlg& dialog = TableOptionsDlg();
  std::vector<pantil::TColor> startedAt;
  bool applyEnabled = false;
  // One answerer serves the options dialog and the colour dialogs opened from within it; the cast
  // tells them apart. The length of startedAt tells the first pick from the second.
  const testing::ModalAnswerer answer([&](pantil::TCustomForm& Form) {
    if (auto* colors = dynamic_cast<pantil::TColorDialogForm*>(&Form)) {
      startedAt.push_back(colors->ChosenColor());
      colors->SetChosenColor(startedAt.size() == 1 ? 0x0000FF : 0x00FF00);
      // The first pick (the font's) is cancelled.
      return startedAt.size() == 1 ? pantil::mrCancel : pantil::mrOk;
    }
    dialog.PageControl->SimulateTabClick(1);
    dialog.btnFontColor->Click();
    applyEnabled = dialog.btnApply->Enabled();
    dialog.PageControl->SimulateTabClick(0);
    dialog.btnBackgroundColor->Click();
    // Joins two findings: true only if Apply was still disabled after the cancelled pick and is
    // enabled after the confirmed one.
    applyEnabled = !applyEnabled && dialog.btnApply->Enabled();
    dialog.btnOK->Click();
    return dialog.ModalResult();
  });
  dialog.Edit();
  // The font colour starts at black and the background at white.
  EXPECT_EQ(startedAt, (std::vector<pantil::TColor>{0, 0xFFFFFF}));
  EXPECT_TRUE(applyEnabled) << "only a confirmed colour counts as a change";
  EXPECT_EQ(HTMLTable()->BackgroundColor(), 0x00FF00);
  EXPECT_EQ(HTMLTable()->GetColumn(ctActionItem).Font().Color, 0);
}

TEST_F(TableOptionsTest, ThePreviewGoesThroughAFileOfTheDialogsOwn) {
  // Another process previewing its table meanwhile keeps its file: the
  // preview neither writes nor removes anything in the shared folder.
  const rtl::String privateDir = rtl::PrivateTempDir();
  const testing::ScopedTempDir shared;
  rtl::WriteNewFile(shared.File(u"ToDoTable.html"), "another's");
  const char* oldTmp = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the text getenv returned; afterwards the pointer is only
  // compared with null.
  const std::string savedTmp = oldTmp != nullptr ? oldTmp : "";
  ::setenv("TMPDIR", rtl::StringToUtf8(shared.Path()).c_str(), 1);
  OpenProject("{ TODO: a }");
  TTableOptionsDlg& dialog = TableOptionsDlg();
  rtl::String previewName;
  const testing::ModalAnswerer answer([&](pantil::TCustomForm&) {
    dialog.btnPreview->Click();
    previewName = dialog.FileName();
    // This has to be checked inside the callback, since the file is gone once Edit returns.
    EXPECT_TRUE(rtl::FileExists(previewName));
    return pantil::mrCancel;
  });
  dialog.Edit();
  // A variable that was not set is removed again, because an empty value is not the same as none
  // and later tests share the environment.
  if (oldTmp != nullptr) {
    ::setenv("TMPDIR", savedTmp.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  EXPECT_EQ(rtl::ReadFileBytes(shared.File(u"ToDoTable.html")), "another's");
  EXPECT_TRUE(previewName.starts_with(privateDir)) << rtl::StringToUtf8(previewName);
  EXPECT_FALSE(rtl::FileExists(previewName));
  TTableOptionsDlg second(nullptr);
  second.btnPreview->Click();
  EXPECT_NE(second.FileName(), previewName) << "each dialog has a file of its own";
}

}  // namespace
}  // namespace tasknotes
