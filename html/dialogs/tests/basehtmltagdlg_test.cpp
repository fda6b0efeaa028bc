#include "html/dialogs/basehtmltagdlg.h"

#include "dialogtesting.h"
#include "platform/pantil/dialogs.h"

namespace markpanels {
namespace {

using testing::Utf8;

// A dialog with one attribute control of each kind the base knows.
class TTestTagDialog : public TBaseHTMLTagDialog {
 public:
  explicit TTestTagDialog(TComponent* AOwner) : TBaseHTMLTagDialog(AOwner) {
    _alt = Add<pantil::TEdit>(u"_alt");
    _align = Add<pantil::TComboBox>(u"_align");
    _align->SetStyle(pantil::csDropDownList);
    for (const char16_t* item : {u"<默认>", u"left", u"right"}) _align->Items().Add(item);
    _align->SetItemIndex(0);
    _checked = Add<pantil::TCheckBox>(u"_checked");
    _class = Add<pantil::TEdit>(u"_class");
    _style = Add<pantil::TEdit>(u"_style");
    notAttribute = Add<pantil::TEdit>(u"Caption1");
  }
  template <class C>
  C* Add(const String& Name) {
    C* c = new C(this);
    c->SetName(Name);
    c->SetParent(AttrGroupBox);
    return c;
  }
  using TBaseHTMLTagDialog::GetHTML;

  pantil::TEdit* _alt;
  pantil::TComboBox* _align;
  pantil::TCheckBox* _checked;
  pantil::TEdit* _class;
  pantil::TEdit* _style;
  pantil::TEdit* notAttribute;
};

class BaseTagDialogTest : public testing::DialogTest {
 protected:
  TTestTagDialog& Dialog() {
    if (!dialog_) {
      dialog_ = std::make_unique<TTestTagDialog>(nullptr);
      dialog_->SetWebBrowser(browser_.get());
      dialog_->OnChange = [this](TObject*) { ++changes_; };
    }
    return *dialog_;
  }
  // Every control's change writes through ControlChange, as the forms wire it.
  void Change(pantil::TControl* C, const String& Text) { Dialog().UpdateControl(C, Text); }

