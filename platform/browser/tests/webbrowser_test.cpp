// The browser control as the designer drives it: pages streamed in and out,
// its events, modified flag and ready state.
#include "platform/browser/webbrowser.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/pantil/forms.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"

namespace browser {
namespace {

// Loads pages into the browser control from streams and strings, then checks what it saves, which
// events it raises and how its state changes. The helper here fills a stream and rewinds it,
// because a load starts at the stream's current position. The stream tests feed one page in
// several encodings and compare the saved text with the UTF-8 form. The later tests record events
// in a vector, so their order and number are checked together.
void WriteBytes(rtl::TStream& Stream, const std::string& Bytes) {
  Stream.WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
  Stream.SetPosition(0);
}

TEST(WebBrowserStreamTest, StreamsInEveryEncodingAndOutAsUtf16) {
  // Has its html, head and body written out, so the saved page can equal the input. It also
  // carries non-ASCII characters in an attribute and in text, and a server block that must survive
  // parsing.
  const String page = u"<html><head></head><body><p title=\"\u4e2d\">\u6587 <% x %></p></body></html>";
  std::string utf16("\xFF\xFE");
  // Writes each unit low byte first, as the leading FF FE announces: U+4E2D becomes 2D 4E.
  for (char16_t c : page) utf16 += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  const std::string utf8 = rtl::StringToUtf8(page);
  for (const std::string& bytes : {utf16, "\xEF\xBB\xBF" + utf8, utf8}) {
    TWebBrowserEx browser(nullptr);
    rtl::TMemoryStream in;
    WriteBytes(in, bytes);
    browser.LoadFromStream(in);
    EXPECT_EQ(rtl::StringToUtf8(browser.SaveToString()), utf8);
    rtl::TMemoryStream out;
    browser.SaveToStream(out);
    // The output is UTF-16 with its mark whichever encoding came in. The length is passed
    // explicitly because the bytes contain zeros, at which a plain C string would end.
    EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size())), utf16);
    // A stream handed over reads the same, told as a stream load.
    TWebBrowserEx owner(nullptr);
    int before = 0;
    owner.BeforeLoadFromStream = [&](rtl::TObject*) { ++before; };
    auto owned = std::make_unique<rtl::TMemoryStream>();
    WriteBytes(*owned, bytes);
    // This overload takes ownership, so owned is null afterwards.
    owner.LoadFromStream(std::move(owned));
    EXPECT_EQ(rtl::StringToUtf8(owner.SaveToString()), utf8);
    EXPECT_EQ(before, 1);
  }
}

// A memory stream's page is read where it lies: from the stream's position,
// at any byte, and the position is left at the end.
TEST(WebBrowserStreamTest, ReadsFromThePositionOfAMemoryStream) {
  const String page = u"<p title=\"\u4e2d\">\U0001F600</p>";
  std::string utf16("\xFF\xFE");
  for (char16_t c : page) utf16 += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  // An odd byte after UTF-16 is no unit of it.
  utf16 += "\x01";
  const std::string utf8 = rtl::StringToUtf8(page);
  // The input is a bare paragraph, so the saved page gains the html, head and body elements around
  // it.
  const std::string expected = "<html><head></head><body>" + utf8 + "</body></html>";
  for (const std::string& text : {utf16, "\xEF\xBB\xBF" + utf8, utf8}) {
    // The bytes before the page shift its start. One byte puts the UTF-16 units at odd offsets,
    // and either prefix means the encoding mark must be sought at the position, not at the
    // stream's beginning.
    for (const std::string& before : {std::string(), std::string("z"), std::string("zz")}) {
      SCOPED_TRACE(before.size());
      const std::string bytes = before + text;
      rtl::TViewStream view(bytes);
      rtl::TMemoryStream owned;
      WriteBytes(owned, bytes);
      for (rtl::TStream* in : {static_cast<rtl::TStream*>(&view), static_cast<rtl::TStream*>(&owned)}) {
        in->SetPosition(static_cast<rtl::Int64>(before.size()));
        TWebBrowserEx browser(nullptr);
        browser.LoadFromStream(*in);
        EXPECT_EQ(rtl::StringToUtf8(browser.SaveToString()), expected);
        // The end includes the odd byte after the UTF-16 text, which is consumed though it adds
        // nothing to the page.
        EXPECT_EQ(in->Position(), static_cast<rtl::Int64>(bytes.size()));
      }
    }
  }
}

