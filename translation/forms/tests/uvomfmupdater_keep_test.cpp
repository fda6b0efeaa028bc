// Translations kept through update runs, the editor's opening and saving,
// and rebuilds: the real updater, builder and manager over files on disk.
#include <algorithm>
#include <functional>
#include <string_view>

#include "platform/pantil/classes_convert.h"
#include "translation/forms/tests/uvomfmupdater_fixture.h"
#include "translation/forms/uvoformutils.h"
#include "translation/forms/uvomfmmgr.h"

namespace mfm160 {
namespace {

TEST_F(RealUpdaterTest, ATranslationMadeInTheNotesSurvivesOpeningTheEditorAndEveryLaterRun) {
  Run({form_});
  TranslateInNotes(u"O:Form1.O:Button2.Caption", u"'Abbrechen'");

  // Nothing changed on disk: opening the editor and a second run write
  // nothing, not even a date.
  const TSnapshot before = Snapshot();
  { TMFMMgr editor(Xlat(u"Unit1.mfm"), true); }
  Run({form_});
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(TranslationOf(u"O:Form1.O:Button2.Caption"), u"'Abbrechen'");

  // A changed form rebuilds the translated form with the translation.
  Edit(form_, "'Main'", "'Main window'", 60);
  Run({form_});
  EXPECT_EQ(TranslationOf(u"O:Form1.O:Button2.Caption"), u"'Abbrechen'");
  EXPECT_NE(ReadFileBytes(Xlat(u"Unit1.mfm")).find("'Abbrechen'"), std::string::npos);
  EXPECT_TRUE(Shown.empty());
}

TEST_F(RealUpdaterTest, AComponentRemovedAndPutBackComesBackWithItsTranslationInItsHistory) {
  const std::string button2 = "  object Button2: TButton\r\n    Caption = 'Cancel'\r\n  end\r\n";
  Run({form_});
  TranslateInNotes(u"O:Form1.O:Button2.Caption", u"'Abbrechen'");
  Edit(form_, button2, "", 60);
  Run({form_});
  EXPECT_EQ(ItemOf(Reopen(Notes(u"Unit1.mfm")), u"O:Form1.O:Button2.Caption")->GetStatus(), uvobase::rsUnused);

  // Put back, the component takes up its unused items again: the notes hold
  // each of its items once, and every later run builds the form.
  Edit(form_, "  object Button1", button2 + "  object Button1", 120);
  uvobase::TStats stats = Run({form_});
  EXPECT_EQ(stats.ChangedCount, 1);
  EXPECT_EQ(stats.NewCount, 0);
  for (const std::string title : {"'Main window'", "'Main'"}) {
    const auto notes = Reopen(Notes(u"Unit1.mfm"));
    std::vector<std::string> ids;
    for (const std::string& line : Lines(notes)) ids.push_back(line.substr(0, line.find('=')));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an item twice";
    const auto caption = ItemOf(notes, u"O:Form1.O:Button2.Caption");
    EXPECT_EQ(caption->GetStatus(), uvobase::rsUnTranslated);
    ASSERT_GE(caption->GetPrevCount(), 1);
    EXPECT_EQ(caption->GetPrevXlatText(0), u"'Abbrechen'");
    EXPECT_NE(ReadFileBytes(Xlat(u"Unit1.mfm")).find("Button2"), std::string::npos);
    EXPECT_TRUE(Shown.empty()) << StringToUtf8(Shown.empty() ? String() : Shown.front());
    Edit(form_, title == "'Main window'" ? "'Main'" : "'Main window'", title, title == "'Main window'" ? 180 : 240);
    Run({form_});
  }
}

TEST_F(RealUpdaterTest, WhatTheEditorSavesIsNeitherMergedBackNorRewrittenByTheNextRun) {
  Run({form_});
  {
    TMFMMgr editor(Xlat(u"Unit1.mfm"), true);
    const auto items = editor.GetItems();
    for (Integer i = 0; i < items->GetCount(); ++i)
      if (items->GetI(i)->GetID() == u"O:Form1.O:Button1.Caption") items->GetI(i)->SetXlatText(u"'Gut'");
    editor.Save(true, 0, 0, true);
  }
  const TSnapshot saved = Snapshot();
  Run({form_});
  { TMFMMgr editor(Xlat(u"Unit1.mfm"), true); }
  EXPECT_EQ(Snapshot(), saved);
  EXPECT_EQ(TranslationOf(u"O:Form1.O:Button1.Caption"), u"'Gut'");
}

TEST_F(RealUpdaterTest, ATranslatedFormIsReplacedWholeOrNotAtAll) {
  Run({form_});
  TranslateInNotes(u"O:Form1.O:Button2.Caption", u"'Abbrechen'");
  Edit(form_, "'Main'", "'Main window'", 60);
  Run({form_});
  const std::string translated = ReadFileBytes(Xlat(u"Unit1.mfm"));
  ASSERT_NE(translated.find("'Abbrechen'"), std::string::npos);

  // A translation the class library refuses: the build fails and says so,
  // and the translated form stays the previous one, not a copy of the
  // original.
  TranslateInNotes(u"O:Form1.O:Button1.Caption", u"'Gut");
  Edit(form_, "'Main window'", "'Main'", 120);
  Run({form_});
  EXPECT_EQ(ReadFileBytes(Xlat(u"Unit1.mfm")), translated);
  EXPECT_EQ(Shown.size(), 1u);
  EXPECT_EQ(TranslationOf(u"O:Form1.O:Button2.Caption"), u"'Abbrechen'");
}

// The real builder, and what each form it wrote bore the moment the build
// returned: whether its date is the one its notes record.
class TDateWatchingCreator : public TInterfaced<uvobase::IUVOTranslatorCreator> {
 public:
  explicit TDateWatchingCreator(ComPtr<uvobase::IUVOTranslatorCreator> Builder) : builder_(std::move(Builder)) {}
  bool Execute(const String& ANotesName, const String& AXlatName, Cardinal ALCID, Pointer Data) override {
    const bool built = builder_->Execute(ANotesName, AXlatName, ALCID, Data);
    const auto notes = MakeInterfaced<TUVOFormNotesFile>();
    notes->Open(ANotesName);
    Watch(notes, AXlatName);
    return built;
  }
  bool Execute(const ComPtr<uvobase::IUVONotesFile>& ANotesFile, const String& AXlatName, Cardinal ALCID,
               Pointer Data) override {
    const bool built = builder_->Execute(ANotesFile, AXlatName, ALCID, Data);
    Watch(ANotesFile, AXlatName);
    return built;
  }
  std::vector<bool> DatedAsRecorded;

