/*
 * Opens the host's environment options dialog with the package loaded, plays the user on one
 * option page at a time, and checks what reaches the shared option sets, colour schemes and grid
 * fonts. Run installs an answerer that receives each modal form: the options dialog goes to the
 * test's page callback, and other boxes go to a second callback while their questions are
 * recorded. Several tests go round twice, with Cancel before OK, so that a change leaking through
 * Cancel shows up before OK makes it legitimately. The package tests unload and reload the module
 * to see its registrations go and come back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/ide/envoptions.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/packages.h"
#include "testing/answerer.h"
#include "testing/languages.h"
#include "translation/ide/tests/uvohost_fixture.h"
#include "translation/ide/uvooptioncolorpage.h"
#include "translation/ide/uvooptionfontpage.h"
#include "translation/ide/uvooptionformdesignerpage.h"
#include "translation/ide/uvooptionmainmodule.h"
#include "translation/ide/uvooptionmainpage.h"
#include "translation/ide/uvooptionrepositorypage.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"

namespace uvohost {
namespace {

using namespace pantil;
using uvobase::UVOColorSchemes;
using uvobase::UVOGridFonts;
using uvobase::UVOINTOptionProps;
using win::LCID;

using ::testing::kEnglish;
using ::testing::kFrench;
using ::testing::kGerman;

class OptionPagesTest : public UVOHostTest {
 protected:
  // Runs the host's dialog: Edit acts as the user on the page of class T and
  // answers the dialog; Other answers every other box and records it.
  template <class T>
  TModalResult Run(const std::function<TModalResult(T&)>& Edit,
                   const std::function<TModalResult(TCustomForm&)>& Other = nullptr) {
    // Works only while it is in scope, so the dialog is shown from within this function. Edit
    // therefore runs while the dialog is open, and its result closes it.
    testing::ModalAnswerer answerer([&](TCustomForm& Form) {
      if (auto* dialog = dynamic_cast<hostkit::TEnvironmentOptionsDialog*>(&Form)) {
        for (Integer i = 0; i < dialog->PageCount(); ++i)
          if (auto* page = dynamic_cast<T*>(dialog->Pages(i))) return Edit(*page);
        // Without the page the test fails but the dialog is still cancelled, so the run does not
        // hang on an open form.
        ADD_FAILURE() << "no such page";
        return mrCancel;
      }
      // Recorded before the form is answered, so asked_ keeps the order in which the boxes came
      // up, even when no Other is given and they are cancelled.
      asked_.push_back(Form.ModalQuestion());
      return Other ? Other(Form) : mrCancel;
    });
    return hostkit::ShowEnvironmentOptions();
  }

  // Row 0 holds the headings, so the search starts at 1. The page's own mapping from row to
  // language is used because the grid's order need not be that of the language list. A language
  // without a row gives -1.
  static Integer RowOf(const TUVOFontOptionPage& Page, LCID Lcid) {
    for (Integer row = 1; row < Page.GridFontsGrid->RowCount(); ++row)
      if (uvobase::UVOLanguages->GetLCID(Page.RowToLangIndex(row)) == Lcid) return row;
    return -1;
  }

  testing::ApplicationScope app_;
  std::vector<String> asked_;
};

TEST_F(OptionPagesTest, TheFiveModulesOfferTheirPagesWhileThePackageIsLoaded) {
  ASSERT_NE(UVOAddInMainOptions, nullptr);
  EXPECT_EQ(hostkit::EnvironmentOptions().AddIns().size(), 5u);
  // The values are copied out while the dialog is up and compared after it has closed.
  struct {
    String Caption;
    Integer HelpContext, Width, Height;
  } pages[5];
  testing::ModalAnswerer answerer([&](TCustomForm& Form) {
    auto& dialog = dynamic_cast<hostkit::TEnvironmentOptionsDialog&>(Form);
    EXPECT_EQ(dialog.PageCount(), 5);
    // Bounded by the array as well as by the dialog, as the EXPECT above does not stop the test
    // when the count is wrong.
    for (Integer i = 0; i < 5 && i < dialog.PageCount(); ++i) {
      const hostkit::TPropertySheet& page = *dialog.Pages(i);
      pages[i] = {page.Caption(), page.HelpContext(), page.MinimumWidth(), page.MinimumHeight()};
    }
    return mrCancel;
  });
  hostkit::ShowEnvironmentOptions();
  EXPECT_EQ(pages[0].Caption, u"翻译工具选项");
  EXPECT_EQ(pages[1].Caption, u"翻译工具选项.资源库");
  EXPECT_EQ(pages[2].Caption, u"翻译工具选项.颜色");
  EXPECT_EQ(pages[3].Caption, u"翻译工具选项.字体");
  EXPECT_EQ(pages[4].Caption, u"翻译工具选项.窗体设计器");
  EXPECT_EQ(pages[2].HelpContext, 7312);
  EXPECT_EQ(pages[4].HelpContext, 7315);
  EXPECT_EQ(pages[2].Width, 419);
  EXPECT_EQ(pages[2].Height, 360);

  // Sets module_ to 0 in the same step, so the fixture no longer holds the handle of a package
  // that is gone.
  rtl::UnloadPackage(std::exchange(module_, 0));
  EXPECT_EQ(UVOAddInMainOptions, nullptr);
  EXPECT_TRUE(hostkit::EnvironmentOptions().AddIns().empty());
  EXPECT_FALSE(hostkit::IsPropertySheetClassRegistered(u"TUVOMainOptionPage"));
}

// The bound controls show and write the option sets; only OK saves them.
TEST_F(OptionPagesTest, OkSavesTheOptionSetsAndCancelDoesNot) {
  for (const TModalResult answer : {mrCancel, mrOk}) {
    Run<TUVOMainOptionPage>([&](TUVOMainOptionPage& Page) {
      EXPECT_TRUE(Page.AutoQueryRepository->Checked());
      EXPECT_EQ(Page.ebEditor->Text(), u"notepad.exe");
      // A click toggles the box, so one that is already checked must be left alone to end up
      // checked.
      if (!Page.UseNewlyTranslated->Checked()) Page.UseNewlyTranslated->SimulateClick();
      return answer;
    });
    // Reads the saved values back, so a change left only in memory cannot pass for a saved one.
    UVOINTOptionProps->LoadOptions();
    EXPECT_EQ(UVOINTOptionProps->UseNewlyTranslated->Value(), answer == mrOk);
  }
  Run<TUVOFormDesignerOptionPage>([](TUVOFormDesignerOptionPage& Page) {
    EXPECT_TRUE(Page.pcbDisplayGrid->Checked());
    EXPECT_EQ(Page.ebGridSizeX->Text(), u"8");
    return mrCancel;
  });
  Run<TUVORepositoryOptionPage>([](TUVORepositoryOptionPage& Page) {
    EXPECT_EQ(Page.DuplicateActionGroup->Items().Count(), 5);
    EXPECT_EQ(Page.MultipleFindActionGroup->ItemIndex(), 1);
    return mrCancel;
  });
}

TEST_F(OptionPagesTest, ColoursReachTheSchemesOnlyOnOk) {
  // Read before the first pass, as the colour that Cancel must leave in place.
  const TColor before = UVOColorSchemes->SelectedScheme()->GetColor(uvobase::iclEditBackgroundColor);
  for (const TModalResult answer : {mrCancel, mrOk}) {
    Run<TUVOColorOptionPage>([&](TUVOColorOptionPage& Page) {
      EXPECT_EQ(Page.ColorSchemeComboBox->Text(), u"默认");
      EXPECT_EQ(Page.ElementList->ItemIndex(), 0);
      // Element 0 is selected, so the click colours the edit background. TColor keeps red in its
      // lowest byte, so the expected 0x0000FF is pure red.
      Page.PanelClick(Page.ColorGrid->Controls(9));
      Page.cbUseColors->SetChecked(!UVOColorSchemes->UseColors());
      return answer;
    });
    const bool applied = answer == mrOk;
    EXPECT_EQ(UVOColorSchemes->SelectedScheme()->GetColor(uvobase::iclEditBackgroundColor),
              applied ? TColor{0x0000FF} : before);
  }
  // Each pass flips the setting it finds. Starting from true, Cancel keeps true and OK makes it
  // false; had Cancel let its change through, the second flip would have brought true back.
  EXPECT_FALSE(UVOColorSchemes->UseColors());
}

// A built-in name is refused and asked again with that text; a taken custom
// name asks first, and No keeps the scheme as it was.
TEST_F(OptionPagesTest, SavingASchemeRefusesBuiltInNamesAndAsksBeforeReplacing) {
  std::vector<String> prefilled;
  // The first save uses up two names, since the built-in one is refused and asked for again. The
  // second save uses the last one and runs into the scheme just made.
  std::vector<String> names{u"海洋", u"Mine", u"Mine"};
  Run<TUVOColorOptionPage>(
      [](TUVOColorOptionPage& Page) {
        // Update makes the action work out its enabled state anew; without it the check would read
        // a stale one.
        Page.ColorRemoveAction->Update();
        EXPECT_FALSE(Page.ColorRemoveAction->Enabled());
        Page.ColorSaveAction->Execute();
        EXPECT_EQ(Page.ColorSchemeComboBox->Text(), u"Mine");
        Page.ColorRemoveAction->Update();
        EXPECT_TRUE(Page.ColorRemoveAction->Enabled());
        Page.PanelClick(Page.ColorGrid->Controls(10));
        Page.ColorSaveAction->Execute();
        // These are the page's working copies. The dialog is cancelled in the end, so the shared
        // schemes never get to know the new name.
        const uvobase::TUVOColorSchemes& schemes = Page.TempColorSchemes();
        EXPECT_NE(schemes.ColorScheme(schemes.IndexOf(u"Mine"))->GetColor(uvobase::iclEditBackgroundColor),
                  TColor{0x00FF00});
        return mrCancel;
      },
      [&](TCustomForm& Form) {
        if (auto* input = dynamic_cast<TInputQueryForm*>(&Form)) {
          prefilled.push_back(input->Edit()->Text());
          input->Edit()->SetText(names.front());
          names.erase(names.begin());
          return mrOk;
        }
        // The question about replacing gets No; the refusal of the built-in name is merely
        // acknowledged.
        if (dynamic_cast<TMessageForm*>(&Form)->DlgType() == mtConfirmation) return mrNo;
        return mrOk;
      });
  EXPECT_EQ(prefilled, (std::vector<String>{u"", u"海洋", u""}));
  // Name box, refusal, name box again for the first save, then name box and replace question for
  // the second: the refusal is at index 1 and the question at 4.
  ASSERT_EQ(asked_.size(), 5u);
  EXPECT_NE(asked_[1].find(u"不能覆盖原始颜色方案。"), String::npos);
  EXPECT_NE(asked_[4].find(u"颜色方案\"Mine\"已存在.替换颜色方案？"), String::npos);
  EXPECT_EQ(UVOColorSchemes->IndexOf(u"Mine"), -1);
}

TEST_F(OptionPagesTest, AFontForSeveralRowsGoesToEachLanguageAndOneRowNamesItsLanguage) {
  std::vector<String> captions;
  for (const TModalResult answer : {mrCancel, mrOk}) {
    Run<TUVOFontOptionPage>([&](TUVOFontOptionPage& Page) {
      TStringGrid& grid = *Page.GridFontsGrid;
      EXPECT_EQ(grid.RowCount(), uvobase::UVOLanguages->Count() + 1);
      EXPECT_EQ(grid.Cells(0, 0), u"语言");
      // Whole rows fit, and the columns share the width as designed.
      EXPECT_EQ((grid.Height() - grid.GridLineWidth() - 2) % (grid.DefaultRowHeight() + grid.GridLineWidth()), 0);
      EXPECT_EQ(grid.ColWidths(0), grid.ColWidths(1));
      const Integer german = RowOf(Page, kGerman);
      // Answers the font dialogs that the page opens while the options dialog is itself still
      // open.
      testing::ModalAnswerer font([&](TCustomForm& Form) {
        captions.push_back(Form.Caption());
        Form.Font()->SetName(u"SimHei");
        return mrOk;
      });
      grid.SetRow(german);
      Page.FontButton->Click();
      const Integer rows[] = {RowOf(Page, kEnglish), german, RowOf(Page, kFrench)};
      // The three languages may stand in any order, so the selection runs from the topmost to the
      // lowest of them. With rows 5, 2 and 9 it would span 2 to 9, including the languages in
      // between.
      const Integer top = *std::min_element(std::begin(rows), std::end(rows));
      const Integer bottom = *std::max_element(std::begin(rows), std::end(rows));
      grid.SetRow(top);
      grid.SetSelection(TGridRect{0, top, 2, bottom});
      Page.FontButton->Click();
      EXPECT_EQ(grid.Cells(1, german), u"SimHei");
      return answer;
    });
    // Both sides are truth values: every one of the three languages must have the new font after
    // OK and must not have it after Cancel.
    for (const LCID lcid : {kEnglish, kGerman, kFrench})
      EXPECT_EQ(UVOGridFonts->GetFont(lcid)->Name() == u"SimHei", answer == mrOk) << lcid;
  }
  // Two font dialogs in each of two passes. The first was opened for the German row alone and
  // names the language; the second covered several rows and keeps the plain caption.
  ASSERT_EQ(captions.size(), 4u);
  EXPECT_EQ(captions[0], u"字体-" + uvobase::LCIDToLangName(kGerman));
  EXPECT_EQ(captions[1], u"Font");
}

// The personality comes with the host's main window and goes with the
// package; without personality services nothing happens.
TEST_F(OptionPagesTest, ThePersonalityIsRegisteredOnceTheMainFormExists) {
  // Without a host the language commands find no menu to join, and the
  // host hears of it; the personality's hook has taken itself off by then,
  // while the commands' and the update command's hooks stay.
  EXPECT_THROW(hostkit::MainFormCreated.Fire(nullptr), rtl::Exception);
  EXPECT_EQ(hostkit::MainFormCreated.Count(), 2);

  // The personality's hook is already used up, so the package is loaded afresh and registered
  // again to get a new one, this time with a host for the commands to join.
  rtl::UnloadPackage(std::exchange(module_, 0));
  module_ = rtl::LoadPackage(rtl::Utf8ToString(UVOHOST_FILE));
  IDERegister();
  hostkit::TPersonalityServices& personalities = Host().Personalities();
  EXPECT_FALSE(personalities.PersonalityExists(u"RQV.Personality"));
  hostkit::MainFormCreated.Fire(nullptr);
  EXPECT_TRUE(personalities.PersonalityExists(u"RQV.Personality"));
  // Firing again must not register the personality twice.
  hostkit::MainFormCreated.Fire(nullptr);
  EXPECT_EQ(personalities.Names().size(), 1u);

  rtl::UnloadPackage(std::exchange(module_, 0));
  EXPECT_FALSE(personalities.PersonalityExists(u"RQV.Personality"));
}

}  // namespace
}  // namespace uvohost
