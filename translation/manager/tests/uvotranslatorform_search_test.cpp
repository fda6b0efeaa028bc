#include <gtest/gtest.h>

#include "translation/manager/tests/uvotranslatorform_fixture.h"
#include "translation/manager/uvofind.h"
#include "translation/manager/uvosearchresults.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvoconst.h"

namespace uvobase::testeditor {
namespace {

using pantil::mrOk;

// The editor with the find dialog and the search-results window.
class SearchTest : public EditorTest {
 protected:
  // A file whose first item is not shown, so manager and display indexes
  // differ; its rows sorted by identifier from z to a.
  TUVOTranslatorForm& OpenSorted() {
    TUVOTranslatorForm& form = Form();
    form.LoadFromFile(WriteFile(u"a.src", {{u"hidden", u"Open hidden", u"", rsUnTranslated},
                                           {u"a", u"Open file", u"", rsUnTranslated},
                                           {u"b", u"Close", u"", rsUnTranslated},
                                           {u"c", u"Open folder", u"", rsUnTranslated}}),
                      -1, -1);
    form.Show();
    form.UVOGrid->SortCol(form.EnumToCol(idColId), sdDown);
    form.UVOGrid->SetCol(form.EnumToCol(idColOrig));
    return form;
  }

  // What the dialog showed when it opened.
  struct TShown {
    std::vector<String> Columns;
    std::vector<bool> Checked;
    bool SelectedRows = false;
  };

  // Answers the find dialog with Pattern after Prepare, recording what it
  // showed; answers every other box with OK.
  testing::ModalAnswerer Answer(const String& Pattern, TShown& Shown,
                                const std::function<void(TfrmUVOSearchForm&)>& Prepare = {}) {
    return testing::ModalAnswerer([=, &Shown](pantil::TCustomForm& Box) {
      if (auto* dialog = dynamic_cast<TfrmUVOSearchForm*>(&Box)) {
        for (Integer i = 0; i < dialog->chklboxColumns->Items().Count(); ++i) {
          Shown.Columns.push_back(dialog->chklboxColumns->Items().Strings(i));
          Shown.Checked.push_back(dialog->chklboxColumns->Checked(i));
        }
        Shown.SelectedRows = dialog->rbSelectedRows->Checked();
        dialog->cmboxSearchText->SetText(Pattern);
        if (Prepare) Prepare(*dialog);
      }
      return pantil::TModalResult(mrOk);
    });
  }

  // The manager and display index of every listed hit.
  static std::vector<std::pair<Integer, Integer>> Hits() {
    std::vector<std::pair<Integer, Integer>> hits;
    TUVOListBox& list = *frmUVOSearchResults->ilboxResults;
    for (Integer i = 0; i < list.Items().Count(); ++i)
      if (const TSearchResultAttr* attr = list.GetObjects(i)) hits.emplace_back(attr->AMgrLine, attr->ADisplayLine);
    return hits;
  }
};

TEST_F(SearchTest, HitsAreListedWithTheRowsTheyAreShownIn) {
  TUVOTranslatorForm& form = OpenSorted();
  frmUVOSearchResults->AddItem(u"an old line");
  TShown shown;
  {
    const testing::ModalAnswerer answer = Answer(u"Open", shown);
    form.EditFind->Execute();
  }
  // The hidden index column is never offered; only the current column is
  // checked.
  EXPECT_EQ(shown.Columns, (std::vector<String>{u"Id", u"Source", u"Status", u"Text", u"Created", u"Modified",
                                                u"PrevSrc", u"PrevText", u"Comment"}));
  EXPECT_EQ(shown.Checked, (std::vector<bool>{false, true, false, false, false, false, false, false, false}));
  EXPECT_FALSE(shown.SelectedRows);
  // In row order after the sort: c, then a; each with its display index.
  EXPECT_EQ(Hits(), (std::vector<std::pair<Integer, Integer>>{{3, 3}, {1, 1}}));
  EXPECT_FALSE(form.Mgr()->OnSearchFound);
  const TSearchSettings& settings = *Translator().UVOFileType()->GetSearchSettings();
  EXPECT_EQ(settings.Pattern, u"Open");
  EXPECT_EQ(settings.Columns, std::vector<Integer>{idColOrig});
  EXPECT_TRUE(settings.ResultsInList);
}

TEST_F(SearchTest, WithASelectionAllShownColumnsAndTheSelectedRowsAreSearched) {
  TUVOTranslatorForm& form = OpenSorted();
  form.UVOGrid->HideColumn(form.EnumToCol(idColComment));
  form.UVOGrid->SelectRow(3, true, false);
  TShown shown;
  const testing::ModalAnswerer answer = Answer(u"Open", shown);
  EXPECT_TRUE(form.Search());
  EXPECT_EQ(shown.Columns.size(), 8u);
  EXPECT_EQ(shown.Checked, std::vector<bool>(8, true));
  EXPECT_TRUE(shown.SelectedRows);
  // Only the selected row, in its source and in its translation (which the
  // file gives as the source while there is none).
  EXPECT_EQ(Hits(), (std::vector<std::pair<Integer, Integer>>{{1, 1}, {1, 1}}));
}

TEST_F(SearchTest, FailuresAreReported) {
  TUVOTranslatorForm& form = OpenSorted();
  {
    TShown shown;
    const testing::ModalAnswerer answer = Answer(u"Open", shown, [](TfrmUVOSearchForm& Dialog) {
      Dialog.rbGlobalScope->SetChecked(false);
      Dialog.rbSelectedRows->SetChecked(true);
    });
    EXPECT_TRUE(form.Search());
    ASSERT_EQ(answer.Questions().size(), 2u);
    EXPECT_NE(answer.Questions()[1].find(SSearchButNoRowSelected), String::npos);
  }
  TShown shown;
  const testing::ModalAnswerer answer = Answer(u"Nowhere", shown);
  EXPECT_TRUE(form.Search());
  ASSERT_EQ(answer.Questions().size(), 2u);
  EXPECT_NE(answer.Questions()[1].find(u"搜索的字符串'Nowhere'没找到"), String::npos);
  EXPECT_TRUE(Hits().empty());
}

TEST_F(SearchTest, TheDockPanelKeepsItsHeightWhileCollapsed) {
  TUVOTranslatorForm& form = Form();
  form.UVOGrid->SetVisible(true);
  form.ShowDockPanel();
  EXPECT_TRUE(form.Splitter->Visible());
  // A sixth of the grid the first time.
  const Integer opened = form.pnlSearchResults->Height();
  EXPECT_GT(opened, 3);
  form.HideDockPanel();
  EXPECT_EQ(form.pnlSearchResults->Height(), 3);
  EXPECT_FALSE(form.Splitter->Visible());
  form.ShowDockPanel();
  EXPECT_EQ(form.pnlSearchResults->Height(), opened);
}

}  // namespace
}  // namespace uvobase::testeditor
