/*
 * Exercises a file type through the IUVOFileType interface: how it describes itself, editing,
 * batch operations and search. The fixture supplies the translator, the form and small source
 * files, and the tests then look at the effects on files, on the recorded purges and on the open
 * managers. In a batch the callback is asked about a file before that file is handled, and its
 * answer decides whether the batch goes on, which several expectations below depend on.
 */
#include "translation/manager/uvobasefiletype.h"

#include <gtest/gtest.h>

#include "platform/pantil/checklst.h"
#include "translation/manager/tests/uvotranslatorform_fixture.h"

namespace uvobase::testeditor {
namespace {

class FileTypeTest : public EditorTest {
 protected:
  // Reads the file anew on each call, so the count follows a file that is still growing. The
  // caller owns the list.
  static std::unique_ptr<TStringList> Lines(const String& FileName) {
    auto lines = std::make_unique<TStringList>();
    lines->SetText(StringToWideStringCP(0, ReadFileBytes(FileName)));
    return lines;
  }

  // The reference takes no share in the ownership, so it is good only while the translator keeps
  // its file type.
  IUVOFileType& Type() { return *Translator().UVOFileType(); }

  // Runs EventType over Files, recording the files the callback saw;
  // the callback answers false at file number StopAt (from 1).
  std::vector<String> List(TListEventType EventType, const std::vector<String>& Files, Pointer UserData,
                           size_t StopAt = 0) {
    TStringList list;
    for (const String& f : Files) list.Add(f);
    std::vector<String> seen;
    TUVOListRequestData data{nullptr, UserData};
    Type().List(EventType, &list, &data, [&](const String& Mess, Pointer) {
      seen.push_back(Mess);
      // The name is recorded before the comparison, so the size is at least 1 here and the default
      // StopAt of 0 never stops the batch. With 3, the third file is recorded and then refused.
      return seen.size() != StopAt;
    });
    return seen;
  }
};

TEST_F(FileTypeTest, DescribesItselfThroughTheInterface) {
  EXPECT_EQ(Type().GetExts()->Count(), 2);
  EXPECT_EQ(Type().GetExts()->Strings(0), u".SRC");
  EXPECT_EQ(Type().GetExts()->Strings(1), u".ALT");
  EXPECT_EQ(Type().GetName(), u"Test");
  EXPECT_EQ(Type().GetDesc(), u"Test files");
  EXPECT_EQ(Type().GetSubKey(), u"\\Test");
  EXPECT_EQ(Type().GetForm(), Translator().GetForm());
  EXPECT_EQ(Type().FormatItem(u"a.src", nullptr), u"{a.src}\r\n");
  // No bitmap resources in this module: empty bitmaps, not yet listed.
  for (Integer v = 0; v < 3; ++v) {
    // Has to be an ASSERT, since the next line dereferences the bitmap.
    ASSERT_NE(Type().GetFileBitmap(v)->Bitmap, nullptr);
    EXPECT_EQ(Type().GetFileBitmap(v)->Bitmap->Width(), 0);
    EXPECT_EQ(Type().GetKindBitmap(v)->Index, -1);
  }
  EXPECT_NE(Type().GetSearchSettings(), nullptr);
}

TEST_F(FileTypeTest, TheTranslatorCountIsTheUpdaters) {
  TEditorTranslator translator;
  const ComPtr<IUVOTranslatorUpdater> updater(new TTestTranslatorUpdater());
  // Built on an updater the test holds itself, so the count set through the type can be read from
  // both. Declared last, the type's pointer goes before the translator it was given.
  const ComPtr<IUVOFileType> type(new TEditorFileType(&translator, updater));
  type->SetTranslatorCount(7);
  EXPECT_EQ(type->GetTranslatorCount(), 7);
  EXPECT_EQ(updater->GetTranslatorCount(-1), 7);
}

TEST_F(FileTypeTest, EditShowsTheFormInTheParentPanelOnTheFile) {
  const String file = WriteFile(u"a.src", {{u"a", u"One", u"Eins", rsTranslated}});
  // A global keeps its value from test to test, so it is set here for the check at the end.
  GlobalPoint = {-1, -1};
  Type().Edit(file);
  EXPECT_EQ(Form().Parent(), panel_);
  EXPECT_TRUE(Form().Visible());
  EXPECT_EQ(Form().FileName(), file);
  EXPECT_EQ(GlobalPoint.Col, -1);
}

TEST_F(FileTypeTest, MakeDictionaryGrowsTheDictionaryFileFromFileToFile) {
  const String a = WriteFile(u"a.src", {{u"a", u"One", u"Eins", rsTranslated}});
  const String b = WriteFile(u"b.src", {{u"b", u"Two", u"Zwei", rsTranslated}});
  String dictionary = dir_.File(u"dict.txt");
  std::vector<Integer> linesBefore;
  TStringList files;
  files.Add(a);
  files.Add(b);
  // The request carries the address of the path, so the string must outlive the List call.
  TUVOListRequestData data{nullptr, &dictionary};
  Type().List(leMakeDictionary, &files, &data, [&](const String&, Pointer) {
    linesBefore.push_back(FileExists(dictionary) ? Lines(dictionary)->Count() : -1);
    return true;
  });
  // At a.src there is no dictionary yet, which counts as -1; at b.src it holds the one line from
  // a.src. The line for b.src follows after its callback, which makes two in the end.
  EXPECT_EQ(linesBefore, (std::vector<Integer>{-1, 1}));
  ASSERT_EQ(Lines(dictionary)->Count(), 2);
  EXPECT_EQ(Lines(dictionary)->Strings(1), u"Two=Zwei");
}

TEST_F(FileTypeTest, ACallbackAnsweringFalseStopsTheBatchBeforeThatFile) {
  std::vector<String> files;
  for (const char16_t* name : {u"a.src", u"b.src", u"c.src", u"d.src"})
    files.push_back(WriteFile(name, {{u"x", u"One", u"", rsUnTranslated}}));
  // Of four files, three reach the callback. The third is refused, so it is seen but not purged,
  // and the fourth is never asked about.
  EXPECT_EQ(List(lePurge, files, nullptr, 3).size(), 3u);
  EXPECT_EQ(TEditorMgr::Purged, (std::vector<String>{files[0], files[1]}));
}

TEST_F(FileTypeTest, SearchUsesAnOpenManagerAndLeavesNoneBehindForAClosedFile) {
  const String open = WriteFile(u"open.src", {{u"a", u"One apple", u"", rsUnTranslated}});
  const String closed = WriteFile(u"closed.src", {{u"b", u"Two apples", u"", rsUnTranslated}});
  Form().LoadFromFile(open, -1, -1);
  // Kept to show afterwards that the search left the form's own manager in place.
  TUVOTranslatorMgr* editorMgr = Form().Mgr();
  pantil::TCheckListBox list(parent_);
  list.SetParent(parent_);
  list.Items().Add(u"Id");
  list.Items().Add(u"Source");
  // Ticks row 1, "Source", and leaves "Id" alone; the hits are then expected in idColOrig.
  list.SetChecked(1, true);
  std::vector<std::pair<String, Integer>> hits;
  const TSearchFoundEvent found = [&](TObject*, const String&, const String&, const String& AName, Integer ACol,
                                      Integer, Integer, Integer, Cardinal, Cardinal,
                                      bool&) { hits.emplace_back(AName, ACol); };
  // One file open in the form, one only on disk and one that does not exist. The missing one must
  // neither throw nor add a hit, which leaves two.
  for (const String& f : {open, closed, dir_.File(u"none.src")}) {
    TSearchInfo info;
    info.FileName = f;
    info.ListBox = &list;
    Type().Search(info, u"apple", false, false, false, found);
  }
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1].second, idColOrig);
  EXPECT_EQ(FindMgr(open), editorMgr);
  EXPECT_EQ(FindMgr(closed), nullptr);
  // The ticked column has arrived in the open manager's settings, which shows that the search went
  // through that manager.
  EXPECT_EQ(editorMgr->SearchSettings().Columns, TUVOAllColIds{idColOrig});
}

}  // namespace
}  // namespace uvobase::testeditor
