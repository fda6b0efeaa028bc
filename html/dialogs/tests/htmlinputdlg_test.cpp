/*
 * Checks the input dialog, whose type list decides both which page of fields is visible and which
 * attributes the element carries. Choosing a type re-creates the element in the page, so the tests
 * ask the dialog for it again or look at the whole body. For a new input the dialog also keeps a
 * caption as plain text right after the element. Existing inputs are loaded into the fields, and
 * only the edited ones are written back.
 */
#include "html/dialogs/htmlinputdlg.h"

#include "dialogtesting.h"

namespace markpanels {
namespace {

using testing::Utf8;

class InputDialogTest : public testing::DialogTest {
 protected:
  THTMLInputDialog& Dialog() {
    if (!dialog_) {
      dialog_ = std::make_unique<THTMLInputDialog>(nullptr);
      dialog_->SetWebBrowser(browser_.get());
    }
    return *dialog_;
  }
  void NewInput() {
    Load(u"<p>ab</p>");
    Dialog().SetHTMLTag(u"INPUT");
  }
  // Selects by text, so the type must already be in the list; IndexOf answers -1 for one that is
  // not.
  void ChooseType(const char16_t* Type) { Dialog()._type->SimulateSelect(Dialog()._type->Items().IndexOf(Type)); }

