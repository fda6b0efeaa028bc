// The designer's tag dialogs as the user reaches them: the Insert and Format
// menus of a page shown in the Design view and its local menu, the dialog
// answered as a user answers it (keys into its boxes, clicks on its
// buttons), the page saved and opened again.
#include <gtest/gtest.h>

#include <functional>

#include "html/designer/htmlviewframe.h"
#include "html/designer/tests/designerroads.h"
#include "html/dialogs/htmlimagedlg.h"
#include "html/dialogs/htmlinputdlg.h"
#include "html/dialogs/htmltabledlg.h"
#include "html/dialogs/webcolordlg.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"

namespace markdesk {
namespace {

// A dialog whose run fails leaves nothing open behind it: the table it had
// put into the page is taken back, and the next edit in the Design view is
// the module's, to be saved.
TEST(TagDialogRoad, AFailedDialogRunLeavesTheNextEditToBeSaved) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", "<html><body><p id=p>text</p></body></html>");
  editor.ShowTab(sDesignViewCaption);
  {
    // The table dialog's modal run fails; the error shown is taken note of.
    testing::ModalAnswerer failing([](pantil::TCustomForm& Form) {
      if (dynamic_cast<markpanels::THTMLTableDialog*>(&Form)) throw rtl::Exception(u"the dialog cannot run");
      return pantil::mrOk;
    });
    testing::ClickCaption(editor.Window(), u"表(T)...");
  }
  ASSERT_EQ(driver.App().Log().size(), 1U);
  EXPECT_NE(driver.App().Log()[0].find(u"the dialog cannot run"), String::npos);
  EXPECT_TRUE(editor.Edit(u"Select All"));
  EXPECT_TRUE(editor.Edit(u"Delete"));
  EXPECT_TRUE(driver.BufferModified(u"page.html"));
  EXPECT_TRUE(editor.Save());
  const std::string saved = driver.FileBytes(u"page.html");
  EXPECT_EQ(saved.find("text"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("<table"), std::string::npos) << saved;
}

// A click into Box, all of its text selected, Text typed over it.
template <class TBox>
void TypeInto(TBox& Box, rtl::StringView Text) {
  Box.SimulateClick();
  Box.SelectAll();
  for (const rtl::Char c : Text) Box.SimulateKeyPress(c);
}

// The number of cells of each row of Page.
std::vector<std::size_t> CellsPerRow(browser::Document& Page) {
  std::vector<std::size_t> cells;
  for (browser::Element* row : Page.getElementsByTagName(u"tr")) cells.push_back(row->getElementsByTagName(u"td").size());
  return cells;
}

// The value of the attribute Name of the first element Tag of Page; "-"
// when there is no such element or attribute.
std::string FirstAttribute(browser::Document& Page, StringView Tag, StringView Name) {
  const std::vector<browser::Element*> found = Page.getElementsByTagName(Tag);
  return found.empty() ? "-" : rtl::StringToUtf8(found.front()->RawAttribute(Name).value_or(u"-"));
}

// Where the user stands before the dialog, at the element of the road's id.
enum class TStand { InText, OnElement, AllSelected };

struct TDialogRoad {
  const char* name;
  std::string page;
  const char16_t* at;
  TStand stand;
  // The main menu's path to the dialog, or the local menu's item.
  std::vector<String> menu;
  std::function<void(pantil::TCustomForm&)> answer;
  // What the page shows once saved and opened again.
  std::function<void(browser::Document&)> check;
};

// Stands where Road says in the page Editor shows and reaches its dialog,
// which Road answers.
void ReachAndAnswerDialog(testing::THostDriver& Driver, testing::TEditorDriver& Editor, const TDialogRoad& Road) {
  Editor.ShowTab(sDesignViewCaption);
  if (Road.stand == TStand::OnElement) {
    designertest::ClickOnElement(Editor, Road.at);
  } else {
    designertest::ClickInDesign(Editor, Road.at, 0);
  }
  if (Road.stand == TStand::AllSelected) {
    EXPECT_TRUE(Editor.Edit(u"Select All"));
  }
  testing::ModalAnswerer answer([&](pantil::TCustomForm& Form) {
    Road.answer(Form);
    return pantil::mrNone;
  });
  if (Road.menu.size() == 1)  // the local menu's item
    EXPECT_TRUE(Editor.ContextMenu(designertest::ShownBrowser(Editor), Road.menu.front()));
  else
    EXPECT_TRUE(Driver.Menu(Road.menu));
}

// A letter typed in the paragraph "p" of the page Editor shows, and saved:
// the page saved before with the letter.
void ExpectOnlyALetterMore(testing::THostDriver& Driver, testing::TEditorDriver& Editor, const std::string& Before) {
  designertest::ClickInDesign(Editor, u"p", 0);
  Editor.Type(u"Y");
  EXPECT_TRUE(Editor.Save());
  std::string expected = Before;
  expected.insert(expected.find(">text") + 1, "Y");
  EXPECT_EQ(Driver.FileBytes(u"page.html"), expected);
}

// The page opened, the dialog reached and answered, OK pressed, the page
// saved; opened again it shows what the dialog did, and a letter typed in
// the paragraph "p" and saved changes nothing else.
void RunDialogRoad(const TDialogRoad& Road) {
  SCOPED_TRACE(Road.name);
  std::string saved;
  {
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    // The picture the image dialog's URL picker picks, beside the page.
    {
      rtl::TFileStream picture(driver.Dir().File(u"b.png"), rtl::fmCreate);
    }
    testing::TEditorDriver& editor = driver.Open(u"page.html", Road.page);
    ReachAndAnswerDialog(driver, editor, Road);
    EXPECT_TRUE(editor.Save());
    saved = driver.FileBytes(u"page.html");
  }
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", saved);
  editor.ShowTab(sDesignViewCaption);
  Road.check(*designertest::ShownBrowser(editor).GetActiveDocument());
  ExpectOnlyALetterMore(driver, editor, saved);
}

template <class TDialog>
TDialog& Shown(pantil::TCustomForm& Form) {
  auto* dialog = dynamic_cast<TDialog*>(&Form);
  if (!dialog) throw rtl::Exception(u"another dialog shows: %s", {Form.Caption()});
  return *dialog;
}

void PressOK(pantil::TCustomForm& Form) {
  testing::ClickCaption(Form, u"确定");
}

void PressCancel(pantil::TCustomForm& Form) {
  testing::ClickCaption(Form, u"取消");
}

TEST(TagDialogRoad, EachDialogChangesThePageItIsReachedFrom) {
  const std::string paragraph = "<html><body><p id=\"p\">text</p></body></html>\n";
  const TDialogRoad roads[] = {
      {"new table", paragraph, u"p", TStand::InText, {u"插入", u"表(T)..."},
       [](pantil::TCustomForm& Form) {
         auto& dialog = Shown<markpanels::THTMLTableDialog>(Form);
         TypeInto(*dialog.RowsEdit, u"2");
         TypeInto(*dialog.ColsEdit, u"3");
         TypeInto(*dialog._summary, u"sums");
         PressOK(Form);
       },
       [](browser::Document& Page) {
         EXPECT_EQ(FirstAttribute(Page, u"table", u"summary"), "sums");
         EXPECT_EQ(CellsPerRow(Page), (std::vector<std::size_t>{3, 3}));
       }},
      {"table of the cell", "<html><body><p id=\"p\">text</p><table><tr><td id=\"c\">x</td></tr></table></body></html>\n",
       u"c", TStand::InText, {u"属性..."},
       [](pantil::TCustomForm& Form) {
         TypeInto(*Shown<markpanels::THTMLTableDialog>(Form)._border, u"2");
         PressOK(Form);
       },
       [](browser::Document& Page) {
         EXPECT_EQ(FirstAttribute(Page, u"table", u"border"), "2");
         EXPECT_EQ(CellsPerRow(Page), std::vector<std::size_t>{1});
       }},
      {"new image, its picture picked", paragraph, u"p", TStand::InText, {u"插入", u"图像..."},
       [](pantil::TCustomForm& Form) {
         if (auto* open = dynamic_cast<pantil::TOpenDialogForm*>(&Form)) {
           open->SetFileName(rtl::ExtractFilePath(hostkit::ActiveModule()) + u"b.png");
           open->SetModalResult(pantil::mrOk);
           return;
         }
         auto& dialog = Shown<markpanels::THTMLImageDialog>(Form);
         dialog.ImageBrowseButton->SimulateClick();
         TypeInto(*dialog._alt, u"pic");
         PressOK(Form);
       },
       [](browser::Document& Page) {
         EXPECT_EQ(FirstAttribute(Page, u"img", u"src"), "b.png");
         EXPECT_EQ(FirstAttribute(Page, u"img", u"alt"), "pic");
       }},
      {"image", "<html><body><p id=\"p\">text <img id=\"i\" src=\"b.png\"></p></body></html>\n", u"i", TStand::OnElement,
       {u"属性..."},
       [](pantil::TCustomForm& Form) {
         TypeInto(*Shown<markpanels::THTMLImageDialog>(Form)._alt, u"pic");
         PressOK(Form);
       },
       [](browser::Document& Page) { EXPECT_EQ(FirstAttribute(Page, u"img", u"alt"), "pic"); }},
      {"new input", paragraph, u"p", TStand::InText, {u"插入", u"输入..."},
       [](pantil::TCustomForm& Form) {
         TypeInto(*Shown<markpanels::THTMLInputDialog>(Form)._name, u"q");
         PressOK(Form);
       },
       [](browser::Document& Page) { EXPECT_EQ(FirstAttribute(Page, u"input", u"name"), "q"); }},
      {"input", "<html><body><p id=\"p\">text <input id=\"n\" name=\"a\"></p></body></html>\n", u"n", TStand::OnElement,
       {u"属性..."},
       [](pantil::TCustomForm& Form) {
         TypeInto(*Shown<markpanels::THTMLInputDialog>(Form)._name, u"b");
         PressOK(Form);
       },
       [](browser::Document& Page) { EXPECT_EQ(FirstAttribute(Page, u"input", u"name"), "b"); }},
      {"colour of the text", paragraph, u"p", TStand::AllSelected, {u"格式(F)", u"前景色..."},
       [](pantil::TCustomForm& Form) {
         TypeInto(*Shown<markpanels::TWebColorDlg>(Form).ColorEdit, u"Red");
         PressOK(Form);
       },
       [](browser::Document& Page) { EXPECT_EQ(FirstAttribute(Page, u"font", u"color"), "#FF0000"); }},
  };
  for (const TDialogRoad& road : roads) RunDialogRoad(road);
}

// Cancel takes back all the dialog did while its boxes were typed into: the
// page saved after one more edit is the page with that edit alone.
TEST(TagDialogRoad, CancelLeavesThePageAsItWas) {
  const TDialogRoad roads[] = {
      {"new table", "<html><body><p id=\"p\">text</p></body></html>\n", u"p", TStand::InText, {u"插入", u"表(T)..."},
       [](pantil::TCustomForm& Form) {
         TypeInto(*Shown<markpanels::THTMLTableDialog>(Form)._summary, u"sums");
         PressCancel(Form);
       },
       nullptr},
      {"table of the cell",
       "<html><body><p id=\"p\">text</p><table><tr><td id=\"c\">x</td></tr></table></body></html>\n", u"c",
       TStand::InText, {u"属性..."},
       [](pantil::TCustomForm& Form) {
         TypeInto(*Shown<markpanels::THTMLTableDialog>(Form)._border, u"2");
         PressCancel(Form);
       },
       nullptr},
      {"image", "<html><body><p id=\"p\">text <img id=\"i\" src=\"b.png\"></p></body></html>\n", u"i",
       TStand::OnElement, {u"属性..."},
       [](pantil::TCustomForm& Form) {
         TypeInto(*Shown<markpanels::THTMLImageDialog>(Form)._alt, u"pic");
         PressCancel(Form);
       },
       nullptr},
  };
  for (const TDialogRoad& road : roads) {
    SCOPED_TRACE(road.name);
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    testing::TEditorDriver& editor = driver.Open(u"page.html", road.page);
    ReachAndAnswerDialog(driver, editor, road);
    ExpectOnlyALetterMore(driver, editor, road.page);
  }
}

// A dialog run is one step for Edit > Undo, however many boxes were typed
// into: one Undo after OK gives back the page as it was.
TEST(TagDialogRoad, OneUndoTakesBackTheWholeRun) {
  const TDialogRoad roads[] = {
      {"new table", "<html><body><p id=\"p\">text</p></body></html>\n", u"p", TStand::InText, {u"插入", u"表(T)..."},
       [](pantil::TCustomForm& Form) {
         auto& dialog = Shown<markpanels::THTMLTableDialog>(Form);
         TypeInto(*dialog.RowsEdit, u"2");
         TypeInto(*dialog._summary, u"sums");
         PressOK(Form);
       },
       nullptr},
      {"image", "<html><body><p id=\"p\">text <img id=\"i\" src=\"b.png\"></p></body></html>\n", u"i",
       TStand::OnElement, {u"属性..."},
       [](pantil::TCustomForm& Form) {
         auto& dialog = Shown<markpanels::THTMLImageDialog>(Form);
         TypeInto(*dialog._alt, u"pic");
         TypeInto(*dialog._border, u"1");
         PressOK(Form);
       },
       nullptr},
  };
  for (const TDialogRoad& road : roads) {
    SCOPED_TRACE(road.name);
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    testing::TEditorDriver& editor = driver.Open(u"page.html", road.page);
    ReachAndAnswerDialog(driver, editor, road);
    EXPECT_TRUE(editor.Edit(u"Undo"));
    ExpectOnlyALetterMore(driver, editor, road.page);
  }
}

}  // namespace
}  // namespace markdesk