 private:
  void Watch(const ComPtr<uvobase::IUVONotesFile>& Notes, const String& AXlatName) {
    DatedAsRecorded.push_back(uvobase::SameFileDate(AXlatName, Notes->GetStats()->GetXlatDateTime()));
  }
  ComPtr<uvobase::IUVOTranslatorCreator> builder_;
};

TEST_F(RealUpdaterTest, ATranslatedFormBearsTheDateItsNotesRecordFromTheMomentItIsWritten) {
  // A run stopped right after a build must not leave a form dated now,
  // which the next run would take for one edited outside and merge back.
  const auto watching = MakeInterfaced<TDateWatchingCreator>(builder_);
  Creator = watching;
  Run({form_});
  TranslateInNotes(u"O:Form1.O:Button2.Caption", u"'Abbrechen'");
  Edit(form_, "'Main'", "'Main window'", 60);
  Run({form_});
  DeleteFile(Xlat(u"Unit1.mfm"));
  Run({form_});
  EXPECT_EQ(watching->DatedAsRecorded, (std::vector<bool>{true, true, true}));
  EXPECT_NE(ReadFileBytes(Xlat(u"Unit1.mfm")).find("'Abbrechen'"), std::string::npos);
  EXPECT_TRUE(Shown.empty());
}

// A run decides "unchanged" from one look at the form and one at its
// translated form: each kind of change is still seen and handled, and the
// run after it writes nothing.
TEST_F(RealUpdaterTest, EachKindOfChangeIsSeenAndTheRunAfterItWritesNothing) {
  Run({form_});
  TranslateInNotes(u"O:Form1.O:Button2.Caption", u"'Abbrechen'");
  Run({form_});
  const auto xlatHolds = [&](const std::string& Text) {
    return FileExists(Xlat(u"Unit1.mfm")) && ReadFileBytes(Xlat(u"Unit1.mfm")).find(Text) != std::string::npos;
  };
  const struct {
    const char* what;
    std::function<void()> change;
    std::function<bool()> seen;
  } cases[] = {
      {"nothing", [] {}, [] { return true; }},
      {"the form edited", [&] { Edit(form_, "'Main'", "'Main window'", 60); },
       [&] { return xlatHolds("'Main window'") && xlatHolds("'Abbrechen'"); }},
      {"the form dated anew only", [&] { uvobase::UVOSetFileDate(form_, 45000.0 + 121 / 86400.0); },
       [&] { return uvobase::SameFileDate(form_, Reopen(Notes(u"Unit1.mfm"))->GetStats()->GetOrigDateTime()); }},
      {"the translated form edited", [&] { Edit(Xlat(u"Unit1.mfm"), "'OK'", "'Gut'", 181); },
       [&] { return TranslationOf(u"O:Form1.O:Button1.Caption") == u"'Gut'"; }},
      {"the translated form deleted", [&] { DeleteFile(Xlat(u"Unit1.mfm")); },
       [&] { return xlatHolds("'Gut'") && xlatHolds("'Abbrechen'"); }},
      {"the notes deleted", [&] { DeleteFile(Notes(u"Unit1.mfm")); }, [&] { return FileExists(Notes(u"Unit1.mfm")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const TSnapshot changed = Snapshot();
    Run({form_});
    EXPECT_TRUE(c.seen());
    EXPECT_EQ(Snapshot() == changed, std::string_view(c.what) == "nothing");
    const TSnapshot updated = Snapshot();
    Run({form_});
    EXPECT_EQ(Snapshot(), updated);
  }
  EXPECT_TRUE(Shown.empty());
}

TEST_F(RealUpdaterTest, ACopyOfTheOriginalLeftByAnEarlierRunIsBuiltAgainNotMergedBack) {
  Run({form_});
  TranslateInNotes(u"O:Form1.O:Button2.Caption", u"'Abbrechen'");
  // What a run of an earlier version left when it was stopped between its
  // copy and its build.
  WriteFileAtomically(Xlat(u"Unit1.mfm"), ReadFileBytes(form_));
  Run({form_});
  EXPECT_EQ(TranslationOf(u"O:Form1.O:Button2.Caption"), u"'Abbrechen'");
  EXPECT_NE(ReadFileBytes(Xlat(u"Unit1.mfm")).find("'Abbrechen'"), std::string::npos);
  const TSnapshot rebuilt = Snapshot();
  Run({form_});
  EXPECT_EQ(Snapshot(), rebuilt);
}

// A form with a value of every kind: integers of every size, Int64,
// currency, extended, double and single values, dates, sets, identifiers,
// binary data, strings of every coding, lists, nested lists, collections
// with and without index values, nested collections and a property behind
// one, an inherited and an inline frame, and a component named like a
// property of its form.
const std::string kFormOfEveryKind =
    "object Form1: TForm1\r\n"
    "  Left = 10\r\n"
    "  Width = 1000\r\n"
    "  Tag = 100000\r\n"
    "  Big = 9223372036854775807\r\n"
    "  Amount = 12.345c\r\n"
    "  Ratio = 1.5s\r\n"
    "  Whole = 3.0\r\n"
    "  Pi = 3.14159265358979323851\r\n"
    "  Day = 45000.1234567890123d\r\n"
    "  Style = [fsBold, fsItalic]\r\n"
    "  Align = alClient\r\n"
    "  Visible = False\r\n"
    "  Data = {\r\n"
    "    0AFF10}\r\n"
    "  Caption = 'Main'\r\n"
    "  Hint = 'Gr'#246#223'e'\r\n"
    "  Help = #1058#1077#1089#1090\r\n"
    "  Font.Height = -11\r\n"
    "  Font.Name = 'Tahoma'\r\n"
    "  Items.Strings = (\r\n"
    "    'a'\r\n"
    "    'b')\r\n"
    "  Cols = <\r\n"
    "    item\r\n"
    "      Title = 'x'\r\n"
    "      Width = 5\r\n"
    "    end\r\n"
    "    item\r\n"
    "      Title = 'y'\r\n"
    "    end>\r\n"
    "  Nested = (\r\n"
    "    (\r\n"
    "      'n1'\r\n"
    "      'n2')\r\n"
    "    'n3')\r\n"
    "  Bands = <\r\n"
    "    item [3]\r\n"
    "      Sub = <\r\n"
    "        item\r\n"
    "          Text = 's1'\r\n"
    "        end>\r\n"
    "      After = 'after'\r\n"
    "    end\r\n"
    "    item\r\n"
    "      Text = 'plain'\r\n"
    "    end>\r\n"
    "  object Font: TButton\r\n"
    "    Caption = 'Font'\r\n"
    "    Height = 25\r\n"
    "  end\r\n"
    "  inherited Frame1: TFrame1\r\n"
    "    Caption = 'Inherited'\r\n"
    "  end\r\n"
    "  inline Frame2: TFrame2\r\n"
    "    object Label1: TLabel\r\n"
    "      Caption = 'In frame'\r\n"
    "    end\r\n"
    "  end\r\n"
    "end\r\n";

// A form's values by item path.
std::map<String, String> ValuesOf(const String& Path) {
  TUVOFormStream form(0);
  form.LoadFromFile(Path);
  uvobase::TUVOStringObjectList values;
  form.GetData(values);
  std::map<String, String> byPath;
  for (Integer i = 0; i < values.Count(); ++i)
    byPath[values.Strings(i)] = static_cast<TUVOFormDataString*>(values.Objects(i))->OrigText();
  return byPath;
}

void Translate(TMFMMgr& Editor, const String& ID, const String& Text) {
  const auto items = Editor.GetItems();
  for (Integer i = 0; i < items->GetCount(); ++i)
    if (items->GetI(i)->GetID() == ID) {
      items->GetI(i)->SetXlatText(Text);
      items->GetI(i)->SetStatus(uvobase::rsTranslated);
      return;
    }
  ADD_FAILURE() << "no item " << StringToUtf8(ID);
}

TEST_F(RealUpdaterTest, AWholeCycleMovesNoTranslationAndKeepsEveryOtherValueInEachStorageForm) {
  const std::vector<std::pair<String, String>> translations = {
      {u"O:Form1.Caption", u"'Haupt'"},
      {u"O:Form1.O:Font.Caption", u"'Schrift'"},
      {u"O:Form1.Cols[1].Title", u"'Ypsilon'"},
      {u"O:Form1.I:Frame1.Caption", u"'Geerbt'"},
      {u"O:Form1.L:Frame2.O:Label1.Caption", u"'Im Rahmen'"},
      {u"O:Form1.Items.Strings[1]", u"'B'"},
      {u"O:Form1.Nested[0][1]", u"'N2'"},
      {u"O:Form1.Bands[1].Sub[0].Text", u"'S1'"},
      {u"O:Form1.Bands[1].After", u"'Danach'"},
      {u"O:Form1.Bands[2].Text", u"'Einfach'"},
  };
  const struct {
    const char* Name;
    std::string Bytes;
  } storageForms[] = {
      {"text", kFormOfEveryKind},
      {"binary", ConvertedForm(&pantil::ObjectTextToBinary, kFormOfEveryKind)},
      {"resource", ConvertedForm(&pantil::ObjectTextToResource, kFormOfEveryKind)},
  };
  for (const auto& storage : storageForms) {
    SCOPED_TRACE(storage.Name);
    Shown.clear();
    WriteFileAtomically(form_, storage.Bytes);
    const std::map<String, String> original = ValuesOf(form_);
    ASSERT_EQ(original.at(u"O:Form1.Amount"), u"12.345c");
    Run({form_});
    // The editor translates half, another tool the other half in the notes;
    // then the editor opens again and saves, and the next run and a rebuild
    // follow.
    {
      TMFMMgr editor(Xlat(u"Unit1.mfm"), true);
      for (std::size_t i = 0; i < translations.size(); i += 2)
        Translate(editor, translations[i].first, translations[i].second);
      editor.Save(true, 0, 0, true);
    }
    for (std::size_t i = 1; i < translations.size(); i += 2)
      TranslateInNotes(translations[i].first, translations[i].second);
    {
      TMFMMgr editor(Xlat(u"Unit1.mfm"), true);
      editor.Save(true, 0, 0, true);
    }
    Run({form_});
    {
      TMFMMgr editor(Xlat(u"Unit1.mfm"), true);
      editor.RecreateXlat();
    }

    EXPECT_TRUE(Shown.empty()) << StringToUtf8(Shown.empty() ? String() : Shown[0]);
    for (const auto& [id, text] : translations) EXPECT_EQ(TranslationOf(id), text) << StringToUtf8(id);
    std::map<String, String> expected = original;
    for (const auto& [id, text] : translations) expected[id] = text;
    EXPECT_EQ(ValuesOf(Xlat(u"Unit1.mfm")), expected);
    DeleteFile(Xlat(u"Unit1.mfm"));
    DeleteFile(Notes(u"Unit1.mfm"));
  }
}

// A build that fails leaves the previous translated form, which lacks the
// translations of the notes: neither the next run nor opening the editor
// takes it for an edit and merges it back, whether the run or the editor's
// save failed to build.
TEST_F(RealUpdaterTest, AFailedBuildIsNeverMergedBackOverTheTranslations) {
  Run({form_});
  const std::string previous = ReadFileBytes(Xlat(u"Unit1.mfm"));
  const auto expectKept = [&](const char16_t* Refused) {
    EXPECT_EQ(ReadFileBytes(Xlat(u"Unit1.mfm")), previous);
    { TMFMMgr editor(Xlat(u"Unit1.mfm"), true); }
    Run({form_});
    EXPECT_EQ(TranslationOf(u"O:Form1.O:Button1.Caption"), Refused);
    EXPECT_EQ(TranslationOf(u"O:Form1.O:Button2.Caption"), u"'Abbrechen'");
    EXPECT_EQ(ReadFileBytes(Xlat(u"Unit1.mfm")), previous);
  };

  // The run's build fails.
  TranslateInNotes(u"O:Form1.O:Button2.Caption", u"'Abbrechen'");
  TranslateInNotes(u"O:Form1.O:Button1.Caption", u"'Gut");
  Edit(form_, "'Main'", "'Main window'", 60);
  Run({form_});
  EXPECT_EQ(Shown.size(), 1u);
  expectKept(u"'Gut");

  // The editor's save fails to build.
  {
    TMFMMgr editor(Xlat(u"Unit1.mfm"), true);
    Translate(editor, u"O:Form1.O:Button1.Caption", u"'Fein");
    editor.Save(true, 0, 0, true);
  }
  expectKept(u"'Fein");
}

// Values a translator added to the translated form, deep in lists and
// collections, stay where they were added when the original changes: the
// marks around them are set anew and the form builds.
TEST_F(RealUpdaterTest, ValuesAddedInsideNestedListsAndCollectionsStayInPlaceWhenTheOriginalChanges) {
  WriteFileAtomically(form_, kFormOfEveryKind);
  Run({form_});
  Edit(Xlat(u"Unit1.mfm"), "'n2')", "'n2'\r\n'n2b')", 30);
  Edit(Xlat(u"Unit1.mfm"), "Text = 's1'", "Text = 's1'\r\nend\r\nitem\r\nText = 's2'", 30);
  Edit(form_, "'Main'", "'Main window'", 60);
  Run({form_});

  EXPECT_TRUE(Shown.empty()) << StringToUtf8(Shown.empty() ? String() : Shown[0]);
  std::map<String, String> expected = ValuesOf(form_);
  expected[u"O:Form1.Nested[0][2]"] = u"'n2b'";
  expected[u"O:Form1.Bands[1].Sub[1].Text"] = u"'s2'";
  EXPECT_EQ(ValuesOf(Xlat(u"Unit1.mfm")), expected);
  EXPECT_EQ(TranslationOf(u"O:Form1.Nested[0][2]"), u"'n2b'");
}

// The original loses collection items under which the translated form had
// values of its own: what is kept of them is put together with the rest of
// its property, an item's index value begins an item of its own, and the
// form still builds and loads.
TEST_F(RealUpdaterTest, AnOriginalThatLostItemsAroundValuesAddedToTheTranslatedFormStillBuilds) {
  const std::string head = "object Form1: TForm1\r\nFirst = 1\r\nQ0 = <\r\nitem\r\nP0 = (\r\n<\r\n";
  const std::string item8 = "item [8]\r\nP0 = (\r\n'c'";
  const std::string lastItem = "item\r\nP0 = (\r\n'e'\r\n'f')\r\nP1 = [a, b]\r\nend>)\r\nend>\r\nQ1 = 682\r\nend\r\n";
  const std::string indexed = "item [39]\r\nP0 = 1\r\nend>\r\nQ1 = 682\r\nend\r\n";
  const struct {
    const char* Name;
    std::string Original, Translated;
    const char16_t* ID;
    const char16_t* Value;
  } cases[] = {
      {"items of a nested collection gone", head + item8 + ")\r\nend\r\n" + lastItem,
       head + "item [6]\r\nP0 = (\r\n'a'\r\n'b')\r\nend\r\n" + item8 + "\r\n'd')\r\nend\r\n" + lastItem,
       u"O:Form1.Q0[0].P0[0][4].P0[1]", u"'f'"},
      {"an empty item gone in front of an indexed one", "object Form1: TForm1\r\nQ0 = <\r\n" + indexed,
       "object Form1: TForm1\r\nQ0 = <\r\nitem\r\nend\r\n" + indexed, u"O:Form1.Q1", u"682"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Shown.clear();
    WriteFileAtomically(form_, c.Original);
    uvobase::UVOSetFileDate(form_, 45000.0);
    Run({form_});
    WriteFileAtomically(Xlat(u"Unit1.mfm"), c.Translated);
    uvobase::UVOSetFileDate(Xlat(u"Unit1.mfm"), 45000.0 + 30 / 86400.0);
    uvobase::UVOSetFileDate(form_, 45000.0 + 60 / 86400.0);
    Run({form_});

    EXPECT_TRUE(Shown.empty()) << StringToUtf8(Shown.empty() ? String() : Shown[0]);
    EXPECT_EQ(ValuesOf(Xlat(u"Unit1.mfm")).at(c.ID), c.Value);
    DeleteFile(Xlat(u"Unit1.mfm"));
    DeleteFile(Notes(u"Unit1.mfm"));
  }
}

}  // namespace
}  // namespace mfm160
