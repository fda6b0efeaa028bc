/*
 * Checks the markup schemas from three sides: a symbol manager's answers against small
 * hand-written tables, every entry and attribute looked up again by its own name, and the whole
 * element set against libxml2's table. The tests that walk whole schemas fetch each one with
 * TMLSchema::Find by public identifier and compare the pointers that lookups return, so finding a
 * different entry fails just as finding none does. The manager tests start from the default schema
 * and depend on the order of their SetSchemaFile calls. Scoped traces name the table row or entry
 * a failure belongs to.
 */
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>

#include <map>
#include <set>

#include "platform/markup/mlparser.h"
#include "platform/markup/mlschema.h"
#include "platform/rtl/utf8.h"

namespace markup {
namespace {

constexpr std::u16string_view kStrict = u"-//W3C//DTD HTML 4.01//EN";
constexpr std::u16string_view kTransitional = u"-//W3C//DTD HTML 4.01 Transitional//EN";
constexpr std::u16string_view kFrameset = u"-//W3C//DTD HTML 4.01 Frameset//EN";

std::string Lower(const String& name) {
  std::string s = rtl::StringToUtf8(name);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of non-ASCII characters are where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A std::set iterates in sorted order, so equal sets give equal strings: {"inline", "flow"}
// becomes "flow inline". Comparing these strings makes a failure print the words themselves.
std::string Words(const std::set<std::string>& set) {
  std::string s;
  for (const std::string& w : set) s += (s.empty() ? "" : " ") + w;
  return s;
}

TEST(MLSchemaTest, AnswersForTheTransitionalSchema) {
  TMLSymbolManager manager;
  // The rows below hold for this schema only; center, for one, is missing from the strict one. A
  // different default therefore stops the test here.
  ASSERT_EQ(manager.GetSchemaFile(), kTransitional);
  struct TEntry {
    const char16_t* Name;
    bool Empty;
    bool EndTagRequired;
  };
  // Only the first row has to name TEntry: the element type of the braced list is deduced from it,
  // and the nested braces convert to it. Empty and EndTagRequired are separate answers: br has no
  // content and needs no end tag, p may leave its end tag out, div may not.
  for (const TEntry& e : {TEntry{u"br", true, false},
                          {u"IMG", true, false},
                          {u"p", false, false},
                          {u"Li", false, false},
                          {u"td", false, false},
                          {u"tr", false, false},
                          {u"tbody", false, false},
                          {u"html", false, false},
                          {u"div", false, true},
                          {u"script", false, true},
                          {u"center", false, true}}) {
    SCOPED_TRACE(rtl::StringToUtf8(e.Name));
    const ComPtr<IWQEMLTag> tag = manager.GetTagFromHashList(e.Name);
    ASSERT_TRUE(tag);
    // Both sides are lowered, so the test does not depend on the letter case in which the schema
    // stores its names.
    EXPECT_EQ(Lower(tag->GetName()), Lower(e.Name));
    EXPECT_EQ(tag->GetEmpty(), e.Empty);
    EXPECT_EQ(tag->GetEndTagRequired(), e.EndTagRequired);
  }
  // Unknown and empty names answer a null tag instead of throwing.
  EXPECT_FALSE(manager.GetTagFromHashList(u"blink"));
  EXPECT_FALSE(manager.GetTagFromHashList(u""));

  struct TChild {
    const char16_t* Parent;
    const char16_t* Child;
    bool Contains;
  };
  // The answers are about direct children: table holds tbody and tbody holds tr, but table does
  // not hold tr. A child that the schema does not know (blink) and any child of an empty element
  // (br) answer false.
  for (const TChild& c : {TChild{u"p", u"p", false},
                          {u"li", u"li", false},
                          {u"ul", u"li", true},
                          {u"tr", u"tr", false},
                          {u"tbody", u"tr", true},
                          {u"table", u"tbody", true},
                          {u"table", u"tr", false},
                          {u"tr", u"td", true},
                          {u"td", u"table", true},
                          {u"p", u"div", false},
                          {u"a", u"a", false},
                          {u"p", u"ins", true},
                          {u"li", u"del", true},
                          {u"head", u"title", true},
                          {u"p", u"style", false},
                          {u"p", u"blink", false},
                          {u"br", u"b", false}}) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Parent) + " holds " + rtl::StringToUtf8(c.Child));
    // The parent goes in as a tag and the child as a name. The temporary ComPtr lives until the
    // end of the full expression, so the raw pointer stays valid during the call.
    EXPECT_EQ(manager.ContainsChild(manager.GetTagFromHashList(c.Parent).get(), c.Child), c.Contains);
  }

