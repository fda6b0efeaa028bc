/*
 * Checks how a translation repository goes to TMX files and comes back: the exact bytes written,
 * the records and language indexes built on reading, and the state left behind when a load or save
 * fails. Typically a test builds a repository in memory, saves it into the fixture's temporary
 * folder, then compares the bytes or loads them into a second repository and compares both through
 * Contents. The clock is pinned to one instant, so the stamps in the header are fixed text. The
 * global UVORepositoryFormattedXML decides the indentation when a file is written, and the fixture
 * puts it back after a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/win/registry.h"
#include "testing/languages.h"
#include "testing/pinnedclock.h"
#include "translation/model/tests/repository_fixture.h"
#include "translation/model/tests/uvoxmlutils_xmllint.h"

namespace uvobase {
namespace {

using ::testing::ElementsAre;

using ::testing::kDe;
using ::testing::kEn;
// The same instant is spelt out as 20240301T120003Z in the expected headers below, so the two have
// to change together.
const TDateTime kNowUTC = EncodeDateTime(2024, 3, 1, 12, 0, 3, 0);

// Used both as the expected start of saved files and as the start of hand-made input, line breaks
// included.
const std::string kProlog =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\r\n";
// Compared byte for byte, so the order of the attributes counts. The two en-US values fit Sample;
// a repository without languages writes both attributes empty.
const std::string kHeaderAttributes =
    "creationtool=\"Quorvan Uvo\" creationtoolversion=\"9.0\" segtype=\"sentence\" datatype=\"plaintext\" "
    "creationdate=\"20240301T120003Z\" adminlang=\"en-US\" srclang=\"en-US\" changedate=\"20240301T120003Z\"";

// A TMX file of the given units with a header.
std::string TMXFile(const std::string& Units) {
  // The creation tool differs from the one the repository writes itself, so a test can tell by
  // Author() that the header was really read.
  return kProlog + "<tmx version=\"1.4\"><header creationtool=\"Other\"/><body>" + Units + "</body></tmx>";
}

// A unit in Count languages, each spelt in two letter cases.
std::string ManyLanguages(Integer Count) {
  // A Count of 2 gives four variants, x-l0, X-L0, x-l1 and X-L1, which must still count as two
  // languages. This shows that the language limit applies to languages compared without letter
  // case, not to the number of variants.
  std::string unit = "<tu>";
  for (Integer i = 0; i < Count; ++i) {
    const std::string n = std::to_string(i);
    unit += "<tuv xml:lang=\"x-l" + n + "\"><seg>a</seg></tuv><tuv xml:lang=\"X-L" + n + "\"><seg>b</seg></tuv>";
  }
  return unit + "</tu>";
}

// Every record in record order: its texts in every language, its context and
// comments, so that two repositories can be compared whole.
std::vector<String> Contents(const ComPtr<TUVORepository>& Rep) {
  // A record with a comment gives a line such as [ctx] de-DE=Zeile/note. Since the languages are
  // printed by name and in list order, repositories that differ merely in their language list or
  // its order compare as different.
  std::vector<String> lines;
  const auto langs = Rep->GetLangList();
  for (Integer i = 0; i < Rep->GetRecCount(); ++i) {
    const auto rec = Rep->GetRecord(i);
    // The context is bracketed, so an empty one still shows, as [].
    String line = u"[" + rec->GetContext() + u"]";
    for (Integer l = 0; l < langs->GetCount(); ++l)
      line += u" " + langs->GetLang(l) + u"=" + rec->Get(langs->GetLang(l)) + u"/" + rec->GetComment(langs->GetLang(l));
    lines.push_back(line);
  }
  return lines;
}

// Resets what the tests change globally and supplies the clock and the sample data they share.
class RepositoryFileTest : public RepositoryTest {
 protected:
  void TearDown() override {
    // Tests switch the global flag on and may stop at a failed assertion before switching it off.
    // TearDown still runs then, so the next test starts with unindented output.
    UVORepositoryFormattedXML = false;
    RepositoryTest::TearDown();
  }

  // A repository of two records in English and German.
  ComPtr<TUVORepository> Sample() {
    // The record with the context is added first and comes first in the saved file, yet
    // GetRecord(0) is the one with the text A. The second record has no German text, which covers
    // the case of a language missing from one record.
    const auto rep = MakeInterfaced<TUVORepository>();
    const auto rec = AddTexts(rep, {{kEn, u"Line 1\r\nLine 2 & <x>"}, {kDe, u"Zeile"}}, u"ctx");
    rec->SetComment(kDe, u"note \"q\"");
    AddTexts(rep, {{kEn, u"A"}});
    return rep;
  }

  // A member, so the time is already pinned when a test body creates its first repository and
  // stays so until the fixture goes.
  testing::PinnedClock clock_{kNowUTC};
};

TEST_F(RepositoryFileTest, SavedFileHoldsHeaderUnitsNotesAndLineBreaks) {
  const String file = dir_.File(u"a.tmx");
  Sample()->SaveAs(file);
  // With the flag off no white space stands between the elements; the line breaks are those of the
  // prolog, of the text itself and of the file's end. In element content & and the angle brackets
  // are escaped while quotes stay as they are. The second unit has neither tuid nor German
  // variant, because its record has no context and no German text.
  EXPECT_EQ(ReadFileBytes(file),
            kProlog + "<tmx version=\"1.4\"><header " + kHeaderAttributes +
                "/><body><tu tuid=\"ctx\"><tuv xml:lang=\"en-US\"><seg>Line 1\r\nLine 2 &amp; &lt;x&gt;</seg></tuv>"
                "<tuv xml:lang=\"de-DE\"><seg>Zeile</seg><note>note \"q\"</note></tuv></tu>"
                "<tu><tuv xml:lang=\"en-US\"><seg>A</seg></tuv></tu></body></tmx>\r\n");
}

TEST_F(RepositoryFileTest, ARepositoryReadsBackAsItWasSaved) {
  const String file = dir_.File(u"a.tmx");
  const auto saved = Sample();
  saved->SaveAs(file);

  const auto read = MakeInterfaced<TUVORepository>();
  read->LoadFromFile(file);
  // Equality alone would also hold if both sides had lost the same thing, so the expected lines
  // are spelt out next. They also show that Get returns the line break as CR LF, although a
  // document that was read holds a bare LF, as the indentation test proves by its bytes.
  EXPECT_EQ(Contents(read), Contents(saved));
  EXPECT_THAT(Contents(read),
              ElementsAre(u"[] en-US=A/ de-DE=/", u"[ctx] en-US=Line 1\r\nLine 2 & <x>/ de-DE=Zeile/note \"q\""));
  // The author is taken from the header's creationtool attribute.
  EXPECT_EQ(read->Author(), u"Quorvan Uvo");
  EXPECT_EQ(read->DateCreated(), kNowUTC) << "local time, pinned to UTC";
  EXPECT_EQ(read->DateModified(), kNowUTC);
  // A successful load leaves the repository named, loaded and unmodified, which is the state Save
  // can work from.
  EXPECT_TRUE(read->GetLoaded());
  EXPECT_FALSE(read->GetModified());
  EXPECT_EQ(read->GetFileName(), file);
}

TEST_F(RepositoryFileTest, AnEmptyRepositoryWritesAHeaderAndNoBody) {
  const String file = dir_.File(u"empty.tmx");
  MakeInterfaced<TUVORepository>()->SaveAs(file);
  // Without languages there is no body element at all, and the header and root close directly.
  // Loading such a file has to succeed and give no records.
  EXPECT_EQ(ReadFileBytes(file), kProlog +
                                     "<tmx version=\"1.4\"><header creationtool=\"Quorvan Uvo\" "
                                     "creationtoolversion=\"9.0\" segtype=\"sentence\" datatype=\"plaintext\" "
                                     "creationdate=\"20240301T120003Z\" adminlang=\"\" srclang=\"\" "
                                     "changedate=\"20240301T120003Z\"/></tmx>\r\n");
  const auto read = MakeInterfaced<TUVORepository>();
  read->LoadFromFile(file);
  EXPECT_EQ(read->GetRecCount(), 0);
}

TEST_F(RepositoryFileTest, IndentationFollowsTheGlobalFlag) {
  // A text that was read holds the parser's line breaks.
  const auto units = [](const std::string& LineBreak) {
    // Takes the line break inside the text as a parameter, because that is the one place where the
    // body differs between the first and the second save.
    return "  <body>\r\n"
           "    <tu tuid=\"ctx\">\r\n"
           "      <tuv xml:lang=\"en-US\">\r\n"
           "        <seg>Line 1" +
           LineBreak +
           "Line 2 &amp; &lt;x&gt;</seg>\r\n"
           "      </tuv>\r\n"
           "      <tuv xml:lang=\"de-DE\">\r\n"
           "        <seg>Zeile</seg>\r\n"
           "        <note>note \"q\"</note>\r\n"
           "      </tuv>\r\n"
           "    </tu>\r\n"
           "    <tu>\r\n"
           "      <tuv xml:lang=\"en-US\">\r\n"
           "        <seg>A</seg>\r\n"
           "      </tuv>\r\n"
           "    </tu>\r\n"
           "  </body>\r\n"
           "</tmx>\r\n";
  };
  const String file = dir_.File(u"a.tmx");
  // The flag is read when a file is written, so it has to be set before SaveAs.
  UVORepositoryFormattedXML = true;
  Sample()->SaveAs(file);
  // A header built in memory gets an end tag on a line of its own, and the text keeps its CR LF.
  EXPECT_EQ(ReadFileBytes(file), kProlog + "<tmx version=\"1.4\">\r\n  <header " + kHeaderAttributes +
                                     ">\r\n  </header>\r\n" + units("\r\n"));

  // A document that was read is re-indented on writing, or written without
  // any indentation when the flag is off.
  const auto read = MakeInterfaced<TUVORepository>();
  read->LoadFromFile(file);
  read->Save();
  // After reading, the header is written as a self-closing tag. The text now holds a bare LF,
  // since an XML parser turns CR LF into LF, while the line breaks of the indentation are still CR
  // LF.
  EXPECT_EQ(ReadFileBytes(file),
            kProlog + "<tmx version=\"1.4\">\r\n  <header " + kHeaderAttributes + "/>\r\n" + units("\n"));
  UVORepositoryFormattedXML = false;
  read->Save();
  // Looks for a line break followed by indentation and a tag. The break inside the text is
  // followed by a word, so it cannot match.
  EXPECT_EQ(ReadFileBytes(file).find("\r\n  <"), std::string::npos);
}

TEST_F(RepositoryFileTest, StampsAreWrittenInTheFixedFormWhateverTheTimeSeparator) {
  // A time separator other than the colon would show up in the stamp if the formatting went by the
  // user's settings.
  testing::PinnedSettings dots({.TimeSeparator = u'.'});
  // Milliseconds are cut off, not rounded: 999 of them do not carry the second 59 over into the
  // next year.
  EXPECT_EQ(DateTimeToTMXStamp(EncodeDateTime(2012, 12, 31, 23, 59, 59, 999)), u"20121231T235959Z");
  // A year below 1000 is padded to four digits, so the fields keep their fixed places.
  EXPECT_EQ(DateTimeToTMXStamp(EncodeDateTime(987, 1, 2, 3, 4, 5, 0)), u"09870102T030405Z");

  struct TCase {
    const char16_t* Stamp;
    bool Valid;
  };
  // The time may be written without separators, or with the same one in both places: 23:59:59 and
  // 23.59.59 pass, the mixed 23:59.59 does not. The T and the Z are required, month 13 and hour 24
  // are out of range, and a letter among the digits or one digit too many is refused as well.
  const TCase cases[] = {
      {u"20121231T235959Z", true},
      {u"20121231T23:59:59Z", true},
      {u"20121231T23.59.59Z", true},
      {u"20121231T23:59.59Z", false},
      {u"20121231T235959", false},
      {u"20121231 235959Z", false},
      {u"20121331T235959Z", false},
      {u"20121231T245959Z", false},
      {u"2012123AT235959Z", false},
      {u"20121231T2359590Z", false},
      {u"", false},
  };
  for (const TCase& c : cases) {
    // A start value that no valid case yields, so a call that reports success without storing a
    // result fails the comparison.
    TDateTime stamp = -1;
    EXPECT_EQ(TryTMXStampToDateTime(c.Stamp, stamp), c.Valid) << StringToUtf8(c.Stamp);
    if (c.Valid) {
      EXPECT_EQ(stamp, EncodeDateTime(2012, 12, 31, 23, 59, 59, 0));
    }
  }
}

TEST_F(RepositoryFileTest, ReadingBuildsEveryIndexFromTheUnits) {
  const String file = dir_.File(u"units.tmx");
  // Of the six units, the second has one variant with a plain lang attribute and one with an empty
  // xml:lang, both to be skipped. The fourth spells one language in two letter cases, the fifth
  // has no variants and the sixth holds a blank segment.
  rtl::WriteFileAtomically(
      file, TMXFile("<tu><tuv xml:lang=\"de-DE\"><seg>zwei</seg></tuv></tu>"
                    "<tu tuid=\"first\"><tuv xml:lang=\"fr-FR\"><seg>same</seg></tuv>"
                    "<tuv lang=\"it\"><seg>ignored</seg></tuv><tuv xml:lang=\"\"><seg>ignored</seg></tuv></tu>"
                    "<tu tuid=\"second\"><tuv xml:lang=\"fr-FR\"><seg>same</seg></tuv>"
                    "<tuv xml:lang=\"de-DE\"><seg>eins</seg></tuv></tu>"
                    "<tu><tuv xml:lang=\"EN-us\"><seg>case</seg></tuv><tuv xml:lang=\"en-US\"><seg>b</seg>"
                    "</tuv></tu>"
                    "<tu/>"
                    "<tu><tuv xml:lang=\"de-DE\"><seg>   </seg></tuv></tu>"));
  const auto rep = MakeInterfaced<TUVORepository>();
  rep->LoadFromFile(file);

  // The first unit's languages first, then the file's others in order.
  const auto langs = rep->GetLangList();
  // EN-us and en-US count as one language, kept in the spelling met first. It stands before fr-FR
  // although the file mentions fr-FR earlier.
  ASSERT_EQ(langs->GetCount(), 3);
  EXPECT_EQ(langs->GetLang(0), kDe);
  EXPECT_EQ(langs->GetLang(1), u"EN-us");
  EXPECT_EQ(langs->GetLang(2), u"fr-FR");
  // The unit without variants counts as a record too: the other units bring languages, and the
  // indexes of those hold it.
  EXPECT_EQ(rep->GetRecCount(), 6);
  // Units without a text in a language stand at its start, newest first; a
  // white-space segment reads as empty.
  EXPECT_THAT(TextsOf(rep->GetIndex(0), kDe), ElementsAre(u"", u"", u"", u"", u"eins", u"zwei"));
  EXPECT_THAT(TextsOf(rep->GetIndex(1), u"EN-us"), ElementsAre(u"", u"", u"", u"", u"", u"case"));
  // Position 5 is the record sorted under the text "case". Asked for the exact spelling en-US, it
  // returns the variant with that spelling, not the one the index sorts by.
  EXPECT_EQ(rep->GetIndex(1)->GetR(5)->Get(kEn), u"b") << "the other spelling is a variant of its own";
  // Equal texts stand in the reverse of their document order.
  const auto french = rep->GetIndex(2);
  EXPECT_EQ(french->GetR(4)->GetContext(), u"second");
  EXPECT_EQ(french->GetR(5)->GetContext(), u"first");
  EXPECT_EQ(rep->Author(), u"Other");

  // As many languages as a file may bring.
  rtl::WriteFileAtomically(file, TMXFile(ManyLanguages(UVORepositoryMaxLanguages)));
  // Loads into the repository used above, so the count also proves that the three earlier
  // languages are gone.
  rep->LoadFromFile(file);
  EXPECT_EQ(rep->GetLangCount(), UVORepositoryMaxLanguages);
}

TEST_F(RepositoryFileTest, BadFilesLeaveMemoryAndDiskAsTheyWere) {
  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  // Each entry fails for a reason of its own. The bell reference is well-formed in shape but names
  // a character XML 1.0 does not allow, and the last entry exceeds by one the limit the previous
  // test reads successfully.
  const TCase cases[] = {
      {"not well-formed", TMXFile("<tu><tuv xml:lang=\"en-US\"><seg>open</tuv></tu>")},
      {"not XML", "plain text"},
      {"empty", ""},
      {"no root element", kProlog + "<!--no root-->"},
      {"a reference XML forbids", TMXFile("<tu><tuv xml:lang=\"en-US\"><seg>bell&#7;</seg></tuv></tu>")},
      {"too many languages", TMXFile(ManyLanguages(UVORepositoryMaxLanguages + 1))},
  };
  const String good = dir_.File(u"good.tmx");
  Sample()->SaveAs(good);
  const std::string goodBytes = ReadFileBytes(good);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String bad = dir_.File(u"bad.tmx");
    rtl::WriteFileAtomically(bad, c.Bytes);
    const auto rep = MakeInterfaced<TUVORepository>();
    rep->LoadFromFile(good);
    // Leaves an unsaved change in memory, which the failed load must not drop.
    AddTexts(rep, {{kEn, u"unsaved"}});
    const auto before = Contents(rep);

    // Written as try and catch because the message is compared too, including the path of the
    // refused file.
    try {
      rep->LoadFromFile(bad);
      ADD_FAILURE() << "the file was read";
    } catch (const EUVORepositoryError& e) {
      EXPECT_EQ(e.Message, u"无法加载资源库\"" + bad + u"\"");
    }
    EXPECT_EQ(Contents(rep), before);
    // After a failed load the records and the modified mark stay, but the repository is no longer
    // loaded and has lost its name. Without a name Save has no target, so neither the good file
    // nor the bad one can be overwritten by accident.
    EXPECT_TRUE(rep->GetModified());
    EXPECT_FALSE(rep->GetLoaded());
    EXPECT_EQ(rep->GetFileName(), u"");
    EXPECT_THROW(rep->Save(), EUVORepositoryError) << "nothing can overwrite a file";
    EXPECT_EQ(ReadFileBytes(bad), c.Bytes);
    EXPECT_EQ(ReadFileBytes(good), goodBytes);
    // The document is the one before: edits still land in it.
    rep->GetRecord(0)->Put(kDe, u"neu");
    rep->SaveAs(dir_.File(u"after.tmx"));
    const auto after = MakeInterfaced<TUVORepository>();
    after->LoadFromFile(dir_.File(u"after.tmx"));
    // The two sample records and the unsaved one.
    EXPECT_EQ(after->GetRecCount(), 3);
  }
}

// Only a file that is not well-formed or has no root is refused: what a
// well-formed file lacks is read as the empty thing.
TEST_F(RepositoryFileTest, FilesLackingPartsAreRead) {
  // The third entry has a root element of another name, which shows that the root's name is not
  // checked. In the last one a variant with a note but no segment becomes a record with an empty
  // text, which sorts before x.
  const struct {
    const char* Name;
    std::string Bytes;
    std::vector<String> Contents;
  } cases[] = {
      {"no header",
       kProlog + "<tmx version=\"1.4\"><body><tu><tuv xml:lang=\"en-US\"><seg>x</seg></tuv></tu></body></tmx>",
       {u"[] en-US=x/"}},
      {"no body", kProlog + "<tmx version=\"1.4\"><header/></tmx>", {}},
      {"no header and no body", kProlog + "<other/>", {}},
      {"variants without a language",
       TMXFile("<tu><tuv lang=\"en\"><seg>x</seg></tuv><tuv xml:lang=\"\"/></tu>"),
       // A record is held by the indexes of its languages: with none, none.
       {}},
      {"variant without segment",
       TMXFile("<tu><tuv xml:lang=\"en-US\"><seg>x</seg></tuv></tu>"
               "<tu><tuv xml:lang=\"en-US\"><note>no text</note></tuv></tu>"),
       {u"[] en-US=/no text", u"[] en-US=x/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const String file = dir_.File(u"lacking.tmx");
    rtl::WriteFileAtomically(file, c.Bytes);
    const auto rep = MakeInterfaced<TUVORepository>();
    rep->LoadFromFile(file);
    EXPECT_EQ(Contents(rep), c.Contents);
    // Saved, it reads back the same.
    rep->SaveAs(dir_.File(u"saved.tmx"));
    const auto read = MakeInterfaced<TUVORepository>();
    read->LoadFromFile(dir_.File(u"saved.tmx"));
    EXPECT_EQ(Contents(read), c.Contents);
  }
}

// What the repository writes reads back the same through an independent XML
// parser; a text XML cannot hold is refused where it is stored.
TEST_F(RepositoryFileTest, SavedFilesReadAlikeThroughAnIndependentParser) {
  SKIP_WITHOUT_XMLLINT();
  const auto rep = Sample();
  // Covers leading, doubled and trailing white space, and a character beyond the 16-bit range,
  // which takes two code units in a String.
  AddTexts(rep, {{kEn, u" padded  twice\t"}, {kDe, u"中文 𝄞"}});
  // XML 1.0 allows neither these control characters nor U+FFFE. Refusing them in Put and
  // SetComment keeps the document writable, so a later save cannot fail on them.
  for (const String& bad : {String(u"bell\x07"), String(u"\uFFFE"), String(u"\x1F")}) {
    EXPECT_THROW(rep->GetRecord(0)->Put(kDe, bad), xml::EXMLDOMError);
    EXPECT_THROW(rep->GetRecord(0)->SetComment(kDe, bad), xml::EXMLDOMError);
  }
  for (const bool formatted : {false, true}) {
    UVORepositoryFormattedXML = formatted;
    const String file = dir_.File(u"alike.tmx");
    rep->SaveAs(file);
    // The following queries make sense only on a well-formed file, hence ASSERT. The second run,
    // for the output, happens only on failure.
    ASSERT_EQ(xmllint::Run("--noout", file).Status, 0) << xmllint::Run("--noout", file).Output;
    for (Integer i = 0; i < rep->GetRecCount(); ++i) {
      const auto rec = rep->GetRecord(i);
      for (const String& lang : {kEn, kDe}) {
        // Picks the variant by its language and its exact text. The text goes into a double-quoted
        // XPath literal, so sample texts used here must not contain a double quote.
        const std::string tuv =
            "//tuv[@xml:lang=\"" + StringToUtf8(lang) + "\"][seg=\"" + StringToUtf8(rec->Get(lang)) + "\"]";
        // A record without a text in this language has nothing to look up. A text with CR would
        // find no match, since the parser hands out LF in its place.
        if (rec->Get(lang).empty() || rec->Get(lang).find(u'\r') != String::npos) continue;
        EXPECT_EQ(xmllint::Text(tuv + "/seg", file), rec->Get(lang)) << tuv;
        EXPECT_EQ(xmllint::Text(tuv + "/note", file), rec->GetComment(lang)) << tuv;
      }
    }
    // The first unit in the file, whose text has a line break.
    EXPECT_EQ(xmllint::Text("//tuv[@xml:lang=\"en-US\"]/seg", file), u"Line 1\r\nLine 2 & <x>");
    const auto read = MakeInterfaced<TUVORepository>();
    read->LoadFromFile(file);
    EXPECT_EQ(Contents(read), Contents(rep));
  }
}

TEST_F(RepositoryFileTest, AFileThatCannotBeOpenedIsAFailedLoad) {
  const auto rep = Sample();
  rep->SetFileName(dir_.File(u"missing.tmx"));
  // SetFileName marks the repository as modified when the name changes. Clearing the mark here
  // lets the later check show that the failed Save did not set it again.
  rep->SetModified(false);
  EXPECT_FALSE(rep->GetLoaded());
  // The repository has a name whose file was not read yet, so saving ends like a failed load: the
  // name is dropped, the records stay and no file is created.
  EXPECT_THROW(rep->Save(), EUVORepositoryError);
  EXPECT_EQ(rep->GetRecCount(), 2);
  EXPECT_FALSE(rep->GetModified());
  EXPECT_EQ(rep->GetFileName(), u"");
  EXPECT_FALSE(FileExists(dir_.File(u"missing.tmx")));
}

TEST_F(RepositoryFileTest, SaveAsWritesWhatIsInMemoryOverTheTarget) {
  const String target = dir_.File(u"target.tmx");
  const auto other = MakeInterfaced<TUVORepository>();
  // One record against the two of Sample, so the counts below reveal whether the target was read
  // or merged.
  AddTexts(other, {{kEn, u"other"}});
  other->SaveAs(target);

  const auto rep = Sample();
  rep->SaveAs(target);
  EXPECT_TRUE(rep->GetLoaded());
  EXPECT_FALSE(rep->GetModified());
  EXPECT_EQ(rep->GetFileName(), target);
  EXPECT_EQ(rep->GetRecCount(), 2) << "the target was not read over the records";
  const auto read = MakeInterfaced<TUVORepository>();
  read->LoadFromFile(target);
  EXPECT_EQ(Contents(read), Contents(rep));

  // Nor when the target is the name given to the repository, not read yet.
  const auto named = MakeInterfaced<TUVORepository>();
  // Here the target's name is known before any record exists, and its file then holds the two
  // records of Sample. Three records after saving mean that none of those came in.
  named->SetFileName(target);
  AddTexts(named, {{kEn, u"new 1"}});
  AddTexts(named, {{kEn, u"new 2"}});
  named->AddRecord()->Put(kDe, u"neu");
  named->SaveAs(target);
  EXPECT_EQ(named->GetRecCount(), 3);
  EXPECT_TRUE(named->GetLoaded());
  read->LoadFromFile(target);
  EXPECT_EQ(Contents(read), Contents(named));
}

TEST_F(RepositoryFileTest, SavingReplacesTheFileWholeOrNotAtAll) {
  const String file = dir_.File(u"a.tmx");
  const auto rep = Sample();
  rep->SaveAs(file);
  AddTexts(rep, {{kEn, u"more"}});
  rep->Save();
  // Counts the entries of the folder; a default-constructed directory iterator is the end. The one
  // entry is the saved file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(StringToUtf8(dir_.Path())), {}), 1)
      << "no temporary file is left";

  // A target that cannot be replaced fails with the platform's error; the
  // repository keeps its name and its unsaved state.
  const String folder = dir_.File(u"folder.tmx");
  // A folder under the target's name is something a file cannot replace.
  std::filesystem::create_directory(StringToUtf8(folder));
  EXPECT_THROW(rep->SaveAs(folder), EFCreateError);
  EXPECT_EQ(rep->GetFileName(), file);
  EXPECT_TRUE(std::filesystem::is_directory(StringToUtf8(folder)));
  // The saved file and the folder: the failed attempt left nothing behind either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(StringToUtf8(dir_.Path())), {}), 2);
}

TEST_F(RepositoryFileTest, NamingAndEmptying) {
  const auto rep = Sample();
  rep->SetModified(false);
  rep->SetFileName(u"/some/where.tmx");
  EXPECT_TRUE(rep->GetModified());
  rep->SetModified(false);
  rep->SetFileName(u"/some/WHERE.TMX");
  EXPECT_FALSE(rep->GetModified()) << "file names compare ignoring letter case";
  EXPECT_EQ(rep->GetFileName(), u"/some/where.tmx");

  // A value other than the default, so that New can be seen to put the version back.
  rep->SetVersion(7);
  rep->New();
  EXPECT_EQ(rep->GetFileName(), u"");
  EXPECT_EQ(rep->GetRecCount(), 0);
  EXPECT_EQ(rep->GetLangCount(), 0);
  EXPECT_EQ(rep->GetVersion(), UVORepositoryTMXVersion);
  EXPECT_FALSE(rep->GetModified());
  EXPECT_EQ(rep->DateCreated(), kNowUTC);
  EXPECT_TRUE(rep->GetHeader().HasAttribute(u"creationtool")) << "a new document";
}

TEST_F(RepositoryFileTest, TheUpgradeQuestionSettingLivesInTheRegistry) {
  const String name = u"Dont Ask Repository Upgrade";
  {
    // The key is written and closed in a block of its own, before the repository asks for the
    // setting.
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(UVOBaseRegKey(), true));
    registry.WriteBool(name, true);
  }
  auto rep = MakeInterfaced<TUVORepository>();
  EXPECT_TRUE(rep->DontAskUpgrade());
  rep->SetDontAskUpgrade(false);
  // The repository is released before the value is read, so the check holds whether it is stored
  // at once or on release.
  rep.Reset();
  win::TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(UVOBaseRegKey(), false));
  EXPECT_FALSE(registry.ReadBool(name));
  // With the value gone the answer falls back to false, and nothing of this test stays in the
  // registry.
  registry.DeleteValue(name);
  EXPECT_FALSE(MakeInterfaced<TUVORepository>()->DontAskUpgrade());
}

}  // namespace
}  // namespace uvobase
