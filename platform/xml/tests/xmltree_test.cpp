// Building and changing the tree: navigation, insertion, removal, copies,
// attributes, and the operations the DOM refuses.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "platform/xml/tests/xmltesting.h"

namespace {

using namespace xml;
using rtl::String;
using xmltesting::Parsed;

// Lists the children's node names in document order, one entry per child of whatever kind, so text
// nodes show up as "#text". Comparing the whole vector checks names, order and count at once.
std::vector<String> Names(const TXMLNode& parent) {
  std::vector<String> names;
  for (const TXMLNode child : parent.ChildNodes()) names.push_back(child.NodeName());
  return names;
}

// Walks the attributes as a linked list and flattens each to "name=value" in list order, so an
// attribute in the wrong place fails a comparison just as a wrong value does.
std::vector<String> Attributes(const TXMLElement& elem) {
  std::vector<String> attrs;
  for (TXMLAttribute attr = elem.FirstAttribute(); attr; attr = attr.NextAttribute())
    attrs.push_back(attr.Name() + u"=" + attr.Value());
  return attrs;
}

// A new three-child document for each test. The members are initialised in the order they are
// declared, and each handle is reached through an earlier one, so doc must stay first and root
// must come before a, b and c. The handles go on naming the same nodes after a test moves them.
class XMLTree : public ::testing::Test {
 protected:
  TXMLDocument doc = Parsed("<?xml version=\"1.0\"?><root><a/><b/><c/></root>");
  TXMLElement root = doc.DocumentElement();
  TXMLNode a = root.FirstChild();
  TXMLNode b = a.NextSibling();
  TXMLNode c = root.LastChild();
};

TEST_F(XMLTree, NavigatesChildrenSiblingsAndParents) {
  EXPECT_EQ(Names(root), (std::vector<String>{u"a", u"b", u"c"}));
  EXPECT_EQ(b.PreviousSibling(), a);
  EXPECT_EQ(b.NextSibling(), c);
  EXPECT_FALSE(a.PreviousSibling());
  EXPECT_FALSE(c.NextSibling());
  EXPECT_EQ(b.ParentNode(), root);
  EXPECT_EQ(root.ParentNode(), doc);
  EXPECT_FALSE(doc.ParentNode());
  // The declaration is a node of the tree: it is the document's first child and the root its
  // second, hence the length of 2 checked below.
  EXPECT_EQ(doc.FirstChild().NodeName(), u"xml");
  EXPECT_FALSE(doc.FirstChild().PreviousSibling());
  EXPECT_EQ(doc.LastChild(), root);
  EXPECT_EQ(b.OwnerDocument(), doc);
  // A document has no owner, not even itself, while b above is owned by doc.
  EXPECT_FALSE(doc.OwnerDocument());

  const TXMLNodeList list = root.ChildNodes();
  EXPECT_EQ(list.Length(), 3);
  // The items are asked for out of order, 2 then 0 then 1, so an index has to give its own item
  // whatever was read before. Just outside the range, 3 and -1 give an empty handle and do not
  // throw.
  EXPECT_EQ(list.Item(2), c);
  EXPECT_EQ(list.Item(0), a);
  EXPECT_EQ(list.Item(1), b);
  EXPECT_FALSE(list.Item(3));
  EXPECT_FALSE(list.Item(-1));
  EXPECT_EQ(doc.ChildNodes().Length(), 2);

  // Stepping a handle along its siblings, as hot loops do.
  TXMLNode walker = a;
  // The call on a moved handle may take the handle over, so the result is assigned back at once to
  // give walker a node again.
  walker = std::move(walker).NextSibling();
  EXPECT_EQ(walker, b);
  walker = std::move(walker).PreviousSibling();
  EXPECT_EQ(walker, a);
  // Stepping before the first child ends in an empty handle, which is what stops a loop that walks
  // this way.
  walker = std::move(walker).PreviousSibling();
  EXPECT_FALSE(walker);
  EXPECT_EQ(a.NextSibling(), b) << "the handle stepped from is a copy";
  TXMLNode stepped = b;
  // Here the result is not assigned back, so the moved handle can be seen to be empty afterwards.
  EXPECT_EQ(std::move(stepped).NextSibling(), c);
  EXPECT_FALSE(stepped) << "a handle moved from is none";
  // Testing an empty handle as a condition is allowed; calling a member on it throws.
  EXPECT_THROW(stepped.FirstChild(), EXMLDOMError);
}

TEST_F(XMLTree, InsertsMovesAndRemoves) {
  const TXMLElement d = doc.CreateElement(u"d");
  EXPECT_FALSE(d.ParentNode());
  EXPECT_EQ(d.OwnerDocument(), doc);
  // The new node comes first and the reference second: d goes in front of b.
  root.InsertBefore(d, b);
  EXPECT_EQ(Names(root), (std::vector<String>{u"a", u"d", u"b", u"c"}));
  root.AppendChild(a);  // an attached node moves
  EXPECT_EQ(Names(root), (std::vector<String>{u"d", u"b", u"c", u"a"}));
  // Appending c to b also takes it out of root, as a node has one parent at a time.
  b.AppendChild(c);
  EXPECT_EQ(Names(root), (std::vector<String>{u"d", u"b", u"a"}));
  EXPECT_EQ(c.ParentNode(), b);
  // Root holds d, b, a at this point, and this makes it a, d, b. Inserting d before itself then
  // changes nothing, and an empty reference puts the text node at the end.
  root.InsertBefore(a, d);
  root.InsertBefore(d, d);
  root.InsertBefore(doc.CreateTextNode(u"t"), TXMLNode());
  EXPECT_EQ(Names(root), (std::vector<String>{u"a", u"d", u"b", u"#text"}));
  // Removing b takes its subtree along. As c was moved into b above, neither of them is in the
  // saved text.
  root.RemoveChild(b);
  EXPECT_EQ(Names(root), (std::vector<String>{u"a", u"d", u"#text"}));
  EXPECT_EQ(xmltesting::Saved(doc), "<?xml version=\"1.0\"?>\r\n<root><a/><d/>t</root>\r\n");
}

TEST_F(XMLTree, UnattachedNodesStayOutOfTheDocument) {
  const TXMLElement first = doc.CreateElement(u"first");
  const TXMLNode second = doc.CreateTextNode(u"second");
  // The two nodes were created one after the other in the same document, yet they are not
  // siblings: belonging to a document is not the same as having a place in its tree.
  EXPECT_FALSE(first.NextSibling());
  EXPECT_FALSE(second.PreviousSibling());
  EXPECT_EQ(doc.FirstChild().NodeName(), u"xml");
  EXPECT_EQ(doc.ChildNodes().Length(), 2);
  EXPECT_EQ(doc.Text(), u"");
  EXPECT_EQ(xmltesting::Saved(doc), "<?xml version=\"1.0\"?>\r\n<root><a/><b/><c/></root>\r\n");
}

TEST_F(XMLTree, ClonesDeepAndShallow) {
  const TXMLDocument src = Parsed("<r><e id=\"1\" xml:lang=\"zh-CN\">text<k/></e></r>");
  const TXMLNode e = src.DocumentElement().FirstChild();
  // A clone stays in the document of its source but has no parent, so it must be inserted before
  // it shows anywhere. The shallow one keeps the attributes and drops the children.
  const TXMLNode deep = e.CloneNode(true);
  const TXMLNode shallow = e.CloneNode(false);
  EXPECT_FALSE(deep.ParentNode());
  EXPECT_EQ(deep.OwnerDocument(), src);
  EXPECT_EQ(Names(deep), (std::vector<String>{u"#text", u"k"}));
  EXPECT_FALSE(shallow.HasChildNodes());
  EXPECT_EQ(Attributes(shallow.AsElement()), (std::vector<String>{u"id=1", u"xml:lang=zh-CN"}));
  // A shallow copy of a text node keeps its data.
  EXPECT_EQ(e.FirstChild().CloneNode(false).NodeValue(), u"text");

  // The node belongs to src, and AppendChild refuses a node of another document, so it has to be
  // imported first. The import is a copy owned by doc.
  root.AppendChild(doc.ImportNode(e, true));
  root.AppendChild(doc.ImportNode(e, false));
  EXPECT_EQ(xmltesting::Saved(doc),
            "<?xml version=\"1.0\"?>\r\n<root><a/><b/><c/><e id=\"1\" xml:lang=\"zh-CN\">text<k/></e>"
            "<e id=\"1\" xml:lang=\"zh-CN\"/></root>\r\n");
  // The source is untouched.
  EXPECT_EQ(Names(e), (std::vector<String>{u"#text", u"k"}));

  // Appending a copy in one step gives what importing and appending gives,
  // also for a copy of a node into its own subtree.
  const TXMLDocument direct = Parsed("<?xml version=\"1.0\"?><root><a/><b/><c/></root>");
  const TXMLElement directRoot = direct.DocumentElement();
  // AppendCopy takes a node of another document directly and returns the new child, already
  // attached.
  directRoot.AppendCopy(e, true);
  EXPECT_EQ(directRoot.AppendCopy(e, false).ParentNode(), directRoot);
  EXPECT_EQ(xmltesting::Saved(direct), xmltesting::Saved(doc));
  // The source contains the destination here. The copy must be of the tree as it was before the
  // call: the inner root holds an empty a, not a copy of the copy, which would never end.
  directRoot.FirstChild().AppendCopy(directRoot, true);
  // A shallow copy of a text node still carries its data, so "text" ends up last in the root.
  directRoot.AppendCopy(e.FirstChild(), false);
  EXPECT_EQ(xmltesting::Saved(direct),
            "<?xml version=\"1.0\"?>\r\n<root><a><root><a/><b/><c/><e id=\"1\" xml:lang=\"zh-CN\">text<k/></e>"
            "<e id=\"1\" xml:lang=\"zh-CN\"/></root></a><b/><c/><e id=\"1\" xml:lang=\"zh-CN\">text<k/></e>"
            "<e id=\"1\" xml:lang=\"zh-CN\"/>text</root>\r\n");
}

TEST_F(XMLTree, KeepsAttributeOrder) {
  const TXMLElement e = doc.CreateElement(u"file");
  e.SetAttribute(u"original", u"a.dfm");
  e.SetAttribute(u"source-language", u"en-US");
  e.SetAttribute(u"xml:lang", u"zh-CN");
  // Setting an attribute that exists replaces its value where it stands. "original" stays first
  // and does not move behind xml:lang.
  e.SetAttribute(u"original", u"b.dfm");
  EXPECT_EQ(Attributes(e), (std::vector<String>{u"original=b.dfm", u"source-language=en-US", u"xml:lang=zh-CN"}));
  EXPECT_EQ(e.GetAttribute(u"xml:lang"), u"zh-CN");
  EXPECT_EQ(e.GetAttribute(u"missing"), u"");
  EXPECT_FALSE(e.HasAttribute(u"missing"));
  EXPECT_TRUE(e.AttributeEquals(u"original", u"b.dfm"));
  EXPECT_FALSE(e.AttributeEquals(u"original", u"B.dfm"));
  // GetAttribute gives an empty string for a missing attribute, but AttributeEquals does not count
  // missing as equal to empty. Use it or HasAttribute where the difference matters.
  EXPECT_FALSE(e.AttributeEquals(u"missing", u""));
  e.RemoveAttribute(u"source-language");
  // Removing an attribute that is not there does nothing and does not throw.
  e.RemoveAttribute(u"missing");
  // Values are held as plain characters; quotes, angle brackets and ampersands are escaped only
  // when the document is written.
  e.SetAttribute(u"note", u"中文 \"q\" <&>\r\n");
  EXPECT_EQ(Attributes(e), (std::vector<String>{u"original=b.dfm", u"xml:lang=zh-CN", u"note=中文 \"q\" <&>\r\n"}));
  EXPECT_TRUE(e.AttributeEquals(u"note", u"中文 \"q\" <&>\r\n"));

  // Values survive a round trip, line breaks included.
  root.AppendChild(e);
  // An XML parser turns a raw line break in an attribute value into a space, so CR and LF come
  // back unchanged only if they were written as character references.
  const TXMLDocument again = Parsed(xmltesting::Saved(doc));
  EXPECT_EQ(again.DocumentElement().LastChild().AsElement().GetAttribute(u"note"), u"中文 \"q\" <&>\r\n");
}

TEST_F(XMLTree, ComparesNamesExactly) {
  EXPECT_TRUE(a.NameEquals(u"a"));
  EXPECT_FALSE(a.NameEquals(u"A"));
  // A name of which the node's own is just the beginning must not match, so the lengths have to
  // agree as well as the characters. The Chinese names below check the opposite case.
  EXPECT_FALSE(a.NameEquals(u"ab"));
  EXPECT_FALSE(a.NameEquals(u""));
  const TXMLElement chinese = doc.CreateElement(u"项目");
  EXPECT_TRUE(chinese.NameEquals(u"项目"));
  EXPECT_FALSE(chinese.NameEquals(u"项"));
  EXPECT_TRUE(doc.CreateTextNode(u"x").NameEquals(u"#text"));
}

// Names and values of a loaded document are compared eight units at a
// time; they compare as those of created nodes do, one by one, whatever the
// lengths, wherever they differ and wherever a character is not ASCII. The
// last value of the text is read past its end, which must stay in bounds.
TEST(XMLTreeCompare, LoadedTextsCompareAsCreatedOnes) {
  // The lengths lie on and around multiples of eight. Each gives ten values: the plain text, and
  // three other characters each put at the start, middle and end, 110 in all. With length 7, the
  // surrogate pair put at the end takes units 8 and 9 and so lies across the edge of a block.
  std::vector<String> values;
  for (std::size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 24, 31, 40}) {
    String plain;
    for (std::size_t k = 0; k < length; ++k) plain += static_cast<char16_t>(u'a' + k % 26);
    values.push_back(plain);
    for (const String& other : {String(u"\u00E9"), String(u"\u4E2D"), String(u"\U0001D11E")})
      for (std::size_t at : {std::size_t{0}, length / 2, length}) values.push_back(String(plain).insert(at, other));
  }
  std::string text = "<?xml version=\"1.0\"?><r>";
  for (const String& value : values) text += "<v a=\"" + rtl::StringToUtf8(value) + "\"/>";
  // The instruction comes after the root so that its value, "x", has nothing but "?>" behind it in
  // the loaded text.
  text += "</r><?p x?>";
  const TXMLDocument loaded = Parsed(text);
  const TXMLDocument created = TXMLDocument::Create();
  // One created element serves for all values: its attribute is overwritten on each pass, while
  // elem moves along the loaded elements, which were written in the same order.
  const TXMLElement made = created.CreateElement(u"v");
  TXMLElement elem = loaded.DocumentElement().FirstChildElement(u"v");
  for (const String& value : values) {
    SCOPED_TRACE(rtl::StringToUtf8(value));
    ASSERT_TRUE(elem);
    made.SetAttribute(u"a", value);
    // The value itself is the one that must match. The rest differ by being longer at the end,
    // with an ASCII or a Chinese character, or by being shifted one unit by a leading "a".
    std::vector<String> others = {value, value + u"z", value + u"\u4E2D", u"a" + value};
    for (std::size_t k = 0; k < value.size(); ++k) {
      // Each shorter beginning of the value, from the empty string up to one unit less than the
      // whole.
      others.push_back(value.substr(0, k));
      String changed = value;
      // A unit that is already q becomes r, so the changed text differs in exactly one place.
      // Cutting or changing half of a surrogate pair leaves a lone surrogate, which must simply
      // compare unequal.
      changed[k] = changed[k] == u'q' ? u'r' : u'q';
      others.push_back(changed);
    }
    for (const String& other : others) {
      // The four checks cover loaded and created nodes, each asked by text and by atom. All must
      // give the same answer as comparing the strings.
      EXPECT_EQ(elem.AttributeEquals(u"a", other), other == value) << rtl::StringToUtf8(other);
      EXPECT_EQ(made.AttributeEquals(u"a", other), other == value) << rtl::StringToUtf8(other);
      EXPECT_EQ(elem.AttributeEquals(TXMLAtom(u"a"), TXMLAtom(other)), other == value) << rtl::StringToUtf8(other);
      EXPECT_EQ(made.AttributeEquals(TXMLAtom(u"a"), TXMLAtom(other)), other == value) << rtl::StringToUtf8(other);
    }
    elem = elem.NextSiblingElement(u"v");
  }
  const TXMLNode last = loaded.LastChild();
  EXPECT_TRUE(last.ValueEquals(u"x"));
  // This text goes on with the same "?>" that follows the value in the loaded document, so a
  // comparison that ran past the value's end would match further than it may.
  EXPECT_FALSE(last.ValueEquals(u"x?>abcdefghijklmnop"));
  // Texts and attribute values read to the very end of the text.
  const TXMLElement tail = Parsed("<r a=\"v\n\">x\r\ny</r>").DocumentElement();
  // Both calls append to the same string. CR LF in the text is read as a single LF, and the LF in
  // the attribute value as a space, which gives "x", LF, "y" and then "v" with a space.
  String read;
  EXPECT_TRUE(tail.AppendDirectText(read));
  tail.AppendAttribute(u"a", read);
  EXPECT_EQ(read,
            u"x\ny"
            u"v ");
}

