// The translated-form builder writes the form of a language from its notes:
// the text it builds, the three storage forms, the dates, and what a text
// the class library refuses leaves behind.
#include "translation/forms/uvomfmcreator.h"

#include <fstream>
#include <string>
#include <vector>

#include "platform/pantil/classes_convert.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/fileutils.h"
#include "translation/forms/tests/uvoformnotes_fixture.h"
#include "translation/forms/uvoformutils.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvoutils_files.h"

namespace mfm160 {
namespace {

using namespace uvobase;

// A form with a value of every kind the extraction knows, lists and
// collections nested in one another, items with and without index values.
const std::string kCreatorForm =
    "object Form1: TForm1\r\n"
    "  Caption = 'It'#39's'#13#10\r\n"
    "  Empty = ''\r\n"
    "  Tag = 7\r\n"
    "  Items.Strings = (\r\n"
    "    'a'\r\n"
    "    'b'\r\n"
    "    'c')\r\n"
    "  None = ()\r\n"
    "  Cols = <\r\n"
    "    item\r\n"
    "      Title = 'x'\r\n"
    "      Width = 5\r\n"
    "    end\r\n"
    "    item\r\n"
    "      Title = 'y'\r\n"
    "    end\r\n"
    "    item\r\n"
    "    end>\r\n"
    "  NoCols = <>\r\n"
    "  Nested = (\r\n"
    "    (\r\n"
    "      1\r\n"
    "      ())\r\n"
    "    'a'\r\n"
    "    (\r\n"
    "      {\r\n"
    "        0A})\r\n"
    "    (\r\n"
    "      2))\r\n"
    "  Bands = <\r\n"
    "    item [7]\r\n"
    "      Sub = <\r\n"
    "        item\r\n"
    "          Lines = (\r\n"
    "            'x'\r\n"
    "            'y')\r\n"
    "        end\r\n"
    "        item [2]\r\n"
    "        end>\r\n"
    "      After = 'z'\r\n"
    "    end\r\n"
    "    item\r\n"
    "      Sub = <>\r\n"
    "      Data = {\r\n"
    "        0B}\r\n"
    "    end>\r\n"
    "  Data = {\r\n"
    "    0AFF}\r\n"
    "  Style = [fsBold, fsItalic]\r\n"
    "  Ratio = 1.5s\r\n"
    "  Amount = 12.345c\r\n"
    "  Whole = 3.0\r\n"
    "  Pi = 3.14159265358979323851\r\n"
    "  Tiny = 1.0e-4000\r\n"
    "  Day = 45000.1234567890123d\r\n"
    "  Big = 9223372036854775807\r\n"
    "  inherited Button1: TButton\r\n"
    "    Caption = 'OK'\r\n"
    "    Font.Name = 'Tahoma'\r\n"
    "    object Inner: TPanel\r\n"
    "      Left = 1\r\n"
    "    end\r\n"
    "  end\r\n"
    "  inline Frame: TFrame1\r\n"
    "  end\r\n"
    "  object TLabel [3]\r\n"
    "  end\r\n"
    "end\r\n";

// Takes the converter as a function pointer, so expected bytes come straight from the class
// library and not from the builder.
std::string Convert(void (*Converter)(TStream&, TStream&), const std::string& Input) {
  TStringStream In(Input), Out;
  Converter(In, Out);
  return Out.DataString();
}

// The temporary stream closes the file at the end of the statement, so the bytes are on hand for
// the next reader. Binary mode keeps the line breaks as given.
void WriteBytes(const String& Path, const std::string& Bytes) {
  std::ofstream(StringToUtf8(Path), std::ios::binary) << Bytes;
}

// Catches the messages the builder would show and collects them in Shown. The error hook and the
// date setting are globals, so TearDown puts both back and no test sees what another one left.
class CreatorTest : public FormNotesTest {
 protected:
  void SetUp() override {
    FormNotesTest::SetUp();
    // The lambda captures nothing and can still reach Shown because that is a static member.
    ShowErrorFunc = [](const String& Msg) { Shown.push_back(Msg); };
    Shown.clear();
  }
  void TearDown() override {
    ShowErrorFunc = nullptr;
    bKeepFormTimeStamp = true;
    FormNotesTest::TearDown();
  }

