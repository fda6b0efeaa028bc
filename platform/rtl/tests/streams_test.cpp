/*
 * Exercises memory, file and string streams through the read, write, seek and resize calls they
 * share. The tests move one stream through a series of steps and check its size, position and
 * bytes after them, so most steps depend on the position the step before has left. File contents
 * are also read back by ReadFileBytes, apart from the stream under test. Read and Write report
 * short counts, while ReadBuffer and WriteBuffer turn them into exceptions.
 */
#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/exceptions.h"
#include "testing/tempdir.h"

namespace rtl {
namespace {

// Copies by size and not up to a NUL, so zero bytes are compared too, and leaves the position
// alone.
std::string Contents(TCustomMemoryStream& stream) {
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

void WriteText(TStream& stream, std::string_view text) {
  stream.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
}

// Writing past the end grows the capacity by half again (in whole
// granules), so a stream written a piece at a time is moved a logarithmic
// number of times.
TEST(MemoryStreamTest, CapacityGrowsInGranulesAndNeverShrinksWithTheSize) {
  struct Step {
    Int64 writeTo;  // write up to this size
    Int64 capacity;
  };
  TMemoryStream stream;
  EXPECT_EQ(stream.Capacity(), 0);
  // With granules of 0x2000, half again of 0x2000 is 0x3000, rounded up to 0x4000. For 0x9000 half
  // again of 0x4000 is too little, so the size itself is rounded up, to 0xA000. From there half
  // again is 0xF000, which gives 0x10000.
  for (const Step& step :
       {Step{1, 0x2000}, Step{0x2000, 0x2000}, Step{0x2001, 0x4000}, Step{0x9000, 0xA000}, Step{0xA001, 0x10000}}) {
    // Writes only the bytes still missing, so the stream grows from its end to exactly writeTo.
    const std::vector<char> bytes(static_cast<std::size_t>(step.writeTo - stream.Size()), 'x');
    stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    EXPECT_EQ(stream.Size(), step.writeTo);
    EXPECT_EQ(stream.Capacity(), step.capacity) << "after writing up to " << step.writeTo;
  }
  stream.SetSize(100);
  EXPECT_EQ(stream.Capacity(), 0x10000);
  EXPECT_EQ(stream.Position(), 100);  // was past the new end
  // An explicit capacity is rounded up to whole granules as well, but may not fall below the size,
  // which is 100 here.
  stream.SetCapacity(0x4001);
  EXPECT_EQ(stream.Capacity(), 0x6000);
  EXPECT_THROW(stream.SetCapacity(99), EStreamError);
  EXPECT_EQ(Contents(stream), std::string(100, 'x'));

  // Size zero gives the memory back, unlike the cut to 100 above.
  stream.SetSize(0);
  EXPECT_EQ(stream.Capacity(), 0);
  stream.SetSize(1);
  EXPECT_EQ(stream.Capacity(), 0x2000);
  stream.Clear();
  EXPECT_EQ(stream.Capacity(), 0);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_THROW(stream.SetSize(-1), EStreamError);
}

TEST(MemoryStreamTest, BytesTheSizeGrowsOverAreZero) {
  TMemoryStream stream;
  WriteText(stream, "abcdef");
  // The bytes "cd" still lie in memory behind the new size, so growing again has to clear them.
  stream.SetSize(2);
  stream.SetSize(4);
  EXPECT_EQ(Contents(stream), std::string("ab\0\0", 4));
  // Seeking past the end changes nothing until a write fills the gap.
  stream.SetSize(2);
  EXPECT_EQ(stream.Seek(3, soEnd), 5);
  EXPECT_EQ(stream.Size(), 2);
  char byte = 0;
  // With the position behind the end, a read gives 0 and not a negative count.
  EXPECT_EQ(stream.Read(&byte, 1), 0);
  WriteText(stream, "Z");
  EXPECT_EQ(Contents(stream), std::string("ab\0\0\0Z", 6));
}

TEST(MemoryStreamTest, SetSizeToWrittenKeepsBytesWrittenInPlace) {
  TMemoryStream stream;
  WriteText(stream, "ab");
  stream.SetCapacity(100);
  ASSERT_EQ(stream.Capacity(), 0x2000);
  // Written behind the stream's back, past its size of 2 but within its capacity.
  static_cast<char*>(stream.Memory())[2] = 'c';
  stream.SetCapacity(0x4000);  // moves the memory, bytes past the size too
  // Memory() is asked again because SetCapacity may have moved the block.
  static_cast<char*>(stream.Memory())[3] = 'd';
  // Takes the bytes as they lie, where SetSize would have zeroed the two new ones. The position
  // stays at 2 and is pulled back only when the size falls below it.
  stream.SetSizeToWritten(4);
  EXPECT_EQ(Contents(stream), "abcd");
  EXPECT_EQ(stream.Position(), 2);
  stream.SetSizeToWritten(1);
  EXPECT_EQ(stream.Position(), 1);
  // One byte more than the capacity of 0x4000, which is the most that can have been written.
  EXPECT_THROW(stream.SetSizeToWritten(0x4001), EStreamError);
  EXPECT_THROW(stream.SetSizeToWritten(-1), EStreamError);
  EXPECT_EQ(Contents(stream), "a");
}

TEST(MemoryStreamTest, ReadWriteAndSeek) {
  TMemoryStream stream;
  WriteText(stream, "hello world");
  EXPECT_EQ(stream.Seek(-5, soEnd), 6);
  char buffer[16] = {};
  EXPECT_EQ(stream.Read(buffer, 16), 5);
  EXPECT_EQ(std::string(buffer, 5), "world");
  EXPECT_EQ(stream.Read(buffer, 16), 0);
  EXPECT_EQ(stream.Read(buffer, -1), 0);

  stream.SetPosition(0);
  WriteText(stream, "J");  // overwrites in place
  EXPECT_EQ(stream.Seek(2, soCurrent), 3);
  EXPECT_EQ(Contents(stream), "Jello world");
  EXPECT_EQ(stream.Write(buffer, -1), 0);

  // Two of the eleven bytes are left, so asking ReadBuffer for three raises.
  stream.SetPosition(9);
  try {
    stream.ReadBuffer(buffer, 3);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message, u"Stream read error");
  }
}

TEST(StreamTest, CopyFromTakesTheWholeSourceOrCountBytesFromItsPosition) {
  TMemoryStream source;
  std::vector<unsigned char> pattern(100000);
  std::iota(pattern.begin(), pattern.end(), 0);  // wraps every 256 bytes
  source.WriteBuffer(pattern.data(), static_cast<Integer>(pattern.size()));

  TMemoryStream whole;
  // A count of 0 rewinds the source first, so the position 500 does not matter.
  source.SetPosition(500);
  EXPECT_EQ(whole.CopyFrom(source, 0), 100000);
  EXPECT_EQ(Contents(whole), Contents(source));

  TMemoryStream part;
  source.SetPosition(10);
  // Each byte below 256 equals its offset, so offsets 10 to 12 hold 0A, 0B and 0C.
  EXPECT_EQ(part.CopyFrom(source, 3), 3);
  EXPECT_EQ(Contents(part), std::string("\x0A\x0B\x0C"));

  // One byte is left and two are asked for; CopyFrom raises when the source runs out.
  source.SetPosition(99999);
  EXPECT_THROW(part.CopyFrom(source, 2), EReadError);
}

// The framework builds a new fixture for each test, so file names need to be unique only within
// one test.
class FileStreamTest : public ::testing::Test {
 protected:
  testing::ScopedTempDir dir_;
};

TEST_F(FileStreamTest, SaveAndLoadFiles) {
  TMemoryStream stream;
  WriteText(stream, "saved bytes");
  stream.SaveToFile(dir_.File(u"f.bin"));
  EXPECT_EQ(ReadFileBytes(dir_.File(u"f.bin")), "saved bytes");

  TMemoryStream loaded;
  loaded.LoadFromFile(dir_.File(u"f.bin"));
  EXPECT_EQ(Contents(loaded), "saved bytes");
  EXPECT_EQ(loaded.Position(), 0);
  EXPECT_THROW(loaded.LoadFromFile(dir_.File(u"missing")), EFOpenError);

  TStringStream target;
  loaded.SaveToStream(target);
  EXPECT_EQ(target.DataString(), "saved bytes");
}

TEST_F(FileStreamTest, ModesReadWriteAndCreate) {
  const String name = dir_.File(u"data");
  {
    // The blocks end each stream's life, so its file is closed before the next block opens it in
    // another mode.
    TFileStream created(name, fmCreate);
    WriteText(created, "0123456789");
    EXPECT_EQ(created.Size(), 10);
    EXPECT_EQ(created.FileName(), name);
  }
  {
    // Share modes are accepted; two readers that deny sharing still open.
    TFileStream reader(name, fmOpenRead | fmShareExclusive);
    TFileStream second(name, fmOpenRead | fmShareDenyWrite);
    char buffer[4] = {};
    reader.Seek(-4, soEnd);
    reader.ReadBuffer(buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // A stream opened for reading reports 0 bytes written, which WriteBuffer turns into
    // EWriteError.
    EXPECT_EQ(reader.Write("x", 1), 0);
    EXPECT_THROW(reader.WriteBuffer("x", 1), EWriteError);
  }
  {
    TFileStream writer(name, fmOpenWrite | fmShareDenyNone);
    writer.SetPosition(2);
    WriteText(writer, "ab");
    char byte = 0;
    EXPECT_EQ(writer.Read(&byte, 1), 0);
  }
  {
    TFileStream both(name, fmOpenReadWrite);
    // Cutting "01ab456789" to six bytes leaves the position at the new end, so the "!" lands after
    // "01ab45".
    both.SetSize(6);
    EXPECT_EQ(both.Position(), 6);
    WriteText(both, "!");
  }
  EXPECT_EQ(ReadFileBytes(name), "01ab45!");
  {
    // fmCreate empties a file that already exists.
    TFileStream truncated(name, fmCreate);
    EXPECT_EQ(truncated.Size(), 0);
  }
}

// The stream knows its position without asking the system: after every kind
// of move it answers where the next read really starts, failed moves included.
TEST_F(FileStreamTest, ThePositionFollowsEveryReadWriteSeekAndResize) {
  const String name = dir_.File(u"moves");
  TFileStream stream(name, fmCreate);
  // Cuts the string to the count really read, so a short read shows as a shorter string.
  const auto readAt = [&](Integer count) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), count)));
    return bytes;
  };
  EXPECT_EQ(stream.Position(), 0);
  WriteText(stream, "0123456789");
  EXPECT_EQ(stream.Position(), 10);
  EXPECT_EQ(stream.Seek(-3, soEnd), 7);
  EXPECT_EQ(readAt(2), "78");
  EXPECT_EQ(stream.Position(), 9);
  // A short read at the end moves by what it read.
  EXPECT_EQ(readAt(5), "9");
  EXPECT_EQ(stream.Position(), 10);
  EXPECT_EQ(stream.Seek(-4, soCurrent), 6);
  EXPECT_EQ(readAt(1), "6");
  // Going back to where the stream was before a read.
  stream.SetPosition(6);
  EXPECT_EQ(readAt(2), "67");
  // A refused move leaves the position where it was.
  EXPECT_EQ(stream.Seek(-1, soBeginning), -1);
  EXPECT_EQ(stream.Position(), 8);
  EXPECT_EQ(readAt(1), "8");
  // Past the end, a write extends the file.
  EXPECT_EQ(stream.Seek(12, soBeginning), 12);
  // The file had 10 bytes; writing one at offset 12 makes it 13 long.
  WriteText(stream, "x");
  EXPECT_EQ(stream.Position(), 13);
  EXPECT_EQ(stream.Size(), 13);
  // Cut: the position moves to the new end; grown again: to that end.
  stream.SetSize(4);
  EXPECT_EQ(stream.Position(), 4);
  EXPECT_EQ(stream.Size(), 4);
  EXPECT_EQ(readAt(1), "");
  stream.SetSize(6);
  EXPECT_EQ(stream.Position(), 6);
  stream.SetPosition(2);
  WriteText(stream, "ab");
  EXPECT_EQ(stream.Position(), 4);
  stream.SetPosition(0);
  // After the cut "0123" is left, growing adds two zero bytes, and "ab" replaces offsets 2 and 3.
  EXPECT_EQ(readAt(10), std::string("01ab\0\0", 6));
  EXPECT_EQ(ReadFileBytes(name), std::string("01ab\0\0", 6));
}

