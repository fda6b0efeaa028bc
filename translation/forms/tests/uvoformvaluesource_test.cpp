#include "translation/forms/uvoformvaluesource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/exceptions.h"
#include "testing/tempdir.h"
#include "translation/forms/uvoformutils.h"

namespace mfm160 {
namespace {

// Objects inside objects with siblings behind them, and values of every kind
// of mark: the order in which the objects are met decides which values a
// merge sees together.
const std::string kNested =
    "object Form1: TForm1\r\n"
    "  Caption = 'Main'\r\n"
    "  object Panel1: TPanel\r\n"
    "    Items.Strings = (\r\n      'a'\r\n      'b')\r\n"
    "    object Inner: TButton\r\n      Caption = 'OK'\r\n"
    "      object Deepest: TLabel\r\n      end\r\n"
    "    end\r\n"
    "    object Second: TButton\r\n      Data = {\r\n        0AFF}\r\n    end\r\n"
    "  end\r\n"
    "  object Panel2: TPanel\r\n"
    "    Cols = <\r\n      item\r\n        Title = 'x'\r\n      end\r\n      item [4]\r\n      end>\r\n"
    "  end\r\n"
    "end\r\n";

std::string SavedAsBinary(const std::string& Text) {
  TUVOFormStream form(0x0409);
  TStringStream in(Text), out;
  form.LoadFromStream(in);
  form.SaveToStream(out, fsBinary);
  return out.DataString();
}

// Taken one by one, each released as soon as it is passed (as a merge does),
// the values are those a whole extraction makes, with their texts, classes
// and marks; the paths handed at the load and on a later walk are theirs.
// A value released, or past the last, is refused instead of read.
TEST(FormValueSourceTest, TheValuesTakenInOrderAreThoseOfTheWholeExtraction) {
  const testing::ScopedTempDir dir;
  for (const std::string& bytes : {kNested, SavedAsBinary(kNested)}) {
    const String file = dir.File(u"Form1.mfm");
    WriteFileAtomically(file, bytes);
    TUVOFormStream form(0x0409);
    form.LoadFromFile(file);
    TUVOFormValues whole;
    form.GetValues(whole);
    std::vector<String> paths;
    for (Integer i = 0; i < whole.Count(); ++i) paths.emplace_back(whole.Path(i));
    ASSERT_EQ(whole.Count(), 8);

    TUVOFormValueSource source;
    std::vector<String> loaded;
    source.Load(file, 0x0409, [&](StringView Path) { loaded.emplace_back(Path); });
    EXPECT_EQ(loaded, paths);
    ASSERT_EQ(source.Count(), whole.Count());
    for (Integer i = 0; i < source.Count(); ++i) {
      EXPECT_EQ(source.Path(i), whole.Path(i)) << i;
      EXPECT_EQ(source.Text(i), whole.Text(i)) << i;
      EXPECT_EQ(ClassNameView(source.ObjClass(i)), ClassNameView(whole.ObjClass(i))) << i;
      EXPECT_EQ(source.Open(i), whole.Open(i)) << i;
      EXPECT_EQ(source.Close(i), whole.Close(i)) << i;
      source.ReleaseBefore(i + 1);
      EXPECT_THROW(source.Path(i), EListError) << i;
    }
    EXPECT_THROW(source.Path(source.Count()), EListError);
    std::vector<String> again;
    source.EachPath([&](StringView Path) { again.emplace_back(Path); });
    EXPECT_EQ(again, paths);
    source.Clear();
    EXPECT_EQ(source.Count(), 0);
  }
}

// A form damaged half way, in a value of an object with others behind it,
// fails at its load, before any value is taken, as the whole extraction
// fails on it; no values are left.
TEST(FormValueSourceTest, AFormDamagedHalfWayFailsAtItsLoad) {
  const testing::ScopedTempDir dir;
  const std::string binary = SavedAsBinary(kNested);
  const String file = dir.File(u"Form1.mfm");
  WriteFileAtomically(file, binary.substr(0, binary.find("\x0A\xFF")));
  TUVOFormStream form(0x0409);
  form.LoadFromFile(file);
  TUVOFormValues whole;
  EXPECT_THROW(form.GetValues(whole), Exception);

  TUVOFormValueSource source;
  Integer handed = 0;
  EXPECT_THROW(source.Load(file, 0x0409, [&](StringView) { ++handed; }), Exception);
  EXPECT_GT(handed, 0) << "the values before the damage were walked";
  EXPECT_EQ(source.Count(), 0);
  EXPECT_THROW(source.Path(0), EListError);
}

}  // namespace
}  // namespace mfm160