TEST_F(XMLTree, SetsValuesAndReadsText) {
  const TXMLNode text = doc.CreateTextNode(u"one");
  text.SetNodeValue(u"two");
  EXPECT_EQ(text.NodeValue(), u"two");
  EXPECT_EQ(text.Text(), u"two");
  const TXMLDocument mixed = Parsed("<r>a<x>b<![CDATA[c]]></x><!--no-->d</r>");
  // Text gathers all levels in document order and counts CDATA but not comments: a, then b and c
  // from inside x, then d.
  EXPECT_EQ(mixed.DocumentElement().Text(), u"abcd");
  EXPECT_EQ(mixed.DocumentElement().NodeValue(), u"");
  // Only the direct text children count.
  EXPECT_EQ(mixed.DocumentElement().DirectText(), u"ad");
  // The CDATA section in x is left out here, although Text counts it above.
  EXPECT_EQ(mixed.DocumentElement().FirstChild().NextSibling().DirectText(), u"b");
  EXPECT_EQ(root.DirectText(), u"");
  // Appended to what the string holds already, without disturbing it.
  const TXMLDocument texts = Parsed("<r id=\"中文 a\">x<y/>文字 z</r>");
  String gathered = u"[";
  texts.DocumentElement().AppendDirectText(gathered);
  texts.DocumentElement().AppendAttribute(u"id", gathered);
  // A missing attribute appends nothing, so the string ends with the value of id.
  texts.DocumentElement().AppendAttribute(u"missing", gathered);
  EXPECT_EQ(gathered, u"[x文字 z中文 a");

  EXPECT_TRUE(text.ValueEquals(u"two"));
  EXPECT_FALSE(text.ValueEquals(u"tw"));
  EXPECT_FALSE(text.ValueEquals(u"two!"));
  // An element has no value of its own. It compares as empty, and setting one is refused.
  EXPECT_TRUE(root.ValueEquals(u""));
  text.SetNodeValue(u"中文");
  EXPECT_TRUE(text.ValueEquals(u"中文"));
  EXPECT_FALSE(text.ValueEquals(u"中"));

  // Appending a text in one step.
  const TXMLNode appended = a.AppendText(u"in a");
  EXPECT_EQ(appended.ParentNode(), a);
  EXPECT_EQ(a.Text(), u"in a");
  EXPECT_EQ(xmltesting::Saved(doc), "<?xml version=\"1.0\"?>\r\n<root><a>in a</a><b/><c/></root>\r\n");
}

