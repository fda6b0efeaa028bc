/*
 * Exercises the property inspector's rows and selection over two sources: an element of a page in
 * the browser, and the tag under the cursor in a code buffer. A row reads an attribute in decoded
 * form, writes it back through the browser or the buffer, and then runs a callback that lets
 * others follow. The selection asks a callback for its current element or buffer, so a test
 * changes what is shown by changing a variable. The code editor's current tag, the registered
 * attribute editors and the arrangement option are shared state beyond one test's objects, so
 * tests reset or restore them.
 */
#include "html/designer/htmlinspector.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "html/designer/htmltageditor.h"
#include "html/designer/tests/designertesting.h"
#include "platform/hostkit/ide/attributeeditors.h"
#include "platform/hostkit/ide/editorservices.h"
#include "platform/hostkit/ide/markuplangmanager.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"

namespace markdesk {
namespace {

// Holds one page with an element for each kind of row, found by id. The tests compare an element's
// whole outer markup, so changing the page's spelling, attribute order or quotes changes the
// expected strings too.
class InspectorTest : public ::testing::Test {
 protected:
  InspectorTest() {
    // The code editor's current tag is process-wide: another test's tag
    // editor may have left one.
    hostkit::MarkupLanguageManager().SetCurrentTag(nullptr);
    // The entities in href and src are deliberate: they read as "&" and a space, so a row that
    // wrote its decoded value straight back would alter the markup. The valueless checked and
    // disabled attributes serve the Boolean cases.
    browser_.LoadFromString(
        u"<html><body>"
        u"<a id=\"a\" href=\"list.htm?a=1&amp;b=2\">x</a>"
        u"<img id=\"img\" src=\"../img/a&#32;b.png\">"
        u"<input id=\"text\" type=\"text\" size=\"5\"><input id=\"box\" type=\"checkbox\" checked>"
        u"<input id=\"pic\" type=\"image\" align=\"left\" disabled>"
        u"<button id=\"btn\" value=\"go\">Go</button>"
        u"<table><tr><td id=\"td\" align=\"right\">1</td></tr></table>"
        u"<p id=\"p\" class=\"k\">t</p>"
        u"</body></html>");
  }
  // Walks the whole document on each call and throws if the id is absent, so a mistyped id fails
  // the test instead of giving a null element.
  browser::Element& InspectedById(const char* Id) {
    for (browser::Element* e : browser_.GetActiveDocument()->all()) {
      if (e->RawAttribute(u"id") == rtl::Utf8ToString(Id)) return *e;
    }
    throw std::runtime_error(std::string("no element ") + Id);
  }
  // Makes a new row on each call, so nothing a row might remember carries over between checks. The
  // callback counts the writes that the row announces.
  rtl::ComPtr<hostkit::IProperty> Row(const char* Id, const String& Name) {
    return rtl::ComPtr<hostkit::IProperty>(
        new THTMLProperty(browser_, InspectedById(Id), Name, [this] { ++changes_; }));
  }
  // The markup as the page now spells it, entities and quotes included, which a comparison of
  // attribute values would not show.
  std::string Outer(const char* Id) { return rtl::StringToUtf8(InspectedById(Id).outerHTML()); }

