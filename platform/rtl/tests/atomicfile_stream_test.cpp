// Files written whole or not at all from what a writer puts into a stream a
// piece at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "testing/tempdir.h"

namespace rtl {
namespace {

class AtomicStreamTest : public ::testing::Test {
 protected:
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(StringToUtf8(dir_.Path())))
      names.insert(entry.path().filename().string());
    return names;
  }

  testing::ScopedTempDir dir_;
};

TEST_F(AtomicStreamTest, PiecesOfEverySizeMakeTheFile) {
  const String file = dir_.File(u"doc");
  WriteFileAtomically(file, "old");
  // Small pieces are gathered, one larger than the gathering block goes
  // straight through, between them.
  const std::string large(200000, 'L');
  std::string expected;
  WriteFileAtomically(file, [&](TStream& stream) {
    stream.SetSize(0);
    for (int i = 0; i < 5000; ++i) {
      const std::string piece = std::to_string(i) + ",";
      stream.WriteBuffer(piece.data(), static_cast<Integer>(piece.size()));
      expected += piece;
      if (i == 2500) {
        stream.WriteBuffer(large.data(), static_cast<Integer>(large.size()));
        expected += large;
      }
    }
    EXPECT_EQ(stream.Position(), static_cast<Int64>(expected.size()));
  });
  EXPECT_EQ(ReadFileBytes(file), expected);
  EXPECT_EQ(Names(), std::set<std::string>{"doc"});
}

TEST_F(AtomicStreamTest, AWriterThatFailsLeavesTheFileAndItsErrorGoesOn) {
  const String file = dir_.File(u"doc");
  WriteFileAtomically(file, "old");
  const std::string many(300000, 'x');
  const auto raising = [&](TStream& stream) {
    stream.WriteBuffer(many.data(), static_cast<Integer>(many.size()));
    throw EConvertError(u"no text for item 7");
  };
  try {
    WriteFileAtomically(file, raising);
    ADD_FAILURE() << "written";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, u"no text for item 7");
  }
  // The stream only goes forwards: a writer that moves back fails alike.
  EXPECT_THROW(WriteFileAtomically(file,
                                   [](TStream& stream) {
                                     stream.WriteBuffer("ab", 2);
                                     stream.SetPosition(0);
                                   }),
               EStreamError);
  EXPECT_EQ(ReadFileBytes(file), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"doc"});
}

}  // namespace
}  // namespace rtl
