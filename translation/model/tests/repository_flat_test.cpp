/*
 * Checks the free functions that reach the global repository by LCID, and reads the outcome back
 * through the repository object by language tag. The fixture starts the unit that owns this
 * repository, so a test begins with no records and fills it through the functions themselves.
 * Results hang on the order of calls: of several records with one source text, the one whose
 * source text changed last comes first, and expected lists are written in that order. The last
 * tests turn to the file functions and to the unit's own start and end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/rtl/atomicfile.h"
#include "testing/languages.h"
#include "translation/model/tests/repository_fixture.h"

namespace uvobase {
namespace {

using ::testing::kEnglish;
using ::testing::kFrench;
using ::testing::kGerman;
// A locale identifier the table does not know.
constexpr LCID kNoTag = 0x7777;

// The global repository of a started unit.
class RepositoryFlatTest : public RepositoryTest {
 protected:
  // The fixture's default start leaves the global repository out, so this one starts the units
  // further, through the one that makes it.
  RepositoryFlatTest() : RepositoryTest("Uvonewrepositoryengine") {}

  // Asked for anew at each use instead of being kept, because finalizing and initializing the unit
  // puts another object in its place.
  static ComPtr<IUVORepository> Rep() { return UVORepositoryGetRepository(); }

  // The translations GetString lists, and its answer.
  static std::pair<bool, std::vector<String>> Lookup(const String& Orig, LCID XlatLCID,
                                                     const String& Context = String()) {
    const auto list = MakeInterfaced<TUVOWideStringList>();
    // An entry put in beforehand shows that the call empties the list. Even the lookups that
    // answer false are expected to return it empty.
    list->Add(u"left over");
    const bool found = UVORepositoryGetString(Orig, kEnglish, list, XlatLCID, Context);
    std::vector<String> texts;
    for (Integer i = 0; i < list->Count(); ++i) texts.push_back(list->Get(i));
    return {found, texts};
  }
};

TEST_F(RepositoryFlatTest, AddStringAddsAPairOnlyOnce) {
  EXPECT_TRUE(UVORepositoryAddString(u"Open", kEnglish, u"Öffnen", kGerman, u""));
  // The two spellings differ in the letters f, n and e alone; the Ö is the same in both, so
  // nothing is shown here about folding letters outside ASCII.
  EXPECT_TRUE(UVORepositoryAddString(u"Open", kEnglish, u"ÖFFNEN", kGerman, u"")) << "ASCII case ignored";
  EXPECT_EQ(Rep()->GetRecCount(), 1);
  EXPECT_EQ(Rep()->GetLangList()->GetLang(0), u"en-US");

  EXPECT_TRUE(UVORepositoryAddString(u"Open", kEnglish, u"Öffnen", kGerman, u"menu"));
  EXPECT_EQ(Rep()->GetRecCount(), 2) << "another context is another record";
  // True means that the pair is in the repository afterwards, not that a record was made: this
  // repeat finds the one with context "menu" and the count stays at 2.
  EXPECT_TRUE(UVORepositoryAddString(u"Open", kEnglish, u"Öffnen", kGerman, u"menu"));
  EXPECT_EQ(Rep()->GetRecCount(), 2);

  // An LCID without a tag fails on the source side and on the translation side alike, and the
  // unchanged count shows that no half-filled record stays behind.
  EXPECT_FALSE(UVORepositoryAddString(u"Open", kNoTag, u"x", kGerman, u""));
  EXPECT_FALSE(UVORepositoryAddString(u"Open", kEnglish, u"x", kNoTag, u""));
  EXPECT_EQ(Rep()->GetRecCount(), 2);
}

TEST_F(RepositoryFlatTest, AddStringFillsARecordThatLacksTheTranslation) {
  UVORepositoryAddString(u"Save", kEnglish, u"Speichern", kGerman, u"");
  // The record of "Save" has no French text yet, so it takes this one and the count stays 1. A
  // second German text would not fit in the same way.
  EXPECT_TRUE(UVORepositoryAddString(u"Save", kEnglish, u"Enregistrer", kFrench, u""));
  EXPECT_EQ(Rep()->GetRecCount(), 1);
  EXPECT_EQ(Rep()->GetRecord(0)->Get(u"fr-FR"), u"Enregistrer");
  EXPECT_TRUE(Rep()->GetModified());
}

TEST_F(RepositoryFlatTest, GetStringListsTheTranslationsOfEveryRecordOfTheText) {
  UVORepositoryForceAddString(u"Line\r\nbreak", kEnglish, u"Zeile", kGerman, u"");
  UVORepositoryAddString(u"Close", kEnglish, u"Schließen", kGerman, u"");
  UVORepositoryAddString(u"Close", kEnglish, u"Zumachen", kGerman, u"door");
  UVORepositoryAddString(u"Close", kEnglish, u"Fermer", kFrench, u"window");

  // The record with context "door" was made after the one without context, so its "Zumachen" comes
  // first. The French text adds nothing to a German lookup.
  EXPECT_EQ(Lookup(u"Close", kGerman), std::make_pair(true, std::vector<String>{u"Zumachen", u"Schließen"}));
  EXPECT_EQ(Lookup(u"Close", kGerman, u"door"), std::make_pair(true, std::vector<String>{u"Zumachen"}));
  // The answer tells whether the text was found, not whether the list got an entry: "Close"
  // exists, but not in this context, so the result is true with an empty list.
  EXPECT_EQ(Lookup(u"Close", kGerman, u"nowhere"), std::make_pair(true, std::vector<String>{}));
  // The text was stored with CR LF and is asked for with LF; line breaks are matched whatever
  // their form.
  EXPECT_EQ(Lookup(u"Line\nbreak", kGerman), std::make_pair(true, std::vector<String>{u"Zeile"}));
  EXPECT_EQ(Lookup(u"Close", 0x0411), std::make_pair(false, std::vector<String>{})) << "no Japanese";
  EXPECT_EQ(Lookup(u"Missing", kGerman), std::make_pair(false, std::vector<String>{}));
  EXPECT_EQ(Lookup(u"", kGerman), std::make_pair(false, std::vector<String>{}));
}

TEST_F(RepositoryFlatTest, ReplaceStringReplacesTheFirstRecordWithTheOldTranslation) {
  UVORepositoryAddString(u"Cut", kEnglish, u"Ausschneiden", kGerman, u"");
  UVORepositoryAddString(u"Cut", kEnglish, u"Schneiden", kGerman, u"film");
  // An empty context matches a record of whatever context: the one that holds "Schneiden" has the
  // context "film" and is still replaced.
  EXPECT_TRUE(UVORepositoryReplaceString(u"Cut", kEnglish, u"Schneiden", kGerman, u"Kürzen", u""));
  EXPECT_EQ(Lookup(u"Cut", kGerman).second, (std::vector<String>{u"Kürzen", u"Ausschneiden"}));
  EXPECT_FALSE(UVORepositoryReplaceString(u"Cut", kEnglish, u"Schneiden", kGerman, u"x", u""));
  // "Ausschneiden" is there, but in the record without context. With "film" given, text, old
  // translation and context must meet in one record.
  EXPECT_FALSE(UVORepositoryReplaceString(u"Cut", kEnglish, u"Ausschneiden", kGerman, u"x", u"film"));
  EXPECT_FALSE(UVORepositoryReplaceString(u"Copy", kEnglish, u"Ausschneiden", kGerman, u"x", u""));
}

TEST_F(RepositoryFlatTest, SearchRecordLooksAtTheFirstRecordOfTheTextOnly) {
  UVORepositoryAddString(u"Paste", kEnglish, u"Einfügen", kGerman, u"edit");
  UVORepositoryAddString(u"Paste", kEnglish, u"Kleben", kGerman, u"glue");
  // Without a context the first record of the text is the answer, here "glue" since it was added
  // last. A given context is then compared with that record alone.
  const auto first = SearchRecord(u"Paste", kEnglish, u"");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetContext(), u"glue");
  EXPECT_EQ(SearchRecord(u"Paste", kEnglish, u"glue"), first);
  EXPECT_FALSE(SearchRecord(u"Paste", kEnglish, u"edit")) << "a later record is not considered";
  EXPECT_FALSE(SearchRecord(u"", kEnglish, u""));
  EXPECT_FALSE(SearchRecord(u"Paste", kNoTag, u""));
}

TEST_F(RepositoryFlatTest, ForceAddStringUpdatesTheFirstRecordOfTheText) {
  UVORepositoryAddString(u"Undo", kEnglish, u"Rückgängig", kGerman, u"edit");
  // The context does not select a record here but is written into it: "edit" becomes "history"
  // along with the new translation, and the count stays 1.
  EXPECT_TRUE(UVORepositoryForceAddString(u"Undo", kEnglish, u"Widerrufen", kGerman, u"history"));
  EXPECT_EQ(Rep()->GetRecCount(), 1);
  EXPECT_EQ(Rep()->GetRecord(0)->Get(u"de-DE"), u"Widerrufen");
  EXPECT_EQ(Rep()->GetRecord(0)->GetContext(), u"history");
  EXPECT_TRUE(UVORepositoryForceAddString(u"Redo", kEnglish, u"Wiederholen", kGerman, u""));
  EXPECT_EQ(Rep()->GetRecCount(), 2);
  EXPECT_FALSE(UVORepositoryForceAddString(u"Redo", kNoTag, u"x", kGerman, u""));
}

// The first record of a text, which the lookups and additions act on, is
// the one whose source text changed last, not the one made last.
TEST_F(RepositoryFlatTest, TheRecordChangedLastIsTheFirstOfItsText) {
  UVORepositoryAddString(u"Printer", kEnglish, u"Drucken", kGerman, u"");
  UVORepositoryAddString(u"Print", kEnglish, u"Ausdrucken", kGerman, u"");
  const auto corrected = SearchRecord(u"Printer", kEnglish, u"");
  ASSERT_TRUE(corrected);
  corrected->Put(u"en-US", u"Print");

  EXPECT_EQ(SearchRecord(u"Print", kEnglish, u""), corrected);
  EXPECT_EQ(Lookup(u"Print", kGerman).second, (std::vector<String>{u"Drucken", u"Ausdrucken"}));
  EXPECT_TRUE(UVORepositoryForceAddString(u"Print", kEnglish, u"Drucken!", kGerman, u""));
  EXPECT_EQ(corrected->Get(u"de-DE"), u"Drucken!");
}

TEST_F(RepositoryFlatTest, FileFunctionsNameOpenAndSaveTheRepository) {
  const String file = dir_.File(u"rep.tmx");
  UVORepositoryAddString(u"Help", kEnglish, u"Hilfe", kGerman, u"");
  // Saving under a name also makes it the repository's file name and clears the modified state.
  UVORepositorySaveAs(file);
  EXPECT_EQ(UVORepositoryGetFileName(), file);
  EXPECT_FALSE(UVORepositoryModified());

  // A name with no file behind it leaves the file name empty, and the record held in memory is
  // gone as well.
  UVORepositorySetFileName(dir_.File(u"missing.tmx"));
  EXPECT_EQ(UVORepositoryGetFileName(), u"");
  EXPECT_EQ(Rep()->GetRecCount(), 0);

  UVORepositorySetFileName(file);
  EXPECT_EQ(Rep()->GetRecCount(), 0) << "named, not read";
  UVORepositoryOpen();
  EXPECT_EQ(Rep()->GetRecCount(), 1);
  UVORepositoryAddString(u"About", kEnglish, u"Info", kGerman, u"");
  // Reading the file again here would lose "About", which is not saved yet, and the count would
  // fall back to 1.
  UVORepositoryOpen();
  EXPECT_EQ(Rep()->GetRecCount(), 2) << "an open repository is not read again";
  UVORepositorySave();
  EXPECT_NE(ReadFileBytes(file).find("Info"), std::string::npos);

  // The version set here does not outlast the save, which leaves the repository at
  // UVORepositoryTMXVersion.
  Rep()->SetVersion(1);
  UVORepositorySaveAs(dir_.File(u"copy.tmx"));
  EXPECT_EQ(Rep()->GetVersion(), UVORepositoryTMXVersion);
}

TEST_F(RepositoryFlatTest, TheUnitOwnsOneRepositoryAndItsSettings) {
  // This reference keeps the old object alive past Finalize. Its address therefore cannot be
  // reused, and comparing it with the new repository further down is meaningful.
  const ComPtr<IUVORepository> first = Rep();
  EXPECT_EQ(Rep(), first);
  UVORepositorySetDefaultVersion(5);
  EXPECT_EQ(UVORepositoryGetDefaultVersion(), 5);
  // Set to true so that the reset by Finalize can be seen.
  UVORepositoryFormattedXML = true;
  uvonewrepositoryengine::Finalize();
  EXPECT_FALSE(UVORepositoryFormattedXML);
  uvonewrepositoryengine::Initialize();
  EXPECT_NE(Rep(), first);
  EXPECT_EQ(UVORepositoryGetDefaultVersion(), UVORepositoryTMXVersion);
  EXPECT_EQ(first->GetRecCount(), 0) << "a repository still held stays usable";
}

}  // namespace
}  // namespace uvobase
