/*
 * Checks the table dialog in a live page, where the row, column and cell fields reshape the table
 * while the dialog is still open. New tables start at three by three and Cancel removes them
 * whole; existing ones are read into the fields, and only edited fields are written back. HTML()
 * and GetInnerHTML() give the dialog's own text, which can differ from the live element. The last
 * tests drive the colour, help and background buttons, with one answerer serving the nested
 * dialogs.
 */
#include "html/dialogs/htmltabledlg.h"

#include "dialogtesting.h"
#include "platform/browser/elements.h"
#include "platform/pantil/dialogs_file.h"

namespace markpanels {
namespace {

using testing::Utf8;

class TableDialogTest : public testing::DialogTest {
 protected:
  THTMLTableDialog& Dialog() {
    if (!dialog_) {
      dialog_ = std::make_unique<THTMLTableDialog>(nullptr);
      dialog_->SetWebBrowser(browser_.get());
    }
    return *dialog_;
  }
  void NewTable() {
    Load(u"<p>x</p>");
    Dialog().SetHTMLTag(u"TABLE");
  }
  std::string Table() { return Utf8(browser::OuterHTML(*Dialog().GetElement())); }
  // Builds the expected markup of Count equal rows, where Row is the inner HTML of one.
  static std::string Rows(int Count, const std::string& Row) {
    std::string out;
    for (int i = 0; i < Count; ++i) out += "<tr>" + Row + "</tr>";
    return out;
  }

