#include "translation/forms/tests/uvomfmupdater_fixture.h"

namespace mfm160 {
namespace {

using uvobase::TStats;

const std::string kUpdaterForm =
    "object Form1: TForm1\r\n"
    "  Caption = 'Main'\r\n"
    "  Left = 10\r\n"
    "  object Button1: TButton\r\n"
    "    Caption = 'OK'\r\n"
    "  end\r\n"
    "  object Memo1: TMemo\r\n"
    "    Lines.Strings = (\r\n"
    "      'one'\r\n"
    "      'two')\r\n"
    "  end\r\n"
    "  object ListView1: TListView\r\n"
    "    Columns = <\r\n"
    "      item\r\n"
    "        Caption = 'Name'\r\n"
    "      end\r\n"
    "      item\r\n"
    "        Caption = 'Size'\r\n"
    "      end>\r\n"
    "  end\r\n"
    "  inline Frame1: TFrame1\r\n"
    "    object Label1: TLabel\r\n"
    "      Caption = 'In frame'\r\n"
    "    end\r\n"
    "  end\r\n"
    "end\r\n";

// The same form later: its caption changed, Button1 renamed to Button2, the
// list view moved in front of the memo and without its last column, a new
// label.
const std::string kFormLater =
    "object Form1: TForm1\r\n"
    "  Caption = 'Main window'\r\n"
    "  Left = 10\r\n"
    "  object Button2: TButton\r\n"
    "    Caption = 'OK'\r\n"
    "  end\r\n"
    "  object ListView1: TListView\r\n"
    "    Columns = <\r\n"
    "      item\r\n"
    "        Caption = 'Name'\r\n"
    "      end>\r\n"
    "  end\r\n"
    "  object Memo1: TMemo\r\n"
    "    Lines.Strings = (\r\n"
    "      'one'\r\n"
    "      'two')\r\n"
    "  end\r\n"
    "  inline Frame1: TFrame1\r\n"
    "    object Label1: TLabel\r\n"
    "      Caption = 'In frame'\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object Label2: TLabel\r\n"
    "    Caption = 'New'\r\n"
    "  end\r\n"
    "end\r\n";

void ExpectCounts(const TStats& Stats, Integer New, Integer Changed, Integer Unchanged, Integer Unused) {
  EXPECT_EQ(Stats.NewCount, New);
  EXPECT_EQ(Stats.ChangedCount, Changed);
  EXPECT_EQ(Stats.UnchangedCount, Unchanged);
  EXPECT_EQ(Stats.UnusedCount, Unused);
}

TEST_F(UpdaterTest, AFirstRunMakesEveryValueANewItemInFormOrderAndBuildsTheTranslatedForm) {
  const String form = WriteForm(u"Unit1.mfm", kUpdaterForm);
  TStringList written;
  // Left is not localizable and not counted.
  ExpectCounts(Run({form}, &written), 7, 0, 0, 0);
  ASSERT_EQ(written.Count(), 1);
  EXPECT_EQ(written.Strings(0), Xlat(u"Unit1.mfm"));
  const auto* info = dynamic_cast<TFormInfo*>(written.Objects(0));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->FormClass, u"TForm1");
  EXPECT_EQ(info->ObjectName, u"Form1");
  EXPECT_TRUE(written.OwnsObjects());

  const auto notes = Reopen(Notes(u"Unit1.mfm"));
  EXPECT_EQ(Lines(notes), (std::vector<std::string>{
                              "O:Form1.Caption='Main'",
                              "O:Form1.Left=10",
                              "O:Form1.O:Button1.Caption='OK'",
                              "O:Form1.O:Memo1.Lines.Strings[0]='one'",
                              "O:Form1.O:Memo1.Lines.Strings[1]='two'",
                              "O:Form1.O:ListView1.Columns[0].Caption='Name'",
                              "O:Form1.O:ListView1.Columns[1].Caption='Size'",
                              "O:Form1.L:Frame1.=",
                              "O:Form1.L:Frame1.O:Label1.Caption='In frame'",
                          }));
  for (Integer i = 0; i < notes->GetItems()->GetCount(); ++i) {
    const auto item = FormItem(notes, i);
    EXPECT_EQ(item->GetOrder(), i);
    EXPECT_EQ(item->GetStatus(), uvobase::rsUnTranslated);
    EXPECT_EQ(item->GetOrigText(), item->GetXlatText());
  }
  EXPECT_FALSE(ItemOf(notes, u"O:Form1.Left")->GetLocalize());
  EXPECT_EQ(ItemOf(notes, u"O:Form1.O:Memo1.Lines.Strings[0]")->GetOpen(), u"(");
  EXPECT_EQ(ItemOf(notes, u"O:Form1.O:ListView1.Columns[1].Caption")->GetClose(), u"end>");
  EXPECT_EQ(ItemOf(notes, u"O:Form1.O:ListView1.Columns[1].Caption")->GetClassType(), u"C:TListView");
  EXPECT_EQ(notes->GetStats()->GetOrigLCID(), 0x0409u);
  EXPECT_EQ(notes->GetStats()->GetXlatLCID(), 0x0407u);
  EXPECT_EQ(notes->GetStats()->GetOrigFileName(), form);