  testing::ApplicationScope app_;
  browser::TWebBrowserEx browser_{nullptr};
  int changes_ = 0;
};

// Values come back decoded: the href written with "&amp;" reads as "a=1&b=2". A Boolean attribute
// without a value reads as "true", and an absent one, such as the paragraph's title, as an empty
// string.
TEST_F(InspectorTest, ReadsEachElementKindAsWritten) {
  struct Case {
    const char* id;
    const char16_t* name;
    const char16_t* value;
  } cases[] = {
      {"a", u"href", u"list.htm?a=1&b=2"},
      {"img", u"src", u"../img/a b.png"},
      {"text", u"size", u"5"},
      {"box", u"checked", u"true"},
      {"btn", u"value", u"go"},
      {"td", u"align", u"right"},
      {"p", u"class", u"k"},
      {"p", u"title", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + rtl::StringToUtf8(c.name));
    EXPECT_EQ(Row(c.id, c.name)->GetValue(), c.value);
  }
}

TEST_F(InspectorTest, AValueWrittenBackAsReadLeavesTheMarkupUnchanged) {
  for (const char* id : {"a", "img"}) {
    SCOPED_TRACE(id);
    const std::string before = Outer(id);
    const auto row = Row(id, std::string(id) == "a" ? u"href" : u"src");
    // The value read has lost its entities, so SetValue has to recognise it as unchanged and keep
    // the original spelling, "&amp;" in the link and "&#32;" in the image.
    row->SetValue(row->GetValue());
    EXPECT_EQ(Outer(id), before);
  }
  // One announcement for each of the two rows: a write that leaves the markup alone still runs the
  // callback and marks the page modified.
  EXPECT_EQ(changes_, 2);
  EXPECT_TRUE(browser_.Modified());
}

// Boolean attributes differ: "false" removes checked but leaves disabled present with an empty
// value. For checked, a word other than true or false leaves the markup as it was. For align, an
// empty value removes the attribute.
TEST_F(InspectorTest, WritesEachElementKind) {
  struct Case {
    const char* name;
    const char* id;
    const char16_t* attribute;
    const char16_t* value;
    std::string outer;
  } cases[] = {
      {"a link", "a", u"href", u"b.htm", "<a id=\"a\" href=\"b.htm\">x</a>"},
      {"a cell's alignment", "td", u"align", u"center", "<td id=\"td\" align=\"center\">1</td>"},
      {"checked false removes it", "box", u"checked", u"false", "<input id=\"box\" type=\"checkbox\">"},
      {"checked takes only true or false", "box", u"checked", u"maybe", "<input id=\"box\" type=\"checkbox\" checked>"},
      {"a Boolean set false stays, empty", "pic", u"disabled", u"false",
       "<input id=\"pic\" type=\"image\" align=\"left\" disabled=\"\">"},
      {"an empty value removes the attribute", "pic", u"align", u"", "<input id=\"pic\" type=\"image\" disabled>"},
      {"a button's value", "btn", u"value", u"stop", "<button id=\"btn\" value=\"stop\">Go</button>"},
      {"the class", "p", u"class", u"m n", "<p id=\"p\" class=\"m n\">t</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case is undone at its end, so this is the page's original markup again and the order
    // of the cases does not matter.
    const std::string before = Outer(c.id);
    Row(c.id, c.attribute)->SetValue(c.value);
    EXPECT_EQ(Outer(c.id), c.outer);
    // One undo step takes the edit back.
    browser_.GetActiveDocument()->Undo();
    EXPECT_EQ(Outer(c.id), before);
  }
}

// For an input, what may be set depends on its type: checked is open on the checkbox and align on
// the image input, while both are closed on the text input. The limit belongs to inputs, as the
// paragraph's align shows.
TEST_F(InspectorTest, InputRowsThatCannotBeSetAreReadOnly) {
  // Both flags are expected together, and the comparison is exact, so a row with only one of them
  // fails.
  const hostkit::TPropertyAttributes readOnly = hostkit::paReadOnly | hostkit::paDisplayReadOnly;
  struct Case {
    const char* id;
    const char16_t* name;
    hostkit::TPropertyAttributes attributes;
  } cases[] = {
      {"text", u"size", readOnly},  {"text", u"src", readOnly},  {"text", u"checked", readOnly},
      {"text", u"align", readOnly}, {"text", u"type", readOnly}, {"text", u"value", 0},
      {"box", u"checked", 0},       {"pic", u"align", 0},        {"p", u"align", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + rtl::StringToUtf8(c.name));
    EXPECT_EQ(Row(c.id, c.name)->GetAttributes(), c.attributes);
  }
}

TEST_F(InspectorTest, AQuoteInAValueKeepsTheTagEditorTextWellFormed) {
  TTagEditorPanel panel(browser_, u"page.htm");
  // The row's callback hands the element to the panel, which renders its text anew. The panel is
  // captured by reference and so has to outlive the row.
  const auto row = rtl::ComPtr<hostkit::IProperty>(
      new THTMLProperty(browser_, InspectedById("p"), u"title", [&] { panel.DesignerChanged(&InspectedById("p")); }));
  // The value holds both characters that need escaping: the quotes become "&quot;" and the
  // ampersand "&amp;", or the attribute would end early in the panel's text.
  row->SetValue(u"say \"hi\" & go");
  EXPECT_NE(panel.Text().find("title=\"say &quot;hi&quot; &amp; go\""), std::string::npos) << panel.Text();
  // The text applied as it stands gives the same value back.
  panel.TagEditorChange(panel.Text());
  // An empty message means that the panel accepted its own text.
  EXPECT_EQ(panel.Message(), u"");
  EXPECT_EQ(InspectedById("p").RawAttribute(u"title"), u"say \"hi\" & go");
}

TEST_F(InspectorTest, TheSelectionListsTheRowsOfTheElementByName) {
  browser::Element* shown = &InspectedById("p");
  // The element is fetched through the callback, so assigning to shown below moves this same
  // selection to another element.
  const rtl::ComPtr<hostkit::IPropInspSelection> selection(new THTMLSelection(browser_, [&] { return shown; }));
  // Lists names by index, so a position in the result is also the index to pass to GetItem, as the
  // layout row does further down.
  const auto names = [&] {
    std::vector<String> out;
    for (rtl::Integer i = 0, n = selection->GetCount(); i < n; ++i) out.push_back(selection->GetItem(i)->GetName());
    return out;
  };
  std::vector<String> rows = names();
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                             [](const String& a, const String& b) { return rtl::CompareText(a, b) < 0; }));
  EXPECT_NE(std::find(rows.begin(), rows.end(), u"title"), rows.end());
  EXPECT_EQ(std::find(rows.begin(), rows.end(), sPageLayoutName), rows.end());
  // An element with an id is named by it and shows its tag as the value. The table row below has
  // no id, so its tag becomes the name and the value stays empty.
  EXPECT_EQ(selection->GetActiveItemName(), u"p");
  EXPECT_EQ(selection->GetActiveItemValue(), u"<p>");
  shown = InspectedById("td").Parent()->AsElement();
  EXPECT_EQ(selection->GetActiveItemName(), u"tr");
  EXPECT_EQ(selection->GetActiveItemValue(), u"");