// Another handle on the same file changes its size: the stream sees it.
TEST_F(FileStreamTest, TheSizeIsTheFilesAsItIsNow) {
  const String name = dir_.File(u"growing");
  WriteFileAtomically(name, "abc");
  TFileStream reader(name, fmOpenRead | fmShareDenyNone);
  EXPECT_EQ(reader.Size(), 3);
  {
    TFileStream writer(name, fmOpenWrite | fmShareDenyNone);
    // fmOpenWrite keeps the contents and starts at 0, so without this seek "def" would replace
    // "abc".
    writer.Seek(0, soEnd);
    WriteText(writer, "def");
  }
  EXPECT_EQ(reader.Size(), 6);
  EXPECT_EQ(reader.Position(), 0);
}

TEST_F(FileStreamTest, OpenErrorsNameTheFile) {
  const String missing = dir_.File(u"missing");
  try {
    TFileStream stream(missing, fmOpenRead);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message, u"Cannot open file \"" + missing + u"\". No such file or directory");
  }
  const String noParent = dir_.File(u"no/such");
  try {
    // fmCreate makes the file but not the folders above it.
    TFileStream stream(noParent, fmCreate);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message, u"Cannot create file \"" + noParent + u"\". No such file or directory");
  }
  try {
    // POSIX lets a directory be opened for reading, yet the constructor has to refuse it here and
    // not leave the error to the first read.
    TFileStream stream(dir_.Path(), fmOpenRead);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message, u"Cannot open file \"" + dir_.Path() + u"\". Is a directory");
  }
  EXPECT_THROW(TFileStream(dir_.Path(), fmCreate), EFCreateError);
}