  std::unique_ptr<TTestTagDialog> dialog_;
  int changes_ = 0;
};

TEST_F(BaseTagDialogTest, ControlsWriteTheirAttributesIntoANewElement) {
  Load(u"<p>x</p>");
  Dialog().SetHTMLTag(u"IMG");
  ASSERT_NE(Dialog().GetElement(), nullptr);
  EXPECT_EQ(Body(), "<img><p>x</p>");
  Change(Dialog()._alt, u"  a picture ");
  Dialog()._align->SetItemIndex(2);
  Dialog().ControlChange(Dialog()._align);
  Change(Dialog()._class, u"c1");
  Change(Dialog()._style, u"border: 0");
  Change(Dialog().notAttribute, u"nothing");
  EXPECT_EQ(Body(), "<img alt=\"a picture\" align=\"right\" class=\"c1\" style=\"border: 0\"><p>x</p>");
  EXPECT_EQ(changes_, 5);

  // The default item and empty texts take attributes away.
  Dialog()._align->SetItemIndex(0);
  Dialog().ControlChange(Dialog()._align);
  Change(Dialog()._style, u"");
  Change(Dialog()._alt, u"");
  EXPECT_EQ(Body(), "<img class=\"c1\"><p>x</p>");
  // A hidden or disabled control takes no part.
  Dialog()._alt->SetVisible(false);
  Change(Dialog()._alt, u"ignored");
  EXPECT_EQ(Body(), "<img class=\"c1\"><p>x</p>");
  // The new element is selected as an object.
  ASSERT_EQ(Doc().SelectedControls().size(), 1u);
  EXPECT_EQ(Doc().SelectedControls()[0], Dialog().GetElement());
}

TEST_F(BaseTagDialogTest, NewElementsGoWhereTheHandlerSaysElseToTheCaret) {
  Load(u"<p>ab</p>");
  browser::HTMLCaret& caret = browser_->GetCaret();
  auto at = browser_->GetMarkupServices().CreateMarkupPointer();
  at->MoveTo(*BodyChild(0)->Child(0), 1);
  caret.MoveCaretToMarkupPointer(*at);
  Dialog().SetHTMLTag(u"input");
  EXPECT_EQ(Body(), "<p>a<input>b</p>");

  dialog_.reset();
  Load(u"<p>ab</p>");
  Dialog().OnGetInsertionPoint = [this](TObject*, MarkupPointer& Start, bool& Handled) {
    Start.MoveAdjacentToElement(*BodyChild(0), browser::Adjacency::AfterEnd);
    Handled = true;
  };
  Dialog().SetHTMLTag(u"hr");
  EXPECT_EQ(Body(), "<p>ab</p><hr>");
}

TEST_F(BaseTagDialogTest, CancelTakesBackANewElementAndChangesButNotAnUntouchedOne) {
  Load(u"<p>x</p>");
  const std::string before = Body();
  Dialog().SetHTMLTag(u"img");
  Run(Dialog(), pantil::mrCancel, [&] { Change(Dialog()._alt, u"a"); });
  EXPECT_EQ(Body(), before);

  // An existing element: its values are loaded and not written back; Cancel
  // without a change leaves the page as it was, with one it reverts it.
  Load(u"<img alt=old align=left class=k style=\"color: red\"><p>x</p>");
  const std::string page = Body();
  dialog_.reset();
  changes_ = 0;
  Dialog().SetElement(BodyChild(0));
  Run(Dialog(), pantil::mrCancel, [] {});
  EXPECT_EQ(Utf8(Dialog()._alt->Text()), "old");
  EXPECT_EQ(Dialog()._align->ItemIndex(), 1);
  EXPECT_EQ(Utf8(Dialog()._class->Text()), "k");
  EXPECT_EQ(Utf8(Dialog()._style->Text()), "color: red");
  EXPECT_TRUE(Dialog().AttributesLoaded());
  EXPECT_EQ(Body(), page);
  EXPECT_EQ(changes_, 0);

  dialog_.reset();
  Dialog().SetElement(BodyChild(0));
  Run(Dialog(), pantil::mrCancel, [&] { Change(Dialog()._alt, u"new"); });
  EXPECT_EQ(Body(), page);

  dialog_.reset();
  Dialog().SetElement(BodyChild(0));
  Run(Dialog(), pantil::mrOk, [&] { Change(Dialog()._alt, u"new"); });
  EXPECT_EQ(Body(), "<img alt=\"new\" align=\"left\" class=\"k\" style=\"color: red\"><p>x</p>");
}

TEST_F(BaseTagDialogTest, CheckBoxesOfInputs) {
  Load(u"<input type=checkbox checked>");
  Dialog().SetElement(BodyChild(0));
  Run(Dialog(), pantil::mrOk, [&] {
    EXPECT_TRUE(Dialog()._checked->Checked());
    Dialog()._checked->SetChecked(false);
    Dialog().ControlChange(Dialog()._checked);
  });
  EXPECT_EQ(Body(), "<input type=\"checkbox\">");
  dialog_.reset();
  Dialog().SetElement(BodyChild(0));
  Run(Dialog(), pantil::mrOk, [&] {
    Dialog()._checked->SetChecked(true);
    Dialog().ControlChange(Dialog()._checked);
  });
  EXPECT_EQ(Body(), "<input type=\"checkbox\" checked=\"checked\">");
}

// The element's text quotes every value, so blanks and quotes stay inside it.
TEST_F(BaseTagDialogTest, HTMLQuotesAndEscapesValues) {
  TTestTagDialog d(nullptr);
  d.SetHTMLTag(u"img");  // without a browser only the tag is kept
  EXPECT_EQ(Utf8(d.GetHTML()), "<img></img>");
  d._alt->SetText(u"say \"hi\" & <go>");
  d._class->SetText(u"a b");
  d._checked->SetChecked(true);
  EXPECT_EQ(Utf8(d.GetHTML()),
            "<img alt=\"say &quot;hi&quot; &amp; &lt;go>\" checked=\"checked\" class=\"a b\"></img>");
}

TEST_F(BaseTagDialogTest, FailuresAndRefusals) {
  // No browser: the element is kept but the dialog refuses.
  TTestTagDialog lone(nullptr);
  EXPECT_THROW(lone.SetElement(nullptr), browser::EWebBrowserNotAssigned);

  // An element that cannot be made: the error box, then a silent abort.
  Load(u"<p>x</p>");
  ::testing::ModalAnswerer boxes({pantil::mrOk});
  EXPECT_THROW(Dialog().SetHTMLTag(u"nosuchtag"), rtl::EAbort);
  ASSERT_EQ(boxes.Questions().size(), 1u);
  EXPECT_NE(Utf8(boxes.Questions()[0]).find("nosuchtag"), std::string::npos);

  // Number fields take digits and backspace only.
  for (auto [key, kept] : {std::pair<Char, bool>{u'7', true}, {u'a', false}, {8, true}, {u'-', false}}) {
    Char k = key;
    Dialog().CheckKeyPress(nullptr, k);
    EXPECT_EQ(k, kept ? key : 0) << int(key);
  }
  // A freed browser is forgotten.
  browser_.reset();
  EXPECT_EQ(Dialog().WebBrowser(), nullptr);
}

}  // namespace
}  // namespace markpanels
