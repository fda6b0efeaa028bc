// The project model (projects, languages, the owning list, personalities)
// and the ini-file view of an XML element.
#include "platform/rtl/stringlist.h"
#include "testing/strings.h"
#include "translation/model/tests/uvoprojectfile_fixture.h"
#include "translation/model/uvoprojectfile_xmlini.h"

namespace uvobase::projecttest {
namespace {

using testing::Lines;
using testing::LinesOf;

// Two different locales are tried so that a fixed default could not pass for both. The settings
// are pinned before the project is built, so the locale is in force by the time the constructor
// runs.
TEST(UvoprojectfileModel, ANewProjectIsWritableInTheThreadLocaleAndEmpty) {
  for (const LCID locale : {0x0804u, 0x0407u}) {
    testing::PinnedSettings pinned({.ThreadLocale = locale});
    const TUVOBaseProjectFile project(u"/p/x.kvwproj");
    EXPECT_EQ(project.BaseLang(), locale);
    EXPECT_FALSE(project.ReadOnly());
    EXPECT_EQ(project.LangCount(), 0);
    EXPECT_EQ(project.SourceFiles().Count(), 0);
    EXPECT_EQ(project.FileName(), u"/p/x.kvwproj");
  }
}

// 0x0804 is added twice and nothing is merged: the search answers 0, the first match, while index
// 2 still holds the second entry with its own extension "CHT".
TEST(UvoprojectfileModel, LanguagesAreFoundFirstFirstAndClearedTogether) {
  TUVOBaseProjectFile project(u"x.kvwproj");
  project.AddLang(0x0804).SetExt(u"CHS");
  project.AddLang(0x0407).SetExt(u"DEU");
  project.AddLang(0x0804).SetExt(u"CHT");
  EXPECT_EQ(project.IndexOfLang(0x0804), 0);
  EXPECT_EQ(project.IndexOfLang(0x0407), 1);
  EXPECT_EQ(project.IndexOfLang(0x0409), -1);
  EXPECT_EQ(project.GetLang(2).Ext(), u"CHT");
  EXPECT_TRUE(project.GetLang(2).XlatPath().empty());
  // Three languages take the indices 0 to 2, so 3 is the first one past the end. An index out of
  // range raises an exception, whereas a failed search answers -1.
  EXPECT_THROW(project.GetLang(3), EListError);
  project.ClearLang();
  EXPECT_EQ(project.LangCount(), 0);
}

// A project that tells when it is saved and when it goes.
class TWatchedProject : public TUVOBaseProjectFile {
 public:
  // The counter and the flag are held by reference because the test reads them after the project
  // has been freed. Both must outlive the project, since its destructor writes to the flag.
  TWatchedProject(const String& FileName, int& Saves, bool& Freed)
      : TUVOBaseProjectFile(FileName), saves_(Saves), freed_(Freed) {}
  ~TWatchedProject() override { freed_ = true; }
  // Counts the call in place of the base class's save, so the test can see which projects the list
  // reaches.
  void Save() override { ++saves_; }

