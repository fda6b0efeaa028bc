// Reading the units of a large file on several threads: the items, and the
// failure of a file with damaged units, are those of reading one unit after
// another on one thread; a small file is read on one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "testing/oneprocessor.h"
#include "translation/model/tests/uvonotes_file_fixture.h"
#include "translation/model/uvonotes_xliff.h"

namespace uvobase {
namespace {

TEST(UvonotesXliffThreadsTest, ASmallFileIsReadOnOneThreadALargeOneOnUpToAThreadAProcessor) {
  const struct {
    std::size_t units, processors, threads;
  } cases[] = {
      {0, 8, 1},    {1, 8, 1},     {2047, 8, 1},  {4095, 8, 1},    {4096, 8, 2},
      {6144, 8, 3}, {50000, 8, 8}, {50000, 2, 2}, {1000000, 1, 1}, {1000000, 64, 64},
  };
  for (const auto& c : cases)
    EXPECT_EQ(xliff::ReadingThreads(c.units, c.processors), c.threads) << c.units << " units, " << c.processors;
}

// A clock that moves a millisecond at every reading, from kNow on at each
// Restart: an item dated by a reading of its own, rather than with the
// instant of its file's read, shows.
class TTickingClock : public rtl::Clock {
 public:
  TTickingClock() : previous_(rtl::CurrentClock()) { rtl::SetClock(this); }
  ~TTickingClock() override { rtl::SetClock(&previous_); }
  TTickingClock(const TTickingClock&) = delete;
  TTickingClock& operator=(const TTickingClock&) = delete;

  void Restart() { readings_ = 0; }
  TDateTime UtcNow() override { return kNow + static_cast<double>(readings_++) / MSecsPerDay; }

 private:
  rtl::Clock& previous_;
  std::atomic<Int64> readings_ = 0;
};

enum class TDamage { None, NoSource, BadStatus, BadCreated };

// Unit K of a large file, of one of several kinds between them holding
// every field the reader takes, in every form it finds them in; Damage
// makes it one that fails.
std::string LargeFileUnit(std::size_t K, TDamage Damage) {
  const std::string N = std::to_string(K);
  std::string Unit = "<trans-unit id=\"U" + N + "\"";
  if (K % 8 == 1) Unit += " resname=\"Form.Label" + N + ".Caption\"";
  if (K % 8 == 3) Unit += " resname=\"U" + N + "\"";
  Unit += ">";
  if (Damage != TDamage::NoSource)
    Unit += K % 8 == 3 ? "<source><![CDATA[cd" + N + "]]></source>" : "<source>Open project " + N + "</source>";
  switch (K % 8) {
    case 0:
      Unit += "<target>打开项目 " + N + "</target>";
      break;
    case 1:
      Unit += "<target>line\nbreak " + N + "</target><note>comment " + N + "</note>";
      break;
    case 3:
      Unit += "<target>x<!-- c -->y &amp; z " + N + "</target><note/>";
      break;
    case 5:
      Unit += "<target/>";
      break;
    default:
      break;
  }
  const std::string Created = Damage == TDamage::BadCreated ? "x" : std::to_string(45000 + K % 5) + ".5";
  const std::string Status = Damage == TDamage::BadStatus ? "9" : std::to_string(K % 8);
  if (K % 8 != 5 || Damage != TDamage::None)
    Unit += R"(<prop-group name="UVOFieldProp"><prop prop-type="Created">)" + Created +
            R"(</prop><prop prop-type="Status">)" + Status + "</prop>" +
            (K % 2 ? R"(<prop prop-type="Localize">0</prop>)" : "") + "</prop-group>";
  if (K % 8 == 4)
    Unit += R"(<alt-trans><source>Old )" + N + "</source><target>旧 " + N +
            R"(</target><prop-group name="UVOFieldProp"><prop prop-type="TagName">release 1</prop>)"
            R"(<prop prop-type="Modified">44000.25</prop></prop-group></alt-trans>)"
            R"(<alt-trans><target>Older</target><prop-group name="UVOFieldProp">)"
            R"(<prop prop-type="TagName">release 0</prop></prop-group></alt-trans>)";
  if (K % 8 == 6) Unit += "<alt-trans><source>Before " + N + "</source></alt-trans>";
  Unit += "</trans-unit>";
  // Elements that are not units lie between them, and are passed over.
  if (K % 8 == 7) Unit += "<bin-unit id=\"B" + N + "\"/>";
  return Unit;
}

// Every field of an item, its history and its own field included.
std::string Described(IUVONotesItem& Item) {
  std::string Text = StringToUtf8(Item.GetID() + u"|" + Item.GetResName() + u"|" + Item.GetOrigText() + u"|" +
                                  Item.GetXlatText() + u"|" + Item.GetComment()) +
                     "|" + std::to_string(Item.GetStatus()) + "|" + std::to_string(Item.GetCreated()) + "|" +
                     std::to_string(Item.GetModified());
  for (Integer i = 0; i < Item.GetPrevCount(); ++i)
    Text += "|" +
            StringToUtf8(Item.GetPrevOrigText(i) + u"/" + Item.GetPrevXlatText(i) + u"/" + Item.GetPrevTagName(i)) +
            "/" + std::to_string(Item.GetPrevModified(i));
  if (const auto Localized = ComPtr<IUVONotesItem>(&Item).Query<IUVONotesItemWithLocalize>())
    Text += Localized->GetLocalize() ? "|localized" : "|kept";
  return Text;
}

struct TFileRead {
  std::vector<std::string> Items;
  // Empty when the items were read.
  std::string Failure;
};

class UvonotesXliffThreadsFileTest : public UvonotesFileTest {
 protected:
  static constexpr std::size_t kUnits = 10000;