  const ComPtr<IWQEMLTag> td = manager.GetTagFromHashList(u"TD");
  const ComPtr<IWQEMLTagAttribute> valign = td->GetAttributeByName(u"VALIGN");
  ASSERT_TRUE(valign);
  std::vector<String> values;
  for (Integer i = 0; i < valign->GetValueCount(); ++i) values.push_back(valign->GetValue(i));
  // Comparing vectors also fixes the order of the values, which index-based callers see.
  EXPECT_EQ(values, std::vector<String>({u"top", u"middle", u"bottom", u"baseline"}));
  EXPECT_EQ(td->GetAttributeByName(u"bgcolor")->GetValueCount(), 0);  // any colour
  // An attribute that the tag lacks is null, whereas bgcolor above exists and merely has no fixed
  // list of values.
  EXPECT_FALSE(td->GetAttributeByName(u"href"));
  // Four values take the indexes 0 to 3, so 4 is the first one out of range.
  EXPECT_THROW(valign->GetValue(4), rtl::EListError);

  const ComPtr<IWQEMLTag> b = manager.GetTagFromHashList(u"b");
  std::set<std::string> groups;
  for (Integer i = 0; i < b->GetGroupCount(); ++i) groups.insert(rtl::StringToUtf8(b->GetGroup(i)));
  // The groups were collected into a set, so their order in the schema does not matter and the
  // expected text is alphabetical.
  EXPECT_EQ(Words(groups), "flow fontstyle inline");
}

// Every attribute of every entry is found by its name in any letter case,
// and a name that differs from all of them by its first letter finds none.
TEST(MLSchemaTest, EveryAttributeIsFoundByItsNameInAnyCase) {
  for (const std::u16string_view id : {kStrict, kTransitional, kFrameset}) {
    for (const ComPtr<TMLTag>& tag : TMLSchema::Find(id)->Tags()) {
      for (Integer i = 0; i < tag->GetAttributeCount(); ++i) {
        const ComPtr<IWQEMLTagAttribute> attribute = tag->GetAttribute(i);
        std::string upper = rtl::StringToUtf8(attribute->GetName());
        SCOPED_TRACE(Lower(tag->GetName()) + " " + upper);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The pointers are compared, so the lookup must return this very attribute and not another
        // whose name matches too.
        EXPECT_EQ(tag->FindAttribute(upper), attribute.get());
        EXPECT_EQ(tag->FindAttribute(Lower(attribute->GetName())), attribute.get());
        // With the prefix the name still ends like a real one, so a lookup that compared only the
        // tail would fail here.
        EXPECT_FALSE(tag->FindAttribute("quor_" + upper));
      }
      EXPECT_FALSE(tag->FindAttribute(""));
    }
  }
}

TEST(MLSchemaTest, SchemasAreNamedByTheirPublicIdentifiers) {
  TMLSymbolManager manager;
  // A refused identifier must leave the schema in force untouched, which the next line checks.
  EXPECT_FALSE(manager.SetSchemaFile(u"-//W3C//DTD HTML 9//EN"));
  EXPECT_EQ(manager.GetSchemaFile(), kTransitional);
  ASSERT_TRUE(manager.SetSchemaFile(kStrict));
  // The same manager now answers from the new schema: center is gone, and td remains but has lost
  // bgcolor.
  EXPECT_FALSE(manager.GetTagFromHashList(u"center"));
  EXPECT_FALSE(manager.GetTagFromHashList(u"td")->GetAttributeByName(u"bgcolor"));
  ASSERT_TRUE(manager.SetSchemaFile(kFrameset));
  // In the frameset schema html holds frameset in the place of body.
  EXPECT_TRUE(manager.ContainsChild(manager.GetTagFromHashList(u"html").get(), u"frameset"));
  EXPECT_FALSE(manager.ContainsChild(manager.GetTagFromHashList(u"html").get(), u"body"));
}

