/*
 * Drives the search results window through its own handlers and checks what comes out: list lines,
 * painting, opening hits, saving, clearing and docking. A test builds a hit with Hit, adds it to
 * the window, selects its line and fires the handler behind a click or menu item. The effect is
 * then read from the recording canvas, the project tree, the loads noted by the file type in
 * forms_, or the written file. The window is reached through the global frmUVOSearchResults, so
 * lines, font and persistence set in one step carry over to the next step of the same test.
 */
#include "translation/manager/uvosearchresults.h"

#include <gtest/gtest.h>

#include "platform/rtl/atomicfile.h"
#include "testing/tempdir.h"
#include "translation/manager/tests/uvofind_fixture.h"
#include "translation/model/uvoconst.h"

namespace uvobase::testfind {
namespace {

using namespace pantil;

class SearchResultsTest : public SearchTest {
 protected:
  TfrmUVOSearchResults& Results() { return *frmUVOSearchResults; }

  // A hit of a Find (or find in files) in FileName: the pattern at Pos of
  // Text, in the column of Sync.
  TSearchLineRec Hit(const String& FileName, const String& Text, Integer Pos, const String& Pattern,
                     TSyncIndex Sync = SyncCurrText, bool FindInFiles = false) {
    // Pos counts from 1, so "el" in "Hello" is at 2. Any Sync other than SyncOrigText puts the hit
    // in the current text column.
    TSearchLineRec rec;
    rec.AOrigLCID = kEnglish;
    rec.AXlatLCID = kChinese;
    rec.AFileName = FileName;
    rec.AFileType = formsRef_;
    rec.AColAsEnum = Sync == SyncOrigText ? idColOrig : idColCurr;
    rec.AColInfo = forms_->GetColumnInfo(static_cast<TUVOAllColId>(rec.AColAsEnum));
    // Set after the column info is fetched, because GetColumnInfo fills the whole record and would
    // overwrite it.
    rec.AColInfo.Sync = Sync;
    rec.AMgrLine = 4;
    rec.ADisplayLine = 5;
    rec.AFoundPos = Pos;
    rec.APattern = Pattern;
    rec.ATemplate = Text;
    rec.AIsFindInFiles = FindInFiles;
    return rec;
  }

