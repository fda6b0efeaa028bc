/*
 * Drives the translation tool's option dialog as a user would and checks what reaches the shared
 * options, colour schemes, fonts and repository. Run answers the dialog through a callback,
 * records the questions of further boxes in asked_, and frees the dialog, which is when confirmed
 * edits are applied; checks of applied state therefore follow Run, while those of controls and
 * painting sit inside the callback. Look takes the same path but ends with Cancel. Font dialogs
 * get a nested answerer of their own, so they do not appear in asked_.
 */
#include "translation/manager/uvoextoptionpage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "testing/answerer.h"
#include "testing/languages.h"
#include "testing/pinnedsettings.h"
#include "testing/tempdir.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvonewrepositoryengine.h"
#include "translation/model/uvotypes.h"

namespace uvobase {
namespace {

using namespace pantil;

using ::testing::kEnglish;
using ::testing::kGerman;

// The units the dialog works on, started on the test's own registry in the
// package's order and shut down after the test.
class UvoextoptionpageTest : public ::testing::Test {
 protected:
  // TranslatedStatus outlives the fixture and a confirmed dialog changes it; without the reset, a
  // test expecting rsTranslated after Cancel would depend on the order the tests run in.
  ~UvoextoptionpageTest() override { TranslatedStatus = rsTranslated; }

  // Runs the dialog: Edit acts as the user on the dialog and answers it;
  // Other answers every other box (and records it). Then frees the dialog,
  // which applies it.
  void Run(const std::function<TModalResult(TfrmUVOExtOptionPage&)>& Edit,
           const std::function<TModalResult(TCustomForm&)>& Other = nullptr) {
    // The dialog is told from the boxes it puts up by its type. Without Other such a box gets
    // mrCancel, so an unexpected question is refused rather than confirmed, and it still lands in
    // asked_.
    testing::ModalAnswerer answerer([&](TCustomForm& form) {
      if (auto* page = dynamic_cast<TfrmUVOExtOptionPage*>(&form)) return Edit(*page);
      asked_.push_back(form.ModalQuestion());
      return Other ? Other(form) : mrCancel;
    });
    // The dialog is freed while the answerer still stands, because applying can put up further
    // boxes, such as the one asking for a repository name, and these need an answer too.
    std::unique_ptr<TfrmUVOExtOptionPage> dialog(new TfrmUVOExtOptionPage(Application));
    dialog->ShowModal();
    dialog.reset();
  }

  // Runs the dialog, lets Check look at it and cancels it.
  void Look(const std::function<void(TfrmUVOExtOptionPage&)>& Check) {
    Run([&](TfrmUVOExtOptionPage& page) {
      Check(page);
      return mrCancel;
    });
  }

  // Asks the page which language each row stands for instead of taking the row number as a
  // language index. The search starts at row 1, so row 0 is never returned; -1 means no row has
  // the language.
  static Integer RowOf(const TfrmUVOExtOptionPage& page, LCID lcid) {
    for (Integer row = 1; row < page.GridFontsGrid->RowCount(); ++row)
      if (UVOLanguages->GetLCID(page.RowToLangIndex(row)) == lcid) return row;
    return -1;
  }

  // Makes the repository modified.
  static void AddToRepository() {
    ASSERT_TRUE(UVORepositoryAddString(u"Open", kEnglish, u"Öffnen", kGerman, String()));
    ASSERT_TRUE(UVORepositoryModified());
  }

  // Edits what the user can on every page: the newly-translated option, the
  // colour switch and the first colour, and the font of English.
  static void EditEverything(TfrmUVOExtOptionPage& page) {
    page.UseNewlyTranslated->SimulateClick();
    page.cbUseColors->SetChecked(false);
    // The element must be selected first, because a click on a colour panel recolours the selected
    // line. Index 0 is iclEditBackgroundColor and panel 9 gives 0x0000FF, which is red, as a
    // TColor keeps red in its low byte.
    page.ElementList->SetItemIndex(0);
    page.ColorPanelClick(page.ColorGrid->Controls(9));
    page.GridFontsGrid->SetRow(RowOf(page, kEnglish));
    // The font dialog opens while the option dialog is still modal. This inner answerer takes it,
    // edits the font on the form and confirms, which keeps it out of the counts that tests make on
    // asked_.
    testing::ModalAnswerer font([](TCustomForm& form) {
      form.Font()->SetName(u"SimSun");
      form.Font()->SetSize(14);
      return mrOk;
    });
    page.FontButton->Click();
  }