  // The body is the document: its page layout instead of a title.
  shown = browser_.GetActiveDocument()->Body();
  rows = names();
  EXPECT_EQ(std::find(rows.begin(), rows.end(), u"title"), rows.end());
  const auto layout = std::find(rows.begin(), rows.end(), sPageLayoutName);
  ASSERT_NE(layout, rows.end());
  EXPECT_EQ(selection->GetActiveItemName(), sDocumentItemName);
  EXPECT_EQ(selection->GetActiveItemValue(), u"");
  const auto row = selection->GetItem(layout - rows.begin());
  EXPECT_EQ(row->GetValues(), (std::vector<String>{u"FlowLayout", u"GridLayout"}));
  row->SetValue(u"GridLayout");
  // The layout row writes the body's ms_positioning attribute, though it appears under a different
  // name.
  EXPECT_EQ(shown->RawAttribute(u"ms_positioning"), u"GridLayout");
  EXPECT_EQ(row->GetValue(), u"GridLayout");
  shown = nullptr;
  // No element gives an empty list, not an error.
  EXPECT_EQ(selection->GetCount(), 0);
}

TEST_F(InspectorTest, ADirectionTheBrowserRefusesShowsTheErrorBoxAndChangesNothing) {
  // Holds a single answer, enough for the one box that the refused value opens; the accepted value
  // must not ask again.
  testing::ModalAnswerer answers({pantil::mrOk});
  const auto row = Row("p", u"dir");
  row->SetValue(u"sideways");
  EXPECT_EQ(answers.Questions(), std::vector<String>{u"Error \"" + sInvalidPropertyValue + u"\" (OK)"});
  EXPECT_EQ(Outer("p"), "<p id=\"p\" class=\"k\">t</p>");
  row->SetValue(u"RTL");
  // The accepted value is matched without regard to case and stored in the schema's spelling, so
  // "RTL" becomes "rtl".
  EXPECT_EQ(Outer("p"), "<p id=\"p\" class=\"k\" dir=\"rtl\">t</p>");
  EXPECT_EQ(answers.Questions().size(), 1u);
}

// A host dialog for the attribute values that are one kind of value.
class TInspectorTestEditor : public hostkit::TAttributeEditor {
 public:
  // Keeps a reference to the list, which therefore has to outlive every editor made by the
  // factory.
  explicit TInspectorTestEditor(std::vector<String>& Seen) : seen_(Seen) {}
  // Records what the row passed in before deciding. Returning false stands for a cancelled dialog,
  // after which the row must not write.
  bool Execute(String& Value) override {
    seen_.push_back(Value);
    if (Value == u"keep") return false;
    Value = u"color: red";
    return true;
  }