TEST_F(XMLTree, FindsChildElementsByNameAndAttribute) {
  const TXMLDocument group = Parsed(
      "<g>text<!--c--><prop type=\"a\">1</prop><Prop type=\"b\">2</Prop><prop kind=\"b\" type=\"c\">3</prop>"
      "<prop type=\"b\" type2=\"x\">4</prop><prop type=\"b\">5</prop><项 type=\"中\">6</项><x><prop "
      "type=\"b\"/></x></g>");
  const TXMLElement g = group.DocumentElement();
  const auto text = [](const TXMLElement& e) { return e ? e.Text() : String(u"none"); };
  EXPECT_EQ(text(g.FirstChildElement(u"prop")), u"1");
  EXPECT_EQ(text(g.FirstChildElement(u"PROP")), u"none");
  // The answer is 4: "Prop" differs in case, the prop before it has "b" under kind and not under
  // type, and 5 matches too but comes later.
  EXPECT_EQ(text(g.FirstChildElement(u"prop", u"type", u"b")), u"4");
  EXPECT_EQ(text(g.FirstChildElement(u"prop", u"type", u"c")), u"3");
  EXPECT_EQ(text(g.FirstChildElement(u"prop", u"type", u"B")), u"none");
  // As with AttributeEquals, a missing attribute does not match an empty value.
  EXPECT_EQ(text(g.FirstChildElement(u"prop", u"missing", u"")), u"none");
  EXPECT_EQ(text(g.FirstChildElement(u"项", u"type", u"中")), u"6");
  // Several values in one walk, each found as alone.
  TXMLElement props[4];
  // Each result goes in the slot of its value in the list, not in document order. A value that is
  // not found leaves an empty handle in its slot.
  g.FirstChildElements(u"prop", u"type", {u"b", u"a", u"B", u"c"}, props);
  EXPECT_EQ(text(props[0]), u"4");
  EXPECT_EQ(text(props[1]), u"1");
  EXPECT_EQ(text(props[2]), u"none");
  EXPECT_EQ(text(props[3]), u"3");
  // There must be exactly as many slots as values; one value for four slots throws.
  EXPECT_THROW(g.FirstChildElements(u"prop", u"type", {u"a"}, props), EXMLDOMError);
  // The root is the one child element of the document.
  EXPECT_EQ(group.FirstChildElement(u"g"), g);

  std::vector<String> texts;
  // Only direct children are listed, so the prop inside x is not among them.
  for (const TXMLElement& e : g.ChildElements(u"prop")) texts.push_back(e.Text());
  EXPECT_EQ(texts, (std::vector<String>{u"1", u"3", u"4", u"5"}));
  EXPECT_TRUE(g.ChildElements(u"none").empty());
  // The same walk sibling by sibling; an unattached element has none.
  std::vector<String> walked;
  for (TXMLElement e = g.FirstChildElement(u"prop"); e; e = e.NextSiblingElement(u"prop")) walked.push_back(e.Text());
  EXPECT_EQ(walked, texts);
  EXPECT_FALSE(g.FirstChildElement(u"prop").NextSiblingElement(u"PROP"));
  const TXMLElement alone = group.CreateElement(u"prop");
  EXPECT_FALSE(alone.NextSiblingElement(u"prop"));

  std::vector<String> found;
  // Each result pairs an element with the index of its name in the list. The results follow the
  // document, so the indices come out as 1, 2, 0.
  for (const auto& [kind, e] : g.ChildElementsNamed({u"x", u"Prop", u"项"}))
    found.push_back(rtl::IntToStr(static_cast<rtl::Integer>(kind)) + u":" + e.NodeName());
  EXPECT_EQ(found, (std::vector<String>{u"1:Prop", u"2:项", u"0:x"}));
  EXPECT_THROW(TXMLNode().FirstChildElement(u"a"), EXMLDOMError);
}

