/*
 * Tests the pop-up that offers the default font and the fonts set for languages, and reports the
 * choice through a callback. The fixture sets two language fonts and collects each callback in
 * chosen_. ShowUp runs the dialog modally while the given function works its controls, so the
 * checks inside see it open and those after it see the outcome.
 */
#include "translation/manager/uvoselectfontdlg.h"

#include <gtest/gtest.h>

#include "translation/manager/tests/uvofind_fixture.h"

namespace uvobase::testfind {
namespace {

using namespace pantil;

class SelectFontDlgTest : public SearchTest {
 protected:
  SelectFontDlgTest() {
    UVOGridFonts->Add(kChinese)->SetName(u"SimSun");
    UVOGridFonts->Add(kEnglish)->SetName(u"Arial");
    frmSelectFontDlg->FOnSelectFont = [this](TObject*, TFont* Font, Cardinal LCID) {
      chosen_.push_back({Font->Name(), LCID});
    };
  }

  // Shows the pop-up below a 20 x 20 button at Pt; Act works the dialog.
  void ShowUp(TPoint Pt, const std::function<TModalResult(TfrmSelectFontDlg&)>& Act) {
    testing::ModalAnswerer answerer([&](TCustomForm& form) { return Act(dynamic_cast<TfrmSelectFontDlg&>(form)); });
    frmSelectFontDlg->ShowUp(Pt, 20, 20, UVOGridDefaultFont.get());
  }
  static TListItem* Row(TfrmSelectFontDlg& Dialog, const String& Caption) {
    TListItems& items = Dialog.LangFontListView->Items();
    for (Integer i = 0; i < items.Count(); ++i)
      if (items.Item(i)->Caption() == Caption) return items.Item(i);
    return nullptr;
  }

  std::vector<std::pair<String, Cardinal>> chosen_;
};

TEST_F(SelectFontDlgTest, ListsTheDefaultAndEveryLanguageFont) {
  ShowUp({100, 100}, [](TfrmSelectFontDlg& dialog) {
    TListItems& items = dialog.LangFontListView->Items();
    // The default font plus the two languages of the fixture.
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(dialog.LangFontListView->Selected(), items.Item(0));
    // Rows are sorted by caption with the default among them, so tests look rows up by caption
    // rather than by position.
    for (Integer i = 1; i < items.Count(); ++i) EXPECT_LE(items.Item(i - 1)->Caption(), items.Item(i)->Caption());
    EXPECT_EQ(Row(dialog, LCIDToLangName(kChinese))->SubItems().Strings(0), u"SimSun");
    EXPECT_NE(Row(dialog, sSelectFontDefault), nullptr);
    EXPECT_FALSE(dialog.OtherButton->Visible());
    return mrCancel;
  });
  EXPECT_TRUE(chosen_.empty());
}

TEST_F(SelectFontDlgTest, ChoosingCallsBackWithTheLocale) {
  ShowUp({100, 100}, [](TfrmSelectFontDlg& dialog) {
    dialog.LangFontListView->SetSelected(Row(dialog, LCIDToLangName(kChinese)));
    EXPECT_EQ(dialog.pnlSample->Font()->Name(), u"SimSun");
    // The click on OK closes the dialog, so mrNone adds no answer of its own. Return in the list
    // does the same in the second round.
    dialog.btnOK->Click();
    return mrNone;
  });
  ShowUp({100, 100}, [](TfrmSelectFontDlg& dialog) {
    dialog.LangFontListView->SetSelected(Row(dialog, sSelectFontDefault));
    dialog.LangFontListView->SimulateKey(VK_RETURN);
    return mrNone;
  });
  // The default font is reported with locale 0, which tells it apart from a language's font.
  EXPECT_EQ(chosen_,
            (std::vector<std::pair<String, Cardinal>>{{u"SimSun", kChinese}, {UVOGridDefaultFont->Name(), 0}}));
}

TEST_F(SelectFontDlgTest, StaysInsideTheWorkArea) {
  const TRect work = Screen->WorkAreaRect();
  struct TCase {
    TPoint Pt;
    TPoint Expected;
  };
  const Integer w = frmSelectFontDlg->Width();
  const Integer h = frmSelectFontDlg->Height();
  // Normally the pop-up hangs below the button, 100 + 20 = 120. Near the right edge its right side
  // lines up with the button's, and near the bottom it sits directly above the button.
  for (const TCase& c : std::vector<TCase>{{{100, 100}, {100, 120}},
                                           {{work.Right - 30, 100}, {work.Right - 30 + 20 - w, 120}},
                                           {{100, work.Bottom - 30}, {100, work.Bottom - 30 - h}}}) {
    ShowUp(c.Pt, [](TfrmSelectFontDlg&) { return mrCancel; });
    EXPECT_EQ(frmSelectFontDlg->Left(), c.Expected.X);
    EXPECT_EQ(frmSelectFontDlg->Top(), c.Expected.Y);
  }
}

}  // namespace
}  // namespace uvobase::testfind