// Every entry is found by its name in either encoding and any letter case,
// and names that differ from one only by a character, a length or a letter
// outside ASCII find none.
TEST(MLSchemaTest, EveryEntryIsFoundByItsNameAlone) {
  for (const std::u16string_view id : {kStrict, kTransitional, kFrameset}) {
    const TMLSchema* schema = TMLSchema::Find(id);
    ASSERT_TRUE(schema);
    for (const ComPtr<TMLTag>& tag : schema->Tags()) {
      const std::string lower = Lower(tag->GetName());
      SCOPED_TRACE(rtl::StringToUtf8(id) + " " + lower);
      const String name = rtl::Utf8ToString(lower);
      String mixed = tag->GetName();
      // Only the first letter is lowered, so a name stored in capitals becomes mixed: TABLE gives
      // tABLE.
      mixed[0] = static_cast<char16_t>(std::tolower(mixed[0]));
      EXPECT_EQ(schema->FindTag(lower), tag.get());
      EXPECT_EQ(schema->FindTag(StringView(name)), tag.get());
      EXPECT_EQ(schema->FindTag(StringView(mixed)), tag.get());
      EXPECT_EQ(schema->FindTag(StringView(tag->GetName())), tag.get());
      // A changed name may happen to be another entry, as tbody without its first letter is body.
      // So the UTF-16 and UTF-8 lookups are only required to agree here, not to find nothing.
      for (const String& miss :
           {name + u"x", name.substr(1), u"\u00e9" + name, name + u"\u00c9", name.substr(0, 1) + u"\u0131"})
        EXPECT_EQ(schema->FindTag(StringView(miss)), schema->FindTag(rtl::StringToUtf8(miss)))
            << rtl::StringToUtf8(miss);
      // No element name holds this letter, so here the result must be null and not merely the same
      // in both encodings.
      EXPECT_FALSE(schema->FindTag(StringView(u"\u00e9" + name)));
    }
    // An entry's name written twice: a lookup that stopped comparing at the entry's length would
    // find blockquote.
    EXPECT_FALSE(schema->FindTag(StringView(u"blockquoteblockquote")));
    EXPECT_FALSE(schema->FindTag(StringView()));
  }
}

TEST(MLSchemaTest, HashIgnoresLetterCase) {
  EXPECT_EQ(Hash(u"TABLE"), Hash(u"table"));
  EXPECT_EQ(Hash(u"asp:TextBox"), Hash(u"ASP:textbox"));
  // Letter case is ignored outside ASCII too.
  EXPECT_EQ(Hash(u"\u00c9t\u00c9"), Hash(u"\u00e9t\u00e9"));
  // Different names may share a hash in general; these pairs check that an added letter and a
  // changed last letter count.
  EXPECT_NE(Hash(u"table"), Hash(u"tables"));
  EXPECT_NE(Hash(u"td"), Hash(u"th"));
}

