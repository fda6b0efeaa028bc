// The insert dialogs of the command form on a page shown in the Design view,
// the dialogs answered through the modal hook.
#include "html/designer/htmlinsert.h"

#include <gtest/gtest.h>

#include <functional>

#include "html/designer/tests/designertesting.h"
#include "html/dialogs/htmlimagedlg.h"
#include "html/dialogs/htmlinputdlg.h"
#include "html/dialogs/htmltabledlg.h"
#include "platform/browser/markupservices.h"
#include "platform/browser/style.h"
#include "platform/browser/textrange.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;

class HtmlInsertDialogs : public ::testing::Test {
 protected:
  HtmlInsertDialogs() {
    history.SetKeyPath(u"Software\\kvw\\InsertDialogsTest");
    commands.History = &history;
  }

  browser::Document& Show(std::string_view Page) {
    hostkit::TDocModule& doc = host.Open(u"insert.html", Page);
    THTMLEditorFrame& frame = TDesignerHost::Design(doc);
    commands.BoundBrowser = frame.WebBrowserEx1;
    return TDesignerHost::Page(frame);
  }
  std::vector<String> HistoryOf(const String& Key) {
    std::vector<String> items;
    const rtl::TStrings& list = history.GetHistoryList(Key);
    for (Integer i = 0; i < list.Count(); ++i) items.push_back(list.Strings(i));
    return items;
  }
  String BodyHtml(browser::Document& Page) { return Page.Body()->innerHTML(); }

  TDesignerHost host;
  hostkit::THistoryManager history{nullptr};
  THTMLInsertCommands commands;
};

// A new table is made in one undo unit; confirming records its background
// even when the list has it, cancelling takes the table out and records
// nothing.
TEST_F(HtmlInsertDialogs, ATableIsInsertedOrTakenBackAndItsBackgroundRemembered) {
  browser::Document& page = Show("<html><body><p>a</p></body></html>");
  history.UpdateHistoryList(sHTMLTableInsertDlgBackground, u"bg.png");
  history.SaveHistory();
  {
    testing::ModalAnswerer answer([&](pantil::TCustomForm&) {
      EXPECT_EQ(markpanels::HTMLTableDialog->_background->Items().Count(), 1);
      markpanels::HTMLTableDialog->_background->SetText(u"bg.png");
      return pantil::mrOk;
    });
    commands.ExecuteInsertTableDialog(nullptr);
  }
  EXPECT_EQ(markpanels::HTMLTableDialog, nullptr);
  EXPECT_NE(BodyHtml(page).find(u"<table"), String::npos);
  EXPECT_EQ(HistoryOf(sHTMLTableInsertDlgBackground), std::vector<String>{u"bg.png"});
  EXPECT_TRUE(commands.BoundBrowser->Undo());
  EXPECT_EQ(BodyHtml(page).find(u"<table"), String::npos);

  {
    testing::ModalAnswerer answer([&](pantil::TCustomForm&) {
      markpanels::HTMLTableDialog->_background->SetText(u"other.png");
      return pantil::mrCancel;
    });
    commands.ExecuteInsertTableDialog(nullptr);
  }
  EXPECT_EQ(BodyHtml(page).find(u"<table"), String::npos);
  EXPECT_EQ(HistoryOf(sHTMLTableInsertDlgBackground), std::vector<String>{u"bg.png"});
}

// Only texts new to the image dialog's boxes are recorded.
TEST_F(HtmlInsertDialogs, AnImageRecordsOnlyNewTexts) {
  Show("<html><body><p>a</p></body></html>");
  history.UpdateHistoryList(sHTMLImageInsertDlgSrc, u"a.png");
  history.SaveHistory();
  testing::ModalAnswerer answer([&](pantil::TCustomForm&) {
    markpanels::HTMLImageDialog->_src->SetText(u"a.png");
    markpanels::HTMLImageDialog->_usemap->SetText(u"#map");
    return pantil::mrOk;
  });
  commands.ExecuteInsertImageDialog(nullptr);
  EXPECT_EQ(HistoryOf(sHTMLImageInsertDlgSrc), std::vector<String>{u"a.png"});
  EXPECT_EQ(HistoryOf(sHTMLImageInsertDlgUsemap), std::vector<String>{u"#map"});
}

// The cell's properties open the dialog of the table around it.
TEST_F(HtmlInsertDialogs, ACellOpensItsTable) {
  browser::Document& page = Show("<html><body><table id=t><tr><td id=c>x</td></tr></table></body></html>");
  browser::Element* table = page.getElementsByTagName(u"table")[0];
  browser::Element* edited = nullptr;
  testing::ModalAnswerer answer([&](pantil::TCustomForm&) {
    edited = markpanels::HTMLTableDialog->GetElement();
    return pantil::mrCancel;
  });
  commands.HTMLTableCellActionExecute(page.getElementsByTagName(u"td")[0]);
  EXPECT_EQ(edited, table);
}