// Every lookup by atom finds what the same lookup by text finds: in loaded
// and in created nodes, elements only, and nothing for a text no document
// can hold.
TEST(XMLTreeAtoms, FindWhatTheirTextsFind) {
  const TXMLDocument doc = Parsed(
      "<g><?prop x?><prop type=\"a\">1</prop><Prop type=\"b\">2</Prop><prop kind=\"b\" type=\"\">3</prop>"
      "<props type=\"b\">4</props><prop type=\"b\" type=\"c\">5</prop><项 type=\"中\">6</项>"
      "<prop type=\"\xEF\xBF\xBD\">8</prop></g>");
  const TXMLElement g = doc.DocumentElement();
  // "pro" is the beginning of "prop", which in turn is the beginning of "props", so a comparison
  // that stopped early would show. Being created and not loaded, this element also puts both sorts
  // of node in one walk.
  const TXMLElement made = doc.CreateElement(u"pro");
  made.SetAttribute(u"type", u"b");
  made.AppendText(u"7");
  g.AppendChild(made);
  const auto text = [](const TXMLElement& e) { return e ? e.Text() : String(u"none"); };
  // U+0001 and the lone surrogate cannot occur in a document. Making an atom of them is still
  // allowed; it just finds nothing.
  const std::vector<String> sought = {
      u"prop", u"Prop", u"PROP", u"pro", u"props", u"项", u"项目", u"type",
      u"a",    u"b",    u"c",    u"",    u"中",    u"x",  u"\x01", String(1, u'\xD800')};
  for (const String& name : sought) {
    SCOPED_TRACE(rtl::StringToUtf8(name));
    const TXMLAtom atom(name);
    EXPECT_EQ(text(g.FirstChildElement(atom)), text(g.FirstChildElement(name)));
    std::vector<String> byText, byAtom;
    for (TXMLElement e = g.FirstChildElement(name); e; e = e.NextSiblingElement(name)) byText.push_back(e.Text());
    for (TXMLElement e = g.FirstChildElement(atom); e; e = e.NextSiblingElement(atom)) byAtom.push_back(e.Text());
    EXPECT_EQ(byAtom, byText);
    // The inner walk is over the same prop elements for each sought text, using it first as an
    // attribute's name and then as the value of type.
    for (TXMLElement e = g.FirstChildElement(u"prop"); e; e = e.NextSiblingElement(u"prop")) {
      EXPECT_EQ(e.AttributeEquals(atom, u"b"), e.AttributeEquals(name, u"b"));
      EXPECT_EQ(e.AttributeEquals(TXMLAtom(u"type"), atom), e.AttributeEquals(u"type", name));
      String viaAtom, viaText;
      e.AppendAttribute(atom, viaAtom);
      e.AppendAttribute(name, viaText);
      EXPECT_EQ(viaAtom, viaText);
    }
  }
  // Several at once, as their texts find them.
  for (const auto& [name, values] : std::vector<std::pair<String, std::vector<String>>>{
           {u"prop", {u"b", u"a", u"", u"c", u"\x01", String(1, u'\xD800'), u"\xFFFD"}},
           {u"pro", {u"b", u"B"}},
           {u"项", {u"中"}}}) {
    std::vector<TXMLAtom> atoms;
    for (const String& value : values) atoms.emplace_back(value);
    // Both vectors are sized beforehand, as FirstChildElements fills the slots it is given and
    // does not add any.
    std::vector<TXMLElement> byAtom(values.size()), byText(values.size());
    g.FirstChildElements(TXMLAtom(name), TXMLAtom(u"type"), atoms, byAtom);
    // Looking up one value at a time gives the reference. A lossy conversion to UTF-8 commonly
    // turns a lone surrogate into U+FFFD, which the prop with text 8 really holds, so the two must
    // not be confused.
    for (std::size_t k = 0; k < values.size(); ++k) byText[k] = g.FirstChildElement(name, u"type", values[k]);
    for (std::size_t k = 0; k < values.size(); ++k) EXPECT_EQ(byAtom[k], byText[k]) << rtl::StringToUtf8(values[k]);
  }
  TXMLElement one[1];
  EXPECT_THROW(g.FirstChildElements(TXMLAtom(u"prop"), TXMLAtom(u"type"), std::vector<TXMLAtom>(), one), EXMLDOMError);
  const std::vector<TXMLAtom> kinds = {TXMLAtom(u"x"), TXMLAtom(u"Prop"), TXMLAtom(u"项"), TXMLAtom(u"pro")};
  std::vector<std::pair<std::size_t, TXMLElement>> found;
  g.ChildElementsNamed(kinds, found);
  EXPECT_EQ(found, g.ChildElementsNamed({u"x", u"Prop", u"项", u"pro"}));
  // No child of g is called x, and Prop, 项 and pro occur once each.
  EXPECT_EQ(found.size(), 3u);
  EXPECT_THROW(TXMLNode().FirstChildElement(TXMLAtom(u"a")), EXMLDOMError);
  EXPECT_THROW(TXMLNode().NextSiblingElement(TXMLAtom(u"a")), EXMLDOMError);
}

