/*
 * Checks the class reference TUVOBaseNotesFileClass with a small file class of its own:
 * NotesFileClass binds the reference to that class, and Create and GetExts then act for it without
 * an object at hand. A reference bound to no class raises from both.
 */
#include "translation/model/uvointf.h"

#include <gtest/gtest.h>

namespace uvobase {
namespace {

// The least a translation file class needs: the file interface and GetExts.
class TIntfNotesFile : public TImplements<TUVOBaseNotesFile, IUVONotesFile> {
 public:
  // Static, because the extensions are asked of the class before a file object exists.
  static String GetExts() { return u".tst;.ts2"; }

  ComPtr<IUVONotesItem> CreateNotesItem() override { return nullptr; }
  void Open(const String& AFileName) override { fileName_ = AFileName; }
  void Save() override {}
  void SaveAs(const String& AFileName) override { fileName_ = AFileName; }
  void SaveAsNewVersion(const String& AFileName, const String&) override { fileName_ = AFileName; }
  String GetFileName() override { return fileName_; }
  ComPtr<IUVONotesStats> GetStats() override { return nullptr; }
  ComPtr<IUVONotesItems> GetItems() override { return nullptr; }
  String GetType() override { return u"test"; }

 private:
  String fileName_;
};

TEST(NotesFileClassTest, CreatesObjectsOfItsClassAndAnswersItsExtensions) {
  const TUVOBaseNotesFileClass notesClass = NotesFileClass<TIntfNotesFile>();
  EXPECT_EQ(notesClass.GetExts(), u".tst;.ts2");

  const ComPtr<IUVONotesFile> first = notesClass.Create();
  const ComPtr<IUVONotesFile> second = notesClass.Create();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GetType(), u"test");
  first->Open(u"a.tst");
  EXPECT_EQ(first->GetFileName(), u"a.tst");
  // Opening the first object leaves the second's name empty: each Create gives an object with its
  // own state.
  EXPECT_EQ(second->GetFileName(), u"");
}

TEST(NotesFileClassTest, ReferenceToTheAbstractBaseRaises) {
  const TUVOBaseNotesFileClass abstract;
  EXPECT_THROW(abstract.Create(), EAbstractError);
  EXPECT_THROW(abstract.GetExts(), EAbstractError);
}

}  // namespace
}  // namespace uvobase
