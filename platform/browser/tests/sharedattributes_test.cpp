// Elements read with the same attributes share one list: an edit of one of
// them, and its undo and redo, leaves every other element as it was read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/browser/dom.h"
#include "platform/browser/serialize.h"
#include "platform/rtl/utf8.h"

namespace browser {
namespace {

// Each element's attributes as "name=value'quote" in their order.
std::vector<std::string> AttributesOf(const std::vector<Element*>& Elements) {
  std::vector<std::string> lists;
  for (const Element* e : Elements) {
    std::string list;
    for (const Attribute& a : e->Attributes()) {
      list += rtl::StringToUtf8(a.Name()) + "=" + rtl::StringToUtf8(a.Value()) + "'" +
              static_cast<char>(a.Quote() == 0 ? '0' : a.Quote()) + " ";
    }
    lists.push_back(list);
  }
  return lists;
}

// Twins carry a short value and one held out of place, and the designer's
// markers, which the parse holds back and adds itself.
constexpr char16_t kTwins[] =
    u"<body><p class=c title='a longer value' quor_m=\"x\">1</p>"
    u"<p class=c title='a longer value' quor_m=\"x\">2</p>"
    u"<p class=c title='a longer value' quor_m=\"x\">3</p></body>";

TEST(SharedAttributes, AnEditOfOneTwinLeavesTheOthersThroughUndoAndRedo) {
  struct Edit {
    const char* what;
    std::size_t twin;
    void (*make)(Document&, Element&);
  };
  const Edit edits[] = {
      {"value set short", 0, [](Document&, Element& E) { E.setAttribute(u"class", u"d"); }},
      {"value set long", 1, [](Document&, Element& E) { E.setAttribute(u"title", u"another longer value"); }},
      {"marker set", 2, [](Document&, Element& E) { E.setAttribute(u"quor_m", u"y"); }},
      {"removed", 1, [](Document&, Element& E) { E.removeAttribute(u"title"); }},
      {"added", 0, [](Document&, Element& E) { E.setAttribute(u"id", u"an id long enough"); }},
      {"class name", 1, [](Document&, Element& E) { E.setClassName(u"e"); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    Document doc;
    doc.Load(kTwins);
    const std::vector<Element*> twins = doc.getElementsByTagName(u"p");
    ASSERT_EQ(twins.size(), 3u);
    const std::vector<std::string> read = AttributesOf(twins);
    ASSERT_EQ(read[0], read[1]);
    ASSERT_EQ(read[1], read[2]);
    const String html = DocumentHTML(doc);

    edit.make(doc, *twins[edit.twin]);
    const std::vector<std::string> edited = AttributesOf(twins);
    EXPECT_NE(edited[edit.twin], read[edit.twin]);
    for (std::size_t i = 0; i < twins.size(); ++i) {
      if (i != edit.twin) {
        EXPECT_EQ(edited[i], read[i]) << "twin " << i;
      }
    }

    while (doc.Undo()) {
    }
    EXPECT_EQ(AttributesOf(twins), read);
    EXPECT_EQ(DocumentHTML(doc), html);
    while (doc.Redo()) {
    }
    EXPECT_EQ(AttributesOf(twins), edited);
  }
}

// Elements of the designer's markers alone take the list of the first read
// alike without making one: each is still edited apart, and markers written
// otherwise make a list of their own.
TEST(SharedAttributes, TwinsOfMarkersAloneAreEditedApart) {
  constexpr char16_t kMarked[] =
      u"<body><p quor_m=\"x\" quor_n='a longer value'>1</p><p quor_m=\"x\" quor_n='a longer value'>2</p>"
      u"<p quor_n='a longer value' quor_m=\"x\">3</p><p quor_m=\"x\" quor_n='a longer value'>4</p></body>";
  for (std::size_t twin : {0u, 1u, 3u}) {
    Document doc;
    doc.Load(kMarked);
    const std::vector<Element*> marked = doc.getElementsByTagName(u"p");
    ASSERT_EQ(marked.size(), 4u);
    const std::vector<std::string> read = AttributesOf(marked);
    EXPECT_EQ(read[0], "quor_m=x'\" quor_n=a longer value'' ");
    EXPECT_EQ(read[1], read[0]);
    EXPECT_EQ(read[2], "quor_n=a longer value'' quor_m=x'\" ");
    EXPECT_EQ(read[3], read[0]);
    marked[twin]->setAttribute(u"quor_m", u"y");
    std::vector<std::string> expected = read;
    expected[twin] = "quor_m=y'\" quor_n=a longer value'' ";
    EXPECT_EQ(AttributesOf(marked), expected) << twin;
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(AttributesOf(marked), read) << twin;
  }
}

// Every twin edited in turn, then each undone: a list copied apart goes on
// from its copy, and the last to hold the read one may change it.
TEST(SharedAttributes, EveryTwinEditedAndUndoneInTurn) {
  Document doc;
  doc.Load(kTwins);
  const std::vector<Element*> twins = doc.getElementsByTagName(u"p");
  const std::vector<std::string> read = AttributesOf(twins);
  for (Element* e : twins) e->setAttribute(u"title", e->innerText() + u" is longer than seven");
  const std::vector<std::string> edited = AttributesOf(twins);
  EXPECT_NE(edited[0], edited[1]);
  EXPECT_NE(edited[1], edited[2]);
  for (std::size_t undone = 1; undone <= twins.size(); ++undone) {
    ASSERT_TRUE(doc.Undo());
    const std::vector<std::string> now = AttributesOf(twins);
    for (std::size_t i = 0; i < twins.size(); ++i) {
      EXPECT_EQ(now[i], i + undone >= twins.size() ? read[i] : edited[i]) << "twin " << i << " after " << undone;
    }
  }
}

}  // namespace
}  // namespace browser