 private:
  int& saves_;
  bool& freed_;
};

TEST(UvoprojectfileModel, TheListOwnsItsProjectsAndSavesTheWritableOnes) {
  TUVOBaseProjectFileList list;
  list.Add(u"a.kvwproj");
  int saves = 0;
  bool firstFreed = false;
  bool secondFreed = false;
  // The plain project at index 0 is replaced before the list is saved. The watched project is then
  // the only one the save can reach, which makes the expected count exactly 1.
  list.SetProject(0, std::make_unique<TWatchedProject>(u"b.kvwproj", saves, firstFreed));
  EXPECT_EQ(list.GetProject(0).FileName(), u"b.kvwproj");
  list.Save();
  EXPECT_EQ(saves, 1);

  list.SetProject(0, std::make_unique<TWatchedProject>(u"c.kvwproj", saves, secondFreed));
  EXPECT_TRUE(firstFreed) << "the project replaced is freed";
  const TUVOBaseProjectFile& other = list.Add(u"d.kvwproj");
  // The list is searched by the object's address, not by its file name. A null pointer matches
  // nothing and gives -1.
  EXPECT_EQ(list.IndexOf(&other), 1);
  EXPECT_EQ(list.IndexOf(nullptr), -1);
  EXPECT_THROW(list.GetProject(2), EListError);
  // The list is declared before the flags and so would be destroyed after them. Clearing it here
  // frees the watched project while the flag its destructor sets still exists.
  list.Clear();
  EXPECT_TRUE(secondFreed);
  EXPECT_EQ(list.Count(), 0);
}

// Index 0 answers both an empty identifier and an unknown one, so callers cannot tell the two
// apart by the index. The known identifiers take 1 to 7, and a change of their order would show
// here.
TEST(UvoprojectfileModel, PersonalitiesAreMatchedIgnoringCase) {
  const struct {
    const char16_t* identifier;
    Integer index;
  } cases[] = {
      {u"", 0},
      {u"Unknown.Personality", 0},
      {u"default.personality", 1},
      {u"Marosk.Personality", 2},
      {u"MaroskDotNet.Personality", 3},
      {u"TARNWICK.PERSONALITY", 4},
      {u"W32ResourceDLL.Personality", 5},
      {u"DotNetResourceDLL.Personality", 6},
      {u"rqv.personality", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(PersonalityIndex(c.identifier), c.index) << Utf8(c.identifier);
}

// The lookup has two steps: the Personality option under PersonalityInfo gives a tag name, then
// the root's child with that tag is the result. Each case expecting null breaks one condition: the
// named element is absent, there is no PersonalityInfo, the name is empty, or the root has another
// tag.
TEST(UvoprojectfileModel, ThePersonalityNodeIsNamedInPersonalityInfo) {
  const struct {
    std::string xml;
    const char16_t* found;  // the tag found, or null for none
  } cases[] = {
      {OldProject("RQV.Personality", "<Options/>"), u"RQV.Personality"},
      {"<QuorvanProject><PersonalityInfo>" + Section("Option", {{"Personality", "A"}}) +
           "</PersonalityInfo><B/></QuorvanProject>",
       nullptr},
      {"<QuorvanProject><A/></QuorvanProject>", nullptr},
      {"<QuorvanProject><PersonalityInfo>" + Section("Option", {{"Personality", ""}}) +
           "</PersonalityInfo><A/></QuorvanProject>",
       nullptr},
      {"<Other><PersonalityInfo>" + Section("Option", {{"Personality", "A"}}) + "</PersonalityInfo><A/></Other>",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    const xml::TXMLDocument doc = xml::TXMLDocument::Create();
    // Stops the test when the sample does not parse, since a lookup in an unloaded document could
    // also find nothing and pass for the wrong reason.
    ASSERT_TRUE(doc.LoadXML(Utf8ToString(c.xml)));
    const xml::TXMLElement node = TUVOBaseProjectFileList::GetPersonalityNode(doc);
    if (c.found)
      EXPECT_EQ(node ? node.TagName() : u"(none)", c.found);
    else
      EXPECT_FALSE(node);
  }
}

// --- The ini-file view ---

class XmlIniFileTest : public ::testing::Test {
 protected:
  // A plain EXPECT is used because the fatal ASSERT macros return without a value and cannot stand
  // in a function that returns a document.
  static xml::TXMLDocument NewDocument() {
    const xml::TXMLDocument doc = xml::TXMLDocument::Create();
    EXPECT_TRUE(doc.LoadXML(u"<r/>"));
    return doc;
  }
  // The element's content as written.
  std::string Content() const {
    // Cuts from after the first "<r>" to the last "</r>". For "<r><S/></r>" start is 0 and the end
    // tag is at 7, so 7 - 0 - 3 = 4 characters remain: "<S/>". A root written without a separate
    // start tag gives an empty string.
    const std::string text = Utf8(doc_.XML());
    const std::size_t start = text.find("<r>");
    return start == std::string::npos ? "" : text.substr(start + 3, text.rfind("</r>") - start - 3);
  }

  // Must stay declared before ini_, whose initialiser takes this document's root element; members
  // are initialised in the order of their declaration.
  xml::TXMLDocument doc_ = NewDocument();
  TXmlIniFile ini_{doc_.DocumentElement()};
};

TEST_F(XmlIniFileTest, KeysAreElementsNamedAfterTheirSectionWithNormalisedNames) {
  ini_.WriteString(u"My Section", u"A\\B", u"v");
  ini_.WriteInteger(u"Options", u"LCID", 1033);
  ini_.WriteBool(u"Options", u"On", true);
  ini_.WriteBool(u"Options", u"Off", false);
  // "A B" and the earlier "A\B" both normalise to "A_B", so this write changes the existing key
  // instead of adding a second one.
  ini_.WriteString(u"My Section", u"A B", u"changed");
  EXPECT_EQ(Content(),
            "<My_Section><My_Section Name=\"A_B\">changed</My_Section></My_Section>"
            "<Options><Options Name=\"LCID\">1033</Options><Options Name=\"On\">True</Options>"
            "<Options Name=\"Off\">False</Options></Options>");
  // Reading normalises names as writing does, so a backslash in the section name finds the section
  // that was written with a space.
  EXPECT_EQ(ini_.ReadString(u"My\\Section", u"A_B", u"none"), u"changed");
  EXPECT_EQ(ini_.ReadString(u"my_section", u"A_B", u"none"), u"none") << "section tags match exactly";
  EXPECT_EQ(ini_.ReadString(u"Options", u"Missing", u"none"), u"none");
}

TEST_F(XmlIniFileTest, NumbersAndBooleansReadOnlyWhatTheyWrite) {
  ASSERT_TRUE(doc_.LoadXML(Utf8ToString("<r>" +
                                        Section("S", {{"dec", "1033"},
                                                      {"hex", "$10"},
                                                      {"bad", "12a"},
                                                      {"empty", ""},
                                                      {"True", "True"},
                                                      {"true", "true"},
                                                      {"one", "1"}}) +
                                        "</r>")));
  // The document was loaded anew after ini_ took its root element, so a new view is made on the
  // present root.
  TXmlIniFile ini(doc_.DocumentElement());
  EXPECT_EQ(ini.ReadInteger(u"S", u"dec", -1), 1033);
  EXPECT_EQ(ini.ReadInteger(u"S", u"hex", -1), 16);
  EXPECT_EQ(ini.ReadInteger(u"S", u"bad", -1), -1);
  EXPECT_EQ(ini.ReadInteger(u"S", u"missing", -1), -1);
  EXPECT_TRUE(ini.ReadBool(u"S", u"True", false));
  // The default is the opposite of the expected answer, which shows that the stored text decided.
  // Only the exact text "True" reads as true; other text such as "true" or "1" reads as false, and
  // an empty or missing value gives the default.
  EXPECT_FALSE(ini.ReadBool(u"S", u"true", true));
  EXPECT_FALSE(ini.ReadBool(u"S", u"one", true));
  EXPECT_TRUE(ini.ReadBool(u"S", u"empty", true));
  EXPECT_TRUE(ini.ReadBool(u"S", u"missing", true));
}

TEST_F(XmlIniFileTest, SectionsListTheirTextKeysInDocumentOrder) {
  ASSERT_TRUE(doc_.LoadXML(
      u"<r><S><S Name=\"b\">2</S><S Name=\"a\">1</S><S Name=\"e\"/><S Name=\"x\"><y/></S><!--c--></S><T/></r>"));
  TXmlIniFile ini(doc_.DocumentElement());
  TStringList strings;
  strings.Add(u"old");
  // The old entry shows that the list is emptied before the keys are filled in. The empty key "e"
  // is listed, while the comment inside the section is passed over.
  ini.ReadSection(u"S", strings);
  EXPECT_EQ(LinesOf(strings), (Lines{u"b", u"a", u"e"})) << "a key holding an element is no key";
  ini.ReadSectionValues(u"S", strings);
  EXPECT_EQ(LinesOf(strings), (Lines{u"b=2", u"a=1", u"e="}));
  ini.ReadSections(strings);
  EXPECT_EQ(LinesOf(strings), (Lines{u"b=2", u"a=1", u"e=", u"S", u"T"})) << "appended, not replaced";
  EXPECT_TRUE(ini.SectionExists(u"S"));
  EXPECT_FALSE(ini.SectionExists(u"T")) << "a section without keys";
  // A missing section still empties the list, so no keys from an earlier call are left in it.
  ini.ReadSection(u"Missing", strings);
  EXPECT_EQ(strings.Count(), 0);
}

TEST_F(XmlIniFileTest, ErasingWhatIsMissingChangesNothing) {
  ini_.WriteString(u"S", u"a", u"1");
  ini_.WriteString(u"S", u"b", u"2");
  ini_.WriteString(u"T", u"c", u"3");
  // Taken before the failed deletions so that a section created merely by looking for it would
  // show as a difference.
  const std::string before = Content();
  ini_.DeleteKey(u"S", u"missing");
  ini_.DeleteKey(u"Missing", u"a");
  ini_.EraseSection(u"Missing");
  EXPECT_EQ(Content(), before);
  ini_.DeleteKey(u"S", u"a");
  ini_.EraseSection(u"T");
  EXPECT_EQ(Content(), "<S><S Name=\"b\">2</S></S>");
}

}  // namespace
}  // namespace uvobase::projecttest
