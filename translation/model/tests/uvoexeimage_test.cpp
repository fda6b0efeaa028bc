/*
 * Opens Windows executables kept as fixtures and checks the resource tree TExeImage makes of them:
 * types at the top, named resources below, and for icon and cursor groups the images below those.
 * One set of tests runs on a 32-bit and a 64-bit image alike; the others open their own files. The
 * damage test edits copies of the good 64-bit file and walks the whole tree of each, because a
 * fault may surface on opening or only when an item is decoded.
 */
#include "translation/model/uvoexeimage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/pantil/graphics.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/format.h"
#include "testing/strings.h"
#include "testing/tempdir.h"
#include "translation/model/uvoconst.h"

namespace uvobase {
namespace {

using testing::Lines;
using testing::LinesOf;

// Built by fixtures/exe/build.sh with the MinGW tools.
String Fixture(const char* name) {
  // Prefix and name are joined as they stand, so EXE_FIXTURES must end in a path separator.
  return Utf8ToString(std::string(EXE_FIXTURES) + name);
}

std::vector<String> Names(TResourceList& list) {
  std::vector<String> names;
  for (Integer i = 0; i < list.Count(); ++i) names.push_back(list.GetResourceItem(i)->GetName());
  return names;
}

TResourceItem& ItemNamed(TResourceList& list, const String& name) {
  // The first match wins. Having none raises, since the returned reference cannot stand for
  // nothing.
  for (Integer i = 0; i < list.Count(); ++i)
    if (list.GetResourceItem(i)->GetName() == name) return *list.GetResourceItem(i);
  throw Exception(u"no item " + name);
}

std::string Saved(const TResourceItem& item) {
  TMemoryStream stream;
  item.SaveToStream(stream);
  return {static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())};
}

class ExeImageFixtures : public ::testing::TestWithParam<const char*> {
 protected:
  TExeImage image{nullptr, Fixture(GetParam())};
  TResourceItem& Resource(const String& type, const String& name) {
    return ItemNamed(*ItemNamed(image.Resources(), type).GetResourceList(), name);
  }
};

TEST_P(ExeImageFixtures, ListsTypesWithoutTheIndividualImages) {
  EXPECT_EQ(Names(image.Resources()),
            (std::vector<String>{u"Bitmap", u"Menu", u"String", u"RCData", u"Cursor", u"Icon"}));
  TResourceItem& forms = ItemNamed(image.Resources(), u"RCData");
  EXPECT_TRUE(forms.IsList());
  EXPECT_EQ(forms.Size(), 0);
  TResourceItem& form = *forms.GetResourceItem(0);
  EXPECT_EQ(form.GetName(), u"TFORMMAIN");
  EXPECT_EQ(form.ResTypeStr(), u"RCData");
  EXPECT_FALSE(form.IsList());
  // Without the explicit 12 the literal would end at its first zero, after five bytes.
  EXPECT_EQ(Saved(form), std::string("TPF0\1\0\0\0\2\0\0\0", 12));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(form.RawData()), 4), "TPF0");
  try {
    form.GetResourceList();
    FAIL() << "a resource is not a list";
  } catch (const EExeError& e) {
    EXPECT_EQ(e.Message, u"ResourceItem is not a list");
  }
}

TEST_P(ExeImageFixtures, GroupsListTheirImagesInOrder) {
  TResourceItem& icons = Resource(u"Icon", u"1");
  EXPECT_TRUE(icons.IsList());
  EXPECT_EQ(Names(*icons.GetResourceList()), (std::vector<String>{u"16 X 16 16 Colors", u"32 X 32 0 Colors"}));
  TResourceItem& small = *icons.GetResourceItem(0);
  EXPECT_EQ(small.GetResourceType(), rtIconEntry);
  pantil::TPicture picture;
  picture.Assign(small);
  EXPECT_EQ(picture.Width(), 16);
  TMemoryStream file;
  small.SaveToStream(file);
  // Saving leaves the stream at its end, and loading has to begin at the first byte.
  file.SetPosition(0);
  pantil::TIcon icon;
  icon.LoadFromStream(file);
  EXPECT_EQ(icon.Height(), 16);

  TResourceItem& cursors = Resource(u"Cursor", u"2");
  EXPECT_EQ(Names(*cursors.GetResourceList()), (std::vector<String>{u"32 X 32 1 Bit(s)"}));
  picture.Assign(*cursors.GetResourceItem(0));
  EXPECT_EQ(picture.Width(), 32);
}