TEST_F(XMLTree, ReplacesTheTextOfAnElement) {
  const TXMLDocument mixed = Parsed("<r><a>one</a><b>x<i/>y</b><c><![CDATA[z]]></c><d/><e>中文</e></r>");
  const TXMLElement r = mixed.DocumentElement();
  // HoldsOnlyText asks for a single plain text child. So b fails although its text reads "xy", c
  // fails because its child is CDATA, and d fails even for an empty text because it has no child.
  const struct {
    const char16_t* name;
    String text;
    bool holds;
  } cases[] = {
      {u"a", u"one", true}, {u"a", u"on", false},  {u"b", u"xy", false}, {u"c", u"z", false},
      {u"d", u"", false},   {u"e", u"中文", true}, {u"e", u"中", false},
  };
  for (const auto& check : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(check.name) + " " + rtl::StringToUtf8(check.text));
    EXPECT_EQ(r.FirstChildElement(check.name).HoldsOnlyText(check.text), check.holds);
  }

  // The same text leaves the text node as it is; another replaces every
  // child.
  const TXMLElement one = r.FirstChildElement(u"a");
  // The handle is kept to compare node identity afterwards; equal text alone would not show
  // whether the node had been replaced.
  const TXMLNode kept = one.FirstChild();
  one.SetText(u"one");
  EXPECT_EQ(one.FirstChild(), kept);
  const TXMLElement mixedText = r.FirstChildElement(u"b");
  mixedText.SetText(u"<new> & 中");
  EXPECT_TRUE(mixedText.HoldsOnlyText(u"<new> & 中"));
  // Setting an empty text is not the same as having no content: d is now written as <d></d> and no
  // longer as <d/>.
  r.FirstChildElement(u"d").SetText(u"");
  EXPECT_EQ(
      xmltesting::Saved(mixed),
      "<r><a>one</a><b>&lt;new&gt; &amp; \xE4\xB8\xAD</b><c><![CDATA[z]]></c><d></d><e>\xE4\xB8\xAD\xE6\x96\x87</e>"
      "</r>\r\n");
}

