// The host's editor windows as the user works them: typing and clicking in
// the code tab, the tab switch to a package's view and back, the File and
// Edit commands on the window the user works in, and closing a window with
// its save prompt.
#include "platform/hostkit/ide/editortabs.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/sourcemodule.h"
#include "platform/hostkit/ide/codetab.h"
#include "platform/hostkit/ide/editorsubviews.h"
#include "testing/hostdriver.h"

namespace hostkit {
namespace {

// A view of a module that keeps what the user typed in it until the host
// reports it closed, and then writes it at the end of the module's text
// through the module's undoable writer, as a designer hands its page back.
class TNotesFrame : public TViewFrame {
 public:
  explicit TNotesFrame(rtl::TComponent* AOwner) : TViewFrame(AOwner), edit_(new pantil::TWinControl(this)) {
    edit_->SetParent(this);
    edit_->SetTabStop(true);
    edit_->OnKeyPress = [this](rtl::TObject*, rtl::Char& Key) {
      if (Key >= u' ') pending_ += static_cast<char>(Key);
    };
    OnViewClosed = [this](rtl::TObject*, const ComPtr<rtl::IInterface>& Context, rtl::TObject*) {
      if (pending_.empty()) return;
      const auto module = Context.Query<IWQEModule>();
      const auto editor = module ? module->GetModuleFileEditor(0).Query<IWQESourceEditor>() : nullptr;
      const ComPtr<IWQEEditWriter> writer = editor ? editor->CreateUndoableWriter() : nullptr;
      if (!writer) return;
      writer->CopyTo(2147483647);
      writer->Insert(std::exchange(pending_, std::string()));
    };
    OnEditAction = [this](rtl::TObject*, TEditAction Action) {
      if (Action == eaSelectAll) pending_.clear();
      return Action == eaSelectAll;
    };
    OnEditValidCommands = [](rtl::TObject*, TEditState& State) { State = {esCanSelectAll}; };
  }
  pantil::TWinControl* GetActiveControl() override { return edit_; }

 private:
  pantil::TWinControl* edit_;
  std::string pending_;
};

// Applies to every module the host itself hands it.
class TNotesView : public TCustomEditorFrameView {
 public:
  bool GetCanCloneView() override { return false; }
  String GetCaption() override { return u"Notes"; }
  Integer GetPriority() override { return 0; }
  String GetViewIdentifier() override { return u"Test.Notes"; }
  bool Handles(const ComPtr<rtl::IInterface>& Context) override { return bool(Context.Query<IWQEModule>()); }
  TViewFrame* CreateFrame(rtl::TComponent* Owner) override { return new TNotesFrame(Owner); }
};

class EditorWindows : public ::testing::Test {
 protected:
  EditorWindows() : index(RegisterEditorSubView(rtl::MakeInterfaced<TNotesView>())) {}
  ~EditorWindows() override { UnregisterEditorSubView(index); }

  Integer index;
  testing::THostDriver driver;
};

TEST_F(EditorWindows, TheUserTypesAndClicksInTheCodeTabAndSavesTwice) {
  testing::TEditorDriver& editor = driver.Open(u"a.txt", "one\ntwo\n");
  pantil::TControl& code = *ShownCodeEditView(editor.Window())->EditControl();
  // Line 2, after "t".
  editor.ClickAt(code, TCustomEditControl::kCharWidth + 2, TCustomEditControl::kLineHeight + 2);
  editor.Type(u"X");
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(driver.FileBytes(u"a.txt"), "one\ntXwo\n");
  editor.Key(pantil::VK_END, {pantil::ssCtrl});
  editor.Type(u"3");
  editor.Key(pantil::VK_BACK);
  editor.Key(pantil::VK_HOME);
  editor.Key(pantil::VK_DELETE);
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(driver.FileBytes(u"a.txt"), "one\ntXwo\n");
  // Undo takes the Backspace back.
  EXPECT_TRUE(editor.Edit(u"Undo"));
  EXPECT_EQ(driver.BufferText(u"a.txt"), "one\ntXwo\n3");
}

TEST_F(EditorWindows, LeavingAViewForTheCodeTabOrClosingTheWindowReportsItClosed) {
  testing::TEditorDriver& editor = driver.Open(u"b.txt", "text");
  EXPECT_EQ(editor.Tabs(), (std::vector<String>{u"b.txt", u"Notes"}));
  editor.ShowTab(u"Notes");
  editor.Type(u"ab");
  EXPECT_EQ(driver.BufferText(u"b.txt"), "text");
  editor.ShowCode();
  EXPECT_EQ(driver.BufferText(u"b.txt"), "textab");
  editor.ShowTab(u"Notes");
  editor.Type(u"c");
  {
    testing::ModalAnswerer answer({pantil::mrCancel});
    EXPECT_FALSE(editor.Close());
  }
  // Cancelled: the window shows its view again, and the text went back.
  EXPECT_EQ(ShownEditorSubView(editor.Window()).SubView->GetCaption(), u"Notes");
  EXPECT_EQ(driver.BufferText(u"b.txt"), "textabc");
  editor.Type(u"d");
  testing::ModalAnswerer answer({pantil::mrYes});
  EXPECT_TRUE(editor.Close());
  EXPECT_EQ(answer.Questions(), std::vector<String>{u"Confirm \"Save changes to b.txt?\" (Yes, No, Cancel)"});
  EXPECT_EQ(driver.FileBytes(u"b.txt"), "textabcd");
  EXPECT_TRUE(driver.Windows().empty());
}

TEST_F(EditorWindows, TheEditCommandsActOnTheWindowTheUserWorksIn) {
  testing::TEditorDriver& first = driver.Open(u"c.txt", "c");
  testing::TEditorDriver& second = driver.NewWindow(u"c.txt");
  first.ShowTab(u"Notes");
  first.Type(u"x");
  second.Key(pantil::VK_END, {pantil::ssCtrl});
  second.Type(u"y");
  // Select All in the first window is the view's, which drops what was
  // typed there; Undo in the second takes its typing back.
  EXPECT_TRUE(first.Edit(u"Select All"));
  EXPECT_TRUE(second.Edit(u"Undo"));
  EXPECT_FALSE(second.Edit(u"Undo"));
  first.ShowCode();
  EXPECT_EQ(driver.BufferText(u"c.txt"), "c");
  // The module stays open while another window shows it: no question.
  testing::ModalAnswerer none(std::vector<pantil::TModalResult>{});
  second.Type(u"z");
  EXPECT_TRUE(second.Close());
  EXPECT_EQ(driver.BufferText(u"c.txt"), "cz");
  {
    testing::ModalAnswerer answer({pantil::mrNo});
    EXPECT_TRUE(first.Close());
  }
  EXPECT_EQ(driver.FileBytes(u"c.txt"), "c");
}

}  // namespace
}  // namespace hostkit