 private:
  std::vector<String>& seen_;
};

TEST_F(InspectorTest, SchemaValuesGiveAListAndAHostEditorGivesADialog) {
  std::vector<String> seen;
  const auto factory = [&] { return std::make_unique<TInspectorTestEditor>(seen); };
  hostkit::RegisterAttributeEditor(u"style", u"", factory);
  hostkit::RegisterAttributeEditor(u"disabled", u"input", factory);
  // The registrations outlast the test's objects, and the factory refers to the local list, so
  // they are removed on every way out, a thrown exception included. Being declared last of these,
  // the guard runs before the list is destroyed.
  const rtl::TScopeExit unregister([] {
    hostkit::UnregisterAttributeEditor(u"style", u"");
    hostkit::UnregisterAttributeEditor(u"disabled", u"input");
  });
  // Looks the row up through a selection of its own, which is released on return, so the row must
  // go on working without the caller holding that selection.
  const auto rowOf = [&](const char* Id, const String& Name) {
    browser::Element* shown = &InspectedById(Id);
    const rtl::ComPtr<THTMLSelection> selection(new THTMLSelection(browser_, [=] { return shown; }));
    for (rtl::Integer i = 0, n = selection->GetCount(); i < n; ++i) {
      if (selection->GetItem(i)->GetName() == Name) return selection->GetItem(i);
    }
    throw std::runtime_error("no row");
  };
  EXPECT_EQ(rowOf("p", u"dir")->GetAttributes(), hostkit::paValueList);
  EXPECT_EQ(rowOf("p", u"dir")->GetValues(), (std::vector<String>{u"ltr", u"rtl"}));
  EXPECT_EQ(rowOf("pic", u"disabled")->GetAttributes(), hostkit::paDialog);
  // The style row reports no dialog flag, and yet Edit below runs the registered editor for it.
  EXPECT_EQ(rowOf("p", u"style")->GetAttributes(), 0u);

  const std::string before = Outer("p");
  // The editor turns the empty value into "color: red" and accepts, which has to reach the page as
  // one undoable change.
  rowOf("p", u"style")->Edit(true);
  EXPECT_EQ(Outer("p"), "<p id=\"p\" class=\"k\" style=\"color: red\">t</p>");
  EXPECT_TRUE(browser_.Modified());
  browser_.GetActiveDocument()->Undo();
  EXPECT_EQ(Outer("p"), before);
  // Declined, and on a row that cannot be set: the page stays as it is.
  InspectedById("p").setAttribute(u"style", u"keep");
  rowOf("p", u"style")->Edit(false);
  rowOf("text", u"size")->Edit(false);
  EXPECT_EQ(Outer("p"), "<p id=\"p\" class=\"k\" style=\"keep\">t</p>");
  // Only the two edits of style reached the editor: first with no value, then with "keep". The
  // edit of the read-only size row added nothing.
  EXPECT_EQ(seen, (std::vector<String>{u"", u"keep"}));
}

TEST_F(InspectorTest, TheSelectionOffersTheDocumentOnePageAndTheHostsArrangement) {
  browser::Element* shown = &InspectedById("p");
  int documentChosen = 0;
  // The last callback reports that the document was chosen in the instance list; the selection
  // does not change the shown element itself.
  const rtl::ComPtr<THTMLSelection> selection(new THTMLSelection(
      browser_, [&] { return shown; }, nullptr, [&] { ++documentChosen; }));
  const auto instances = selection.Query<hostkit::IPropInspInstanceList>();
  ASSERT_TRUE(instances);
  // The document comes first and the element second. For the body, which is the document, the two
  // fall together into one entry.
  EXPECT_EQ(instances->GetInstanceCount(), 2);
  EXPECT_EQ(instances->GetInstance(0), u"DOCUMENT=");
  EXPECT_EQ(instances->GetInstance(1), u"P=");
  instances->SetItemIndex(1);
  // Only index 0 announces the document: choosing index 1 just before left the count at zero, so
  // it is now 1.
  instances->SetItemIndex(0);
  EXPECT_EQ(documentChosen, 1);
  EXPECT_EQ(instances->GetItemIndex(), 0);
  shown = browser_.GetActiveDocument()->Body();
  EXPECT_EQ(instances->GetInstanceCount(), 1);
  shown = nullptr;
  EXPECT_EQ(instances->GetInstanceCount(), 1);
  EXPECT_EQ(instances->GetInstance(0), u"=");
  instances->SetItemIndex(0);
  // With nothing shown, one blank entry remains, and choosing it must not announce a document; the
  // count is still 1.
  EXPECT_EQ(documentChosen, 1);

  const auto pages = selection.Query<hostkit::IPropInspPages>();
  EXPECT_EQ(pages->GetPageCount(), 1);
  EXPECT_EQ(pages->GetPageName(0), hostkit::sInspectorPropertiesPage);
  EXPECT_EQ(selection.Query<hostkit::IPropInspHotCommands>()->GetHotCommandCount(), 0);

  // The arrangement follows the host's option both ways.
  const auto arrangement = selection.Query<hostkit::IPropInspArrangement>();
  // The arrangement is an option of the host and not of this selection, so it is put back for the
  // tests that follow.
  const rtl::TScopeExit restore([] { hostkit::SetInspectorArrangeMode(hostkit::TPropInspArrangeMode::ByCategory); });
  hostkit::SetInspectorArrangeMode(hostkit::TPropInspArrangeMode::ByName);
  EXPECT_EQ(arrangement->GetArrangeMode(), hostkit::TPropInspArrangeMode::ByName);
  arrangement->SetArrangeMode(hostkit::TPropInspArrangeMode::ByCategory);
  EXPECT_EQ(hostkit::InspectorArrangeMode(), hostkit::TPropInspArrangeMode::ByCategory);
  arrangement->SetActiveItem(u"align");
  EXPECT_EQ(arrangement->GetActiveItem(), u"align");
}

TEST_F(InspectorTest, LateBindingIsRefusedWithoutTouchingWhatItWouldFill) {
  const rtl::ComPtr<hostkit::IProperty> row = Row("p", u"class");
  const auto dispatch = row.Query<win::IDispatch>();
  ASSERT_TRUE(dispatch);
  // The numbers 7 and 9 are arbitrary marks, and info points to count for the same reason: each
  // must still hold its mark after the refused calls.
  win::UINT count = 7;
  void* info = &count;
  std::int32_t id = 9;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), rtl::E_NOTIMPL);
  EXPECT_EQ(dispatch->GetTypeInfo(0, 0, &info), rtl::E_NOTIMPL);
  EXPECT_EQ(dispatch->GetIDsOfNames(rtl::IInterface::IID, nullptr, 0, 0, &id), rtl::E_NOTIMPL);
  EXPECT_EQ(dispatch->Invoke(0, rtl::IInterface::IID, 0, 0, nullptr, nullptr, nullptr, &count), rtl::E_NOTIMPL);
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(info, &count);
  EXPECT_EQ(id, 9);
  EXPECT_EQ(row.Query<ISupportErrorInfo>()->InterfaceSupportsErrorInfo(hostkit::IProperty::IID), rtl::S_OK);
}