// Each property action edits the element it found in its dialog, the
// dialog's changes one undo unit; an action that found nothing opens no
// dialog, where a dialog given no element would make a new one.
TEST_F(HtmlInsertDialogs, ThePropertyActionsEditTheirElementInOneUndoUnit) {
  browser::Document& page =
      Show("<html><body><table><tr><td>x</td></tr></table><img src=a.png><input name=a></body></html>");
  struct Case {
    const char16_t* tag;
    void (THTMLInsertCommands::*execute)(browser::Element*);
    std::function<void()> edit;
    const char16_t* attribute;
    const char16_t* value;
  };
  const Case cases[] = {
      {u"table", &THTMLInsertCommands::HTMLTablePropertiesActionExecute,
       [] { markpanels::HTMLTableDialog->_summary->SetText(u"sums"); }, u"summary", u"sums"},
      {u"img", &THTMLInsertCommands::HTMLImageActionExecute,
       [] { markpanels::HTMLImageDialog->_alt->SetText(u"picture"); }, u"alt", u"picture"},
      {u"input", &THTMLInsertCommands::HTMLInputActionExecute,
       [] { markpanels::HTMLInputDialog->_name->SetText(u"b"); }, u"name", u"b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.tag));
    const String before = BodyHtml(page);
    browser::Element* element = page.getElementsByTagName(c.tag)[0];
    {
      testing::ModalAnswerer answer([&](pantil::TCustomForm&) {
        c.edit();
        return pantil::mrOk;
      });
      (commands.*c.execute)(element);
    }
    EXPECT_EQ(element->RawAttribute(c.attribute), String(c.value));
    EXPECT_EQ(page.getElementsByTagName(c.tag).size(), 1U);
    EXPECT_TRUE(commands.BoundBrowser->Undo());
    EXPECT_EQ(BodyHtml(page), before);

    testing::ModalAnswerer none(std::vector<pantil::TModalResult>{});
    (commands.*c.execute)(nullptr);
    EXPECT_EQ(BodyHtml(page), before);
  }
}

// The insert actions are offered only on a page being edited, without
// frames, with the caret where a control may go; the user-control action
// does not mind frames.
TEST_F(HtmlInsertDialogs, InsertActionsAreEnabledWhereAControlCanGo) {
  struct Case {
    const char* page;
    bool readOnly;
    const char16_t* caretIn;
    bool insert, userControl;
  };
  const Case cases[] = {
      {"<p>a</p>", false, u"p", true, true},
      {"<p>a</p>", true, u"p", false, false},
      {"<p>a</p><iframe src=a.html></iframe>", false, u"p", false, true},
      {"<textarea>a</textarea>", false, u"textarea", false, false},
  };
  pantil::TAction action(nullptr);
  commands.HTMLInsertTableActionUpdate(action);
  EXPECT_FALSE(action.Enabled());  // no browser bound
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    browser::Document& page = Show(std::string("<html><body>") + c.page + "</body></html>");
    commands.BoundBrowser->SetUserMode(c.readOnly);
    page.Caret().MoveAdjacentToElement(*page.getElementsByTagName(c.caretIn)[0], browser::Adjacency::AfterBegin);
    for (const auto update :
         {&THTMLInsertCommands::HTMLInsertTableActionUpdate, &THTMLInsertCommands::HTMLInsertImageActionUpdate,
          &THTMLInsertCommands::HTMLInsertInputActionUpdate}) {
      action.SetEnabled(!c.insert);
      (commands.*update)(action);
      EXPECT_EQ(action.Enabled(), c.insert);
    }
    action.SetEnabled(!c.userControl);
    commands.HTMLInsertUserControlActionUpdate(action);
    EXPECT_EQ(action.Enabled(), c.userControl);
    host.host.Modules().CloseModule(host.dir.File(u"insert.html"));
  }
}

// The command and every change the dialog applies start the selection
// timer, so that the inspector and the tag editor follow.
TEST_F(HtmlInsertDialogs, TheDialogsChangesAreFollowed) {
  designertest::TCommandFormScope form;
  browser::Document& page = Show("<html><body><p>a</p></body></html>");
  testing::ModalAnswerer answer([&](pantil::TCustomForm&) {
    form->StopSelectionTimer();
    markpanels::HTMLInputDialog->OnChange(markpanels::HTMLInputDialog);
    EXPECT_TRUE(form->SelectionTimer->Enabled());
    form->StopSelectionTimer();
    return pantil::mrOk;
  });
  commands.HTMLInsertInputActionExecute();
  EXPECT_TRUE(form->SelectionTimer->Enabled());
  EXPECT_EQ(page.getElementsByTagName(u"input").size(), 1U);
}

TEST_F(HtmlInsertDialogs, NewDivAndSpanGetTheirFirstContents) {
  browser::Document& page = Show("<html><body><div id=d></div><span id=s></span></body></html>");
  browser::Element& div = *page.getElementsByTagName(u"div")[0];
  commands.WebBrowserInsertDIVTagElementCreated(div);
  EXPECT_EQ(div.innerText(), u"Div");
  EXPECT_EQ(browser::HTMLStyle(div).pixelWidth(), 100);
  EXPECT_EQ(browser::HTMLStyle(div).pixelHeight(), 100);
  browser::Element& span = *page.getElementsByTagName(u"span")[0];
  browser::TMarkupServices services(*commands.BoundBrowser);
  commands.MarkupServices1 = &services;
  commands.WebBrowserInsertSPANTagElementCreated(span);
  EXPECT_EQ(span.innerText(), u"Span");
  // The form's pointers stand around the span's text.
  const auto inside = commands.BoundBrowser->GetMarkupServices().CreateMarkupPointer();
  inside->MoveAdjacentToElement(span, browser::Adjacency::AfterBegin);
  EXPECT_EQ(services.StartPointer().Compare(*inside), 0);
  inside->MoveAdjacentToElement(span, browser::Adjacency::BeforeEnd);
  EXPECT_EQ(services.FinishPointer().Compare(*inside), 0);
  EXPECT_EQ(browser::HTMLTxtRange::FromSelection(page)->text(), u"Span");
}

}  // namespace
}  // namespace markdesk