TEST(StringStreamTest, HoldsBytesOrUtf8Text) {
  TStringStream bytes(std::string("\xC4\x00z", 3));
  EXPECT_EQ(bytes.DataString(), std::string("\xC4\x00z", 3));
  EXPECT_EQ(bytes.Position(), 0);

  TStringStream text(u"Gr\u00FC\u00DFe");
  // The literal is split because the "e" would otherwise be read as another hex digit of \x9F.
  EXPECT_EQ(text.DataString(),
            "Gr\xC3\xBC\xC3\x9F"
            "e");
  // ReadString counts bytes and not characters: the five characters of the text take seven bytes.
  EXPECT_EQ(text.ReadString(2), "Gr");
  text.Seek(-1, soEnd);
  EXPECT_EQ(text.ReadString(10), "e");
  EXPECT_EQ(text.ReadString(10), "");
  EXPECT_EQ(text.ReadString(-3), "");

  // Writing in the middle overwrites without cutting the rest off.
  TStringStream s("abcdef");
  s.SetPosition(1);
  s.WriteString("XY");
  s.Seek(0, soEnd);
  s.WriteString(u"\u20AC");
  EXPECT_EQ(s.DataString(), "aXYdef\xE2\x82\xAC");
  // The text is nine bytes long, which fits in one granule.
  EXPECT_EQ(s.Capacity(), TMemoryStream::MemoryDelta);
}

}  // namespace
}  // namespace rtl