// Every element of every schema against libxml2's HTML element table. The
// differences listed are where that table departs from the W3C definitions
// the schemas are generated from: it keeps one table for all three, leaves
// out the inclusions (ins, del), the exclusions of a, label, button, dir and
// menu, the implied tbody, a few children and attributes (mouse moves,
// area's common ones, some deprecated ones), and requires the end tags of tbody, td and tr.
TEST(MLSchemaTest, AgreesWithLibxml2sElementTable) {
  const std::set<std::string> kEndTagRequiredByLibxml2 = {"tbody", "td", "tr"};
  const std::set<std::string> kBlock = {"address", "blockquote", "center",   "dir", "div", "dl",  "fieldset", "form",
                                        "h1",      "h2",         "h3",       "h4",  "h5",  "h6",  "hr",       "isindex",
                                        "menu",    "noframes",   "noscript", "ol",  "p",   "pre", "table",    "ul"};
  // Children that the schema allows and libxml2 does not list, by parent. The differences are
  // compared as whole sets, so an entry that no longer applies fails the test just as a new
  // difference does.
  const std::map<std::string, std::set<std::string>> kOnlyOurs = {
      {"pre", {"button", "input", "label", "select", "textarea"}}, {"form", {"dl"}}};
  const std::map<std::string, std::set<std::string>> kOnlyLibxml2 = {
      {"a", {"a"}},
      {"button", {"a", "button", "fieldset", "form", "iframe", "input", "isindex", "label", "select", "textarea"}},
      {"label", {"label"}},
      {"dir", kBlock},
      {"menu", kBlock},
      {"table", {"tr"}},
      {"noframes", {"body"}},
      {"html", {"frameset"}}};
  // Unlike the child lists, an entry here only excuses an attribute that libxml2 does not know; it
  // does not require the difference to exist.
  const std::map<std::string, std::set<std::string>> kAttributesNotInLibxml2 = {
      {"applet", {"code", "object"}},
      {"caption", {"align"}},
      {"img", {"border", "hspace", "vspace"}},
      {"li", {"type", "value"}},
      {"area",
       {"id", "class", "style", "title", "lang", "dir", "onclick", "ondblclick", "onmousedown", "onmouseup",
        "onmouseover", "onmouseout", "onkeypress", "onkeydown", "onkeyup"}}};

  for (const std::u16string_view id : {kStrict, kTransitional, kFrameset}) {
    const TMLSchema* schema = TMLSchema::Find(id);
    ASSERT_TRUE(schema);
    for (const ComPtr<TMLTag>& tag : schema->Tags()) {
      const std::string name = Lower(tag->GetName());
      SCOPED_TRACE(rtl::StringToUtf8(id) + " " + name);
      const htmlElemDesc* desc = htmlTagLookup(reinterpret_cast<const xmlChar*>(name.c_str()));
      ASSERT_NE(desc, nullptr);
      EXPECT_EQ(tag->GetEmpty(), desc->empty != 0);
      if (!tag->GetEmpty()) {
        // Only the value 1 in endTag counts as an end tag that may be left out. For td libxml2
        // requires one, so the exception list turns the expected answer to false. Empty elements
        // are skipped, as they have no end tag.
        EXPECT_EQ(tag->GetEndTagRequired(), desc->endTag != 1 && !kEndTagRequiredByLibxml2.contains(name));
      }
      // Emptiness and end tags are compared for all three schemas, children and attributes for
      // this one alone: libxml2's single table also lists what the strict schema lacks, such as
      // center.
      if (id != kTransitional) continue;

      std::set<std::string> ours;
      for (const ComPtr<TMLTag>& child : schema->Tags())
        if (TMLSchema::ContainsChild(*tag, *child)) ours.insert(Lower(child->GetName()));
      std::set<std::string> theirs;
      // The list ends with a null pointer and may itself be null, so both are tested.
      for (const char* const* sub = desc->subelts; sub && *sub; ++sub) theirs.insert(*sub);
      std::set<std::string> onlyOurs, onlyTheirs;
      for (const std::string& c : ours)
        if (!theirs.contains(c) && c != "ins" && c != "del") onlyOurs.insert(c);
      // libxml2 lists embed, which HTML 4.01 does not define.
      for (const std::string& c : theirs)
        if (!ours.contains(c) && c != "embed") onlyTheirs.insert(c);
      EXPECT_EQ(Words(onlyOurs), Words(kOnlyOurs.contains(name) ? kOnlyOurs.at(name) : std::set<std::string>()));
      EXPECT_EQ(Words(onlyTheirs),
                Words(kOnlyLibxml2.contains(name) ? kOnlyLibxml2.at(name) : std::set<std::string>()));

      // Attributes both ways.
      std::set<std::string> attributes;
      for (Integer i = 0; i < tag->GetAttributeCount(); ++i) {
        const std::string attribute = rtl::StringToUtf8(tag->GetAttribute(i)->GetName());
        attributes.insert(attribute);
        // The last argument makes libxml2 accept deprecated attributes as well, which the
        // transitional schema still has.
        const bool known =
            htmlAttrAllowed(desc, reinterpret_cast<const xmlChar*>(attribute.c_str()), 1) != HTML_INVALID;
        const bool gap = attribute == "onmousemove" || (kAttributesNotInLibxml2.contains(name) &&
                                                        kAttributesNotInLibxml2.at(name).contains(attribute));
        EXPECT_TRUE(known || gap) << attribute;
      }
      // The other direction: what libxml2 lists as optional, deprecated or required must be in the
      // schema. The charset attribute of meta is newer than HTML 4.01 and is let through.
      for (const char* const* list : {desc->attrs_opt, desc->attrs_depr, desc->attrs_req})
        for (const char* const* a = list; a && *a; ++a)
          EXPECT_TRUE(attributes.contains(*a) || (name == "meta" && std::string_view(*a) == "charset")) << *a;
    }
  }
}

}  // namespace
}  // namespace markup
