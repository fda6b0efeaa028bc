// The property inspector and the tag editor follow the selection of the
// Design view, and the tag under the code editor's caret, once a burst of
// changes has ended: the command form's two 175 ms timers on the class
// library's virtual clock, with the real browser, editor buffer, inspector
// and tag editor.
#include <gtest/gtest.h>

#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmltageditor.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/tests/designertesting.h"
#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/ide/codecompletelist.h"
#include "platform/hostkit/ide/editorservices.h"
#include "platform/hostkit/ide/markuplangmanager.h"

namespace markdesk {
namespace {

using designertest::TCommandFormHost;

// The host's code editor showing a module of the host, on top, with the
// host's editor services.
class TTopCodeEditor {
 public:
  TTopCodeEditor(hostkit::THost& Host, const hostkit::TDocModule& Doc)
      : control_(new hostkit::TCustomEditControl(&window_)),
        view_(Host.Modules().FindModule(Doc.FileName()), control_) {
    Host.Services().SetService(hostkit::IWQEEditorServices::IID, rtl::MakeInterfaced<hostkit::TEditorServices>());
    control_->SetParent(&window_);
    hostkit::SetTopEditView(&view_);
  }
  hostkit::TEditView& View() { return view_; }

 private:
  pantil::TForm window_{nullptr};
  hostkit::TCustomEditControl* control_;
  hostkit::TEditView view_;
};

const std::string kTrackedSource = "<html><body>\n<p class=\"x\">text</p>\n<img src=\"a.gif\">\n</body></html>\n";

TEST(SelectionTracking, TenSelectionChangesMakeOneInspectorUpdateAfterTheLast) {
  TCommandFormHost host;
  hostkit::TPropertyInspector& inspector = *host.inspector;
  const Integer before = inspector.RowBuilds();
  // Ten moves of the caret in the page, 10 ms apart.
  for (int i = 0; i < 10; ++i) {
    host.CaretInto(i % 2 ? u"p" : u"c");
    pantil::Application->AdvanceTime(10);
  }
  pantil::Application->AdvanceTime(164);
  EXPECT_EQ(inspector.RowBuilds(), before);
  pantil::Application->AdvanceTime(1);
  EXPECT_EQ(inspector.RowBuilds(), before + 1);
  pantil::Application->AdvanceTime(1000);
  EXPECT_EQ(inspector.RowBuilds(), before + 1);
  // The rows are those of the element the caret ended in.
  EXPECT_EQ(inspector.HeaderName(), u"p");
}

// The frame shown takes the updater's after-execute event; the form keeps
// its own after-command event, so that every library command is followed.
TEST(SelectionTracking, EveryLibraryCommandStartsTheSelectionTimer) {
  TCommandFormHost host;
  host.SelectText(u"p");
  pantil::Application->AdvanceTime(1000);
  ASSERT_FALSE(host.Form().SelectionTimer->Enabled());
  ASSERT_TRUE(host.Action(u"WebBrowserZeroBorder1").Execute());
  EXPECT_TRUE(host.Form().SelectionTimer->Enabled());
}

TEST(SelectionTracking, TheInspectorKeepsOneSelectionObjectUntilTheManagerGoes) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  form.SelectionTimerTimer(nullptr);
  const ComPtr<hostkit::IPropInspSelection> first = host.inspector->GetSelection();
  ASSERT_TRUE(first);
  form.SelectionTimerTimer(nullptr);
  EXPECT_EQ(host.inspector->GetSelection().get(), first.get());
  form.SetHTMLSelectionManager(nullptr);
  form.SelectionTimerTimer(nullptr);
  EXPECT_NE(host.inspector->GetSelection().get(), first.get());
  // Updates switched off: starting the timer only stops it.
  form.StartSelectionTimer();
  form.GetHTMLSelectionManager()->SetAllowUpdates(false);
  form.StartSelectionTimer();
  EXPECT_FALSE(form.SelectionTimer->Enabled());
}

// A change made through the inspector reaches the tag editor, not the
// inspector, which shows it already.
TEST(SelectionTracking, AnInspectorChangeRefreshesTheTagEditorOnly) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  host.View()->ShowTagEditor();
  TTagEditorPanel& panel = *TagEditorFrm->ActiveTagEditor();
  host.CaretInto(u"p");
  const auto property = rtl::MakeInterfaced<THTMLProperty>(host.Browser(), host.Named(u"p"), u"class");
  const Integer builds = host.inspector->RowBuilds();
  form.SelectionTimerTimer(property.get());
  EXPECT_EQ(panel.GetActiveElement(), &host.Named(u"p"));
  EXPECT_EQ(host.inspector->RowBuilds(), builds);
  form.SelectionTimerTimer(nullptr);
  EXPECT_EQ(host.inspector->RowBuilds(), builds + 1);
}

