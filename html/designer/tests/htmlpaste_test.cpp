// Paste in the Design view: each case of what is selected and where, with
// the clipboard holding "HTML Format" (fragment marked), text, or neither.
#include "html/designer/htmlpaste.h"

#include "html/designer/tests/dropfixture.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"

namespace markdesk {
namespace {

using droptest::TDropPage;

// Runs PasteFromClipboard against a loaded page and compares the resulting markup, undo list and
// log. A test fills the clipboard, loads a page, selects text or a control and then calls Run,
// which hands the paste the frame's own answers on containers, absolute positioning and snapping.
// One overload of Run takes the container answer from the test, so that a failure can be raised in
// the middle of a paste.
class Paste : public ::testing::Test, public TDropPage {
 public:
  // The clipboard outlives the fixture, so it is emptied here to keep one test's content from
  // reaching the next.
  ~Paste() override { pantil::Clipboard().Clear(); }

  static void CopyHtml(const String& Html) {
    // "HTML Format" is defined as UTF-8 with byte offsets in its header, so the text is converted
    // before the header is built around it.
    const std::string block = pantil::MakeHTMLFormat(rtl::StringToUtf8(Html));
    pantil::Clipboard().SetAsBuffer(pantil::RegisterClipboardFormat(pantil::sHTMLFormatName),
                                    std::vector<rtl::Byte>(block.begin(), block.end()));
  }
  // Selects the characters From to To of the first text inside E (a caret
  // when they are equal).
  void SelectText(Element* E, std::size_t From, std::size_t To) {
    // Follows the first child at each level, so E must have text at the end of that path; a
    // leading empty control such as an input would not do.
    browser::Node* text = E;
    while (text->Kind() != browser::NodeKind::Text) text = text->Child(0);
    MarkupPointer start(Doc());
    MarkupPointer end(Doc());
    start.MoveTo(*text, From);
    end.MoveTo(*text, To);
    Doc().Selection().SetSelectionType(browser::SelectionType::Text, nullptr);
    Doc().Selection().AddSegment(start, end);
  }
  void Run(const TIsDropContainerProc& IsDropContainer) {
    PasteFromClipboard(browser, {&access, &THTMLFrameDropAccess::ElementSupportsAbsolutePosition}, IsDropContainer,
                       {&access, &THTMLFrameDropAccess::SnapLeft}, {&access, &THTMLFrameDropAccess::SnapTop});
  }
  void Run() { Run({&access, &THTMLFrameDropAccess::IsDropContainer}); }
};

TEST_F(Paste, EachCaseOfSelectionAndLayout) {
  struct Case {
    const char* name;
    const char16_t* page;
    // A function rather than an element, since the elements exist only once the row's page is
    // loaded.
    std::function<void(Paste&)> select;
    const char16_t* html;  // "HTML Format"; null: the text below
    const char16_t* text;
    const char* within;  // the element whose markup is expected
    const char16_t* markup;
  };
  // In the grid container the control at 40,40 sends the pasted one to 64,64, which is 24 further
  // on each axis; a caret there gives 0,0 instead. In the flow container the pasted span loses
  // position, left and top and keeps its width.
  const Case cases[] = {
      {"over text in the body, as is", u"<p id=p>hello world</p>", [](Paste& t) { t.SelectText(t.Get("p"), 6, 11); },
       u"<b id=n>粗 é</b>", nullptr, "p", u"<p id=\"p\">hello <b id=\"n\">粗 é</b></p>"},
      {"after a control in the body", u"<p id=p><input id=i>tail</p>", [](Paste& t) { t.Select({"i"}); },
       u"<span id=n style='width:5px'>x</span>", nullptr, "p",
       u"<p id=\"p\"><input id=\"i\"><span id=\"n\" style='width:5px'>x</span>tail</p>"},
      {"text after a flow control", u"<p id=p><input id=i>tail</p>", [](Paste& t) { t.Select({"i"}); }, nullptr,
       u"文字", "p", u"<p id=\"p\"><input id=\"i\">文字tail</p>"},
      {"offset from an absolute control in a grid container",
       u"<div id=box ms_positioning=GridLayout style='position:absolute;left:100px;top:100px;width:300px;"
       u"height:300px'><input id=i style='position:absolute;left:40px;top:40px'></div>",
       [](Paste& t) { t.Select({"i"}); }, u"<input id=n>", nullptr, "n",
       u"<input id=\"n\" style=\"top: 64px; left: 64px; position: absolute\">"},
      {"end of a flow container", u"<div id=box style='width:100px'>a</div>", [](Paste& t) { t.Select({"box"}); },
       u"<span id=n style='position:absolute;left:3px;top:3px;width:5px'>x</span>", nullptr, "box",
       u"<div id=\"box\" style='width:100px'>a<span id=\"n\" style=\"width: 5px\">x</span></div>"},
      {"over text in a grid container, absolute",
       u"<div id=box ms_positioning=GridLayout style='position:absolute;width:100px;height:100px'>abc</div>",
       [](Paste& t) { t.SelectText(t.Get("box"), 1, 1); }, u"<input id=n>", nullptr, "n",
       u"<input id=\"n\" style=\"top: 0px; left: 0px; position: absolute\">"},
      {"a main form on the clipboard gives up its content", u"<form id=f><p id=p>ab</p></form>",
       [](Paste& t) { t.SelectText(t.Get("p"), 1, 1); }, u"<form><i id=n>i</i></form>", nullptr, "p",
       u"<p id=\"p\">a<i id=\"n\">i</i>b</p>"},
      {"a copy's layout markers are left out at any depth, their content in place", u"<p id=p>hello world</p>",
       [](Paste& t) { t.SelectText(t.Get("p"), 6, 11); },
       u"<b id=n quor_tagcase=b>x<quor_whitespace quor_wsp='%0A'></quor_whitespace>y<quor_x><i>z</i></quor_x>"
       u"</b><quor_whitespace/><em>w</em>",
       nullptr, "p", u"<p id=\"p\">hello <b id=\"n\">xy<i>z</i></b><em>w</em></p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pantil::Clipboard().Clear();
    if (c.html != nullptr) {
      CopyHtml(c.html);
    } else {
      pantil::Clipboard().SetAsText(c.text);
    }
    Load(c.page);
    // Taken after the load and before the selection, as the state that the undo must bring back.
    const String before = browser.SaveToString();
    c.select(*this);
    Run();
    // Compared as text, so quoting counts: a style the paste left alone keeps its single quotes,
    // as in style='width:5px', while a rewritten one comes out in double quotes.
    EXPECT_EQ(Get(c.within)->outerHTML(), c.markup);
    // One entry even where the paste deletes selected text, inserts the fragment and restyles it,
    // so the user takes it all back in a single step.
    EXPECT_EQ(Doc().UndoCount(), 1u);
    EXPECT_EQ(Doc().UndoTitle(0), u"PasteFromClipboard");
    ASSERT_TRUE(Doc().Undo());
    EXPECT_EQ(browser.SaveToString(), before) << "one undo takes the paste back";
  }
}

TEST_F(Paste, AClipboardWithoutHTMLOrTextGoesToTheBrowsersOwnPaste) {
  pantil::Clipboard().Clear();
  Load(u"<p id=p>x</p>");
  Run();
  // An assertion that stops the test, because back() below needs at least one entry.
  ASSERT_FALSE(browser.CommandTarget().ExecutedCommands().empty());
  EXPECT_EQ(browser.CommandTarget().ExecutedCommands().back().CmdID, browser::IDM_PASTE);
  EXPECT_EQ(Get("p")->outerHTML(), u"<p id=\"p\">x</p>");
}

TEST_F(Paste, ACaseThatFailsAfterDeletingTheSelectedTextTakesItAllBackAndSaysSo) {
  Load(u"<div id=box style='width:100px'><p id=p>keep this text</p></div>");
  const String before = browser.SaveToString();
  CopyHtml(u"<div id=boom style='width:9px'>new</div>");
  // Characters 5 to 9 of "keep this text" are "this", so the paste has something to delete before
  // it fails.
  SelectText(Get("p"), 5, 9);
  // The frame's answer fails for the pasted element, once the selected
  // text is gone and the fragment is in.
  Run([this](Element* E, bool& Grid) {
    // Only the pasted element has this id; for others the frame answers as usual, so the paste
    // gets as far as the new element before it throws.
    if (E->RawAttribute(u"id") == u"boom") throw Exception(u"no answer for the pasted element");
    return access.IsDropContainer(E, Grid);
  });
  // Run returned normally, so the exception stayed inside the paste. Equal markup shows both
  // halves undone: "this" is back and the new div is gone.
  EXPECT_EQ(browser.SaveToString(), before);
  ASSERT_FALSE(app.Log().empty());
  EXPECT_NE(app.Log().back().find(u"no answer for the pasted element"), String::npos);
}

}  // namespace
}  // namespace markdesk