TEST_F(InspectorTest, InTheCodeEditorTheRowsAreThoseOfTheTagUnderTheCursor) {
  hostkit::TDocument buffer(u"page.htm", "<p>\n<input type=\"text\" id='k' align=left value=\"a &amp; b\">");
  buffer.SetCursorPos({3, 2});
  // Moving the cursor does not change the current tag by itself, so the buffer is parsed again
  // after each move.
  hostkit::MarkupLanguageManager().ParseFromCursor(buffer);
  int handedOn = 0;
  // This form of the selection takes a buffer instead of a browser, and its second callback counts
  // the writes handed on.
  const rtl::ComPtr<THTMLSelection> selection(new THTMLSelection([&] { return &buffer; }, [&] { ++handedOn; }));
  const auto rowOf = [&](const String& Name) {
    for (rtl::Integer i = 0, n = selection->GetCount(); i < n; ++i) {
      if (selection->GetItem(i)->GetName() == Name) return selection->GetItem(i);
    }
    throw std::runtime_error("no row");
  };
  EXPECT_EQ(selection->GetActiveItemName(), u"k");
  EXPECT_EQ(selection->GetActiveItemValue(), u"<INPUT>");
  EXPECT_NE(rowOf(u"align")->GetAttributes() & hostkit::paReadOnly, 0u);
  // Here the type can be set, while the same row of a text input in the Design view is read-only.
  EXPECT_EQ(rowOf(u"type")->GetAttributes() & hostkit::paReadOnly, 0u);
  const auto value = rowOf(u"value");
  EXPECT_EQ(value->GetValue(), u"a & b");
  // Written back as read, the text stays as it was.
  const std::string before = buffer.Text();
  value->SetValue(value->GetValue());
  EXPECT_EQ(buffer.Text(), before);
  // The attribute is written in single quotes, which are kept, so the double quotes in the new
  // value need no escaping.
  rowOf(u"id")->SetValue(u"say \"k\"");
  EXPECT_EQ(buffer.Text(), "<p>\n<input type=\"text\" id='say \"k\"' align=left value=\"a &amp; b\">");
  EXPECT_EQ(selection->GetActiveItemName(), u"say \"k\"");
  // Two writes, two calls: the value written back unchanged counts as well as the new id.
  EXPECT_EQ(handedOn, 2);
  // Outside every tag there are no rows.
  buffer.SetCursorPos({1, 1});
  hostkit::MarkupLanguageManager().ParseFromCursor(buffer);
  EXPECT_EQ(selection->GetCount(), 0);
}