  // The notes an update run makes of Text: one item per value in the
  // form's order, translated as the original.
  static ComPtr<TUVOFormNotesFile> NotesOf(const std::string& Text) {
    TUVOFormStream Form(0x0409);
    TStringStream In(Text);
    Form.LoadFromStream(In);
    TUVOStringObjectList Values;
    Form.GetData(Values);
    const auto Notes = NewNotes();
    for (Integer i = 0; i < Values.Count(); ++i) {
      const auto* Value = static_cast<TUVOFormDataString*>(Values.Objects(i));
      // The spec takes bare character pointers. The path and class are kept in locals, and
      // whatever OrigText, Open and Close return lives at least until the Add statement ends.
      const String Path = Values.Strings(i);
      const String ClassType = Value->ObjClass();
      Add(Notes, {Path.c_str(), Value->OrigText().c_str(), Value->OrigText().c_str(), i, ClassType.c_str(),
                  Value->Open().c_str(), Value->Close().c_str()});
    }
    return Notes;
  }

  // Searches by the item's ID, which is the value's path. It returns null if there is no such
  // item, and the tests use the result directly, so the path they ask for has to exist.
  static ComPtr<IUVOFormNotesItem> Find(const ComPtr<TUVOFormNotesFile>& Notes, StringView ID) {
    for (Integer i = 0; i < Notes->GetItems()->GetCount(); ++i)
      if (FormItem(Notes, i)->GetID() == ID) return FormItem(Notes, i);
    return nullptr;
  }

  // Hands the items to WriteFormText in the order given, with no sorting and no class library
  // conversion, so the result is the builder's own layout.
  static String Text(const std::vector<TFormItemSpec>& Specs, bool Original = false) {
    const auto Notes = NewNotes();
    std::vector<ComPtr<IUVOFormNotesItem>> Items;
    for (const auto& Spec : Specs) Items.push_back(Add(Notes, Spec));
    TStringStream Written;
    WriteFormText(Items, Original, Written);
    return Utf8ToString(Written.DataString());
  }

  // A null Data leaves the choice of texts and of the format to the builder's defaults.
  bool Build(const ComPtr<TUVOFormNotesFile>& Notes, const String& Target, TUVOFormCreatorData* Data) {
    return Creator->Execute(ComPtr<IUVONotesFile>(Notes), Target, 0x0407, Data);
  }

