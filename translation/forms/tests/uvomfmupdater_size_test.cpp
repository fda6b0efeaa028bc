// The notes the updater writes are no larger than their texts need: in a
// form of nested objects the item paths are the longest texts, and each is
// written once; the next run reads the same items back.
#include "translation/forms/tests/uvomfmupdater_fixture.h"

namespace mfm160 {
namespace {

// Panels nested Depth deep, each with a caption, the innermost holding a
// button.
std::string NestedPanelsForm(Integer Depth) {
  std::string text = "object Form1: TForm1\r\n  Caption = 'Deep'\r\n";
  for (Integer i = 0; i < Depth; ++i)
    text += "object Panel" + std::to_string(i) + ": TPanel\r\nCaption = 'Level " + std::to_string(i) + "'\r\n";
  text += "object Button1: TButton\r\nCaption = 'OK'\r\nend\r\n";
  for (Integer i = 0; i <= Depth; ++i) text += "end\r\n";
  return text;
}

TEST_F(UpdaterTest, NotesOfANestedFormCarryEachPathOnceAndReadBackTheSame) {
  const String form = WriteForm(u"Deep.mfm", NestedPanelsForm(12));
  Run({form});
  const std::string text = ReadFileBytes(Notes(u"Deep.mfm"));
  const auto notes = Reopen(Notes(u"Deep.mfm"));
  const auto items = notes->GetItems();
  ASSERT_EQ(items->GetCount(), 14);
  for (Integer i = 0; i < items->GetCount(); ++i) {
    const String id = items->GetI(i)->GetID();
    SCOPED_TRACE(StringToUtf8(id));
    const std::string quoted = "\"" + StringToUtf8(id) + "\"";
    Integer written = 0;
    for (auto at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) ++written;
    EXPECT_EQ(written, 1);
    EXPECT_EQ(items->GetI(i)->GetResName(), id);
  }

  // A later run merges the form into what it reads: every item unchanged.
  const auto before = Lines(notes);
  WriteForm(u"Deep.mfm", NestedPanelsForm(12), 10);
  const uvobase::TStats stats = Run({form});
  EXPECT_EQ(stats.NewCount, 0);
  EXPECT_EQ(stats.UnchangedCount, 14);
  EXPECT_EQ(Lines(Reopen(Notes(u"Deep.mfm"))), before);
}

}  // namespace
}  // namespace mfm160