  // The large file with the units of Damaged damaged so.
  String LargeFile(const std::map<std::size_t, TDamage>& Damaged) {
    TXliff Xliff;
    Xliff.Body.clear();
    for (std::size_t K = 0; K < kUnits; ++K) {
      const auto Damage = Damaged.find(K);
      Xliff.Body += LargeFileUnit(K, Damage == Damaged.end() ? TDamage::None : Damage->second);
    }
    const String Path = dir_.File(u"large.tst");
    WriteBytes(Path, Xliff.Text());
    return Path;
  }

  TFileRead Read(const String& Path, bool ItemsOnly = false) {
    ticking_.Restart();
    const ComPtr<TTestNotesFile> File = MakeInterfaced<TTestNotesFile>();
    if (ItemsOnly) File->ReadItemsOnly();
    File->Open(Path);
    TFileRead Result;
    try {
      File->GetItems();
    } catch (const std::exception& E) {
      Result.Failure = E.what();
    }
    const ComPtr<IUVONotesItems> Items = File->GetItems();
    for (Integer i = 0; i < Items->GetCount(); ++i) Result.Items.push_back(Described(*Items->GetI(i)));
    return Result;
  }

  TFileRead ReadOnOneThread(const String& Path) {
    const testing::ScopedOneProcessor One;
    return Read(Path);
  }

  TTickingClock ticking_;
};

TEST_F(UvonotesXliffThreadsFileTest, TheItemsAreThoseReadOnOneThread) {
  const String Path = LargeFile({});
  const TFileRead OnOne = ReadOnOneThread(Path);
  const TFileRead OnAll = Read(Path);
  ASSERT_EQ(OnOne.Failure, "");
  ASSERT_EQ(OnAll.Failure, "");
  ASSERT_EQ(OnOne.Items.size(), kUnits);
  EXPECT_TRUE(OnAll.Items == OnOne.Items);
  // The kinds of unit, as one thread reads them: history entry 0, empty
  // or from a last alt-trans without a date, is dated when the file was read.
  const std::string ReadAt = std::to_string(kNow);
  EXPECT_EQ(OnOne.Items[1],
            "U1|Form.Label1.Caption|Open project 1|line\r\nbreak 1|comment 1|1|45001.500000|45001.500000|"
            "///" +
                ReadAt + "|kept");
  EXPECT_EQ(OnOne.Items[3], "U3|U3||xy & z 3||3|45003.500000|45003.500000|///" + ReadAt + "|kept");
  EXPECT_EQ(OnOne.Items[4],
            "U4|U4|Open project 4|Open project 4||4|45004.500000|45004.500000|"
            "Old 4/旧 4/release 1/44000.250000|/Older/release 0/" +
                ReadAt + "|localized");
  // And as read for the items only, through the scanner.
  EXPECT_TRUE(Read(Path, true).Items == OnOne.Items);
}

TEST_F(UvonotesXliffThreadsFileTest, ADamagedFileFailsAtItsFirstDamagedUnitAsOnOneThread) {
  const struct {
    const char* name;
    std::map<std::size_t, TDamage> damaged;
    std::size_t firstDamaged;
    const char* failure;
  } cases[] = {
      {"the first unit", {{0, TDamage::NoSource}}, 0, "源标记丢失或不正确"},
      {"in the middle", {{5000, TDamage::BadStatus}}, 5000, "'9'不是有效的状态值"},
      {"the last unit", {{kUnits - 1, TDamage::BadCreated}}, kUnits - 1, nullptr},
      {"a status before a source",
       {{3001, TDamage::BadStatus}, {9000, TDamage::NoSource}},
       3001,
       "'9'不是有效的状态值"},
      {"a source before a status", {{3001, TDamage::NoSource}, {9000, TDamage::BadStatus}}, 3001, "源标记丢失或不正确"},
      {"two in one batch", {{7010, TDamage::BadCreated}, {7011, TDamage::NoSource}}, 7010, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const String Path = LargeFile(c.damaged);
    const TFileRead OnOne = ReadOnOneThread(Path);
    const TFileRead OnAll = Read(Path);
    ASSERT_NE(OnOne.Failure, "");
    if (c.failure) {
      EXPECT_EQ(OnOne.Failure, c.failure);
    }
    EXPECT_EQ(OnAll.Failure, OnOne.Failure);
    // The units before the damaged one and the damaged one itself.
    EXPECT_EQ(OnOne.Items.size(), c.firstDamaged + 1);
    EXPECT_TRUE(OnAll.Items == OnOne.Items);
  }
}

}  // namespace
}  // namespace uvobase