  // Shared by the tests as a static member, which is why SetUp clears it.
  inline static std::vector<String> Shown;
};

TEST_F(CreatorTest, OriginalsRebuildTheFormInEveryStorageForm) {
  const std::string Resource = Convert(&pantil::ObjectTextToResource, kCreatorForm);
  // The expected text is made by converting the resource back instead of using kCreatorForm,
  // because the class library may spell a value, such as a long fraction, differently from the
  // source.
  const std::string Formatted = Convert(&pantil::ObjectResourceToText, Resource);
  // The notes of the form stored in each of its forms.
  for (const std::string& Stored : {kCreatorForm, Convert(&pantil::ObjectTextToBinary, kCreatorForm), Resource}) {
    // The first four characters tell the cases apart in a failure: obje for text, TPF0 for binary,
    // and a leading FF for the resource.
    SCOPED_TRACE(Stored.substr(0, 4));
    const auto Notes = NotesOf(Stored);
    // iffBinary is expected to give the resource with its header, not the bare binary form.
    for (const auto& [Format, Expected] : {std::pair(iffBinary, Resource), std::pair(iffFormattedText, Formatted)}) {
      SCOPED_TRACE(Format);
      // True asks for the original texts instead of the translations.
      TUVOFormCreatorData Data{true, Format};
      const String Target = dir_.File(u"Unit1.mfm");
      ASSERT_TRUE(Build(Notes, Target, &Data)) << StringToUtf8(Shown.empty() ? String() : Shown[0]);
      EXPECT_EQ(ReadFileBytes(Target), Expected);
    }
    // Unformatted text is the builder's own layout, which reads back as the form.
    TUVOFormCreatorData Data{true, iffUnformattedText};
    const String Target = dir_.File(u"Unit1.mfm");
    ASSERT_TRUE(Build(Notes, Target, &Data));
    EXPECT_EQ(Convert(&pantil::ObjectTextToResource, ReadFileBytes(Target)), Resource);
  }
}

TEST_F(CreatorTest, TranslationsByDefaultWithoutTouchingTheNotes) {
  const auto Notes = NotesOf(kCreatorForm);
  Find(Notes, u"O:Form1.Caption")->SetXlatText(u"'Größe'");
  Find(Notes, u"O:Form1.I:Button1.Caption")->SetXlatText(u"'Gut'");
  // A value gone from the form, and one no longer used, stay in the notes.
  const auto Gone = Find(Notes, u"O:Form1.Tag");
  // An order of -1 marks a value that the form no longer has, and the builder must leave it out.
  Gone->SetOrder(-1);
  const auto Unused = Find(Notes, u"O:Form1.Ratio");
  Unused->SetStatus(rsUnused);
  // Out of order in the notes, as an editor may show them.
  Notes->GetItems()->Exchange(0, 5);
  // Taken after the exchange, so it records the shuffled sequence. The swap puts the third string
  // of Items, which carries the closing bracket, in front: writing in this sequence would close
  // the list before it opens. The builder therefore has to go by the order numbers, yet leave the
  // notes as they are.
  std::vector<String> IDs;
  for (Integer i = 0; i < Notes->GetItems()->GetCount(); ++i) IDs.push_back(FormItem(Notes, i)->GetID());

  const String Target = dir_.File(u"Unit1.mfm");
  ASSERT_TRUE(Build(Notes, Target, nullptr));
  const std::string Written = ReadFileBytes(Target);
  // With a start position of 0, rfind can match at the very beginning only, which makes this a
  // test of the prefix.
  EXPECT_EQ(Written.rfind("object Form1: TForm1\r\n", 0), 0u) << Written;
  // One blank behind the equals sign is the formatted layout, where the builder's own text has
  // two. This search therefore also pins the default format, and the search for the missing Tag
  // below relies on it.
  EXPECT_NE(Written.find("Caption = 'Gr'#246#223'e'"), std::string::npos) << Written;
  EXPECT_NE(Written.find("Caption = 'Gut'"), std::string::npos);
  EXPECT_EQ(Written.find("Tag = 7"), std::string::npos);
  EXPECT_EQ(Written.find("Ratio"), std::string::npos);

  std::vector<String> After;
  for (Integer i = 0; i < Notes->GetItems()->GetCount(); ++i) After.push_back(FormItem(Notes, i)->GetID());
  EXPECT_EQ(After, IDs);
}

TEST_F(CreatorTest, FormTextFollowsTheItemPaths) {
  // A value is written between its marks with a blank on either side, even when a mark is empty.
  // That gives two blanks before the 1 and one after it in the Tag lines, and a single blank
  // between a list's bracket and its first string. In a collection the marks go around the whole
  // property, so item stands before the name Title and end behind the value.
  const struct {
    const char* Name;
    std::vector<TFormItemSpec> Items;
    // Chooses which of a spec's two texts is written, the original or the translation after it.
    bool Original;
    const char16_t* Expected;
  } Cases[] = {
      {"a root without properties", {{u"O:Form1.", u"", u"", 0, u"TForm1"}}, false, u"object Form1: TForm1\r\nend\r\n"},
      {"an empty translation writes no line",
       {{u"O:Form1.Caption", u"'a'", u"", 0, u"TForm1"}, {u"O:Form1.Tag", u"1", u"1", 1, u"TForm1"}},
       false,
       u"object Form1: TForm1\r\nTag =  1 \r\nend\r\n"},
      {"unless the original is asked for",
       {{u"O:Form1.Caption", u"'a'", u"", 0, u"TForm1"}},
       true,
       u"object Form1: TForm1\r\nCaption =  'a' \r\nend\r\n"},
      {"siblings, a grandchild and the ends after them",
       {{u"O:Form1.Tag", u"1", u"1", 0, u"TForm1"},
        {u"O:Form1.O:A.Tag", u"2", u"2", 1, u"TA"},
        {u"O:Form1.O:B.Tag", u"3", u"3", 2, u"TB"},
        {u"O:Form1.O:B.O:C.Tag", u"4", u"4", 3, u"TC"},
        {u"O:Form1.L:D.Tag", u"5", u"5", 4, u"TD"},
        {u"O:Form1.O:[0]TE [5].", u"", u"", 5, u"TE [5]"}},
       false,
       u"object Form1: TForm1\r\nTag =  1 \r\nobject A: TA\r\nTag =  2 \r\nend\r\nobject B: TB\r\nTag =  3 \r\n"
       u"object C: TC\r\nTag =  4 \r\nend\r\nend\r\ninline D: TD\r\nTag =  5 \r\nend\r\nobject TE "
       u"[5]\r\nend\r\nend\r\n"},
      {"a list of three strings",
       {{u"O:Form1.Items.Strings[0]", u"'a'", u"'a'", 0, u"TForm1", u"("},
        {u"O:Form1.Items.Strings[1]", u"'b'", u"'b'", 1, u"TForm1"},
        {u"O:Form1.Items.Strings[2]", u"'c'", u"'c'", 2, u"TForm1", u"", u")"}},
       false,
       u"object Form1: TForm1\r\nItems.Strings = ( 'a' \r\n 'b' \r\n 'c' )\r\nend\r\n"},
      {"two collection items",
       {{u"O:Form1.Cols[0].Title", u"'x'", u"'x'", 0, u"C:TForm1", u"<item"},
        {u"O:Form1.Cols[0].Width", u"5", u"5", 1, u"C:TForm1", u"", u"end"},
        {u"O:Form1.Cols[1].Title", u"'y'", u"'y'", 2, u"C:TForm1", u"item", u"end>"}},
       false,
       u"object Form1: TForm1\r\nCols = < item Title = 'x' \r\n Width = 5 end\r\nitem Title = 'y' end>\r\nend\r\n"},
      {"an empty translation in a collection item leaves the item's syntax",
       {{u"O:Form1.Cols[0].Title", u"'x'", u"", 0, u"C:TForm1", u"<item"},
        {u"O:Form1.Cols[0].Width", u"5", u"5", 1, u"C:TForm1", u"", u"end>"}},
       false,
       u"object Form1: TForm1\r\nCols = < item  \r\n Width = 5 end>\r\nend\r\n"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(Text(Case.Items, Case.Original), Case.Expected);
  }
}

TEST_F(CreatorTest, LongBinaryDataIsCutIntoLines) {
  // Short of a line, a few lines, and more than the blocks the text is
  // written in.
  for (const std::size_t Size : {200, 600, 150001}) {
    SCOPED_TRACE(Size);
    String Digits(Size, u'0');
    // Since 7 and 16 share no factor, i * 7 runs through all sixteen digits, and i / 1000 shifts
    // the pattern after each thousand. Digits moved by a multiple of 16 can thus still be told
    // from the right ones.
    for (std::size_t i = 0; i < Size; ++i) Digits[i] = u"0123456789ABCDEF"[(i * 7 + i / 1000) % 16];
    const String Written = Text({{u"O:Form1.Data", Digits.c_str(), Digits.c_str(), 0, u"TForm1", u"{", u"}"}});
    String Lines;
    // The first of two cuts puts a line break between runs of 256 digits. 600 digits become runs
    // of 256, 256 and 88, which is 604 characters with the two breaks.
    for (std::size_t At = 0; At < Size; At += 256) Lines += (At > 0 ? u"\r\n" : u"") + Digits.substr(At, 256);
    String Pieces;
    // The second cut counts those breaks as characters and ends each piece with a break, the last
    // one too. The 604 characters give pieces of 160, 160, 160 and 124.
    for (std::size_t At = 0; At < Lines.size(); At += 160) Pieces += Lines.substr(At, 160) + u"\r\n";
    EXPECT_EQ(Written, u"object Form1: TForm1\r\nData = { " + Pieces + u" }\r\nend\r\n");
  }
  // And the class library reads it back.
  const String Digits(600, u'A');
  const auto Notes = NewNotes();
  Add(Notes, {u"O:Form1.Data", Digits.c_str(), Digits.c_str(), 0, u"TForm1", u"{", u"}"});
  EXPECT_TRUE(Build(Notes, dir_.File(u"Unit1.mfm"), nullptr));
}

TEST_F(CreatorTest, ARefusedTextIsKeptAsideAndTheTargetLeftAsItWas) {
  const String Target = dir_.File(u"Unit1.mfm");
  WriteBytes(Target, "previous form");
  const auto Notes = NewNotes();
  // The original is valid and the translation lacks its closing quote, so the build fails only
  // because the translations are asked for below.
  Add(Notes, {u"O:Form1.Caption", u"'a'", u"'unterminated", 0, u"TForm1"});
  for (const TUVOFormFormat Format : {iffUnformattedText, iffFormattedText, iffBinary}) {
    SCOPED_TRACE(Format);
    // Each pass must show exactly one message, so those of the previous format have to go first.
    Shown.clear();
    TUVOFormCreatorData Data{false, Format};
    EXPECT_FALSE(Build(Notes, Target, &Data));
    EXPECT_EQ(ReadFileBytes(Target), "previous form");
    // The refused text is kept beside the target, under the target's name with another extension.
    const String Failure = dir_.File(u"Unit1.ERR_MFM");
    // This is the builder's own layout with its two blanks, whichever format was asked for: what
    // is kept is the text as it was before any conversion.
    EXPECT_EQ(ReadFileBytes(Failure), "object Form1: TForm1\r\nCaption =  'unterminated \r\nend\r\n");
    const auto* Builder = static_cast<TUVOCreator*>(Creator.get());
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], Builder->LastError());
    // The same converter is named for all three formats, so unformatted text goes through the
    // class library's check as well. The message ends with the path of the file that was kept.
    EXPECT_TRUE(Builder->LastError().starts_with(u"ObjectTextToResource 失败: ")) << StringToUtf8(Shown[0]);
    EXPECT_TRUE(Builder->LastError().ends_with(u"\r\n - 文件已保存: " + Failure));
  }
  // With the quote closed, the same builder succeeds, and it must drop the error left by the
  // failed runs.
  FormItem(Notes, 0)->SetXlatText(u"'done'");
  EXPECT_TRUE(Build(Notes, Target, nullptr));
  EXPECT_EQ(static_cast<TUVOCreator*>(Creator.get())->LastError(), u"");
}

TEST_F(CreatorTest, AFormThatCannotBeWrittenIsAFailureThatIsShown) {
  const auto Notes = NotesOf(kCreatorForm);
  // The folder does not exist, so the text is built from valid notes and the failure comes from
  // writing the file.
  const String Target = dir_.File(u"missing/Unit1.mfm");
  for (const TUVOFormFormat Format : {iffUnformattedText, iffFormattedText, iffBinary}) {
    SCOPED_TRACE(Format);
    Shown.clear();
    TUVOFormCreatorData Data{false, Format};
    EXPECT_FALSE(Build(Notes, Target, &Data));
    ASSERT_EQ(Shown.size(), 1u);
    // The message has to name the target, so that the user can tell which form was not written.
    EXPECT_NE(Shown[0].find(Target), String::npos) << StringToUtf8(Shown[0]);
    EXPECT_EQ(static_cast<TUVOCreator*>(Creator.get())->LastError(), Shown[0]);
  }
}

TEST_F(CreatorTest, ARebuiltFormKeepsItsDateWhenAsked) {
  const auto Notes = NotesOf(kCreatorForm);
  const String Target = dir_.File(u"Unit1.mfm");
  // Has no milliseconds because the dates are compared for exact equality below.
  const TDateTime Old = EncodeDateTime(2020, 5, 6, 7, 8, 10, 0);
  for (const bool Keep : {true, false}) {
    SCOPED_TRACE(Keep);
    bKeepFormTimeStamp = Keep;
    WriteBytes(Target, "old");
    // Has to follow the write, which would itself give the file the current date.
    UVOSetFileDate(Target, Old);
    ASSERT_TRUE(Build(Notes, Target, nullptr));
    // Passes if the old date survives with the setting on and is gone with it off.
    EXPECT_EQ(UVOGetFileDate(Target) == Old, Keep);
  }
  // A new target is dated now, whatever the setting.
  bKeepFormTimeStamp = true;
  const String Fresh = dir_.File(u"Fresh.mfm");
  ASSERT_TRUE(Build(Notes, Fresh, nullptr));
  // There is no earlier file whose date could be kept, so the new one must be later than Old even
  // with the setting on.
  EXPECT_GT(UVOGetFileDate(Fresh), Old);
}

TEST_F(CreatorTest, BuildsFromANotesFileByName) {
  const auto Notes = NotesOf(kCreatorForm);
  const String NotesName = dir_.File(u"Unit1.mqn");
  Notes->SaveAs(NotesName);
  const String Target = dir_.File(u"Unit1.mfm");
  TUVOFormCreatorData Data{true, iffBinary};
  // This overload takes the name of a notes file, so the notes have to be saved before it can read
  // them.
  ASSERT_TRUE(Creator->Execute(NotesName, Target, 0x0407, &Data));
  EXPECT_EQ(ReadFileBytes(Target), Convert(&pantil::ObjectTextToResource, kCreatorForm));
  // A notes file that cannot be found raises an exception, whereas a refused text or an unwritable
  // target makes Execute return false.
  EXPECT_THROW(Creator->Execute(dir_.File(u"missing.mqn"), Target, 0x0407, &Data), Exception);
}

}  // namespace
}  // namespace mfm160