  std::unique_ptr<THTMLTableDialog> dialog_;
};

const std::string kCell = "<td></td>";

TEST_F(TableDialogTest, ExecHTMLDlgMakesTheElementShowsTheDialogAndAnswersItsResult) {
  Load(u"<p>x</p>");
  {
    ::testing::ModalAnswerer ok({pantil::mrOk});
    // The answerer closes the dialog with no field touched, so what stays in the page is the table
    // as first made. Its scope ends before the cancelling answerer is set up.
    EXPECT_EQ(ExecHTMLDlg(&NewTagDialog<THTMLTableDialog>, nullptr, browser_.get(), u"TABLE"), pantil::mrOk);
  }
  EXPECT_EQ(Body(), "<table><tbody>" + Rows(3, kCell + kCell + kCell) + "</tbody></table><p>x</p>");
  Load(u"<p>x</p>");
  ::testing::ModalAnswerer cancel({pantil::mrCancel});
  EXPECT_EQ(ExecHTMLDlg(&NewTagDialog<THTMLTableDialog>, nullptr, browser_.get(), u"TABLE"), pantil::mrCancel);
  EXPECT_EQ(Body(), "<p>x</p>");
}

TEST_F(TableDialogTest, ANewTableIsThreeByThreeWithoutAttributes) {
  NewTable();
  EXPECT_EQ(Utf8(Dialog().HTMLTag()), "TABLE");
  Run(Dialog(), pantil::mrOk, [] {});
  EXPECT_EQ(Body(), "<table><tbody>" + Rows(3, kCell + kCell + kCell) + "</tbody></table><p>x</p>");
  // Its text, as the designer would insert it.
  EXPECT_EQ(Utf8(Dialog().HTML()), "<TABLE width=\"300\" border=\"1\" cellspacing=\"1\" cellpadding=\"1\">" +
                                       Rows(3, kCell + kCell + kCell) + "</TABLE>");
}

TEST_F(TableDialogTest, RowAndCellCountsFollowTheFields) {
  NewTable();
  Run(Dialog(), pantil::mrOk, [&] {
    Dialog().RowsEdit->SetText(u"5");
    // Rows follow the field at once, not only when the dialog is accepted.
    EXPECT_EQ(browser::HTMLTable::From(Dialog().GetElement())->rows().size(), 5u);
    Dialog().RowsEdit->SetText(u"2");
  });
  // Lowering the count takes the last rows away.
  EXPECT_EQ(Table(), "<table><tbody>" + Rows(2, kCell + kCell + kCell) + "</tbody></table>");

  // Rows added later get Cols cells with the cell settings of the moment.
  dialog_.reset();
  NewTable();
  Run(Dialog(), pantil::mrOk, [&] {
    Dialog().ColsEdit->SetText(u"1");
    Dialog().CellBgColorCombo->SetText(u"Red");
    Dialog().CellAlignCombo->SimulateSelect(2);
    Dialog().CellWrapText->Toggle();
    // The first three rows exist before the cell settings are made and the fourth is added after
    // them. All four end up alike, so a setting reaches existing cells as well as new ones.
    Dialog().RowsEdit->SetText(u"4");
  });
  const std::string cell = "<td bgcolor=\"Red\" align=\"center\" nowrap=\"\"></td>";
  EXPECT_EQ(Table(), "<table><tbody>" + Rows(4, cell) + "</tbody></table>");
  // The generated text carries colour and alignment but no nowrap, unlike the live cells above.
  EXPECT_EQ(Utf8(Dialog().GetInnerHTML()), Rows(4, "<td bgcolor=\"Red\" align=\"center\"></td>"));

  // The default alignment item and cleared settings take the attributes away.
  Dialog().CellAlignCombo->SetItemIndex(0);
  Dialog().CellWrapText->SetChecked(false);
  Dialog().CellBgColorCombo->SetText(u"");
  // Called by hand with the combo as sender, once all three controls hold their new values. The
  // dialog has closed by now, but its handlers still act on the element.
  Dialog().CellBgColorComboChange(Dialog().CellBgColorCombo);
  EXPECT_EQ(Table(), "<table><tbody>" + Rows(4, kCell) + "</tbody></table>");
}

TEST_F(TableDialogTest, PercentWidthsKeepToAHundred) {
  NewTable();
  // Item 1 is percent. The proposed width of 300 exceeds the new maximum, so it drops to 100 and
  // is written as "100%".
  Run(Dialog(), pantil::mrOk, [&] { Dialog().WidthCombo->SimulateSelect(1); });
  EXPECT_EQ(Utf8(Dialog()._width->Text()), "100");
  EXPECT_EQ(Utf8(*Dialog().GetElement()->RawAttribute(u"width")), "100%");
  EXPECT_EQ(Dialog().WidthUpDown->Max(), 100);
}

TEST_F(TableDialogTest, LoadsATableAndWritesChangesBack) {
  Load(
      u"<table border=2 cellspacing=x width=50% height=20% align=center summary=s bgcolor=#ff0000 "
      u"bordercolor=navy><tr><td>a<td>b</tr><tr><td>c<td>d</tr></table>");
  Dialog().SetElement(BodyChild(0));
  Run(Dialog(), pantil::mrOk, [&] {
    THTMLTableDialog& d = Dialog();
    EXPECT_EQ(Utf8(d.Caption()), "表属性");
    // Cell settings are offered for new tables only; here the group is hidden.
    EXPECT_FALSE(d.CellAttrGroup->Visible());
    EXPECT_EQ(Utf8(d._border->Text()), "2");
    // "x" is not a number and shows as 0, but the attribute keeps its "x" because the field is
    // never edited.
    EXPECT_EQ(Utf8(d._cellspacing->Text()), "0");
    EXPECT_EQ(Utf8(d._cellpadding->Text()), "0");
    EXPECT_EQ(d.WidthCombo->ItemIndex(), 1);
    // The width is split into a number and a unit, 50 and item 1, while the height field keeps its
    // percent sign in the text.
    EXPECT_EQ(Utf8(d._width->Text()), "50");
    EXPECT_EQ(Utf8(d._height->Text()), "20%");
    EXPECT_EQ(Utf8(d.RowsEdit->Text()), "2");
    EXPECT_EQ(Utf8(d.ColsEdit->Text()), "2");
    EXPECT_EQ(Utf8(d._align->Text()), "center");
    EXPECT_EQ(Utf8(d._summary->Text()), "s");
    // A value that matches a named colour is shown by its name. The markup still says #ff0000
    // afterwards, since loading alone writes nothing.
    EXPECT_EQ(Utf8(d._bgcolor->Text()), "Red");
    EXPECT_EQ(Utf8(d._bordercolor->Text()), "Navy");
    d.UpdateControl(d._border, u"4");
    d.UpdateControl(d._summary, u"a \"quoted\" summary");
    // The added row gets two cells, the count read from the loaded table.
    d.RowsEdit->SetText(u"3");
  });
  EXPECT_EQ(Table(),
            "<table border=\"4\" cellspacing=\"x\" width=\"50%\" height=\"20%\" align=\"center\" "
            "summary=\"a &quot;quoted&quot; summary\" bgcolor=\"#ff0000\" bordercolor=\"navy\"><tbody>"
            "<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr><tr><td></td><td></td></tr></tbody></table>");
}

TEST_F(TableDialogTest, RaggedTablesAreNeverReCelled) {
  Load(u"<table><tr><td>1<td>2</tr><tr><td>3</tr></table>");
  Dialog().SetElement(BodyChild(0));
  Run(Dialog(), pantil::mrOk, [&] {
    // Rows of two cells and one cell share no column count, so the column field is hidden and
    // keeps its initial 3.
    EXPECT_FALSE(Dialog().ColsEdit->Visible());
    EXPECT_FALSE(Dialog().Cols->Visible());
    EXPECT_EQ(Dialog().Cols->Position(), 3);
    Dialog().RowsEdit->SetText(u"3");
  });
  // The new row takes as many cells as the column field still holds.
  EXPECT_EQ(Table(), "<table><tbody><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr><tr>" + kCell + kCell + kCell +
                         "</tr></tbody></table>");
}

TEST_F(TableDialogTest, CancelAndRefusals) {
  NewTable();
  // Cancel takes out the new table itself, not just the four rows added to it.
  Run(Dialog(), pantil::mrCancel, [&] { Dialog().RowsEdit->SetText(u"7"); });
  EXPECT_EQ(Body(), "<p>x</p>");

  dialog_.reset();
  Load(u"<p>x</p>");
  try {
    Dialog().SetElement(BodyChild(0));
    FAIL() << "a paragraph is not a table";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(Utf8(e.Message), "成员没有 <table>");
  }
  // The refused element is not kept, so the dialog is left without one.
  EXPECT_EQ(Dialog().GetElement(), nullptr);
}

TEST_F(TableDialogTest, ColourDialogChoicesAndTheHelpButton) {
  THTMLTableDialog& d = Dialog();
  struct Case {
    pantil::TButton* button;
    pantil::TComboBox* combo;
    const char16_t* chosen;
    const char* text;
    int index;
  };
  // Each button leads to its own combo. A name is matched whatever its case and shown in the
  // list's spelling; a value without a name keeps its text with index -1; a text that is no colour
  // empties the combo.
  const Case cases[] = {
      {d.BgButton, d._bgcolor, u"Navy", "Navy", 93},
      {d.ShadowButton, d._bordercolordark, u"navy", "Navy", 93},
      {d.CellBgBtn, d.CellBgColorCombo, u"#12abef", "#12abef", -1},
      {d.CellBorderBtn, d.CellBorderColorCombo, u"no colour", "", -1},
  };
  for (const Case& c : cases) {
    d.WebColorDlg1Accept(c.button, c.chosen);
    EXPECT_EQ(c.combo->Items().Count(), 138);
    EXPECT_EQ(c.combo->ItemIndex(), c.index) << Utf8(c.chosen);
    EXPECT_EQ(Utf8(c.combo->Text()), c.text) << Utf8(c.chosen);
  }
  d.WebColorDlg1Accept(d.OKButton, u"Red");
  // The OK button belongs to no combo, so nothing is set. No case above used _bordercolor, and its
  // list is still empty.
  EXPECT_EQ(d._bordercolor->Items().Count(), 0);

  // The help button asks for the dialog's help context.
  pantil::Application->SetHelpFile(u"kvw.chm");
  d.HelpButton->Click();
  ASSERT_EQ(pantil::Application->HelpRequests().size(), 1u);
  EXPECT_EQ(pantil::Application->HelpRequests()[0].Data, 12464);
}

TEST_F(TableDialogTest, TheColourButtonsAndTheBackgroundButtonOpenTheirDialogs) {
  THTMLTableDialog& d = Dialog();
  d.SetPath(u"/site");
  std::vector<String> asked;
  ::testing::ModalAnswerer answer([&](pantil::TCustomForm& Form) {
    // Every form that opens is recorded, nested ones too, so the count at the end proves that the
    // refusal showed its error box.
    asked.push_back(Form.Caption());
    if (&Form == d.WebColorDlg1) {
      // A text that names no colour is refused and the dialog stays.
      d.WebColorDlg1->ColorEdit->SetText(u"no colour");
      d.WebColorDlg1->OKButton->Click();
      // If the bad text were accepted, the dialog would end here and the check for Teal would
      // fail.
      if (d.WebColorDlg1->ModalResult() == pantil::mrOk) return pantil::mrOk;
      d.WebColorDlg1->ColorList->SetItemIndex(d.WebColorDlg1->ColorList->Items().IndexOf(u"Teal"));
      // Setting the index only moves the selection; the click is what copies the name into the
      // edit.
      d.WebColorDlg1->ColorList->Click();
      d.WebColorDlg1->OKButton->Click();
      return d.WebColorDlg1->ModalResult();
    }
    if (auto* open = dynamic_cast<pantil::TOpenDialogForm*>(&Form)) {
      // The file dialog starts in the folder given to SetPath.
      EXPECT_EQ(Utf8(open->Dialog().InitialDir()), "/site");
      open->SetFileName(u"/site/bg.png");
      return pantil::mrOk;
    }
    return pantil::mrOk;  // the refusal's error box
  });
  d.HighlightButton->Click();
  EXPECT_EQ(Utf8(d._bordercolorlight->Text()), "Teal");
  d.BgBrowseButton->Click();
  // The background keeps the full path and is not made relative to /site.
  EXPECT_EQ(Utf8(d._background->Text()), "/site/bg.png");
  EXPECT_EQ(asked.size(), 3u) << "the colour dialog, its error box and the file dialog";
  // One picture for each named colour.
  EXPECT_EQ(d.ImageList1->Count(), 138);
}

}  // namespace
}  // namespace markpanels