  std::unique_ptr<THTMLInputDialog> dialog_;
};

TEST_F(InputDialogTest, ANewInputTakesTheChosenTypeAndTheValuesShown) {
  NewInput();
  Run(Dialog(), pantil::mrOk, [&] {
    // The element is in the page as soon as the dialog shows, before a field is touched.
    EXPECT_EQ(Body(), "<input type=\"text\"><p>ab</p>");
    Dialog().UpdateControl(Dialog()._name, u"agree");
    Dialog().UpdateControl(Dialog()._maxlength, u"12");
    ChooseType(u"checkbox");
    EXPECT_EQ(Dialog().PageControl1->ActivePage(), Dialog().CheckInputTab);
  });
  // The new element carries the values of the controls still shown; the
  // text page's maximum length is no longer among them.
  EXPECT_EQ(Body(), "<input type=\"checkbox\" name=\"agree\"><p>ab</p>");
  // HTML() still writes the 12 from the hidden text page, so its text differs from the live
  // element here.
  EXPECT_EQ(Utf8(Dialog().HTML()), "<INPUT type=\"checkbox\" name=\"agree\" maxlength=\"12\"></INPUT>");
}

TEST_F(InputDialogTest, EachTypeShowsItsPage) {
  NewInput();
  Dialog()._type->Items().Add(u"week");
  Run(Dialog(), pantil::mrOk, [&] {
    THTMLInputDialog& d = Dialog();
    struct Case {
      const char16_t* type;
      pantil::TTabSheet* page;
      bool shown;
    };
    // The order matters: "hidden" and "file" hide the page control and are expected to leave the
    // page of the case before them active, the image page and the check page.
    const Case cases[] = {
        {u"image", d.ImageInputTab, true}, {u"hidden", d.ImageInputTab, false}, {u"week", d.ImageInputTab, true},
        {u"reset", d.BlankTab, true},      {u"radio", d.CheckInputTab, true},   {u"file", d.CheckInputTab, false},
        {u"password", d.FirstTab, true},
    };
    for (const Case& c : cases) {
      ChooseType(c.type);
      EXPECT_EQ(d.PageControl1->Visible(), c.shown) << Utf8(c.type);
      EXPECT_EQ(d.PageControl1->ActivePage(), c.page) << Utf8(c.type);
      // Fetched anew for each case, because the element of the previous type has been replaced.
      EXPECT_EQ(Utf8(*d.GetElement()->RawAttribute(u"type")), Utf8(c.type));
    }
  });
  EXPECT_EQ(Body(), "<input type=\"password\"><p>ab</p>");
}

TEST_F(InputDialogTest, ACaptionStandsRightAfterTheInputAndIsReplacedByEachEdit) {
  NewInput();
  Run(Dialog(), pantil::mrOk, [&] {
    ChooseType(u"checkbox");
    Dialog().CaptionEdit->SetText(u"Yes");
    EXPECT_EQ(Body(), "<input type=\"checkbox\">Yes<p>ab</p>");
    // The caption goes in as text, not markup, so its angle brackets come out escaped.
    Dialog().CaptionEdit->SetText(u"No, <never>");
    Dialog()._checked->Toggle();
  });
  EXPECT_EQ(Body(), "<input type=\"checkbox\" checked=\"checked\">No, &lt;never&gt;<p>ab</p>");

  // Cancel takes the element and its caption back together.
  dialog_.reset();
  NewInput();
  Run(Dialog(), pantil::mrCancel, [&] {
    ChooseType(u"radio");
    Dialog().CaptionEdit->SetText(u"Maybe");
  });
  EXPECT_EQ(Body(), "<p>ab</p>");
}

TEST_F(InputDialogTest, AfterAnotherTypeChangeTheCaptionIsStillEditedInPlace) {
  NewInput();
  Run(Dialog(), pantil::mrOk, [&] {
    ChooseType(u"checkbox");
    Dialog().CaptionEdit->SetText(u"Yes");
    ChooseType(u"radio");
    // The first edit must put the caption beside the re-created input, and the second must find
    // that same text and replace it.
    EXPECT_NO_THROW(Dialog().CaptionEdit->SetText(u"Once"));
    EXPECT_NO_THROW(Dialog().CaptionEdit->SetText(u"Twice"));
  });
  const std::string body = Body();
  EXPECT_EQ(body.find("Once"), std::string::npos) << body;
  EXPECT_NE(body.find("<input type=\"radio\">Twice"), std::string::npos) << body;
}

// A new type re-creates the input where it stood, whatever the caret and
// the caller's insertion point say.
TEST_F(InputDialogTest, ANewTypeKeepsTheInputInPlace) {
  Load(u"<p>ab</p><input type=text name=a><p>cd</p>");
  bool asked = false;
  // Records whether the caller's insertion point is consulted. It must not be, since the old input
  // marks the place.
  Dialog().OnGetInsertionPoint = [&](TObject*, MarkupPointer&, bool&) { asked = true; };
  Dialog().SetElement(BodyChild(1));
  Run(Dialog(), pantil::mrOk, [&] { ChooseType(u"checkbox"); });
  EXPECT_EQ(Body(), "<p>ab</p><input type=\"checkbox\" name=\"a\"><p>cd</p>");
  EXPECT_FALSE(asked);
}

TEST_F(InputDialogTest, LoadsAnInputAndWritesChangesBack) {
  Load(
      u"<input type=Image name=go tabindex=4 maxlength=2147483647 readonly align=middle src=go.gif>"
      u"<input maxlength=20>");
  Dialog().SetElement(BodyChild(0));
  Run(Dialog(), pantil::mrOk, [&] {
    THTMLInputDialog& d = Dialog();
    EXPECT_EQ(Utf8(d.Caption()), "输入属性");
    EXPECT_FALSE(d.CaptionEdit->Visible());
    // The list shows its own lower-case spelling, while the attribute keeps "Image" because the
    // type is not edited.
    EXPECT_EQ(Utf8(d._type->Text()), "image");
    EXPECT_EQ(Utf8(d._name->Text()), "go");
    EXPECT_EQ(Utf8(d._tabindex->Text()), "4");
    // 2147483647, the largest 32-bit integer, is shown as an empty field, yet it stays in the
    // markup since the field is left alone.
    EXPECT_EQ(Utf8(d._maxlength->Text()), "");
    EXPECT_TRUE(d._readonly->Checked());
    EXPECT_EQ(Utf8(d._align->Text()), "middle");
    EXPECT_EQ(Utf8(d._src->Text()), "go.gif");
    EXPECT_EQ(d.PageControl1->ActivePage(), d.ImageInputTab);
    // Item 0 is "left" in this list, so it is written as a value. An emptied tabindex, by
    // contrast, loses its attribute.
    d._align->SimulateSelect(0);
    d.UpdateControl(d._tabindex, u"");
  });
  EXPECT_EQ(Utf8(browser::OuterHTML(*BodyChild(0))),
            "<input type=\"Image\" name=\"go\" maxlength=\"2147483647\" readonly align=\"left\" src=\"go.gif\">");

  dialog_.reset();
  Dialog().SetElement(BodyChild(1));
  Run(Dialog(), pantil::mrCancel, [&] {
    EXPECT_EQ(Utf8(Dialog()._maxlength->Text()), "20");
    EXPECT_EQ(Utf8(Dialog()._tabindex->Text()), "");
    // An input without a type attribute is shown as "text".
    EXPECT_EQ(Utf8(Dialog()._type->Text()), "text");
  });
}

}  // namespace
}  // namespace markpanels