TEST_F(XMLTree, CountsAttributes) {
  EXPECT_EQ(root.AttributeCount(), 0);
  root.SetAttribute(u"a", u"1");
  root.SetAttribute(u"b", u"2");
  // This overwrites the first attribute, so the count is 2 and not 3.
  root.SetAttribute(u"a", u"3");
  EXPECT_EQ(root.AttributeCount(), 2);
}

TEST_F(XMLTree, CreatesTheDeclarationAsAProcessingInstruction) {
  const TXMLDocument built = TXMLDocument::Create();
  built.AppendChild(built.CreateProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"UTF-8\""));
  built.AppendChild(built.CreateElement(u"r"));
  EXPECT_EQ(built.FirstChild().NodeType(), NODE_PROCESSING_INSTRUCTION);
  EXPECT_EQ(built.XML(), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r/>\r\n");
  // A parsed declaration copies as the same instruction.
  const TXMLNode copy = built.ImportNode(doc.FirstChild(), false);
  EXPECT_EQ(copy.NodeName(), u"xml");
  // The value is everything after the target, unparsed: version is not available as an attribute.
  EXPECT_EQ(copy.NodeValue(), u"version=\"1.0\"");
}

TEST_F(XMLTree, TextsXMLCannotHoldAreRefusedNotCut) {
  const TXMLElement elem = a.AsElement();
  // Characters past the first U+0000 were lost once: every setter takes the
  // whole text.
  const String nul(u"a\0b", 3);
  // In the last text the high surrogate is the eighth unit, the last of the first block of eight,
  // so the missing second half has to be noticed across the block's edge.
  const String lone[] = {String(u"x\xD800y"), String(u"x\xDC00"), String(u"\xD800"), String(u"1234567\xD800y9012")};
  std::vector<std::function<void(const String&)>> setters = {
      [&](const String& t) { elem.SetText(t); },
      [&](const String& t) { elem.SetAttribute(u"v", t); },
      [&](const String& t) { doc.CreateTextNode(u"t").SetNodeValue(t); },
      [&](const String& t) { doc.CreateTextNode(t); },
      [&](const String& t) { elem.AppendText(t); },
      [&](const String& t) { doc.CreateProcessingInstruction(u"pi", t); },
  };
  for (std::size_t k = 0; k < setters.size(); ++k) {
    SCOPED_TRACE(k);
    // The message is compared as well as the type, so the exception is caught by hand. Reaching
    // the line after the call means that the text was accepted, and that is reported as a failure.
    try {
      setters[k](nul);
      ADD_FAILURE() << "U+0000 taken";
    } catch (const EXMLDOMError& e) {
      // Positions count from 1: in "a", U+0000, "b" the bad character is at 2.
      EXPECT_EQ(e.Message, u"XML cannot hold the character U+0000 (at position 2 of the text)");
    }
    for (const String& t : lone) EXPECT_THROW(setters[k](t), EXMLDOMError);
    // No parser reads these back, not even as references.
    for (const auto& [t, message] : {std::pair<String, String>{u"ab\x07", u"U+0007 (at position 3"},
                                     {u"\x1F", u"U+001F (at position 1"},
                                     {u"x\uFFFE", u"U+FFFE (at position 2"},
                                     {u"\uFFFF", u"U+FFFF (at position 1"},
                                     // Past the first eight units, after a pair across their edge.
                                     {u"1234567𝄞90123\x07", u"U+0007 (at position 15"}}) {
      try {
        setters[k](t);
        ADD_FAILURE() << "taken: " << rtl::StringToUtf8(message);
      } catch (const EXMLDOMError& e) {
        // Positions count UTF-16 units, not characters. In the last text seven digits, two units
        // for the pair and five more digits make 14, so U+0007 is at 15.
        EXPECT_EQ(e.Message, u"XML cannot hold the character " + message + u" of the text)");
      }
    }
  }
  // A refused text must leave nothing behind: a has no attribute v and no text child after all
  // those attempts.
  EXPECT_EQ(xmltesting::Saved(doc), "<?xml version=\"1.0\"?>\r\n<root><a/><b/><c/></root>\r\n");
  // A surrogate pair is a character like any other.
  elem.SetText(u"𝄞");
  // The tab is written as a reference because a raw one would be read back as a space; the pair is
  // written as the character it is.
  elem.SetAttribute(u"v", u"\t𝄞");
  EXPECT_EQ(xmltesting::Saved(doc), "<?xml version=\"1.0\"?>\r\n<root><a v=\"&#09;𝄞\">𝄞</a><b/><c/></root>\r\n");
}