TEST(WebBrowserStreamTest, EventsReadyStateAndModifiedFlag) {
  TWebBrowserEx browser(nullptr);
  EXPECT_EQ(browser.ReadyState(), 0);
  EXPECT_FALSE(browser.UserMode());
  std::vector<std::string> calls;
  browser.BeforeLoadFromStream = [&](rtl::TObject* Sender) {
    EXPECT_EQ(Sender, &browser);
    calls.push_back("before");
  };
  browser.OnDocumentComplete = [&](rtl::TObject*) {
    // Records the ready state as the handler sees it, which shows that it has already reached 4
    // when the event is raised.
    calls.push_back("complete " + std::to_string(browser.ReadyState()));
    EXPECT_NE(browser.GetActiveDocument(), nullptr);
  };
  browser.OnChange = [&](rtl::TObject*) { calls.push_back("change"); };
  rtl::TMemoryStream in;
  WriteBytes(in, "<p>x</p>");
  browser.LoadFromStream(in);
  // No "change" is among the calls: loading a page is not an edit and leaves the modified flag
  // off.
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "complete 4"}));
  EXPECT_FALSE(browser.Modified());

  Document& doc = *browser.GetActiveDocument();
  doc.BeginUndoUnit(u"edit");
  doc.Body()->Child(0)->AsElement()->setAttribute(u"a", u"1");
  doc.Body()->Child(0)->AsElement()->setAttribute(u"b", u"2");
  doc.EndUndoUnit();
  // Two attributes were set but only one call was added, so the change is told once for the whole
  // unit.
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls.back(), "change");
  EXPECT_TRUE(browser.Modified());
  browser.SetModified(false);
  EXPECT_FALSE(browser.Modified());
  browser.SetModified(true);
  EXPECT_TRUE(browser.Modified());
  browser.SetModified(false);
  // The flag was cleared just before, so this shows that an undo counts as a modification, even
  // one that leads back to the page as loaded.
  EXPECT_TRUE(browser.Undo());
  EXPECT_TRUE(browser.Modified());

  browser.Navigate(u"about:blank");
  EXPECT_FALSE(browser.Modified());
  EXPECT_EQ(rtl::StringToUtf8(browser.SaveToString()), "<html><head></head><body></body></html>");
}

TEST(WebBrowserFocusTest, EnterExitAndBlurFollowTheFormsFocusAndAClickedControlMayBeRefused) {
  testing::ApplicationScope application;
  pantil::TForm form(nullptr);
  auto* browser = new TWebBrowserEx(&form);
  browser->SetParent(&form);
  // Gives the focus somewhere to go, so that the browser can lose it.
  auto* other = new pantil::TWinControl(&form);
  other->SetParent(&form);
  form.Show();
  std::vector<std::string> heard;
  browser->OnEnter = [&](rtl::TObject*) { heard.push_back("enter"); };
  browser->OnExit = [&](rtl::TObject*) { heard.push_back("exit"); };
  browser->OnBlur = [&](rtl::TObject*) { heard.push_back("blur"); };
  browser->SetFocus();
  other->SetFocus();
  EXPECT_EQ(heard, (std::vector<std::string>{"enter", "exit", "blur"}));

  browser->LoadFromString(u"<body><div id=a>a</div><div id=b>b</div></body>");
  Document& page = *browser->GetActiveDocument();
  Element& a = *page.getElementsByTagName(u"div")[0];
  Element& b = *page.getElementsByTagName(u"div")[1];
  bool allow = true;
  // Reads allow by reference, so the answer can change between the clicks without a new handler.
  browser->OnControlSelect = [&](rtl::TObject*) { return allow; };
  EXPECT_TRUE(browser->ClickControl(a));
  allow = false;
  EXPECT_FALSE(browser->ClickControl(b));
  // The refused click on b must leave a selected, not clear the selection.
  EXPECT_EQ(page.SelectedControls(), std::vector<Element*>{&a});
}

}  // namespace
}  // namespace browser
