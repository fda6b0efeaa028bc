// Views of elements against the same questions asked through handles, on
// every element of a table of documents, loaded and changed after loading.
#include "platform/xml/xmlview.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/xml/tests/xmltesting.h"

namespace {

using namespace xml;
using rtl::String;
using xmltesting::Parsed;

// The text a view found, converted the way its reader may convert it.
String Converted(const TXMLText& text) {
  // Both branches have to yield the same text. ReadPast only decides which conversion may be used,
  // and the callers compare the result with the handle's answer.
  String out;
  if (text.ReadPast())
    rtl::AppendUtf8ReadPast(out, text.Utf8());
  else
    rtl::AppendUtf8(out, text.Utf8());
  return out;
}

// Breadth-first, with the result serving as its own queue: "<r><a><b/></a><c/></r>" gives r, a, c,
// b. The outer loop goes by index because push_back may move the vector's storage, which would
// invalidate an iterator.
std::vector<TXMLElement> AllElements(const TXMLElement& root) {
  std::vector<TXMLElement> all{root};
  for (std::size_t i = 0; i < all.size(); ++i)
    for (TXMLNode child = all[i].FirstChild(); child; child = child.NextSibling())
      if (child.NodeType() == NODE_ELEMENT) all.push_back(child.AsElement());
  return all;
}

// Every question a view answers of Elem, against the handle's answer.
void ExpectViewAgrees(const TXMLElement& elem) {
  SCOPED_TRACE(rtl::StringToUtf8(elem.TagName()));
  const TXMLElementView view(elem);
  // Asking for the memory changes no answer.
  view.Prefetch();
  EXPECT_EQ(view.Element(), elem);

  // No document here has an attribute "missing", so the absent case is asked of each element.
  // Where "id" exists it is asked twice, which does no harm.
  std::vector<String> attributeNames{u"missing", u"id"};
  for (TXMLAttribute attr = elem.FirstAttribute(); attr; attr = attr.NextAttribute())
    attributeNames.push_back(attr.Name());
  for (const String& name : attributeNames) {
    const TXMLText value = view.Attribute(TXMLAtom(name));
    EXPECT_EQ(value.Present(), elem.HasAttribute(name)) << rtl::StringToUtf8(name);
    EXPECT_EQ(Converted(value), elem.GetAttribute(name)) << rtl::StringToUtf8(name);
    // The attribute's own value and one that none of the documents uses, so a present attribute
    // gets both a match and a mismatch.
    for (const String& other : {elem.GetAttribute(name), String(u"x")})
      EXPECT_EQ(view.AttributeEquals(TXMLAtom(name), TXMLAtom(other)), elem.AttributeEquals(name, other));
  }

  const TXMLNode first = elem.FirstChild();
  // A single child that is text: "<a>one</a>" qualifies, while "<c>x<!--c-->y</c>" has three
  // children and does not.
  const bool onlyText = first && first.NodeType() == NODE_TEXT && !first.NextSibling();
  const TXMLText text = view.OnlyText();
  EXPECT_EQ(text.Present(), onlyText);
  if (onlyText) {
    EXPECT_EQ(Converted(text), elem.DirectText());
    EXPECT_TRUE(elem.HoldsOnlyText(Converted(text)));
  }
  // Starting from a non-empty string shows that both calls append to what is there instead of
  // replacing it.
  String byHandleText = u"kept";
  String byViewText = byHandleText;
  EXPECT_EQ(view.AppendDirectText(byViewText), elem.AppendDirectText(byHandleText));
  EXPECT_EQ(byViewText, byHandleText);
  std::string byViewUtf8 = "kept";
  view.AppendDirectUtf8(byViewUtf8);
  EXPECT_EQ(rtl::Utf8ToString(byViewUtf8), byHandleText);

  EXPECT_TRUE(view.NameEquals(TXMLAtom(elem.TagName())));
  // One character more than the real name, which a comparison that stops at the shorter length
  // would accept.
  EXPECT_FALSE(view.NameEquals(TXMLAtom(elem.TagName() + u"x")));
  EXPECT_FALSE(view.NameEquals(TXMLAtom(u"")));

  // Names repeat as the children do: the first document's root gives none, p, p, p, p, q. Both
  // sides then have to agree on the number they pair with a child whose name is listed more than
  // once.
  std::vector<TXMLAtom> childNames{TXMLAtom(u"none")};
  TXMLElementView childView = view.FirstChildElement();
  for (TXMLNode child = first; child; child = child.NextSibling())
    if (child.NodeType() == NODE_ELEMENT) {
      childNames.emplace_back(child.NodeName());
      EXPECT_EQ(childView.Element(), child);
      // The view steps only when the handles reach an element, so it has to skip text, comments
      // and processing instructions by itself, and be used up when the loop ends.
      childView = childView.NextSiblingElement();
    }
  EXPECT_FALSE(childView);
  std::vector<std::pair<std::size_t, TXMLElement>> byHandle;
  std::vector<std::pair<std::size_t, TXMLElementView>> byView;
  elem.ChildElementsNamed(childNames, byHandle);
  view.ChildElementsNamed(childNames, byView);
  // Fatal, because the loop below indexes both vectors by the size of one.
  ASSERT_EQ(byView.size(), byHandle.size());
  for (std::size_t i = 0; i < byView.size(); ++i) {
    EXPECT_EQ(byView[i].first, byHandle[i].first);
    EXPECT_EQ(byView[i].second.Element(), byHandle[i].second);
  }

  for (const TXMLAtom& name : childNames) {
    // An ordinary value, the empty one and one beyond ASCII. Their count has to stay that of the
    // two arrays below, where slot k is compared for each.
    const std::vector<TXMLAtom> values{TXMLAtom(u"a"), TXMLAtom(u""), TXMLAtom(u"值")};
    TXMLElement handles[3];
    TXMLElementView views[3];
    elem.FirstChildElements(name, TXMLAtom(u"type"), values, handles);
    view.FirstChildElements(name, TXMLAtom(u"type"), values, views);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(views[k].Element(), handles[k]);
  }
}

TEST(XMLElementView, AgreesWithHandlesOnEveryElement) {
  const char* const documents[] = {
      // Attributes, the same name on children, a prop table.
      "<r id=\"1\" resname=\"n\" empty=\"\"><p type=\"a\">x</p><p type=\"\">y</p><p type=\"a\">z</p>"
      "<p other=\"a\" type=\"值\"/><q type=\"a\"/></r>",
      // Mixed content, comments and processing instructions between
      // children, CDATA, references.
      "<r>text<a>one</a><!-- c --><?pi data?><a>t&amp;u &#x4E2D;</a>tail<b><![CDATA[cd]]></b>"
      "<c>x<!--c-->y</c><d><e/></d></r>",
      // Namespaces: prefixed names are names like any other.
      "<p:r xmlns:p=\"urn:p\" p:id=\"v\"><p:a>1</p:a><a>2</a><p:a/></p:r>",
      // Empty elements, white space kept and dropped, line breaks.
      "<r><a/><b></b><c xml:space=\"preserve\">  </c><d>  <e/>  </d><f>line\r\nbreak</f></r>",
      // Names and values beyond ASCII, long ones.
      "<项 属=\"值\" long-attribute-name=\"a value longer than sixteen bytes\"><子 type=\"值\">文字</子>"
      "<a-name-longer-than-sixteen-bytes>v</a-name-longer-than-sixteen-bytes></项>",
  };
  for (const char* bytes : documents) {
    // Together with the element name traced in ExpectViewAgrees, a failure shows both the document
    // and the element.
    SCOPED_TRACE(bytes);
    const TXMLDocument doc = Parsed(bytes);
    for (const TXMLElement& elem : AllElements(doc.DocumentElement())) ExpectViewAgrees(elem);
  }
}

TEST(XMLElementView, AgreesOnNodesMadeAfterLoading) {
  const TXMLDocument doc = Parsed("<r id=\"1\"><a>old</a></r>");
  const TXMLElement root = doc.DocumentElement();
  // Longer than the loaded "1", so the new value cannot fit in the old one's place.
  root.SetAttribute(u"id", u"changed value");
  root.SetAttribute(u"new", u"新");
  root.FirstChildElement(u"a").SetText(u"a new text");
  const TXMLElement added = doc.CreateElement(u"added");
  added.SetAttribute(u"type", u"a");
  added.AppendText(u"文字");
  // Until this call the new element is not below root, and AllElements would not reach it.
  root.AppendChild(added);
  root.AppendChild(doc.CreateElement(u"empty"));
  for (const TXMLElement& elem : AllElements(root)) ExpectViewAgrees(elem);
  // Text set after loading must not claim that it can be read past its end, since Converted picks
  // its conversion by that answer.
  EXPECT_FALSE(TXMLElementView(added).OnlyText().ReadPast());
}

TEST(XMLElementView, NoneFindsNothing) {
  const TXMLElementView none;
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.Attribute(TXMLAtom(u"id")).Present());
  // An absent attribute differs from an empty one, even when compared with the empty string.
  EXPECT_FALSE(none.AttributeEquals(TXMLAtom(u"id"), TXMLAtom(u"")));
  EXPECT_FALSE(none.OnlyText().Present());
  EXPECT_FALSE(none.NameEquals(TXMLAtom(u"")));
  none.Prefetch();
  EXPECT_FALSE(none.FirstChildElement());
  EXPECT_FALSE(none.NextSiblingElement());
  String text;
  EXPECT_FALSE(none.AppendDirectText(text));
  EXPECT_TRUE(text.empty());
  std::string utf8;
  none.AppendDirectUtf8(utf8);
  EXPECT_TRUE(utf8.empty());
  // Begins with one entry, so finding it empty afterwards proves that the call clears its output
  // even when there is nothing to search.
  std::vector<std::pair<std::size_t, TXMLElementView>> found(1);
  none.ChildElementsNamed(std::vector<TXMLAtom>{TXMLAtom(u"a")}, found);
  EXPECT_TRUE(found.empty());
  TXMLElementView one[1];
  // No values for an array of one: this throws even on a view of nothing, where the other calls
  // just find nothing.
  EXPECT_THROW(none.FirstChildElements(TXMLAtom(u"a"), TXMLAtom(u"b"), std::vector<TXMLAtom>(), one), EXMLDOMError);
  EXPECT_FALSE(none.Element());
  EXPECT_FALSE(TXMLElementView(TXMLElement()));
}

}  // namespace
