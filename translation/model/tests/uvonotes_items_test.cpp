/*
 * Exercises translation items, their history of earlier texts, the item list and the file
 * statistics through their interfaces. A pinned clock starts each test at the same moment, so
 * dates can be compared exactly and move only when a test advances it. Texts reach an item one by
 * one, as one block with end positions, or as UTF-8 that is converted later, and the getters must
 * return the same whichever way was taken. History entry 0 is the newest, and a new item already
 * has an empty one, which the tests count, fill or delete first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/rtl/dateutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "testing/pinnedclock.h"
#include "testing/pinnedsettings.h"
#include "translation/model/uvonotes.h"

namespace uvobase {
namespace {

const TDateTime kStart = EncodeDateTime(2024, 3, 1, 12, 0, 0, 0);
// A TDateTime counts days, so a second is one part in 86,400. The clock is advanced in
// milliseconds: Advance(1000) moves it by this much.
const TDateTime kOneSecond = 1.0 / 86400;

// The clock is declared after the settings, so it is set up after them and taken down before them.
// It stands at kStart until a test advances it.
class UvonotesItemsTest : public ::testing::Test {
 protected:
  // Code page 1252 on both sides suits the tests that don't convert 8-bit text; the others pass
  // their own pair.
  static ComPtr<IUVONotesItem> NewItem(Integer OrigCodePage = 1252, Integer XlatCodePage = 1252) {
    return MakeInterfaced<TUVONotesItem>(OrigCodePage, XlatCodePage);
  }

  ::testing::PinnedSettings pinned_;
  ::testing::PinnedClock clock_{kStart};
};

TEST_F(UvonotesItemsTest, NewItemHasOneEmptyHistoryEntryDatedAtCreation) {
  const ComPtr<IUVONotesItem> Item = NewItem();
  Item->SetID(u"Form1.Caption");
  // The clock moves on before anything is read, so a getter that took the time of the call instead
  // of the time of creation would return kStart plus five seconds.
  clock_.Advance(5000);

  EXPECT_EQ(Item->GetCreated(), kStart);
  EXPECT_EQ(Item->GetModified(), Item->GetCreated());
  // No resource name has been set yet, so the identifier is returned in its place. The name set
  // further down then takes precedence.
  EXPECT_EQ(Item->GetResName(), u"Form1.Caption");
  EXPECT_EQ(Item->GetStatus(), rsUnTranslated);
  EXPECT_EQ(Item->GetOrigText(), u"");
  EXPECT_EQ(Item->GetXlatText(), u"");
  EXPECT_EQ(Item->GetComment(), u"");
  ASSERT_EQ(Item->GetPrevCount(), 1);
  EXPECT_EQ(Item->GetPrevOrigText(0), u"");
  EXPECT_EQ(Item->GetPrevXlatText(0), u"");
  EXPECT_EQ(Item->GetPrevTagName(0), u"");
  EXPECT_EQ(Item->GetPrevModified(0), kStart);

  Item->SetResName(u"Caption");
  EXPECT_EQ(Item->GetResName(), u"Caption");
  Item->SetModified(kStart + 1);
  EXPECT_EQ(Item->GetModified(), kStart + 1);
  // Zero stands for "no modification date of its own": the getter falls back to the creation date,
  // as it did for the new item.
  Item->SetModified(0);
  EXPECT_EQ(Item->GetModified(), kStart);
}

// Items made while a creation time lives are dated with the time it read,
// however the clock moves on: the innermost one's. Without one, each item
// reads the clock.
TEST_F(UvonotesItemsTest, ItemsMadeWhileACreationTimeLivesShareIt) {
  {
    const TUVOItemCreationTime Outer;
    clock_.Advance(1000);
    const ComPtr<IUVONotesItem> First = NewItem();
    {
      const TUVOItemCreationTime Inner;
      // Read before the clock is advanced, so it is the moment Inner was made, one second after
      // Outer. The item is made another second later and must still carry it.
      const TDateTime InnerTime = NowUTC();
      clock_.Advance(1000);
      const ComPtr<IUVONotesItem> Item = NewItem();
      EXPECT_EQ(Item->GetCreated(), InnerTime);
      EXPECT_EQ(Item->GetPrevModified(0), InnerTime);
    }
    EXPECT_EQ(First->GetCreated(), kStart);
    // With Inner gone, Outer's time applies again, although the clock is two seconds past it by
    // now.
    EXPECT_EQ(NewItem()->GetCreated(), kStart);
  }
  EXPECT_EQ(NewItem()->GetCreated(), NowUTC());
  // Guards the line above: had the clock not moved, an item still dated with Outer's time would
  // pass there too.
  EXPECT_NE(NowUTC(), kStart);
}

// The texts of an item are held together; each is set alone, longer,
// shorter or emptied, and leaves the others as they are. A translation that
// is the source text is held once: it stays what it was when the source
// text changes, and the two part again when either changes. Texts that come
// to 65,535 units or more together, or one text alone, are held as well, and
// so are the others again when they shrink back.
TEST_F(UvonotesItemsTest, EachTextIsSetAloneWhateverItsLength) {
  // The values are also the indexes into Expected, which has one place for each of the five
  // fields.
  enum { ID, ResName, Orig, Xlat, Comment };
  const ComPtr<IUVONotesItem> Item = NewItem();
  const auto Set = [&](int Field, const String& Value) {
    switch (Field) {
      case ID:
        return Item->SetID(Value);
      case ResName:
        return Item->SetResName(Value);
      case Orig:
        return Item->SetOrigText(Value);
      case Xlat:
        return Item->SetXlatText(Value);
      default:
        return Item->SetComment(Value);
    }
  };
  // 40,000 units stay below the limit alone. With the comment of 30,000 set in the next step the
  // texts come to more than 70,000 and pass it.
  const String Long(40'000, u'l');
  // All steps act on one item, so each starts from the layout left by those before it, and their
  // order matters. Counted from 0, step 6 makes the translation equal to the source, and step 8
  // changes the source while the translation must stay. Step 24 repeats the equality with long
  // texts, step 28 passes the limit with a single text, and step 30 brings the texts back below
  // it.
  const struct {
    int Field;
    String Value;
  } Steps[] = {{Orig, u"Open"},
               {ID, u"Form1.Caption"},
               {Comment, u"a note"},
               {Xlat, u"打开"},
               {ResName, u"Caption"},
               {Orig, u"A much longer source text"},
               {Xlat, u"A much longer source text"},
               {Comment, u"same"},
               {Orig, u"Changed"},
               {Orig, u"A much longer source text"},
               {ID, u"Form2.Caption"},
               {Orig, u"A much longer source text"},
               {Xlat, u"Übersetzt"},
               {Xlat, u"A much longer source text"},
               {Xlat, u"A much longer source text"},
               {Orig, u""},
               {Orig, u"A much longer source text"},
               {ID, u""},
               {Xlat, u""},
               {ResName, u"R"},
               {Comment, u"x"},
               {Orig, u""},
               {Orig, Long},
               {Comment, String(30'000, u'c')},
               {Xlat, Long},
               {ID, u"Form3.Caption"},
               {Xlat, u"kurz"},
               {Comment, u""},
               {Orig, String(70'000, u'o')},
               {Xlat, u"x"},
               {Orig, u"Open"}};
  // Five empty texts, which is what a new item holds before the first step.
  std::vector<String> Expected(5);
  for (std::size_t i = 0; i < std::size(Steps); ++i) {
    SCOPED_TRACE(i);
    Set(Steps[i].Field, Steps[i].Value);
    Expected[static_cast<std::size_t>(Steps[i].Field)] = Steps[i].Value;
    // An empty resource name is the identifier.
    const String ExpectedResName = Expected[ResName].empty() ? Expected[ID] : Expected[ResName];
    // All five fields are read after every step, not just the one set, so damage to a neighbouring
    // text shows at the step that caused it. The index in the trace names that step.
    EXPECT_EQ(Item->GetID(), Expected[ID]);
    EXPECT_EQ(Item->GetResName(), ExpectedResName);
    EXPECT_EQ(Item->GetOrigText(), Expected[Orig]);
    EXPECT_EQ(Item->GetXlatText(), Expected[Xlat]);
    EXPECT_EQ(Item->GetComment(), Expected[Comment]);
  }
}

// Every text set at once, as a reader of files sets them, short or together
// longer than 65,535 units, a translation that is its source text too.
TEST_F(UvonotesItemsTest, TextsSetAtOnceReadBackWhateverTheirLength) {
  const String Long(70'000, u'l');
  // Each case lists its eight texts in the order of the TUVOItemData indexes; the loop below walks
  // them by number, so a text in another place would be set as another field.
  const std::vector<String> Cases[] = {
      {u"Form1.Caption", u"", u"Open", u"Öffnen", u"a note", u"Old", u"Alt", u"v1"},
      {u"Form1.Caption", u"Caption", Long, Long, u"", u"", u"", u""},
      {u"Form1.Caption", u"", u"Open", String(40'000, u'x'), String(30'000, u'c'), u"", u"", u"tag"},
      {u"", u"", u"", u"", u"", u"", u"", u""}};
  for (const std::vector<String>& Texts : Cases) {
    SCOPED_TRACE(Texts[TUVOItemData::OrigText].size() + Texts[TUVOItemData::XlatText].size());
    const ComPtr<IUVONotesItem> Item = NewItem();
    String Block;
    // The texts lie end to end in Block, and Ends[k] is the position just after text k. In the
    // first case the ends begin 13, 13, 17, 23: "Form1.Caption" has 13 units, the empty resource
    // name adds none, "Open" adds 4 and "Öffnen" 6. An empty text is thus two equal ends.
    TUVOItemData::TEnds Ends{};
    for (std::size_t k = 0; k < TUVOItemData::Count; ++k) {
      Block += Texts[k];
      Ends[k] = static_cast<std::uint32_t>(Block.size());
    }
    TUVONotesItemBase::Of(*Item)->SetTexts(Block, Ends);
    EXPECT_EQ(Item->GetID(), Texts[TUVOItemData::ID]);
    // An empty resource name is the identifier.
    EXPECT_EQ(Item->GetResName(),
              Texts[TUVOItemData::ResName].empty() ? Texts[TUVOItemData::ID] : Texts[TUVOItemData::ResName]);
    EXPECT_EQ(Item->GetOrigText(), Texts[TUVOItemData::OrigText]);
    EXPECT_EQ(Item->GetXlatText(), Texts[TUVOItemData::XlatText]);
    EXPECT_EQ(Item->GetComment(), Texts[TUVOItemData::Comment]);
    EXPECT_EQ(Item->GetPrevOrigText(0), Texts[TUVOItemData::PrevOrigText]);
    EXPECT_EQ(Item->GetPrevXlatText(0), Texts[TUVOItemData::PrevXlatText]);
    EXPECT_EQ(Item->GetPrevTagName(0), Texts[TUVOItemData::PrevTagName]);
  }
}

// Texts and older history entries handed over as UTF-8 read, and change,
// as their conversions set at once would, whatever is done to the item
// first: the identifier and the resource name as they stand, the other
// texts with CR LF line breaks.
TEST_F(UvonotesItemsTest, TextsSetAsUtf8ActAsTheirConversions) {
  const std::string Long(70'000, 'l');
  // Utf8 and Converted hold the same eight texts before and after conversion, Older and
  // ConvertedOlder the history entries after entry 0. A lone CR and a lone LF both become CR LF,
  // as in "打开\r", while "alt\r\nx" stays as it is. The first two texts keep their breaks
  // unchanged.
  const struct {
    std::vector<std::string> Utf8;
    std::vector<String> Converted;
    std::vector<TUVOUtf8Entry> Older;
    std::vector<TUVOStringPair> ConvertedOlder;
  } Texts[] = {
      {{"Form1.\nCaption", "Cap\rtion", "Öffnen\nneu", "Öffnen\nneu", "打开\r", "alt\r\nx", "", "v1"},
       {u"Form1.\nCaption", u"Cap\rtion", u"Öffnen\r\nneu", u"Öffnen\r\nneu", u"打开\r\n", u"alt\r\nx", u"", u"v1"},
       {{"o1\nx", "t1", "", kStart}, {"", "项目", "tag", kStart + kOneSecond}},
       {{u"o1\r\nx", u"t1", u"", kStart}, {u"", u"项目", u"tag", kStart + kOneSecond}}},
      {{"Id", "", Long, "", "", "", "", ""}, {u"Id", u"", String(Long.size(), u'l'), u"", u"", u"", u"", u""}, {}, {}},
      {{"", "", "", "", "", "", "", ""}, {u"", u"", u"", u"", u"", u"", u"", u""}, {}, {}},
  };
  // What is done first, and what it reads.
  const struct {
    const char* what;
    std::function<String(IUVONotesItem&)> first;
  } Uses[] = {
      {"source read", [](IUVONotesItem& Item) { return Item.GetOrigText(); }},
      {"entries counted", [](IUVONotesItem& Item) { return IntToStr(Item.GetPrevCount()); }},
      {"entry 1 read", [](IUVONotesItem& Item) { return Item.GetPrevOrigText(1) + Item.GetPrevTagName(1); }},
      {"source set", [](IUVONotesItem& Item) { return Item.SetOrigText(u"new"), String(); }},
      {"translation set", [](IUVONotesItem& Item) { return Item.SetXlatText(u"neu"), String(); }},
      {"identifier set", [](IUVONotesItem& Item) { return Item.SetID(u"Other"), String(); }},
      {"label of entry 0 set", [](IUVONotesItem& Item) { return Item.SetPrevTagName(0, u"v2"), String(); }},
      {"source of entry 1 set", [](IUVONotesItem& Item) { return Item.SetPrevOrigText(1, u"s"), String(); }},
      {"entry 1 dated", [](IUVONotesItem& Item) { return Item.SetPrevModified(1, kStart), String(); }},
      {"entry added", [](IUVONotesItem& Item) { return Item.AddPrev(u"o", u"x", u"t"), String(); }},
      {"entry 0 deleted", [](IUVONotesItem& Item) { return Item.DelPrev(0), String(); }},
      {"entry 1 deleted", [](IUVONotesItem& Item) { return Item.DelPrev(1), String(); }},
  };
  // Flattens an item into one list, the five texts first and then four values for each history
  // entry. A different number of entries makes the lists differ in length, so it can't go
  // unnoticed.
  const auto Read = [](IUVONotesItem& Item) {
    std::vector<String> All{Item.GetID(), Item.GetResName(), Item.GetOrigText(), Item.GetXlatText(),
                            Item.GetComment()};
    for (Integer k = 0; k < Item.GetPrevCount(); ++k)
      All.insert(All.end(), {Item.GetPrevOrigText(k), Item.GetPrevXlatText(k), Item.GetPrevTagName(k),
                             FloatToStr(Item.GetPrevModified(k))});
    return All;
  };
  // What Use read, or that it failed (an entry out of range).
  const auto First = [](const auto& Use, IUVONotesItem& Item) {
    try {
      return Use.first(Item);
    } catch (const EListError&) {
      return String(u"failed");
    }
  };
  // The items of all cases take their room from the same small blocks, the
  // long texts blocks of their own.
  TUVOSharedBlocks Blocks(1024);
  for (const auto& Case : Texts) {
    SCOPED_TRACE(Case.Utf8[TUVOItemData::OrigText].size());
    for (const auto& Use : Uses) {
      SCOPED_TRACE(Use.what);
      TUVOItemData::TUtf8Texts Utf8;
      String Block;
      TUVOItemData::TEnds Ends{};
      for (std::size_t k = 0; k < TUVOItemData::Count; ++k) {
        Utf8[k] = Case.Utf8[k];
        Block += Case.Converted[k];
        Ends[k] = static_cast<std::uint32_t>(Block.size());
      }
      const ComPtr<IUVONotesItem> FromUtf8 = NewItem();
      // One more that goes unread, its room in a block that goes with it.
      const ComPtr<IUVONotesItem> Unread = NewItem();
      // Declared after Unread and so destroyed before it: the item outlives this object while its
      // texts are still unconverted.
      TUVOSharedBlocks Own(0);
      const ComPtr<IUVONotesItem> Converted = NewItem();
      // This item is the measure for the other: it gets the converted texts directly and goes
      // through the same use.
      TUVONotesItemBase::Of(*Converted)->SetTexts(Block, Ends);
      // The shorter call takes neither a date nor older entries. Entry 0 then keeps its date of
      // creation, which is kStart as well, because the clock isn't advanced.
      if (Case.Older.empty()) {
        TUVONotesItemBase::Of(*FromUtf8)->SetTextsUtf8(Utf8, false, Blocks);
        TUVONotesItemBase::Of(*Unread)->SetTextsUtf8(Utf8, false, Own);
      } else {
        TUVONotesItemBase::Of(*FromUtf8)->SetTextsUtf8(Utf8, false, kStart, Case.Older, Blocks);
        TUVONotesItemBase::Of(*Unread)->SetTextsUtf8(Utf8, false, kStart, Case.Older, Own);
        TUVONotesItemBase::Of(*Converted)
            ->SetHistory(kStart, TUVOOlderEntries(Case.ConvertedOlder.begin(), Case.ConvertedOlder.end()));
      }
      // The use has to come before Read, which goes through every text and entry and would leave
      // nothing unconverted for the use to meet.
      EXPECT_EQ(First(Use, *FromUtf8), First(Use, *Converted));
      EXPECT_EQ(Read(*FromUtf8), Read(*Converted));
    }
  }
}

// Items whose texts and history are still UTF-8 may be read from several
// threads at once: each reads them converted.
TEST_F(UvonotesItemsTest, TextsSetAsUtf8ReadFromSeveralThreadsAtOnce) {
  std::vector<ComPtr<IUVONotesItem>> Items;
  TUVOSharedBlocks Blocks(1024);
  for (int i = 0; i < 200; ++i) {
    const std::string ID = "Id" + std::to_string(i);
    // The line break makes the conversion visible: read back, it must be CR LF.
    const std::string Source = "源\n" + std::to_string(i);
    const TUVOUtf8Entry Older[] = {{"old", {}, {}, kStart}};
    Items.push_back(NewItem());
    TUVONotesItemBase::Of(*Items.back())->SetTextsUtf8({ID, {}, Source}, false, kStart, Older, Blocks);
  }
  // One list for each thread, so the threads share the items but not the place they write to.
  std::vector<String> Read[2];
  {
    // A jthread joins when it is destroyed. The block ends before the lists are compared, so both
    // threads have finished by then.
    std::jthread Readers[2];
    for (std::size_t t = 0; t < 2; ++t)
      Readers[t] = std::jthread([&Items, &Texts = Read[t]] {
        // Both threads walk the items in the same order, so they are likely to meet at items not
        // yet converted. The count and the older entry need the history, the identifier and the
        // source the texts, so both conversions are asked for.
        for (const ComPtr<IUVONotesItem>& Item : Items)
          Texts.push_back(IntToStr(Item->GetPrevCount()) + u"|" + Item->GetPrevOrigText(1) + u"|" + Item->GetID() +
                          u"|" + Item->GetOrigText());
      });
  }
  for (const std::vector<String>& Texts : Read) {
    ASSERT_EQ(Texts.size(), Items.size());
    // For item 7 the text is "2|old|Id7|源", CR LF and "7". The count is 2 because entry 0, which
    // is empty here, comes before the older one.
    for (std::size_t i = 0; i < Texts.size(); ++i)
      EXPECT_EQ(Texts[i],
                u"2|old|Id" + IntToStr(static_cast<Integer>(i)) + u"|源\r\n" + IntToStr(static_cast<Integer>(i)));
  }
}

TEST_F(UvonotesItemsTest, MoveCurrentToHistoryFillsTheEmptyEntryThenAddsNewOnes) {
  const ComPtr<IUVONotesItem> Item = NewItem();
  Item->SetOrigText(u"Open");
  Item->SetXlatText(u"Öffnen");
  clock_.Advance(1000);
  // Entry 0 is still empty, so it takes the texts and the count stays at 1. Its date becomes the
  // time of the move, one second after creation.
  Item->MoveCurrentToHistory(u"v1");
  ASSERT_EQ(Item->GetPrevCount(), 1);
  EXPECT_EQ(Item->GetPrevOrigText(0), u"Open");
  EXPECT_EQ(Item->GetPrevXlatText(0), u"Öffnen");
  EXPECT_EQ(Item->GetPrevTagName(0), u"v1");
  EXPECT_EQ(Item->GetPrevModified(0), kStart + kOneSecond);

  Item->SetOrigText(u"Open...");
  Item->SetXlatText(u"Öffnen...");
  clock_.Advance(1000);
  // Entry 0 is taken now, so a new one is put before it: "v2" gets index 0 and "v1" moves to index
  // 1 with its texts.
  Item->MoveCurrentToHistory(u"v2");
  ASSERT_EQ(Item->GetPrevCount(), 2);
  EXPECT_EQ(Item->GetPrevOrigText(0), u"Open...");
  EXPECT_EQ(Item->GetPrevTagName(0), u"v2");
  EXPECT_EQ(Item->GetPrevModified(0), kStart + 2 * kOneSecond);
  EXPECT_EQ(Item->GetPrevOrigText(1), u"Open");
  EXPECT_EQ(Item->GetPrevTagName(1), u"v1");
  // Neither the texts nor the item's own date moved.
  EXPECT_EQ(Item->GetOrigText(), u"Open...");
  EXPECT_EQ(Item->GetModified(), kStart);
}

TEST_F(UvonotesItemsTest, HistoryEntriesAreAddedSetAndDeletedByIndex) {
  const ComPtr<IUVONotesItem> Item = NewItem();
  // Unlike MoveCurrentToHistory, AddPrev doesn't fill the empty entry but puts a new one in front.
  // After two calls "b" is at 0, "a" at 1 and the empty entry at 2.
  Item->AddPrev(u"a", u"A", u"t1");
  Item->AddPrev(u"b", u"B", u"t2");
  ASSERT_EQ(Item->GetPrevCount(), 3);
  EXPECT_EQ(Item->GetPrevOrigText(0), u"b");
  EXPECT_EQ(Item->GetPrevOrigText(2), u"");

  Item->SetPrevOrigText(1, u"a2");
  Item->SetPrevXlatText(1, u"A2");
  Item->SetPrevTagName(1, u"t1b");
  Item->SetPrevModified(1, kStart - 1);
  EXPECT_EQ(Item->GetPrevOrigText(1), u"a2");
  EXPECT_EQ(Item->GetPrevXlatText(1), u"A2");
  EXPECT_EQ(Item->GetPrevTagName(1), u"t1b");
  EXPECT_EQ(Item->GetPrevModified(1), kStart - 1);

  // Removing entry 0 moves the later ones up by one, so the entry edited at index 1 is now found
  // at 0.
  Item->DelPrev(0);
  ASSERT_EQ(Item->GetPrevCount(), 2);
  EXPECT_EQ(Item->GetPrevOrigText(0), u"a2");
}

// Older entries lie back to back in one block: a change to one of them, its
// removal or a new entry leaves every other entry's texts and date as they
// were, whatever the lengths of the texts around it.
TEST_F(UvonotesItemsTest, EachOlderEntryKeepsItsTextsWhenAnotherChanges) {
  // Source, translation, label and date of each entry.
  using THistory = std::vector<std::vector<String>>;
  // Dates are turned into text, so that a whole history is a table of strings and one comparison
  // covers it.
  const auto HistoryOf = [](IUVONotesItem& Item) {
    THistory History;
    for (Integer k = 0; k < Item.GetPrevCount(); ++k)
      History.push_back({Item.GetPrevOrigText(k), Item.GetPrevXlatText(k), Item.GetPrevTagName(k),
                         FloatToStr(Item.GetPrevModified(k))});
    return History;
  };
  // Far longer than the sources built below, which have at most 28 units, so the entries around it
  // have to move. Being static, it can be used in the lambdas without a capture, which they need
  // to convert to plain function pointers.
  static const String kLong(300, u'x');
  // Each change, made to the item and to what its history should then be.
  using TChange = void (*)(IUVONotesItem & Item, THistory & Expected);
  const std::pair<const char*, TChange> cases[] = {
      {"a source made longer",
       [](IUVONotesItem& Item, THistory& Expected) { Item.SetPrevOrigText(2, kLong), Expected[2][0] = kLong; }},
      {"a translation emptied",
       [](IUVONotesItem& Item, THistory& Expected) { Item.SetPrevXlatText(1, u""), Expected[1][1] = u""; }},
      {"the last label",
       [](IUVONotesItem& Item, THistory& Expected) { Item.SetPrevTagName(4, u"last"), Expected[4][2] = u"last"; }},
      {"a date",
       [](IUVONotesItem& Item, THistory& Expected) { Item.SetPrevModified(3, 7), Expected[3][3] = FloatToStr(7); }},
      {"a middle entry removed",
       [](IUVONotesItem& Item, THistory& Expected) { Item.DelPrev(2), Expected.erase(Expected.begin() + 2); }},
      {"the last entry removed", [](IUVONotesItem& Item, THistory& Expected) { Item.DelPrev(4), Expected.pop_back(); }},
      {"entry 0 removed",
       [](IUVONotesItem& Item, THistory& Expected) { Item.DelPrev(0), Expected.erase(Expected.begin()); }},
      {"an entry added",
       [](IUVONotesItem& Item, THistory& Expected) {
         Item.AddPrev(kLong, u"n", u"new");
         // The clock isn't advanced in this test, so the added entry is dated kStart.
         Expected.insert(Expected.begin(), {kLong, u"n", u"new", FloatToStr(kStart)});
       }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    const ComPtr<IUVONotesItem> Item = NewItem();
    // The empty entry of a new item goes first, so that the five added below are the whole
    // history.
    Item->DelPrev(0);
    // Every entry goes in at index 0, so the last one made ends up first. Entry 0 is from k = 4,
    // with 28 times "e", the label "tag" and date 5; entry 4 is from k = 0, with an empty source
    // and date 1. Empty and filled texts of different lengths alternate, so a wrong offset is
    // noticed.
    for (Integer k = 0; k < 5; ++k) {
      Item->AddPrev(String(static_cast<std::size_t>(k * 7), static_cast<Char>(u'a' + k)), u"T" + IntToStr(k),
                    k % 2 ? u"" : u"tag");
      Item->SetPrevModified(0, k + 1);
    }
    // The expectation starts from what the item reads before the change. The change is then made
    // to both, and every entry it doesn't name has to stay equal.
    THistory Expected = HistoryOf(*Item);
    ASSERT_EQ(Expected.size(), 5u);
    change(*Item, Expected);
    EXPECT_EQ(HistoryOf(*Item), Expected);
  }
}

TEST_F(UvonotesItemsTest, BadHistoryIndexRaisesTheListErrorAndChangesNothing) {
  const ComPtr<IUVONotesItem> Item = NewItem();
  // The item has one entry, so 0 is the sole valid index; 1 is just past the end and -1 lies
  // before the start.
  EXPECT_THROW(Item->GetPrevOrigText(1), EListError);
  EXPECT_THROW(Item->SetPrevXlatText(-1, u"x"), EListError);
  EXPECT_THROW(Item->DelPrev(1), EListError);
  EXPECT_EQ(Item->GetPrevCount(), 1);

  Item->DelPrev(0);
  Item->SetOrigText(u"kept");
  // The call looks at entry 0 to see whether it is empty, so a history without entries raises the
  // list error. No entry is added and the current texts stay.
  EXPECT_THROW(Item->MoveCurrentToHistory(u"t"), EListError);
  EXPECT_EQ(Item->GetPrevCount(), 0);
  EXPECT_EQ(Item->GetOrigText(), u"kept");
}

TEST_F(UvonotesItemsTest, AssignCopiesEverythingButTheResourceNameAndKeepsHistoryOrderAndDates) {
  const ComPtr<IUVONotesItem> Source = NewItem();
  Source->SetID(u"id");
  Source->SetResName(u"sourceRes");
  Source->SetOrigText(u"orig");
  Source->SetXlatText(u"xlat");
  Source->SetStatus(rsHold);
  Source->SetComment(u"note");
  Source->SetCreated(kStart - 10);
  // Entry 0 is filled first and becomes the oldest, as the two calls of AddPrev put theirs in
  // front: the order in the end is e0, e1, e2.
  Source->SetPrevOrigText(0, u"e2");
  Source->SetPrevXlatText(0, u"E2");
  Source->SetPrevModified(0, kStart - 3);
  Source->AddPrev(u"e1", u"E1", u"one");
  // A new entry is dated by the clock, so each gets its own date right after it is added. Three
  // different dates show whether the copy keeps them with their entries.
  Source->SetPrevModified(0, kStart - 2);
  Source->AddPrev(u"e0", u"E0", u"zero");
  Source->SetPrevModified(0, kStart - 1);

  const ComPtr<IUVONotesItem> Target = NewItem();
  Target->SetResName(u"targetRes");
  // The target now has two entries of its own. They are replaced and not kept, so the count after
  // the copy is 3 and not 5.
  Target->AddPrev(u"old", u"OLD", u"");
  Target->Assign(Source);

  EXPECT_EQ(Target->GetID(), u"id");
  EXPECT_EQ(Target->GetResName(), u"targetRes");
  EXPECT_EQ(Target->GetOrigText(), u"orig");
  EXPECT_EQ(Target->GetXlatText(), u"xlat");
  EXPECT_EQ(Target->GetStatus(), rsHold);
  EXPECT_EQ(Target->GetComment(), u"note");
  EXPECT_EQ(Target->GetCreated(), kStart - 10);
  // A never-changed source hands over its creation time as Modified.
  EXPECT_EQ(Target->GetModified(), kStart - 10);
  ASSERT_EQ(Target->GetPrevCount(), 3);
  const struct {
    const char16_t* orig;
    const char16_t* xlat;
    const char16_t* tag;
    TDateTime modified;
  } expected[] = {
      {u"e0", u"E0", u"zero", kStart - 1}, {u"e1", u"E1", u"one", kStart - 2}, {u"e2", u"E2", u"", kStart - 3}};
  for (Integer i = 0; i < 3; ++i) {
    EXPECT_EQ(Target->GetPrevOrigText(i), expected[i].orig) << i;
    EXPECT_EQ(Target->GetPrevXlatText(i), expected[i].xlat) << i;
    EXPECT_EQ(Target->GetPrevTagName(i), expected[i].tag) << i;
    EXPECT_EQ(Target->GetPrevModified(i), expected[i].modified) << i;
  }

  // Source and target are the same item here: a copy that cleared the target's history before
  // reading the source's would lose all three entries.
  Target->Assign(Target);
  EXPECT_EQ(Target->GetPrevCount(), 3);
  EXPECT_EQ(Target->GetPrevOrigText(2), u"e2");
  EXPECT_THROW(Target->Assign(nullptr), EInvalidPointer);
}

TEST_F(UvonotesItemsTest, TextsConvertThroughTheItemsCodePagesAndEscapes) {
  // The source uses code page 1252 and the translation 936, so a conversion through the wrong
  // side's page gives other bytes.
  const ComPtr<IUVONotesItem> Item = NewItem(1252, 936);
  Item->SetOrigTextCP("caf\xE9");
  EXPECT_EQ(Item->GetOrigText(), u"café");
  EXPECT_EQ(Item->GetOrigTextCP(), "caf\xE9");
  Item->SetXlatText(u"中文");
  EXPECT_EQ(Item->GetXlatTextCP(), "\xD6\xD0\xCE\xC4");
  Item->SetXlatTextCP("\xD6\xD0");
  EXPECT_EQ(Item->GetXlatText(), u"中");

  // The quotes belong to the text. The escaped form puts an L before them and writes é as \x and
  // four hexadecimal digits; the plain quotes aren't escaped.
  Item->SetXlatText(u"\"é\"");
  EXPECT_EQ(Item->GetXlatEscapedText(), u"L\"\\x00E9\"");
  // Reading goes the other way: the L is dropped, the quotes stay, "a" is taken as it is and
  // \x4E2D becomes 中.
  Item->SetXlatEscapedText(u"L\"a\\x4E2D\"");
  EXPECT_EQ(Item->GetXlatText(), u"\"a中\"");

  // GetText keeps the code pages it is given for later conversions.
  Item->GetText(936, 1252, false);
  Item->SetXlatText(u"é");
  EXPECT_EQ(Item->GetXlatTextCP(), "\xE9");
}

TEST_F(UvonotesItemsTest, OldTextFormRecordRoundTrips) {
  const ComPtr<IUVONotesItem> Item = NewItem();
  Item->SetID(u"Form1.Button1.Caption");
  // Holds a CR LF, a lone LF and the character 4, which ends a field in this form, so each has to
  // be replaced when the record is written.
  Item->SetOrigText(u"line1\r\nline2\nend\x04");
  Item->SetXlatText(u"Zeile");
  Item->SetStatus(rsAutoTranslated);
  Item->SetCreated(40909.5);
  Item->SetModified(40909.75);
  Item->SetComment(u"a note");
  Item->SetPrevOrigText(0, u"before");
  Item->SetPrevXlatText(0, u"vorher");

  // Both line breaks are written as the characters 1 and 2, and the 4 inside the text as 3, so
  // that a 4 in the record always ends a field.
  const String WithXlat = Item->GetText(1252, 1252, true);
  EXPECT_EQ(WithXlat,
            u"ID:Form1.Button1.Caption\x04Orig:line1\x01\x02line2\x01\x02"
            u"end\x03\x04Status:2\x04"
            u"Curr:Zeile\x04PrevOrig:before\x04PrevCurr:vorher\x04"
            u"Created:40909.5\x04Modified:40909.75\x04"
            u"Comment:a note\x04");

  const ComPtr<IUVONotesItem> Copy = NewItem();
  // Read into a new item, so nothing can be left over from before. The record doesn't tell the two
  // kinds of line break apart, so the lone LF comes back as CR LF, while the 3 turns back into a
  // 4.
  Copy->SetText(0, 0, WithXlat);
  EXPECT_EQ(Copy->GetID(), u"Form1.Button1.Caption");
  EXPECT_EQ(Copy->GetResName(), u"Form1.Button1.Caption");
  EXPECT_EQ(Copy->GetOrigText(), u"line1\r\nline2\r\nend\x04");
  EXPECT_EQ(Copy->GetXlatText(), u"Zeile");
  EXPECT_EQ(Copy->GetStatus(), rsAutoTranslated);
  EXPECT_EQ(Copy->GetCreated(), 40909.5);
  EXPECT_EQ(Copy->GetModified(), 40909.75);
  EXPECT_EQ(Copy->GetComment(), u"a note");
  EXPECT_EQ(Copy->GetPrevOrigText(0), u"before");
  EXPECT_EQ(Copy->GetPrevXlatText(0), u"vorher");
  // The resource name read is the identifier as it was read.
  Copy->SetID(u"Form1.Button2.Caption");
  EXPECT_EQ(Copy->GetResName(), u"Form1.Button1.Caption");

  const String WithoutXlat = Item->GetText(1252, 1252, false);
  // The search includes the value, since "Curr:" alone would also be found inside "PrevCurr:",
  // which is written in either case.
  EXPECT_EQ(WithoutXlat.find(u"Curr:Zeile"), String::npos);
  const ComPtr<IUVONotesItem> NoXlat = NewItem();
  // The old translation shows what a missing field does: it empties the text instead of leaving
  // it. The earlier translation is still read from its own field.
  NoXlat->SetXlatText(u"stale");
  NoXlat->SetText(0, 0, WithoutXlat);
  EXPECT_EQ(NoXlat->GetXlatText(), u"");
  EXPECT_EQ(NoXlat->GetPrevXlatText(0), u"vorher");
}

TEST_F(UvonotesItemsTest, OldTextFormRecordWithoutNumbersRaisesTheConversionError) {
  const ComPtr<IUVONotesItem> Item = NewItem();
  // The first record has a valid status but no dates, the second has dates but a status out of
  // range. Both end in the same kind of error.
  EXPECT_THROW(Item->SetText(0, 0, u"ID:x\x04Orig:a\x04Status:1\x04"), EConvertError);
  EXPECT_THROW(Item->SetText(0, 0,
                             u"ID:x\x04Status:9\x04"
                             u"Created:1\x04Modified:0\x04"),
               EConvertError);
}

TEST_F(UvonotesItemsTest, StatusesAreReadAsTheirOrdinals) {
  for (Integer i = rsUnTranslated; i <= rsEgged; ++i)
    EXPECT_EQ(StrToResStatus(IntToStr(i)), static_cast<TResStatus>(i));
  // A number out of range, such as 8 or -1, gets the same message as a text that isn't a whole
  // number, "1.0" among them, with the refused text quoted.
  for (const String bad : {u"", u"8", u"-1", u"x", u"1.0"}) {
    try {
      StrToResStatus(bad);
      ADD_FAILURE() << StringToUtf8(bad);
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message, u"'" + bad + u"'不是有效的状态值");
    }
  }
}

// An item class of a translator package: an interface derived from the
// item's, and its own field added to copying.
class TLocalizeItem : public TUVONotesItemImpl<IUVONotesItemWithLocalize> {
 public:
  using TUVONotesItemImpl::TUVONotesItemImpl;
  bool GetLocalize() override { return localize_; }
  void SetLocalize(bool Value) override { localize_ = Value; }
  // The inherited copy comes first, then the field of this class. A source without the derived
  // interface has no such value, and the target keeps the one it had.
  void Assign(const ComPtr<IUVONotesItem>& Source) override {
    TUVONotesItemImpl::Assign(Source);
    if (const auto Other = Source.Query<IUVONotesItemWithLocalize>()) localize_ = Other->GetLocalize();
  }

 private:
  bool localize_ = true;
};

TEST_F(UvonotesItemsTest, DerivedItemClassesAddInterfacesAndExtendAssign) {
  const ComPtr<IUVONotesItemWithLocalize> Source = MakeInterfaced<TLocalizeItem>(0, 0);
  Source->SetOrigText(u"x");
  // True is what a new item starts with, so false is the value that shows whether the field was
  // copied.
  Source->SetLocalize(false);
  // Held by the base interface, as general code would hold it: the call still reaches the derived
  // Assign, and the field is read through a query.
  const ComPtr<IUVONotesItem> Target = MakeInterfaced<TLocalizeItem>(0, 0);
  Target->Assign(Source);
  EXPECT_EQ(Target->GetOrigText(), u"x");
  const auto Localized = Target.Query<IUVONotesItemWithLocalize>();
  ASSERT_TRUE(Localized);
  EXPECT_FALSE(Localized->GetLocalize());
  EXPECT_FALSE(NewItem().Query<IUVONotesItemWithLocalize>());
}

TEST_F(UvonotesItemsTest, ItemListHandsOutItemsAndRefusesOtherEntries) {
  const ComPtr<IUVONotesItems> Items = MakeInterfaced<TUVONotesItems>();
  const ComPtr<IUVONotesItem> First = NewItem();
  const ComPtr<IUVONotesItem> Second = NewItem();
  Items->Add(First);
  // The list takes the statistics object without complaint. The type is checked when an entry is
  // handed out, so GetI(1) fails as a cast and GetI(2) as an index past the end.
  Items->Add(MakeInterfaced<TUVONotesStats>());
  EXPECT_EQ(Items->GetI(0), First);
  EXPECT_THROW(Items->GetI(1), EIntfCastError);
  EXPECT_THROW(Items->GetI(2), EListError);

  Items->PutI(1, Second);
  EXPECT_EQ(Items->GetI(1), Second);
  EXPECT_EQ(Items->IndexOf(Second), 1);
  // The list has two entries, and index 2 is an error: PutI replaces an entry and does not append
  // one.
  EXPECT_THROW(Items->PutI(2, First), EListError);
}

TEST_F(UvonotesItemsTest, StatisticsHoldTheirFieldsAndWriteTheOldStatisticsLine) {
  const ComPtr<IUVONotesStats> Stats = MakeInterfaced<TUVONotesStats>();
  const TFileStats Empty = Stats->GetFileStats();
  EXPECT_EQ(Empty.Version, u"");
  EXPECT_EQ(Empty.SelfDateTime, 0);
  EXPECT_EQ(Empty.XlatLCID, 0u);

  // The values follow the order of the fields: version, the three dates of the file itself, the
  // source and the translation, the translated and untranslated counts, both locales and the
  // source file's name.
  Stats->SetFileStats({u"5.0", 40909.5, 40909.25, 40909.75, 10, 2, 0x0409, 0x0804, u"My Form.dfm"});
  EXPECT_EQ(Stats->GetVersion(), u"5.0");
  EXPECT_EQ(Stats->GetSelfDateTime(), 40909.5);
  EXPECT_EQ(Stats->GetOrigDateTime(), 40909.25);
  EXPECT_EQ(Stats->GetXlatDateTime(), 40909.75);
  EXPECT_EQ(Stats->GetTranslated(), 10);
  EXPECT_EQ(Stats->GetUnTranslated(), 2);
  EXPECT_EQ(Stats->GetOrigLCID(), 0x0409u);
  EXPECT_EQ(Stats->GetXlatLCID(), 0x0804u);
  EXPECT_EQ(Stats->GetOrigFileName(), u"My Form.dfm");
  // Locales are written as $ and eight hexadecimal digits, so 0x0409 becomes $00000409. The name
  // is quoted, which keeps "My Form.dfm" one field despite its space. The line ends with a space
  // and has no comment begin.
  EXPECT_EQ(Stats->GetText(), "UVO: 5.0 40909.5 40909.25 40909.75 10 2 $00000409 $00000804 \"My Form.dfm\" ");

  Stats->SetOrigFileName(u"x");
  EXPECT_EQ(Stats->GetFileStats().OrigFileName, u"x");
  // The line ends after the version, so the fields behind it are missing, and asking for them
  // raises the list's own error rather than a conversion error.
  EXPECT_THROW(Stats->SetText("UVO: 5.0"), EStringListError);
}

}  // namespace
}  // namespace uvobase