TEST(SelectionTracking, TenCaretMovesInTheCodeEditorMakeOneParse) {
  TCommandFormHost host;
  hostkit::TDocModule& source = host.Open(u"source.html", kTrackedSource);
  TTopCodeEditor editor(host.host, source);
  THTMLDesignerCommands& form = host.Form();
  form.CommandUpdater->SetBrowser(nullptr);
  hostkit::EvEditorSwitchViews.Fire(source.FileName());
  ASSERT_TRUE(form.ShowingHTMLEditView());
  pantil::Application->AdvanceTime(1000);
  const Integer before = host.inspector->RowBuilds();
  for (int i = 0; i < 10; ++i) {
    source.SetCursorPos({static_cast<std::int16_t>(4 + i % 2), 2});
    pantil::Application->AdvanceTime(10);
  }
  pantil::Application->AdvanceTime(164);
  EXPECT_FALSE(form.SelectionTimer->Enabled());
  pantil::Application->AdvanceTime(1);
  // The caret stands in <p>: the inspector will show it.
  EXPECT_TRUE(form.SelectionTimer->Enabled());
  EXPECT_EQ(hostkit::MarkupLanguageManager().CurrentTagName(), u"p");
  pantil::Application->AdvanceTime(175);
  EXPECT_EQ(host.inspector->RowBuilds(), before + 1);
  EXPECT_EQ(host.inspector->HeaderName(), u"p");

  // Outside every tag the inspector empties.
  source.SetCursorPos({15, 2});
  pantil::Application->AdvanceTime(175);
  EXPECT_FALSE(host.inspector->GetSelection());
}

TEST(SelectionTracking, WhileTheCompletionListIsOpenTheCaretChangesNothing) {
  TCommandFormHost host;
  hostkit::TDocModule& source = host.Open(u"source.html", kTrackedSource);
  TTopCodeEditor editor(host.host, source);
  THTMLDesignerCommands& form = host.Form();
  hostkit::EvEditorSwitchViews.Fire(source.FileName());
  source.SetCursorPos({4, 2});
  pantil::Application->AdvanceTime(350);
  ASSERT_TRUE(host.inspector->GetSelection());

  hostkit::TCodeCompleteListView list(nullptr);
  list.Show();
  source.SetCursorPos({15, 2});
  EXPECT_FALSE(form.CaretPosChangeTimer->Enabled());
  pantil::Application->AdvanceTime(350);
  EXPECT_TRUE(host.inspector->GetSelection());
  // The list of another thread is not the user's.
  list.SetOwningThread(hostkit::GetCurrentThreadId() + 1);
  source.SetCursorPos({16, 2});
  EXPECT_TRUE(form.CaretPosChangeTimer->Enabled());
}

TEST(SelectionTracking, ACodeEditorOfAnotherKindStartsNothingAndEmptiesTheInspector) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  form.SelectionTimerTimer(nullptr);
  ASSERT_TRUE(host.inspector->GetSelection());
  hostkit::TDocModule& unit = host.Open(u"unit.pas", "unit x;\n");
  TTopCodeEditor editor(host.host, unit);
  form.EditorCaretPosChange(&editor.View());
  EXPECT_FALSE(form.CaretPosChangeTimer->Enabled());
  // With a Design view bound the inspector keeps its rows.
  form.SwitchViews(&editor.View());
  EXPECT_FALSE(form.ShowingHTMLEditView());
  EXPECT_TRUE(host.inspector->GetSelection());
  form.CommandUpdater->SetBrowser(nullptr);
  form.SwitchViews(&editor.View());
  EXPECT_FALSE(host.inspector->GetSelection());
}