TEST_F(XMLTree, RefusesInvalidOperations) {
  const TXMLDocument other = Parsed("<o/>");
  const TXMLNode none;
  // Each call is wrapped in a function so that it runs inside EXPECT_THROW and not while the table
  // is built. The cases share one document, so each must fail without changing it for the next.
  const struct {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"member of none", [&] { none.NodeName(); }},
      {"child of none", [&] { none.FirstChild(); }},
      {"insert none", [&] { root.AppendChild(none); }},
      {"node of another document", [&] { root.AppendChild(other.DocumentElement()); }},
      {"node below itself", [&] { a.AppendChild(root); }},
      {"node into itself", [&] { a.AppendChild(a); }},
      {"second root", [&] { doc.AppendChild(doc.CreateElement(u"r2")); }},
      {"text at top level", [&] { doc.AppendChild(doc.CreateTextNode(u"t")); }},
      {"child of a text", [&] { doc.CreateTextNode(u"t").AppendChild(doc.CreateElement(u"x")); }},
      {"reference not a child", [&] { a.InsertBefore(doc.CreateElement(u"x"), b); }},
      {"remove a non-child", [&] { a.RemoveChild(b); }},
      {"element value", [&] { root.SetNodeValue(u"v"); }},
      {"element name", [&] { doc.CreateElement(u"1a"); }},
      {"empty name", [&] { doc.CreateElement(u""); }},
      {"name with a blank", [&] { doc.CreateElement(u"a b"); }},
      {"attribute name", [&] { root.SetAttribute(u"a<b", u"v"); }},
      {"declaration below the root", [&] { root.AppendChild(doc.CreateProcessingInstruction(u"xml", u"")); }},
      {"instruction data", [&] { doc.CreateProcessingInstruction(u"pi", u"a?>b"); }},
      {"copy a document", [&] { doc.ImportNode(other, true); }},
      {"text appended at top level", [&] { doc.AppendText(u"t"); }},
      {"text appended to a text", [&] { doc.CreateTextNode(u"t").AppendText(u"u"); }},
      {"copy appended as a second root", [&] { doc.AppendCopy(a, false); }},
      {"copy appended to none", [&] { none.AppendCopy(a, false); }},
  };
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.name);
    EXPECT_THROW(refused.call(), EXMLDOMError);
  }
  // The root's children are the same as at the start: b was not removed, and no refused node
  // stayed attached.
  EXPECT_EQ(Names(root), (std::vector<String>{u"a", u"b", u"c"}));
}