  // The texts written while painting line 0, with the font they were in.
  std::vector<TCanvasRecord> PaintFirstLine(bool Selected = false) {
    TUVOListBox& list = *Results().ilboxResults;
    list.SetBounds(0, 0, 600, 200);
    list.SetItemIndex(Selected ? 0 : -1);
    // Resizing and selecting may already draw, so the records are dropped just before the one
    // repaint that counts. The result isn't filtered by line, so callers keep a single line in the
    // list.
    list.Canvas()->ClearRecords();
    list.Repaint();
    std::vector<TCanvasRecord> texts;
    for (const TCanvasRecord& record : list.Canvas()->Records())
      if (record.Call == ccTextOut) texts.push_back(record);
    return texts;
  }
};

TEST_F(SearchResultsTest, LinesCarryTheirHeaderAndText) {
  Results().AddSearchResult(Hit(u"/w/P1/a.xlf", u"你好世界", 1, u"你好"));
  // A find in files hit gets the language name of its translation locale in front of the file
  // name. Both kinds show the file name without its folder.
  Results().AddSearchResult(Hit(u"/w/P1/b.xlf", u"Hello", 2, u"el", SyncOrigText, true));
  Results().AddItem(u"plain");
  EXPECT_EQ(ResultLines(), (std::vector<String>{u"a.xlf(Translation, 5): 你好世界",
                                                LCIDToLangName(kChinese) + u": b.xlf(Source, 5): Hello", u"plain"}));
  // Held by reference so that its address can be compared below: the list's items must hand out
  // this very object, not a copy.
  const TSearchResultAttr& attr = *Results().ilboxResults->GetObjects(1);
  EXPECT_EQ(attr.ASelStart, 2);
  EXPECT_EQ(attr.ASelLen, 2);
  EXPECT_EQ(attr.AMgrLine, 4);
  // A line added as plain text has no attributes, so code that reads them has to expect null.
  EXPECT_EQ(Results().ilboxResults->GetObjects(2), nullptr);
  // Measured lines carry their attributes.
  EXPECT_EQ(Results().ilboxResults->Items().Objects(1), &attr);
}

TEST_F(SearchResultsTest, FindInFilesResultsSurviveOrdinaryClears) {
  Results().AddItem(u"hit");
  // The mark makes RequestToClear(false) leave the lines alone. RequestToClear(true) removes the
  // lines and the mark together, which is why the next hit goes with an ordinary request again.
  Results().SetPersistentResults(true);
  Results().RequestToClear(false);
  EXPECT_TRUE(Results().HasResults());
  Results().RequestToClear(true);
  EXPECT_FALSE(Results().HasResults());
  EXPECT_FALSE(Results().PersistentResults());
  Results().AddItem(u"hit");
  Results().RequestToClear(false);
  EXPECT_FALSE(Results().HasResults());
}

TEST_F(SearchResultsTest, MatchIsHighlightedByHowMuchOfTheTextItCovers) {
  struct TCase {
    const char* Name;
    String Text;
    Integer Pos;
    String Pattern;
    bool Selected;
    TColor MatchColor;
    bool Bold;
    std::vector<String> Written;
  };
  // A match covering the whole text is red, or lime when selected, in normal weight. A match
  // within a longer text is blue, or yellow when selected, and bold.
  const std::vector<TCase> cases = {
      {"whole text", u"Hello", 1, u"Hello", false, clRed, false, {u"", u"Hello"}},
      {"whole text selected", u"Hello", 1, u"Hello", true, clLime, false, {u"", u"Hello"}},
      {"part", u"Hello world", 7, u"world", false, clBlue, true, {u"Hello ", u"world"}},
      {"part selected", u"Hello world", 1, u"Hello", true, clYellow, true, {u"", u"Hello", u" world"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Results().Clear();
    Results().AddSearchResult(Hit(u"a.xlf", c.Text, c.Pos, c.Pattern));
    const std::vector<TCanvasRecord> texts = PaintFirstLine(c.Selected);
    std::vector<String> written;
    // Entry 0 is the header, then come the text before the match, the match and the text after it.
    // An empty text before is still written, which keeps the match at index 2, while an empty text
    // after is not: "world" at 7 of "Hello world" gives "Hello " and "world" and nothing more.
    for (size_t i = 1; i < texts.size(); ++i) written.push_back(texts[i].Text);
    EXPECT_EQ(written, c.Written);
    const TCanvasRecord& match = texts[2];
    EXPECT_EQ(match.Font.Color, c.MatchColor);
    EXPECT_EQ(match.Font.Style.Contains(fsBold), c.Bold);
    EXPECT_EQ(match.Brush.Style, bsClear);
    if (texts.size() > 3) {
      // Bold has to be switched off again after the match. Only the last case has text there: "
      // world" after "Hello".
      EXPECT_FALSE(texts[3].Font.Style.Contains(fsBold));
    }
  }
}

TEST_F(SearchResultsTest, SourceHitsArePaintedInTheSourceLocaleFont) {
  // Hit uses kEnglish as the original locale, so this is the font a source hit should be drawn in.
  // The header keeps the font of the list.
  UVOGridFonts->Add(kEnglish)->SetName(u"Source Sans");
  UVOGridFonts->Add(kEnglish)->SetSize(20);
  Results().AddSearchResult(Hit(u"a.xlf", u"Hello", 1, u"He", SyncOrigText));
  const std::vector<TCanvasRecord> texts = PaintFirstLine();
  // Stops the test here if a piece is missing, as index 2 is read below.
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0].Font.Name, Results().ilboxResults->Font()->Name());
  EXPECT_EQ(texts[2].Font.Name, u"Source Sans");
  // The line is as high as the larger font needs.
  TUVOListBox& list = *Results().ilboxResults;
  EXPECT_GT(list.ItemRect(0).Height(), list.ItemHeight());
}

// --- Opening hits ---

TEST_F(SearchResultsTest, HitOfAnotherFileOpensThroughTheProjectTree) {
  AddProject(u"P1", {{u"/work/P1/zh/a.xlf", forms_}, {u"/work/P1/zh/b.xlf", forms_}});
  // Another file is selected first, so that opening the hit has to move the selection.
  tree_->SetSelected(FileNode(u"/work/P1/zh/a.xlf"));
  std::vector<TGlobalPoint> seen;
  // Selecting the node reports the change too; the explicit call comes
  // without a sender.
  tree_->OnChange = [&](TObject* Sender, TTreeNode* Node) {
    EXPECT_EQ(Node, FileNode(u"/work/P1/zh/b.xlf"));
    if (!Sender) seen.push_back(GlobalPoint);
  };
  // The name differs from the tree's b.xlf in case only and must still find its node.
  Results().AddSearchResult(Hit(u"/work/P1/zh/B.XLF", u"Hello", 1, u"He"));
  Results().AddSearchResult(Hit(u"/work/P9/gone.xlf", u"Hello", 1, u"He"));
  Results().ilboxResults->SetItemIndex(0);
  Results().ilboxResultsDblClick(nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Col, idColCurr);
  // The row is AMgrLine of the hit, handed over in GlobalPoint and therefore copied while the
  // handler runs.
  EXPECT_EQ(seen[0].Row, 4);
  EXPECT_TRUE(FileNode(u"/work/P1/zh/b.xlf")->Selected());
  // A file no longer in the tree is not opened.
  tree_->OnChange = nullptr;
  Results().ilboxResults->SetItemIndex(1);
  Results().ilboxResultsDblClick(nullptr);
  EXPECT_TRUE(FileNode(u"/work/P1/zh/b.xlf")->Selected());
  // With a project tree, opening is left to the tree's change handler; the file type is never
  // asked to load directly.
  EXPECT_TRUE(forms_->Loads.empty());
}

TEST_F(SearchResultsTest, HitOfTheShownFileLoadsThroughItsFileTypeOnce) {
  // Without a tree the window falls back to loading through the file type of the hit.
  GlobalParentTreeView = nullptr;
  Results().AddSearchResult(Hit(u"/work/a.xlf", u"Hello", 1, u"He"));
  Results().ilboxResults->SetItemIndex(0);
  // A second double click while the first is handled is ignored.
  forms_->OnLoad = [this] { Results().ilboxResultsDblClick(nullptr); };
  Results().ilboxResultsDblClick(nullptr);
  // The nested double click comes from inside the load. If it were not ignored, each load would
  // start another one.
  ASSERT_EQ(forms_->Loads.size(), 1u);
  EXPECT_EQ(forms_->Loads[0].FileName, u"/work/a.xlf");
  EXPECT_EQ(forms_->Loads[0].Col, idColCurr);
  EXPECT_EQ(forms_->Loads[0].Row, 4);
}

TEST_F(SearchResultsTest, ResultsForgetAFreedGrid) {
  GlobalParentTreeView = nullptr;
  auto* editor = new TForm(Application);
  // The form owns the grid, so deleting the form below frees the grid while the results window
  // still refers to it.
  auto* grid = new TUVOGrid(editor);
  Results().SetGrid(grid);
  bool bracketed = false;
  forms_->OnLoad = [&] {
    // This handler runs again for the second double click, when the grid is gone, hence the check
    // for null.
    if (Results().Grid()) bracketed = Results().Grid()->InUpdateMode();
  };
  Results().AddSearchResult(Hit(u"/work/a.xlf", u"Hello", 1, u"He"));
  Results().ilboxResults->SetItemIndex(0);
  Results().ilboxResultsDblClick(nullptr);
  EXPECT_TRUE(bracketed);
  EXPECT_FALSE(grid->InUpdateMode());

  delete editor;
  EXPECT_EQ(Results().Grid(), nullptr);
  Results().ilboxResultsDblClick(nullptr);
  // Losing the grid does not stop hits from opening: the second load takes place without the
  // update bracket.
  EXPECT_EQ(forms_->Loads.size(), 2u);
}

// --- Saving ---

TEST_F(SearchResultsTest, SavedNameGetsTxtOnlyWithoutExtension) {
  testing::ScopedTempDir dir;
  Results().AddItem(u"line one");
  Results().AddItem(u"line two");
  for (auto [chosen, written] :
       {std::pair{String(u"hits"), String(u"hits.txt")}, std::pair{String(u"hits.log"), String(u"hits.log")}}) {
    testing::ModalAnswerer answerer([&](TCustomForm& Form) {
      auto& dialog = dynamic_cast<TOpenDialogForm&>(Form);
      EXPECT_EQ(dialog.Caption(), sSaveResultsTitle);
      EXPECT_EQ(dialog.Dialog().Filter(), sSaveResultsFilter);
      dialog.SetFileName(dir.File(chosen));
      return mrOk;
    });
    // The dialog is modal, so the answerer must already exist when the handler is called. Choosing
    // "hits" writes hits.txt, while "hits.log" keeps its name.
    Results().SaveMessagesItemClick(nullptr);
    // Every line ends in CR LF, the last one included.
    EXPECT_EQ(ReadFileBytes(dir.File(written)), "line one\r\nline two\r\n");
  }
}

// Text that fits the ANSI code page is saved in it, one byte for é and no byte order mark. A
// single character outside it switches the file to UTF-8 with the mark, where é takes two bytes.
TEST_F(SearchResultsTest, SavedLinesKeepEveryCharacter) {
  testing::ScopedTempDir dir;
  struct TCase {
    const char* Name;
    String Line;
    // The byte order mark below is a literal of its own, because the letters "caf" are hex digits
    // and would be read as part of the \xBF escape.
    std::string Bytes;
  };
  // The ANSI code page is 1252 here.
  for (const TCase& c : std::vector<TCase>{{"ANSI", u"café", "caf\xE9\r\n"},
                                           {"beyond ANSI", u"café 你好",
                                            "\xEF\xBB\xBF"
                                            "caf\xC3\xA9 \xE4\xBD\xA0\xE5\xA5\xBD\r\n"}}) {
    SCOPED_TRACE(c.Name);
    Results().Clear();
    Results().AddItem(c.Line);
    Results().SaveResults(dir.File(u"out.txt"));
    EXPECT_EQ(ReadFileBytes(dir.File(u"out.txt")), c.Bytes);
  }
}

TEST_F(SearchResultsTest, PopupOffersClearingOnlyWithLines) {
  // The items are enabled or disabled when the menu pops up, so the handler has to run again after
  // the lines change.
  Results().MessagePopupMenuPopup(nullptr);
  EXPECT_FALSE(Results().ClearMessagesItem->Enabled());
  Results().AddItem(u"x");
  Results().MessagePopupMenuPopup(nullptr);
  EXPECT_TRUE(Results().ClearMessagesItem->Enabled());
  EXPECT_TRUE(Results().SaveMessagesItem->Enabled());
  Results().ClearMessagesItemClick(nullptr);
  EXPECT_FALSE(Results().HasResults());
}

// --- Docking ---

TEST_F(SearchResultsTest, WindowHiddenWhileDockedDocksAgain) {
  TfrmUVOSearchForm& form = *frmUVOSearchForm;
  form.SetDockResults(mainForm_, true);
  // ProcessDockResults shows the window only if it has lines, as the end of this test checks.
  Results().AddItem(u"x");
  form.ProcessDockResults();
  EXPECT_EQ(Results().HostDockSite(), dockPanel_);
  EXPECT_TRUE(Results().Docked());
  EXPECT_TRUE(Results().Visible());
  EXPECT_EQ(dockPanel_->Height(), 100);  // a sixth of the window

  Results().Hide();
  // Hiding the window while docked leaves a mark that it should dock again. Once it has been shown
  // and hidden as a floating window, the mark is gone.
  EXPECT_TRUE(Results().NeedsToBeDocked());
  Results().ManualFloat(Rect(10, 10, 300, 200));
  EXPECT_FALSE(Results().Docked());
  EXPECT_FALSE(dockSplitter_->Visible());
  Results().Show();
  Results().Hide();
  EXPECT_FALSE(Results().NeedsToBeDocked());

  // Without results, or when results are not to be shown, the panel closes.
  Results().Clear();
  form.ProcessDockResults();
  EXPECT_FALSE(Results().Visible());
  EXPECT_EQ(dockPanel_->Height(), 3);
}

TEST_F(SearchResultsTest, DockPanelComesBackAtItsFormerHeight) {
  TfrmUVOSearchForm& form = *frmUVOSearchForm;
  dockPanel_->SetHeight(240);
  // The height is kept in the panel's Tag while it is closed, and ShowDockPanel restores it from
  // there: 240 here.
  form.HideDockPanel();
  EXPECT_EQ(dockPanel_->Tag(), 240);
  form.ShowDockPanel();
  EXPECT_EQ(dockPanel_->Height(), 240);
  EXPECT_TRUE(dockSplitter_->Visible());
}

}  // namespace
}  // namespace uvobase::testfind
