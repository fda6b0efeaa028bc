// Write-back from the Design view into the editor buffer when things are not
// plain: a write-back that fails, pages the designer cannot design, a
// read-only buffer, a file in another encoding, textareas, fragments.
#include <gtest/gtest.h>

#include <optional>

#include "html/designer/htmlformatmarkup.h"
#include "html/designer/markdesk.h"
#include "html/designer/options/htmlformatteroptions.h"
#include "html/designer/tests/designertesting.h"
#include "platform/hostkit/core/modules.h"
#include "platform/pantil/controls.h"
#include "platform/rtl/utf8.h"
#include "testing/startedunits.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;
using designertest::TFormatterSettingsRegistered;

const std::string kPage = "<html>\n<head><title>t</title></head>\n<body>\n  <p>one</p>\n</body>\n</html>\n";

bool LogHolds(const TDesignerHost& Host, rtl::StringView Text) {
  for (const rtl::String& line : Host.app.Log())
    if (line.find(Text) != rtl::String::npos) return true;
  return false;
}

TEST(DesignerWriteBack, AWriteBackThatFailsLeavesTheBufferAndTheFileWithThePage) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"fails.html", kPage);
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  TDesignerHost::TypeAt(frame, *TDesignerHost::Page(frame).getElementsByTagName(u"p")[0], u"the ");
  FormatMarkupBuilder().OnElementCallback = [](rtl::TObject*, rtl::IInterface*, TTagType, Integer, Integer, bool&) {
    throw rtl::Exception(u"builder broke");
  };
  // The save fails and the page stays modified, so the next one writes it.
  EXPECT_FALSE(doc.Save());
  EXPECT_EQ(doc.Text(), kPage);
  EXPECT_EQ(host.FileBytes(doc), kPage);
  EXPECT_EQ(doc.UndoCount(), 0);
  EXPECT_TRUE(LogHolds(host, u"builder broke"));
  EXPECT_TRUE(doc.Modified());
  EXPECT_TRUE(frame.WebBrowserEx1->Modified());
  // Closing the view fails to write it back the same way.
  frame.ViewClosed(nullptr, TDesignerHost::Context(TDesignerHost::Handler(doc)), nullptr);
  EXPECT_EQ(doc.Text(), kPage);
  EXPECT_TRUE(frame.WebBrowserEx1->Modified());
  FormatMarkupBuilder().OnElementCallback = nullptr;
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(host.FileBytes(doc), "<html>\n<head><title>t</title></head>\n<body>\n  <p>the one</p>\n</body>\n</html>\n");
}

// Text the designer cannot design shows the empty page in browse mode with
// the message, and is never written back.
TEST(DesignerWriteBack, APageTheDesignerRefusesIsNeverWrittenBack) {
  const std::string pages[] = {
      "<html><body><p>a</p><!-- never closed</body></html>",
      "<html><body><p title=\"never closed>a</p></body></html>",
      "<html><body><% never closed </body></html>",
  };
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    TDesignerHost host;
    hostkit::TDocModule& doc = host.Open(u"refused.html", page);
    THTMLEditorFrame& frame = TDesignerHost::Design(doc);
    EXPECT_FALSE(frame.IsValidHTML());
    EXPECT_TRUE(frame.WebBrowserEx1->UserMode());
    EXPECT_EQ(frame.GetDesignMessageInfo().MsgText, sInvalidHTMLMessage);
    EXPECT_EQ(frame.GetDesignMessageInfo().TextColor, 255);
    frame.WebBrowserEx1->SetModified(true);
    doc.SetModified(true);
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(doc.Text(), page);
    EXPECT_EQ(host.FileBytes(doc), page);
  }
}

TEST(DesignerWriteBack, AReadOnlyBufferIsWrittenOnlyWhenTheUserAgrees) {
  for (const pantil::TModalResult answer : {pantil::mrNo, pantil::mrYes}) {
    SCOPED_TRACE(answer);
    TDesignerHost host;
    hostkit::TDocModule& doc = host.Open(u"locked.html", kPage);
    THTMLEditorFrame& frame = TDesignerHost::Design(doc);
    TDesignerHost::TypeAt(frame, *TDesignerHost::Page(frame).getElementsByTagName(u"p")[0], u"the ");
    doc.SetReadOnly(true);
    // A refusal ends the write-back with the host's error, shown.
    testing::ModalAnswerer answerer(answer == pantil::mrNo ? std::vector{answer, pantil::mrOk} : std::vector{answer});
    // A refused write-back fails the save: the change stays marked.
    EXPECT_EQ(doc.Save(), answer == pantil::mrYes);
    ASSERT_FALSE(answerer.Questions().empty());
    EXPECT_NE(answerer.Questions()[0].find(u"locked.html"), rtl::String::npos);
    if (answer == pantil::mrNo) {
      EXPECT_EQ(doc.Text(), kPage);
      EXPECT_TRUE(doc.ReadOnly());
      EXPECT_TRUE(doc.Modified());
      EXPECT_TRUE(frame.WebBrowserEx1->Modified());
      EXPECT_TRUE(LogHolds(host, u"无法获得文件"));
    } else {
      EXPECT_EQ(doc.Text(), "<html>\n<head><title>t</title></head>\n<body>\n  <p>the one</p>\n</body>\n</html>\n");
      EXPECT_FALSE(doc.ReadOnly());
    }
  }
}