  // Built from the new notes straight into its place, with no copy of the
  // original there in the meantime.
  EXPECT_FALSE(FileExists(Xlat(u"Unit1.mfm"))) << "written by the builder only";
  ASSERT_EQ(creator_->Built.size(), 1u);
  EXPECT_EQ(creator_->Built[0], std::make_pair(Xlat(u"Unit1.mfm"), true));
  EXPECT_EQ(updater_->GetTranslatorCount(-1), 1);
}

TEST_F(UpdaterTest, ALaterRunKeepsTranslationsAndTellsNewChangedUnchangedAndUnusedItems) {
  const String form = WriteForm(u"Unit1.mfm", kUpdaterForm);
  Run({form});
  {
    const auto notes = Reopen(Notes(u"Unit1.mfm"));
    for (const auto& [id, text] :
         std::vector<std::pair<String, String>>{{u"O:Form1.Caption", u"'Haupt'"},
                                                {u"O:Form1.O:Button1.Caption", u"'Gut'"},
                                                {u"O:Form1.O:Memo1.Lines.Strings[1]", u"'zwei'"},
                                                {u"O:Form1.O:ListView1.Columns[0].Caption", u"'Name (de)'"}}) {
      ItemOf(notes, id)->SetXlatText(text);
      ItemOf(notes, id)->SetStatus(uvobase::rsTranslated);
    }
    notes->Save();
    // As the builder would have left it.
    uvobase::UVOSetFileDate(Xlat(u"Unit1.mfm"), notes->GetStats()->GetXlatDateTime());
  }
  WriteForm(u"Unit1.mfm", kFormLater, 60);
  creator_->Built.clear();

  // New: Button2 and Label2; changed: the form's caption; unused: Button1
  // and the lost column. Left and the frame's own entry are not counted.
  ExpectCounts(Run({form}), 2, 1, 4, 2);
  const auto notes = Reopen(Notes(u"Unit1.mfm"));
  EXPECT_EQ(Lines(notes), (std::vector<std::string>{
                              "O:Form1.O:ListView1.Columns[1].Caption='Size'",
                              "O:Form1.O:Button1.Caption='Gut'",
                              "O:Form1.Caption='Main window'",
                              "O:Form1.Left=10",
                              "O:Form1.O:Button2.Caption='OK'",
                              "O:Form1.O:ListView1.Columns[0].Caption='Name (de)'",
                              "O:Form1.O:Memo1.Lines.Strings[0]='one'",
                              "O:Form1.O:Memo1.Lines.Strings[1]='zwei'",
                              "O:Form1.L:Frame1.=",
                              "O:Form1.L:Frame1.O:Label1.Caption='In frame'",
                              "O:Form1.O:Label2.Caption='New'",
                          }));
  for (Integer i = 0; i < 2; ++i) {
    EXPECT_EQ(FormItem(notes, i)->GetOrder(), -1);
    EXPECT_EQ(FormItem(notes, i)->GetStatus(), uvobase::rsUnused);
  }
  for (Integer i = 2; i < notes->GetItems()->GetCount(); ++i) EXPECT_EQ(FormItem(notes, i)->GetOrder(), i - 2);
  const auto caption = ItemOf(notes, u"O:Form1.Caption");
  EXPECT_EQ(caption->GetStatus(), uvobase::rsUnTranslated);
  EXPECT_EQ(caption->GetOrigText(), u"'Main window'");
  ASSERT_GT(caption->GetPrevCount(), 0);
  EXPECT_EQ(caption->GetPrevXlatText(0), u"'Haupt'");
  EXPECT_EQ(ItemOf(notes, u"O:Form1.O:Memo1.Lines.Strings[1]")->GetStatus(), uvobase::rsTranslated);
  // The one column left opens and closes the collection.
  const auto column = ItemOf(notes, u"O:Form1.O:ListView1.Columns[0].Caption");
  EXPECT_EQ(column->GetOpen(), u"<item");
  EXPECT_EQ(column->GetClose(), u"end>");
  ASSERT_EQ(creator_->Built.size(), 1u);
  EXPECT_TRUE(creator_->Built[0].second);
}

}  // namespace
}  // namespace mfm160