  static void ExpectEverythingApplied() {
    EXPECT_EQ(TranslatedStatus, rsNewlyTranslated);
    EXPECT_TRUE(UVOINTOptionProps->UseNewlyTranslated->Value());
    EXPECT_FALSE(UVOColorSchemes->UseColors());
    EXPECT_EQ(UVOColorSchemes->SelectedScheme()->GetColor(iclEditBackgroundColor), 0x0000FF);
    EXPECT_EQ(UVOGridFonts->GetFont(kEnglish)->Name(), u"SimSun");
    EXPECT_EQ(UVOGridFonts->GetFont(kEnglish)->Size(), 14);
  }

  // Members are destroyed in reverse order, so units_ shuts down before the temporary directory,
  // the pinned settings and the application go.
  testing::ApplicationScope app_;
  testing::PinnedSettings settings_;
  testing::ScopedTempDir dir_;
  TStartedUnits units_{"Uvoextoptionpage"};
  // Questions of the boxes other than the option dialog, in the order they appeared. It is not
  // cleared between two Runs of one test.
  std::vector<String> asked_;
};

TEST_F(UvoextoptionpageTest, OkAppliesTheOptionsColoursAndFonts) {
  Run([](TfrmUVOExtOptionPage& page) {
    EXPECT_EQ(page.Caption(), u"翻译工具选项");
    EXPECT_EQ(page.PageControl1->ActivePage(), page.EnvironmentPage);
    EXPECT_EQ(page.ColorSchemeComboBox->Text(), u"默认");
    EXPECT_FALSE(page.AutoCompileProject->Visible());
    EditEverything(page);
    EXPECT_EQ(page.GridFontsGrid->Cells(1, RowOf(page, kEnglish)), u"SimSun");
    // Nothing reaches the shared objects before OK.
    EXPECT_TRUE(UVOColorSchemes->UseColors());
    EXPECT_NE(UVOGridFonts->GetFont(kEnglish)->Name(), u"SimSun");
    return mrOk;
  });
  ExpectEverythingApplied();
  // Loading again checks that OK also stored the option, not just that it changed the value in
  // memory.
  UVOINTOptionProps->LoadOptions();
  EXPECT_TRUE(UVOINTOptionProps->UseNewlyTranslated->Value());
}

TEST_F(UvoextoptionpageTest, CancelLeavesEverythingAsItWas) {
  const TColor before = UVOColorSchemes->SelectedScheme()->GetColor(iclEditBackgroundColor);
  const String fontBefore = UVOGridFonts->GetFont(kEnglish)->Name();
  Run([](TfrmUVOExtOptionPage& page) {
    EditEverything(page);
    return mrCancel;
  });
  EXPECT_EQ(TranslatedStatus, rsTranslated);
  EXPECT_FALSE(UVOINTOptionProps->UseNewlyTranslated->Value());
  EXPECT_TRUE(UVOColorSchemes->UseColors());
  EXPECT_EQ(UVOColorSchemes->SelectedScheme()->GetColor(iclEditBackgroundColor), before);
  EXPECT_EQ(UVOGridFonts->GetFont(kEnglish)->Name(), fontBefore);
}

TEST_F(UvoextoptionpageTest, TheRepositoryBoxOpensTheNamedFile) {
  const String named = dir_.File(u"named");
  Run([&](TfrmUVOExtOptionPage& page) {
    page.RepositoryFilenameComboBox->SetText(named);
    return mrOk;
  });
  // A name without an extension is opened with ".tmx" (a missing file
  // leaves the repository empty and unnamed).
  EXPECT_EQ(UVOINTOptionProps->RepositoryFilename->Value(), named + u".tmx");

  const String existing = dir_.File(u"existing.tmx");
  UVORepositorySaveAs(existing);
  Run([&](TfrmUVOExtOptionPage& page) {
    page.RepositoryFilenameComboBox->SetText(String());
    return mrOk;
  });
  // An empty box keeps the current repository.
  EXPECT_EQ(UVORepositoryGetFileName(), existing);
  EXPECT_EQ(UVOINTOptionProps->RepositoryFilename->Value(), existing);
}

// The current repository cannot be saved under its name (it has none): the
// user is asked for one, the repository is saved there before the new file
// is opened, and the rest of what was confirmed is applied.
TEST_F(UvoextoptionpageTest, AnUnsavableRepositoryIsSavedUnderANameTheUserGives) {
  AddToRepository();
  const String rescued = dir_.File(u"rescued.tmx");
  const String other = dir_.File(u"other.tmx");
  Run(
      [&](TfrmUVOExtOptionPage& page) {
        EditEverything(page);
        page.RepositoryFilenameComboBox->SetText(other);
        return mrOk;
      },
      [&](TCustomForm& form) {
        if (auto* save = dynamic_cast<TOpenDialogForm*>(&form)) {
          // The filter's pattern is the ASCII "*.tmx" the repository editor uses.
          EXPECT_TRUE(save->Dialog().FilterMatches(rescued));
          save->SetFileName(rescued);
          return mrOk;
        }
        return mrOk;
      });
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_NE(asked_[0].find(u"未指定文件名。"), String::npos);
  EXPECT_NE(asked_[1].find(u"资源库文件"), String::npos);
  EXPECT_TRUE(FileExists(rescued));
  EXPECT_EQ(UVOINTOptionProps->RepositoryFilename->Value(), other);
  ExpectEverythingApplied();
}

TEST_F(UvoextoptionpageTest, AnUnreadableRepositoryLeavesTheCurrentOneAndItsName) {
  const String previous = dir_.File(u"previous.tmx");
  AddToRepository();
  UVORepositorySaveAs(previous);
  // A change saved before the other file is opened.
  ASSERT_TRUE(UVORepositoryAddString(u"Close", kEnglish, u"Schließen", kGerman, String()));
  const String unreadable = dir_.File(u"unreadable.tmx");
  // The tmx and body elements are never closed, so the file exists but cannot be parsed, unlike
  // the missing file of the earlier test.
  WriteFileAtomically(unreadable, "<tmx><body>cut short");
  Run(
      [&](TfrmUVOExtOptionPage& page) {
        page.RepositoryFilenameComboBox->SetText(unreadable);
        return mrOk;
      },
      [](TCustomForm&) { return mrOk; });
  EXPECT_FALSE(asked_.empty()) << "the failure is shown";
  // The second string was saved to previous.tmx before the open failed, so the repository is
  // unmodified and still holds both Open and Close. The option must name the repository in use,
  // not the name typed into the box.
  EXPECT_EQ(UVORepositoryGetFileName(), previous);
  EXPECT_FALSE(UVORepositoryModified());
  EXPECT_EQ(UVORepositoryGetRepository()->GetRecCount(), 2);
  EXPECT_EQ(UVOINTOptionProps->RepositoryFilename->Value(), previous);
}

TEST_F(UvoextoptionpageTest, GivingUpOnSavingKeepsTheCurrentRepository) {
  AddToRepository();
  Run(
      [&](TfrmUVOExtOptionPage& page) {
        EditEverything(page);
        page.RepositoryFilenameComboBox->SetText(dir_.File(u"other.tmx"));
        return mrOk;
      },
      [](TCustomForm& form) { return dynamic_cast<TOpenDialogForm*>(&form) ? mrCancel : mrOk; });
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_NE(asked_[1].find(u"资源库文件"), String::npos);
  // Cancelling the save dialog stops the switch to other.tmx: the unsaved string stays in memory
  // and the repository stays nameless. The options, colours and fonts confirmed along with it are
  // applied all the same.
  EXPECT_TRUE(UVORepositoryModified());
  EXPECT_EQ(UVORepositoryGetFileName(), u"");
  ExpectEverythingApplied();
}

TEST_F(UvoextoptionpageTest, SavingASchemeAsksForANewNameAndReplacesAUserScheme) {
  // Answers for the name box, used up in order; once they are gone the answer is Mine again, which
  // leads the second save to the question about replacing.
  std::vector<String> names{u"", u"海洋", u"Mine"};
  Run(
      [](TfrmUVOExtOptionPage& page) {
        page.ElementList->SetItemIndex(0);
        page.ColorPanelClick(page.ColorGrid->Controls(12));
        page.ColorSaveAction->Execute();
        EXPECT_EQ(page.ColorSchemeComboBox->Text(), u"Mine");
        const Integer count = page.ColorSchemeComboBox->Items().Count();
        page.ColorPanelClick(page.ColorGrid->Controls(10));
        page.ColorSaveAction->Execute();
        EXPECT_EQ(page.ColorSchemeComboBox->Items().Count(), count);
        return mrOk;
      },
      [&](TCustomForm& form) {
        if (auto* input = dynamic_cast<TInputQueryForm*>(&form)) {
          input->Edit()->SetText(names.empty() ? String(u"Mine") : names.front());
          if (!names.empty()) names.erase(names.begin());
          return mrOk;
        }
        return dynamic_cast<TMessageForm*>(&form)->DlgType() == mtConfirmation ? mrYes : mrOk;
      });
  // An empty name and a built-in name are asked again, the second only
  // after the refusal; the second save asks before replacing.
  ASSERT_EQ(asked_.size(), 6u);
  // The six boxes are: name (empty), name (海洋), refusal, name (Mine), then for the second save
  // name (Mine) and the question about replacing. Hence the refusal at index 2 and the question at
  // 5.
  EXPECT_NE(asked_[2].find(u"不能覆盖原始颜色方案。"), String::npos);
  EXPECT_NE(asked_[5].find(u"颜色方案\"Mine\"已存在.替换颜色方案？"), String::npos);
  const TUVOColorScheme* mine = UVOColorSchemes->ColorScheme(UVOColorSchemes->IndexOf(u"Mine"));
  // 0x00FF00 comes from panel 10, clicked before the second save; the 0xFF0000 of panel 12 would
  // mean that the first version was kept.
  EXPECT_EQ(mine->GetColor(iclEditBackgroundColor), 0x00FF00);
}

TEST_F(UvoextoptionpageTest, RemovingIsForUserSchemesOnly) {
  auto mine = std::make_unique<TUVOColorScheme>(u"Mine", u"Mine");
  UVOColorSchemes->Add(std::move(mine));
  Run(
      [](TfrmUVOExtOptionPage& page) {
        // Enabled is worked out by Update, so it is called before each check. The scheme shown at
        // first is not a user's, so it cannot be removed.
        page.ColorRemoveAction->Update();
        EXPECT_FALSE(page.ColorRemoveAction->Enabled());
        page.ColorSchemeComboBox->SetItemIndex(page.ColorSchemeComboBox->Items().IndexOf(u"Mine"));
        // Setting ItemIndex in code does not raise the change event, so the handler is called
        // directly to make the dialog switch schemes.
        page.ColorSchemeComboBoxChange(page.ColorSchemeComboBox);
        page.ColorRemoveAction->Update();
        EXPECT_TRUE(page.ColorRemoveAction->Enabled());
        page.ColorRemoveAction->Execute();
        EXPECT_EQ(page.ColorSchemeComboBox->ItemIndex(), 0);
        EXPECT_EQ(page.CurrentlySelectedColor(), 0);
        return mrOk;
      },
      [](TCustomForm&) { return mrYes; });
  EXPECT_EQ(UVOColorSchemes->IndexOf(u"Mine"), -1);
  EXPECT_EQ(UVOColorSchemes->Selected(), 0);
}

TEST_F(UvoextoptionpageTest, AFontForSeveralRowsGoesToEveryLanguageWithoutACaption) {
  String caption;
  Run([&](TfrmUVOExtOptionPage& page) {
    const Integer english = RowOf(page, kEnglish);
    const Integer german = RowOf(page, kGerman);
    page.GridFontsGrid->SetRow(std::min(english, german));
    page.GridFontsGrid->SetSelection(TGridRect{0, std::min(english, german), 2, std::max(english, german)});
    testing::ModalAnswerer font([&](TCustomForm& form) {
      caption = form.Caption();
      form.Font()->SetName(u"SimHei");
      return mrOk;
    });
    page.FontButton->Click();
    return mrOk;
  });
  EXPECT_EQ(caption, u"Font");
  EXPECT_EQ(UVOGridFonts->GetFont(kEnglish)->Name(), u"SimHei");
  EXPECT_EQ(UVOGridFonts->GetFont(kGerman)->Name(), u"SimHei");
}

TEST_F(UvoextoptionpageTest, AFontForOneRowNamesItsLanguage) {
  String caption;
  Run([&](TfrmUVOExtOptionPage& page) {
    page.GridFontsGrid->SetRow(RowOf(page, kGerman));
    testing::ModalAnswerer font([&](TCustomForm& form) {
      caption = form.Caption();
      return mrCancel;
    });
    page.FontButton->Click();
    return mrOk;
  });
  EXPECT_EQ(caption, u"字体-" + LCIDToLangName(kGerman));
}

TEST_F(UvoextoptionpageTest, ElementLinesShowASwatchOfTheirColourBeforeTheirName) {
  Look([](TfrmUVOExtOptionPage& page) {
    const TUVOColorScheme& shown = *page.TempColorSchemes().ColorScheme(page.CurrentlySelectedColor());
    TCanvas& canvas = *page.ElementList->Canvas();
    // Element 1 is both selected and recoloured, so it is the one line that differs: highlight
    // colours for its background and name, and 0x0000FF in its swatch.
    page.ElementList->SetItemIndex(1);
    page.ColorPanelClick(page.ColorGrid->Controls(9));
    canvas.ClearRecords();
    page.ElementList->Update();
    // Each line: the background, the swatch, the name; ten lines of 16 pixels.
    const auto& r = canvas.Records();
    // One record precedes the lines and each line adds three, so ten lines make 31. For role 1 the
    // records are 4, 5 and 6, the line starts at 16 and the swatch spans 5,18 to 17,30.
    ASSERT_EQ(r.size(), 1u + 3 * UVOColorCount);
    for (Integer role = 0; role < UVOColorCount; ++role) {
      SCOPED_TRACE(role);
      const Integer top = 16 * role;
      const TCanvasRecord& fill = r[1 + 3 * role];
      const TCanvasRecord& swatch = r[2 + 3 * role];
      const TCanvasRecord& name = r[3 + 3 * role];
      const TColor background = role == 1 ? clHighlight : page.ElementList->Color();
      EXPECT_EQ(fill.Call, ccFillRect);
      EXPECT_EQ(fill.Rect, Rect(0, top, page.ElementList->ClientWidth(), top + 16));
      EXPECT_EQ(fill.Brush.Color, background);
      EXPECT_EQ(swatch.Call, ccRectangle);
      EXPECT_EQ(swatch.Rect, Rect(5, top + 2, 17, top + 14));
      EXPECT_EQ(swatch.Brush.Color, role == 1 ? 0x0000FF : shown.GetColor(static_cast<TUVOColor>(role)));
      EXPECT_EQ(name.Call, ccTextOut);
      EXPECT_EQ(name.Text, shown.GetColorDisName(static_cast<TUVOColor>(role)));
      EXPECT_EQ(name.Points.front(), Point(22, top + 1));
      EXPECT_EQ(name.Brush.Color, background);
      EXPECT_EQ(name.Font.Color, role == 1 ? clHighlightText : page.ElementList->Font()->Color());
    }
  });
}

// The sample shows the colours the element list holds, edited or not: three
// captioned bars left of the bevel, the four state colours right of it.
TEST_F(UvoextoptionpageTest, TheSampleShowsTheElementListsColours) {
  Look([](TfrmUVOExtOptionPage& page) {
    const TUVOColorScheme& shown = *page.TempColorSchemes().ColorScheme(page.CurrentlySelectedColor());
    auto color = [&](TUVOColor role) { return shown.GetColor(role); };
    TCanvas& canvas = *page.SamplePaintBox->Canvas();
    // The numbers below hold only for this text height and bevel position, so both are checked
    // first. The bars end at 125 - 15 = 110 and the state swatches start at 125 + 15 = 140.
    ASSERT_EQ(canvas.TextHeight(u"|"), 13);
    ASSERT_EQ(page.SampleBevel->Left() - page.SamplePaintBox->Left(), 125);
    // The element index doubles as the TUVOColor value. Clicking a panel repaints the sample, so
    // the records are cleared just before it and hold a single painting.
    page.ElementList->SetItemIndex(iclSelectionBackground);
    canvas.ClearRecords();
    page.ColorPanelClick(page.ColorGrid->Controls(12));
    const auto& r = canvas.Records();
    // Three bars of three records and four state colours of two: 9 + 8 = 17.
    ASSERT_EQ(r.size(), 17u);

    const struct {
      const char16_t* caption;
      Integer top;
      TColor bar;
      TColor text;
    } blocks[] = {
        {u"编辑字段颜色", 2, color(iclEditBackgroundColor), color(iclEditForegroundColor)},
        {u"非编辑字段颜色", 38, color(iclNon_EditBackgroundColor), color(iclNon_EditForegroundColor)},
        {u"选择内容颜色", 74, 0xFF0000, color(iclSelectionForeground)},
    };
    for (Integer i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const auto& b = blocks[i];
      const TCanvasRecord& caption = r[3 * i];
      EXPECT_EQ(caption.Call, ccTextRect);
      EXPECT_EQ(caption.Text, b.caption);
      EXPECT_EQ(caption.Rect, Rect(15, b.top, 110, b.top + 18));
      EXPECT_EQ(caption.Points.front(), Point(15, b.top + 2));
      EXPECT_EQ(caption.Font.Color, clBtnText);
      EXPECT_EQ(caption.Brush.Color, clBtnFace);
      const TCanvasRecord& bar = r[3 * i + 1];
      EXPECT_EQ(bar.Call, ccRectangle);
      EXPECT_EQ(bar.Rect, Rect(15, b.top + 17, 110, b.top + 35));
      EXPECT_EQ(bar.Brush.Color, b.bar);
      const TCanvasRecord& text = r[3 * i + 2];
      EXPECT_EQ(text.Text, u"AaBbYyZz");
      // The sample text is 48 wide in a bar of 95, so integer division puts it at 15 + 23 = 38.
      EXPECT_EQ(text.Points.front(), Point(15 + (95 - 48) / 2, b.top + 19));
      EXPECT_EQ(text.Font.Color, b.text);
    }
    for (Integer i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      // Relies on the four state colours following one another in TUVOColor. For i = 1 the records
      // are 11 and 12 and the swatch runs from 33 down to 51.
      const auto role = static_cast<TUVOColor>(iclUntranslatedItemColor + i);
      const Integer top = 7 + 26 * i;
      const TCanvasRecord& swatch = r[9 + 2 * i];
      EXPECT_EQ(swatch.Call, ccRectangle);
      EXPECT_EQ(swatch.Rect, Rect(140, top, 157, top + 18));
      EXPECT_EQ(swatch.Brush.Color, color(role));
      const TCanvasRecord& name = r[10 + 2 * i];
      EXPECT_EQ(name.Text, shown.GetColorDisName(role));
      EXPECT_EQ(name.Points.front(), Point(167, top + 2));
      EXPECT_EQ(name.Font.Color, clBtnText);
      EXPECT_EQ(name.Brush.Color, clBtnFace);
    }
    // Choosing another element or scheme paints the sample again.
    page.PageControl1->SetActivePage(page.ColorPage);
    canvas.ClearRecords();
    page.ElementList->SimulateClick();
    EXPECT_EQ(canvas.Records().size(), 17u);
    page.ColorSchemeComboBox->SetItemIndex(0);
    page.ColorSchemeComboBoxChange(page.ColorSchemeComboBox);
    // The records were not cleared after the click, so this second painting adds 17 to the first
    // 17.
    EXPECT_EQ(canvas.Records().size(), 34u);
  });
}

TEST_F(UvoextoptionpageTest, TheColourPageTakesTheFocusWhenItIsEntered) {
  Look([](TfrmUVOExtOptionPage& page) {
    TCanvas& sample = *page.SamplePaintBox->Canvas();
    EXPECT_TRUE(page.PageControl1->Focused());
    // Switching to the colour page: the element list, its first element.
    page.ElementList->SetItemIndex(-1);
    sample.ClearRecords();
    page.PageControl1->SimulateTabClick(2);
    EXPECT_EQ(page.PageControl1->ActivePage(), page.ColorPage);
    EXPECT_TRUE(page.ElementList->Focused());
    EXPECT_EQ(page.ElementList->ItemIndex(), 0);
    EXPECT_FALSE(sample.Records().empty());

    // Entering the page control while it shows the colour page: the scheme
    // box, its first scheme, whose colours replace the edited ones (which
    // stay with the scheme they were made in).
    const Integer edited = page.CurrentlySelectedColor();
    // The dialog must not already be on scheme 0, or the switch to it further down would prove
    // nothing.
    ASSERT_NE(edited, 0);
    page.ColorPanelClick(page.ColorGrid->Controls(9));
    page.ColorSchemeComboBox->SetItemIndex(-1);
    page.PageControl1->SetFocus();
    EXPECT_TRUE(page.ColorSchemeComboBox->Focused());
    EXPECT_EQ(page.ColorSchemeComboBox->ItemIndex(), 0);
    EXPECT_EQ(page.CurrentlySelectedColor(), 0);
    EXPECT_EQ(page.TempColorSchemes().ColorScheme(edited)->GetColor(iclEditBackgroundColor), 0x0000FF);
    EXPECT_EQ(ObjectToColor(page.ElementList->Items().Objects(0)),
              page.TempColorSchemes().ColorScheme(0)->GetColor(iclEditBackgroundColor));

    // On another page, entering the page control moves the focus nowhere.
    page.PageControl1->SimulateTabClick(3);
    page.PageControl1->SetFocus();
    EXPECT_TRUE(page.PageControl1->Focused());
  });
}

// Stands in for a package's page factory. The form only carries the pages: the dialog takes its
// sheets into its own page control, in their order. AOwner owns the form, and the form owns the
// control and the sheets, so nothing here is freed by hand.
TForm* NewPackagePage(TComponent* AOwner) {
  auto* form = new TForm(AOwner);
  auto* pages = new TPageControl(form);
  pages->SetParent(form);
  for (const char16_t* caption : {u"One", u"Two"}) {
    auto* sheet = new TTabSheet(form);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  return form;
}

TEST_F(UvoextoptionpageTest, RegisteredPagesJoinTheDialogInOrder) {
  RegisterOptionPage(&NewPackagePage);
  Run([](TfrmUVOExtOptionPage& page) {
    EXPECT_EQ(page.PageControl1->PageCount(), 6);
    EXPECT_EQ(page.PageControl1->Pages(4)->Caption(), u"One");
    EXPECT_EQ(page.PageControl1->Pages(5)->Caption(), u"Two");
    return mrCancel;
  });
  // A registration outlasts the dialog and reaches those created later, so it is undone before the
  // second Run, which must be back to the four pages the dialog has of its own.
  UnregisterOptionPage(&NewPackagePage);
  Run([](TfrmUVOExtOptionPage& page) {
    EXPECT_EQ(page.PageControl1->PageCount(), 4);
    return mrCancel;
  });
}

}  // namespace
}  // namespace uvobase