// The editor holds the text as UTF-8; the file keeps its own encoding. (The
// head the browser adds to a page without one is written back, as the
// formatter writes what the browser made.)
TEST(DesignerWriteBack, APageInUTF16IsSavedInUTF16WithTheEdit) {
  const auto utf16 = [](std::u16string_view Text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : Text) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
    return bytes;
  };
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"wide.html", utf16(u"<html><body><p>é 世</p></body></html>"));
  EXPECT_EQ(doc.Text(), "<html><body><p>é 世</p></body></html>");
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  TDesignerHost::TypeAt(frame, *TDesignerHost::Page(frame).getElementsByTagName(u"p")[0], u"ü ");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(host.FileBytes(doc), utf16(u"<html><body><p>ü é 世</p></body></html>"));
}

// Every save starts afresh: what one page left in the save's writer does not
// shape the next page.
TEST(DesignerWriteBack, OneSaveLeavesNothingForTheNext) {
  const String page =
      u"<html quor_tagcase=\"html\" quor_wsp=\".\" quor_closetagfmt=\".\"><head></head>"
      u"<body quor_tagcase=\"body\" quor_wsp=\".\" quor_closetagfmt=\".\">"
      u"<p quor_tagcase=\"p\" quor_wsp=\".\" quor_closetagfmt=\".\">x</p></body></html>";
  // A page as the browser hands it over after a drop into bold text.
  const String other =
      u"<html quor_tagcase=\"html\" quor_wsp=\".\" quor_closetagfmt=\"%0A\"><head></head>"
      u"<body quor_wsp=\"%0A\" quor_tagcase=\"body\" quor_closetagfmt=\"%0A\">"
      u"<p quor_wsp=\"%0A++\" quor_tagcase=\"p\" quor_closetagfmt=\".\">a <b>b<hr id=\"rule\"></b></p>"
      u"<div quor_wsp=\"%0A++\" quor_tagcase=\"div\" quor_closetagfmt=\".\"></div></body></html>";
  Integer caret = 0;
  // A builder made anew, as after loading the package again.
  testing::TStartedUnits units(PackageUnits(), "HTMLUtil");
  units.Restart();
  const std::string alone = FormatMarkup(u"a.html", page, false, caret, nullptr);
  FormatMarkup(u"b.html", other, false, caret, nullptr);
  EXPECT_EQ(FormatMarkup(u"a.html", page, false, caret, nullptr), alone);
}

// The save's markup goes to the builder as UTF-8: a character written as two
// units keeps them together, here where 64 K units end between them.
TEST(DesignerWriteBack, MarkupLongerThanAPieceKeepsEveryCharacter) {
  const String head = u"<html><head></head><body><p>";
  String page = head + String((std::size_t(1) << 16) - 1 - head.size(), u'a');
  page += u"\U0001F600\u4E2D</p></body></html>";
  Integer caret = 0;
  const std::string text = FormatMarkup(u"long.html", page, false, caret, nullptr);
  EXPECT_NE(text.find("a\xF0\x9F\x98\x80\xE4\xB8\xAD</p>"), std::string::npos);
}

TEST(DesignerWriteBack, TheCaretMarkerGoesWhereItIsPutWithOrWithoutRoom) {
  for (const bool room : {true, false}) {
    std::string html = "<p>ab</p>";
    if (room)
      html.reserve(64);
    else
      html.shrink_to_fit();
    InsertCaretMarker(html, 4);
    EXPECT_EQ(html, "<p>a" + rtl::StringToUtf8(sCaretMarker) + "b</p>") << room;
  }
}

// The save lays out what the page did not write as the user's formatter
// settings say: here an indent of four and upper-case names for a list put
// into the page (the names the page was written with keep their spelling).
TEST(DesignerWriteBack, TheSaveFollowsTheFormatterSettings) {
  const TFormatterSettingsRegistered settings;
  ASSERT_NE(HTMLFormatterAddInOptions, nullptr);
  HTMLFormatterAddInOptions->HTMLTagCase->SetValue(1);
  HTMLFormatterAddInOptions->FormatterOptionsIndentSize->SetValue(4);
  TDesignerHost host;
  hostkit::TDocModule& doc =
      host.Open(u"cased.html", "<html><body><p>one</p><div></div></body></html>");
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  TDesignerHost::TypeAt(frame, *TDesignerHost::Page(frame).getElementsByTagName(u"p")[0], u"the ");
  TDesignerHost::Page(frame).getElementsByTagName(u"div")[0]->setInnerHTML(u"<ul><li>x</li></ul>");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(doc.Text(),
            "<html><body><p>the one</p><div>\r\n            <UL>\r\n                <LI>x</LI>\r\n            </UL></div>"
            "</body></html>");
}