// A value written through the inspector starts no update of the inspector,
// which shows it already; the tag editor follows it.
TEST(SelectionTracking, AValueWrittenInTheInspectorIsNotHandedBackToIt) {
  TCommandFormHost host;
  host.View()->ShowTagEditor();
  host.CaretInto(u"p");
  host.Form().SelectionTimerTimer(nullptr);
  ASSERT_TRUE(host.inspector->GetSelection());
  const Integer builds = host.inspector->RowBuilds();
  const ComPtr<hostkit::IProperty> row = host.inspector->FindItem(u"class");
  ASSERT_TRUE(row);
  row->SetValue(u"shown");
  pantil::Application->AdvanceTime(1000);
  EXPECT_EQ(host.Named(u"p").className(), u"shown");
  EXPECT_EQ(host.inspector->RowBuilds(), builds);
  EXPECT_NE(TagEditorFrm->ActiveTagEditor()->Text().find("shown"), std::string::npos);
  EXPECT_TRUE(host.Form().GetHTMLSelectionManager()->GetAllowUpdates());
}

// The inspector's DOCUMENT entry selects the page as a whole: nothing
// selected, the caret at the start of the body.
TEST(SelectionTracking, TheDocumentEntrySelectsThePageAsAWhole) {
  TCommandFormHost host;
  host.SelectControls({u"i"});
  host.Form().SelectionTimerTimer(nullptr);
  const auto selection = host.inspector->GetSelection().Query<hostkit::IPropInspInstanceList>();
  ASSERT_TRUE(selection);
  ASSERT_EQ(selection->GetInstanceCount(), 2);
  selection->SetItemIndex(0);
  EXPECT_EQ(host.Browser().CurrentElementType(), browser::cetCaret);
  EXPECT_EQ(host.Form().GetCurrentElement(), host.Page(*host.frame).Body());
}

// Switching tag editing off empties the tag editor at once and makes it
// read-only; binding a page allows it again.
TEST(SelectionTracking, TagEditingSwitchedOffReachesTheTagEditor) {
  TCommandFormHost host;
  THTMLDesignerCommands& form = host.Form();
  host.View()->ShowTagEditor();
  TTagEditorPanel& panel = *TagEditorFrm->ActiveTagEditor();
  host.CaretInto(u"p");
  form.SelectionTimerTimer(nullptr);
  ASSERT_FALSE(panel.Text().empty());
  form.SetAllowTagEditing(false);
  EXPECT_TRUE(panel.Text().empty());
  EXPECT_TRUE(panel.ReadOnly());
  form.CommandUpdater->SetBrowser(nullptr);
  form.CommandUpdater->SetBrowser(host.frame->WebBrowserEx1);
  EXPECT_TRUE(form.AllowTagEditing());
}

// A page that closes takes the designer's rows out of the inspector, and
// zooming into an element in the tag editor shows that element there.
TEST(SelectionTracking, ClosingAPageEmptiesTheInspectorAndZoomingInFillsIt) {
  TCommandFormHost host;
  host.View()->ShowTagEditor();
  host.CaretInto(u"c");
  TTagEditorFrm& window = *TagEditorFrm;
  window.ActiveTagEditor()->DesignerChanged(&host.Named(u"c"));
  window.ActiveTagEditor()->ZoomOut();
  host.inspector->ClearSelection();
  window.ZoomInAction->Execute();
  ASSERT_TRUE(host.inspector->GetSelection());
  hostkit::TDocModule& other = host.Open(u"other.html", "<p>x</p>");
  host.host.Modules().CloseModule(other.FileName());
  EXPECT_FALSE(host.inspector->GetSelection());
}

}  // namespace
}  // namespace markdesk