TEST_P(ExeImageFixtures, BitmapsGetTheirFileHeader) {
  TResourceItem& logo = Resource(u"Bitmap", u"LOGO");
  const std::string saved = Saved(logo);
  EXPECT_EQ(saved.substr(0, 2), "BM");
  // Size counts the resource data alone; the 14 bytes of the file header are added on saving.
  EXPECT_EQ(saved.size(), static_cast<std::size_t>(logo.Size()) + 14);
  // Reads the lowest byte first. The cast to Byte is needed because a char from 0x80 up can be
  // negative, and its sign bits would spoil the higher bytes.
  const auto u32 = [&saved](std::size_t at) {
    return static_cast<Cardinal>(static_cast<Byte>(saved[at]) | static_cast<Byte>(saved[at + 1]) << 8 |
                                 static_cast<Byte>(saved[at + 2]) << 16 | static_cast<Byte>(saved[at + 3]) << 24);
  };
  // The pixels start behind the file header (14), the info header (40) and a palette of 256
  // colours at 4 bytes each (1024), which is 1078.
  EXPECT_EQ(u32(10), 14u + 40u + 1024u);
  pantil::TPicture picture;
  picture.Assign(logo);
  EXPECT_EQ(picture.Bitmap().Width(), 8);
  EXPECT_EQ(picture.Bitmap().Canvas().Pixels(1, 7), 0x010101);

  testing::ScopedTempDir dir;
  logo.SaveToFile(dir.File(u"logo.bmp"));
  EXPECT_EQ(ReadFileBytes(dir.File(u"logo.bmp")), saved);
}

TEST_P(ExeImageFixtures, StringTablesAndMenusBecomeScriptLines) {
  TStringList lines;
  lines.Add(u"old");
  lines.Assign(Resource(u"String", u"7"));
  // Block 7 covers the identifiers from (7 - 1) * 16 = 96 to 111. The slots 98 and 99 give no
  // line, and "old" is gone because Assign replaces the content.
  EXPECT_EQ(LinesOf(lines), (Lines{u"96,  \"a\\tb\"", u"97,  \"Quote \\\" and \\\\ here\"", u"100,  \"Hello\""}));

  lines.Assign(Resource(u"Menu", u"MAINMENU"));
  EXPECT_EQ(LinesOf(lines), (Lines{
                                u"POPUP \"&File\"",
                                u"  MENUITEM \"&Open\",  101",
                                u"  MENUITEM SEPARATOR",
                                u"  MENUITEM \"E&xit\",  102",
                                u"ENDPOPUP",
                                // The last popup ends the top level before its
                                // own items, so they are not indented.
                                u"POPUP \"&Help\"",
                                u"ENDPOPUP",
                                u"MENUITEM \"&About\",  201",
                                u"ENDPOPUP",
                            }));
  pantil::TPicture picture;
  EXPECT_THROW(picture.Assign(Resource(u"Menu", u"MAINMENU")), EConvertError);
}

INSTANTIATE_TEST_SUITE_P(Images, ExeImageFixtures, ::testing::Values("resources32.exe", "resources64.exe"));

TEST(ExeImage, ImageWithoutResourcesFailsOnlyWhenTheyAreRead) {
  TExeImage image(nullptr, Fixture("plain64.exe"));
  TImageSectionHeader text;
  // The name is matched without regard to letter case, and the header gives it as stored.
  EXPECT_TRUE(image.GetSectionHdr(".TEXT", text));
  EXPECT_EQ(text.Name, ".text");
  try {
    image.Resources();
    FAIL() << "no resources";
  } catch (const EExeError& e) {
    EXPECT_EQ(e.Message, Format(sNoResources, {Fixture("plain64.exe")}));
  }
}

// Damaged copies of the 64-bit fixture: each must give EExeError, whether on
// opening or while every item is visited and decoded.
struct Damage {
  const char* name;
  // Changes the file's bytes in place; rsrc is the file offset at which the resource section
  // begins.
  std::function<void(std::string& bytes, std::size_t rsrc)> apply;
};