// What the user typed into textareas goes back as their text, escaped, each
// into its own textarea.
TEST(DesignerWriteBack, TextareasKeepTheirTextInOrderAndEscaped) {
  TDesignerHost host;
  hostkit::TDocModule& doc =
      host.Open(u"areas.html", "<html><body><textarea>a</textarea><textarea></textarea></body></html>");
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  const auto areas = TDesignerHost::Page(frame).getElementsByTagName(u"textarea");
  areas[0]->setInnerText(u"x < y && z");
  areas[1]->setInnerText(u"</textarea><b>");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(doc.Text(),
            "<html><body><textarea>x &lt; y &amp;&amp; "
            "z</textarea><textarea>&lt;/textarea>&lt;b></textarea>"
            "</body></html>");
}

// A caret left in text the browser takes as it stands (a textarea's, a
// style's in the body or the head, a script's) marks no place there: the
// page is written back as it was, with the edit made elsewhere.
TEST(DesignerWriteBack, ACaretInTextTakenAsItStandsLeavesThatTextAlone) {
  const std::string head = "<html><head><style>h1{}</style></head><body>";
  const std::string tail =
      "<textarea>abcdef</textarea><style><!-- p{} --></style><script>var a;</script></body></html>";
  const std::pair<const char16_t*, std::size_t> carets[] = {
      {u"textarea", 0}, {u"style", 1}, {u"style", 0}, {u"script", 0}};
  for (const auto& [tag, index] : carets) {
    SCOPED_TRACE(rtl::StringToUtf8(tag) + std::to_string(index));
    TDesignerHost host;
    hostkit::TDocModule& doc = host.Open(u"raw.html", head + "<p>one</p>" + tail);
    THTMLEditorFrame& frame = TDesignerHost::Design(doc);
    browser::Document& shown = TDesignerHost::Page(frame);
    TDesignerHost::TypeAt(frame, *shown.getElementsByTagName(u"p")[0], u"the ");
    shown.Caret().MoveTo(*shown.getElementsByTagName(tag)[index]->Child(0), 4);
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(host.FileBytes(doc), head + "<p>the one</p>" + tail);
  }
}

// Besides every save, closing the Design view and hiding the designer write
// the page back.
TEST(DesignerWriteBack, ClosingTheViewAndHidingTheDesignerWriteBack) {
  for (const bool close : {true, false}) {
    SCOPED_TRACE(close);
    TDesignerHost host;
    hostkit::TDocModule& doc = host.Open(u"shown.html", kPage);
    THTMLEditorFrame& frame = TDesignerHost::Design(doc);
    TDesignerHost::TypeAt(frame, *TDesignerHost::Page(frame).getElementsByTagName(u"p")[0], u"the ");
    THtmModuleHandler& handler = TDesignerHost::Handler(doc);
    if (close)
      frame.ViewClosed(nullptr, TDesignerHost::Context(handler), nullptr);
    else
      handler.Hide();
    EXPECT_EQ(doc.Text(), "<html>\n<head><title>t</title></head>\n<body>\n  <p>the one</p>\n</body>\n</html>\n");
    EXPECT_FALSE(frame.WebBrowserEx1->Modified());
    EXPECT_EQ(host.FileBytes(doc), kPage);
  }
}

// Everything after the end tag that closes the page stays as written, a
// second end tag and what stands before it included.
TEST(DesignerWriteBack, WhatFollowsThePagesEndTagIsKeptAsWritten) {
  const std::string tail = "\n<p>late</p></html>\n<!-- c --><% x %>\n";
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"tail.html", kPage.substr(0, kPage.size() - 1) + tail);
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  TDesignerHost::TypeAt(frame, *TDesignerHost::Page(frame).getElementsByTagName(u"p")[0], u"the ");
  EXPECT_EQ(TDesignerHost::Page(frame).getElementsByTagName(u"p").size(), 1u);
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(doc.Text(), "<html>\n<head><title>t</title></head>\n<body>\n  <p>the one</p>\n</body>\n</html>" + tail);
}

TEST(DesignerWriteBack, AFragmentIsWrittenBackWithoutTheWrapper) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"part.html", "<p>one</p>\n");
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  EXPECT_TRUE(frame.IsFragment());
  browser::Document& page = TDesignerHost::Page(frame);
  EXPECT_EQ(page.Body()->getAttribute(u"ms_positioning"), rtl::String(u"flowlayout"));
  TDesignerHost::TypeAt(frame, *page.getElementsByTagName(u"p")[0], u"the ");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(doc.Text(), "<p>the one</p>\n");
}

TEST(DesignerWriteBack, AnEmptyBufferIsAnEditableFragment) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"empty.html", "");
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  EXPECT_TRUE(frame.IsValidHTML());
  EXPECT_TRUE(frame.IsFragment());
  EXPECT_FALSE(frame.WebBrowserEx1->UserMode());
  ASSERT_NE(TDesignerHost::Page(frame).Body(), nullptr);
}

}  // namespace
}  // namespace markdesk
