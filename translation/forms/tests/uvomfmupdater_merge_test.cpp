/*
 * Checks how an updater run merges the items of earlier notes with the source form as it now
 * stands. Each merge test writes a form, gives it earlier notes by hand or by a first run where it
 * needs them, runs the updater and reopens the saved notes to compare texts, order, status and
 * counts. Earlier notes have to be on disk before the run that is to find them. The last test
 * looks at the list handed to the updater instead, and at who keeps the records put into it alive.
 */
#include "translation/forms/tests/uvomfmupdater_fixture.h"

namespace mfm160 {
namespace {

TEST_F(UpdaterTest, AnInheritedComponentNoLongerInTheFormKeepsWhatAMergeBackMadeAndTheRestBecomesUnused) {
  const String form = WriteForm(u"Unit1.mfm", "object Form1: TForm1\r\n  Caption = 'Main'\r\nend\r\n");
  const auto previous = NewNotes();
  Add(previous, {u"O:Form1.Caption", u"'Main'", u"'Haupt'", 0, u"TForm1"});
  // Panel1 is inherited and the form no longer mentions it. This item has an original, so it came
  // from the form and becomes unused; the hint below has an empty original, as a merge back leaves
  // it, and stays.
  Add(previous, {u"O:Form1.I:Panel1.Caption", u"'P'", u"'P (de)'", 1, u"TPanel"});
  Add(previous, {u"O:Form1.I:Panel1.Hint", u"", u"'Tipp'", 2, u"TPanel"});
  // An empty original alone does not save an item: this one belongs to a component of the form
  // itself (O:, not I:), so it becomes unused.
  Add(previous, {u"O:Form1.O:Gone1.Hint", u"", u"'Weg'", 3, u"TLabel"});
  ForceDirectories(Lang());
  previous->SaveAs(Notes(u"Unit1.mfm"));

  const uvobase::TStats stats = Run({form});
  // Unchanged are Form1.Caption and the kept Panel1.Hint; unused are Panel1.Caption and
  // Gone1.Hint.
  EXPECT_EQ(stats.UnchangedCount, 2);
  EXPECT_EQ(stats.UnusedCount, 2);
  const auto notes = Reopen(Notes(u"Unit1.mfm"));
  EXPECT_EQ(Lines(notes), (std::vector<std::string>{
                              "O:Form1.O:Gone1.Hint='Weg'",
                              "O:Form1.I:Panel1.Caption='P (de)'",
                              "O:Form1.Caption='Haupt'",
                              "O:Form1.I:Panel1.Hint='Tipp'",
                          }));
  EXPECT_EQ(FormItem(notes, 0)->GetStatus(), uvobase::rsUnused);
  EXPECT_EQ(FormItem(notes, 1)->GetStatus(), uvobase::rsUnused);
  // The unused items stand in front and do not count in the order: the kept hint is at index 3 of
  // the notes but has order 1, right behind the form's caption.
  EXPECT_EQ(FormItem(notes, 3)->GetOrder(), 1);
  EXPECT_EQ(FormItem(notes, 3)->GetStatus(), uvobase::rsTranslated);
}

TEST_F(UpdaterTest, NewItemsAreLocalizableAsTheFormTypeSaysSaveForTheRulesOfTheUpdater) {
  // The limit counts the quotes around the text: 19998 letters and two quotes make the 20 000 of
  // the label's caption, and the one letter more in its hint makes 20 001.
  const std::string longText(19998, 'x');
  const String form = WriteForm(u"Unit1.mfm",
                                "object Form1: TForm1\r\n"
                                "  Caption = 'Main'\r\n"
                                "  Left = 4\r\n"
                                "  TabOrder = 1\r\n"
                                "  Boom = 1\r\n"
                                "  object Button1: TButton\r\n"
                                "    TabOrder = 2\r\n"
                                "  end\r\n"
                                "  object Label1: TLabel\r\n"
                                "    Caption = '" +
                                    longText + "'\r\n    Hint = '" + longText + "x'\r\n" +
                                    "  end\r\n"
                                    "  object ListView1: TListView\r\n"
                                    "    Columns = <\r\n"
                                    "      item\r\n"
                                    "        Caption = 'c'\r\n"
                                    "      end\r\n"
                                    "      item [7]\r\n"
                                    "      end>\r\n"
                                    "  end\r\n"
                                    "  object Panel1: TPanel\r\n"
                                    "  end\r\n"
                                    "end\r\n");
  // Only localizable items count as new. The form yields ten items, and five of them are
  // localizable: the captions of the form, the label and the first column, Boom, and the button's
  // tab order.
  EXPECT_EQ(Run({form}).NewCount, 5);
  const auto notes = Reopen(Notes(u"Unit1.mfm"));
  // A component without properties, such as Panel1, still has an item, whose ID ends in the dot
  // after its name.
  const std::pair<const char16_t*, bool> cases[] = {
      {u"O:Form1.Caption", true},
      {u"O:Form1.Left", false},
      // The form's own tab order never is.
      {u"O:Form1.TabOrder", false},
      // Asking failed.
      {u"O:Form1.Boom", true},
      {u"O:Form1.O:Button1.TabOrder", true},
      // 20 000 characters are, 20 001 are not.
      {u"O:Form1.O:Label1.Caption", true},
      {u"O:Form1.O:ListView1.Columns[0].Caption", true},
      // The index of a collection item is not.
      {u"O:Form1.O:ListView1.Columns[1]", false},
      {u"O:Form1.O:Panel1.", false},
  };
  for (const auto& [id, localize] : cases) EXPECT_EQ(ItemOf(notes, id)->GetLocalize(), localize) << StringToUtf8(id);
  EXPECT_EQ(ItemOf(notes, u"O:Form1.O:Label1.Hint")->GetLocalize(), false);
}

TEST_F(UpdaterTest, AListThatGrewKeepsItsTranslationsAndOpensAndClosesAtItsEnds) {
  const String form = WriteForm(u"Unit1.mfm",
                                "object Form1: TForm1\r\n"
                                "  object Memo1: TMemo\r\n"
                                "    Lines.Strings = (\r\n"
                                "      'one'\r\n"
                                "      'two')\r\n"
                                "  end\r\n"
                                "end\r\n");
  Run({form});
  {
    const auto notes = Reopen(Notes(u"Unit1.mfm"));
    ItemOf(notes, u"O:Form1.O:Memo1.Lines.Strings[1]")->SetXlatText(u"'zwei'");
    notes->Save();
    // The translated form still holds 'two'. With the date its notes record it does not pass for
    // edited by hand, so the next run has no reason to merge that old text back over 'zwei'.
    uvobase::UVOSetFileDate(Xlat(u"Unit1.mfm"), notes->GetStats()->GetXlatDateTime());
  }
  // The closing parenthesis moves from 'two' to the new last line, so the item of 'two' has to
  // lose its closing mark.
  Edit(form, "'two')", "'two'\r\n      'three')", 60);
  const uvobase::TStats stats = Run({form});
  EXPECT_EQ(stats.NewCount, 1);
  // The two old lines. The item of the form itself, which has no property, is carried over too but
  // is not counted.
  EXPECT_EQ(stats.UnchangedCount, 2);
  const auto notes = Reopen(Notes(u"Unit1.mfm"));
  EXPECT_EQ(Lines(notes), (std::vector<std::string>{
                              "O:Form1.=",
                              "O:Form1.O:Memo1.Lines.Strings[0]='one'",
                              "O:Form1.O:Memo1.Lines.Strings[1]='zwei'",
                              "O:Form1.O:Memo1.Lines.Strings[2]='three'",
                          }));
  const std::pair<const char16_t*, const char16_t*> marks[] = {{u"(", u""}, {u"", u""}, {u"", u")"}};
  for (Integer i = 0; i < 3; ++i) {
    // Index 0 is the form's own item, so line i of the list is item i + 1: for i = 2 that is
    // Strings[2], which opens nothing and closes the list.
    EXPECT_EQ(FormItem(notes, i + 1)->GetOpen(), marks[i].first);
    EXPECT_EQ(FormItem(notes, i + 1)->GetClose(), marks[i].second);
  }
}

TEST_F(UpdaterTest, PreviousItemsAreFoundWhateverTheLetterCaseOfTheirIDs) {
  const String form = WriteForm(u"Unit1.mfm",
                                "object Form1: TForm1\r\n"
                                "  Caption = 'Main'\r\n"
                                "  object Memo1: TMemo\r\n"
                                "    Lines.Strings = (\r\n"
                                "      'one'\r\n"
                                "      'two')\r\n"
                                "  end\r\n"
                                "end\r\n");
  const auto previous = NewNotes();
  // The IDs differ from those of the form in letter case only, down to the "o:" of the third. Were
  // case to matter, the run would report three new and three unused items.
  Add(previous, {u"O:FORM1.caption", u"'Main'", u"'Haupt'", 0, u"TForm1"});
  Add(previous, {u"O:Form1.O:MEMO1.lines.STRINGS[0]", u"'one'", u"'eins'", 1, u"TMemo"});
  Add(previous, {u"o:form1.o:memo1.Lines.Strings[1]", u"'two'", u"'zwei'", 2, u"TMemo"});
  ForceDirectories(Lang());
  previous->SaveAs(Notes(u"Unit1.mfm"));

  const uvobase::TStats stats = Run({form});
  EXPECT_EQ(stats.UnchangedCount, 3);
  EXPECT_EQ(stats.UnusedCount, 0);
  // The items keep the spelling of the earlier notes; the form's own spelling does not replace it.
  EXPECT_EQ(Lines(Reopen(Notes(u"Unit1.mfm"))), (std::vector<std::string>{
                                                    "O:FORM1.caption='Haupt'",
                                                    "O:Form1.O:MEMO1.lines.STRINGS[0]='eins'",
                                                    "o:form1.o:memo1.Lines.Strings[1]='zwei'",
                                                }));
}

// A list of strings that is no string list.
class TPlainStrings : public TStrings {
 public:
  void Insert(Integer Index, const String& S) override { items_.insert(items_.begin() + Index, {S, nullptr}); }
  // Drops the entry without freeing its object, as Clear does: this list never owns what it holds.
  void Delete(Integer Index) override { items_.erase(items_.begin() + Index); }
  void Clear() override { items_.clear(); }
  void PutObject(Integer Index, TObject* AObject) override { items_[static_cast<std::size_t>(Index)].second = AObject; }