void Put32(std::string& bytes, std::size_t at, Cardinal value) {
  // Lowest byte first, so 0x80000000 becomes 00 00 00 80. The four bytes must already exist in the
  // string.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

void VisitEverything(TResourceList& list) {
  // The recursion has no depth limit of its own: for a directory that points back to the root it
  // relies on the image raising EExeError, which no handler in here catches.
  for (Integer i = 0; i < list.Count(); ++i) {
    TResourceItem& item = *list.GetResourceItem(i);
    item.GetName();
    if (item.IsList()) {
      VisitEverything(*item.GetResourceList());
      continue;
    }
    item.Size();
    TMemoryStream stream;
    item.SaveToStream(stream);
    TStringList lines;
    pantil::TPicture picture;
    // Each item decodes into one of the two; the other refuses it.
    try {
      lines.Assign(item);
    } catch (const EConvertError&) {
      try {
        picture.Assign(item);
      } catch (const EConvertError&) {
      }
    }
  }
}

TEST(ExeImage, RefusesDamagedImages) {
  const std::string good = ReadFileBytes(Fixture("resources64.exe"));
  std::size_t rsrc = 0;
  {
    TExeImage image(nullptr, Fixture("resources64.exe"));
    TImageSectionHeader header;
    ASSERT_TRUE(image.GetSectionHdr(".rsrc", header));
    rsrc = header.PointerToRawData;
    // The untouched file must pass the same walk, or the refusal of a copy would prove nothing
    // about its damage.
    VisitEverything(image.Resources());
  }
  // Offset 60 of the file holds the position of the PE header, and the magic lies 24 bytes into
  // that. A resource directory has 16 bytes, with its two entry counts at 12, and is followed by
  // entries of 8 bytes. In an entry's second half the high bit means a subdirectory, so 0x80000000
  // points to the one at offset 0, the root. Cutting at 20 leaves half an entry.
  const std::vector<Damage> damages = {
      {"empty", [](std::string& b, std::size_t) { b.clear(); }},
      {"no MZ", [](std::string& b, std::size_t) { b[0] = 'X'; }},
      {"header offset past the end", [](std::string& b, std::size_t) { Put32(b, 60, 0xFFFFFFF0); }},
      {"unknown magic", [](std::string& b, std::size_t) { b[static_cast<Byte>(b[60]) + 24] = 0x0C; }},
      {"truncated in the resources", [](std::string& b, std::size_t r) { b.resize(r + 20); }},
      {"entry counts beyond the file", [](std::string& b, std::size_t r) { Put32(b, r + 12, 0xFFFFFFFF); }},
      {"type directory loops to the first level",
       [](std::string& b, std::size_t r) { Put32(b, r + 16 + 4, 0x80000000); }},
      {"name length beyond the file",
       [](std::string& b, std::size_t r) {
         // The bitmap's name "LOGO" is the first string of the section.
         const std::size_t at = b.find(std::string("L\0O\0G\0O\0", 8), r);
         // The 16-bit length stands right before the characters; both bytes at FF claim 65535 of
         // them.
         b[at - 2] = '\xFF';
         b[at - 1] = '\xFF';
       }},
      {"data beyond the file",
       [](std::string& b, std::size_t r) {
         // The data entries follow the directories; "TPF0" is the form's data.
         const std::size_t form = b.find("TPF0", r);
         // An entry's size is its second 32-bit field. Looking for 12, the size of the form's
         // data, finds it without following the tree; the loop's bound keeps the reads in front of
         // that data.
         for (std::size_t at = r; at + 8 <= form; at += 4) {
           const auto size = static_cast<Byte>(b[at + 4]) | static_cast<Byte>(b[at + 5]) << 8;
           if (size == 12 && b[at + 6] == 0 && b[at + 7] == 0) Put32(b, at + 4, 0x7FFFFFFF);
         }
       }},
  };
  testing::ScopedTempDir dir;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Each round starts from a fresh copy, so that damages do not add up.
    std::string bytes = good;
    damage.apply(bytes, rsrc);
    const String file = dir.File(u"damaged.exe");
    WriteFileAtomically(file, bytes);
    try {
      TExeImage image(nullptr, file);
      VisitEverything(image.Resources());
      ADD_FAILURE() << "accepted";
    } catch (const EExeError& e) {
      EXPECT_EQ(e.Message, Format(sExeResourceProblem, {file}));
    }
  }
}

TEST(ExeImage, MissingFilesPipesAndDevicesAreRefused) {
  EXPECT_THROW(TExeImage(nullptr, Fixture("missing.exe")), EExeError);
  testing::ScopedTempDir dir;
  const String pipe = dir.File(u"pipe.exe");
  ASSERT_EQ(::mkfifo(StringToUtf8(pipe).c_str(), 0644), 0);
  // Refused at once, not after a writer came along.
  ::alarm(20);
  // Opening a pipe to read can block until a writer appears, and /dev/zero never ends. Should a
  // call hang, the alarm's signal kills the process after 20 seconds; alarm(0) calls it off for
  // later tests.
  for (const String& name : {pipe, String(u"/dev/zero")}) EXPECT_THROW(TExeImage(nullptr, name), EExeError);
  ::alarm(0);
}

}  // namespace
}  // namespace uvobase