TEST(XMLTreeLifetime, NodesKeepTheirDocumentAlive) {
  // Declared outside the block so that it outlives the only document handle, which goes at the
  // closing brace.
  TXMLElement elem;
  {
    const TXMLDocument doc = Parsed("<r><e k=\"v\">t</e></r>");
    elem = doc.DocumentElement().FirstChild().AsElement();
  }
  EXPECT_EQ(elem.GetAttribute(u"k"), u"v");
  // The whole tree is still there, not just the element: its parent and, through the owner, the
  // root can be reached.
  EXPECT_EQ(elem.ParentNode().NodeName(), u"r");
  EXPECT_EQ(elem.OwnerDocument().DocumentElement().Text(), u"t");
}

TEST(XMLTreeLifetime, DocumentCopiesShareOneDocument) {
  const TXMLDocument doc = TXMLDocument::Create();
  const TXMLDocument same = doc;
  // Loading through one handle shows through the other. Both are const, which fixes the handle and
  // not the document it refers to.
  ASSERT_TRUE(same.LoadXML(u"<r/>"));
  EXPECT_EQ(doc.DocumentElement().NodeName(), u"r");
  // A default-constructed handle refers to no document; only Create makes an empty one that can be
  // loaded.
  EXPECT_FALSE(TXMLDocument());
}

}  // namespace