 protected:
  String Get(Integer Index) const override { return items_[static_cast<std::size_t>(Index)].first; }
  Integer GetCount() const override { return static_cast<Integer>(items_.size()); }
  TObject* GetObject(Integer Index) const override { return items_[static_cast<std::size_t>(Index)].second; }

 private:
  // Each string with its object, a bare pointer that is null until PutObject sets it.
  std::vector<std::pair<String, TObject*>> items_;
};

TEST_F(UpdaterTest, TheRecordsOfTheTranslatedFormsStayOwnedWhateverListTheyAreHandedTo) {
  const String form = WriteForm(u"Unit1.mfm", "object Form1: TForm1\r\n  Caption = 'Main'\r\nend\r\n");
  TPlainStrings plain;
  plain.Add(form);
  uvobase::TStats stats;
  // The run puts a record at the entry of the form. It is read below after the call has returned,
  // and since this list frees nothing, something other than the list must own the record until
  // then.
  updater_->Execute(&plain, String(), String(), Project(), Lang(), stats, false, 0x0409, 0x0407, nullptr, nullptr);
  ASSERT_EQ(plain.Count(), 1);
  const auto* info = dynamic_cast<TFormInfo*>(plain.Objects(0));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->ObjectName, u"Form1");
  // A string list is made to own them; one that a caller drops frees them.
  auto owning = std::make_unique<TStringList>();
  owning->Add(form);
  updater_->Execute(owning.get(), String(), String(), Project(), Lang(), stats, false, 0x0409, 0x0407, nullptr,
                    nullptr);
  // The test never sets this flag, so the run itself must have turned it on.
  EXPECT_TRUE(owning->OwnsObjects());
  EXPECT_NE(dynamic_cast<TFormInfo*>(owning->Objects(0)), nullptr);
}

}  // namespace
}  // namespace mfm160