// The page layout has no dialog: asked to edit, it has the code editor on
// top read its current tag again, and the body keeps its layout.
TEST_F(InspectorTest, EditingThePageLayoutReadsTheCodeEditorsTagAgainAndChangesNothing) {
  designertest::TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"page.html", "<p>\n<input type=\"text\">");
  hostkit::TEditView view(host.host.Modules().FindModule(doc.FileName()), nullptr);
  hostkit::SetTopEditView(&view);
  doc.SetCursorPos({3, 2});
  browser::Element& body = *browser_.GetActiveDocument()->Body();
  body.setAttribute(u"ms_positioning", u"GridLayout");
  // Cleared after the attribute is set, so the last check tells only whether Edit modified the
  // page.
  browser_.SetModified(false);
  const rtl::ComPtr<hostkit::IProperty> layout(new THTMLLayoutProperty(browser_, body));
  // Holds because the fixture dropped any earlier tag and nothing has parsed this document yet;
  // without it, the name found after Edit would prove nothing.
  ASSERT_FALSE(hostkit::MarkupLanguageManager().HasCurrentTag());
  layout->Edit(false);
  EXPECT_EQ(hostkit::MarkupLanguageManager().CurrentTagName(), u"input");
  EXPECT_EQ(layout->GetValue(), u"GridLayout");
  EXPECT_FALSE(browser_.Modified());
}

}  // namespace
}  // namespace markdesk
