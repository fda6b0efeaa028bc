// Takes arbitrary bytes as a page through the designer's road: built with
// its layout in markers and written for the browser, read by the browser's
// document as the Design view shows it, built again and written back by the
// restoring writer; then the saved page once more the same way. The second
// save must write the first one's bytes, and no marker may reach either.
// What stands before a page's <html> and after its </html> (without <html>:
// before its first tag and after its </body>) the frame keeps as written,
// outside this road: the road takes the page between them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "html/designer/markup/fragmentpage.h"
#include "html/designer/markup/tests/roadfixture.h"

namespace {

// The part of the page the frame gives the designer, found as the frame
// finds it through the host's parser: from the <html> start tag to the end
// of </html>; without <html> but with a body or frameset start tag, from the
// first start tag to the end of </body>; all of a fragment.
class TPageBounds : public rtl::TInterfaced<markup::IWQEMLElementCallback> {
 public:
  explicit TPageBounds(markup::TMLParser& Parser) : parser_(Parser) {}
  void OnElement(rtl::TObject*, rtl::IInterface*, markup::TTagType Kind, rtl::Integer Start, rtl::Integer End,
                 bool& Stop) override {
    if (Kind != markup::ttOpenTag && Kind != markup::ttCloseTag) return;
    const rtl::String name = parser_.GetCurrentTagName();
    if (Kind == markup::ttCloseTag) {
      if ((html_ || body_) && rtl::SameText(name, html_ ? u"html" : u"body")) {
        end_ = static_cast<std::size_t>(End);
        Stop = true;
      }
      return;
    }
    if (!firstTag_) firstTag_ = static_cast<std::size_t>(Start);
    if (!markdesk::OpensWholePage(Kind, name)) return;
    if (!rtl::SameText(name, u"html")) {
      body_ = true;
    } else if (!html_) {
      html_ = static_cast<std::size_t>(Start);
    }
  }
  void InvalidateElements() override {
    firstTag_ = html_ = end_ = std::nullopt;
    body_ = false;
  }
  // Page itself for a fragment; else the part of Text, the page as the
  // parser read it, that the offsets found.
  std::string Cut(const std::string& Page, std::string_view Text) const {
    const std::optional<std::size_t> start = html_ ? html_ : body_ ? firstTag_ : std::nullopt;
    if (!start) return Page;
    return std::string(Text.substr(*start, end_.value_or(Text.size()) - *start));
  }

 private:
  markup::TMLParser& parser_;
  std::optional<std::size_t> firstTag_, html_, end_;
  bool body_ = false;
};

std::string WholePage(const std::string& Page) {
  markup::TMLSymbolManager manager;
  manager.SetIsASPEnabled(true);
  const auto bounds = rtl::MakeInterfaced<TPageBounds>(manager.Parser());
  manager.Parser().AddCallback(bounds.get());
  const markup::TMLBufferProducer producer(rtl::Utf8ToString(Page), rtl::String());
  manager.Parser().Parse(markup::kParseToEnd, producer);
  manager.Parser().RemoveCallback(bounds.get());
  // The offsets count the bytes of the text the parser read, where each byte
  // of the page that is not UTF-8 stands as a replacement character.
  return bounds->Cut(Page, producer.Text());
}

// Shows what a failed check saw before stopping the run.
[[noreturn]] void Fail(const char* What, const markdesk::roadtest::TBrowserRoad& Road) {
  std::fprintf(stderr, "%s\n== first save\n%s\n== second save\n%s\n", What, Road.saved.c_str(),
               Road.savedAgain.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page = WholePage(std::string(reinterpret_cast<const char*>(data), size));
  const markdesk::roadtest::TBrowserRoad road = markdesk::roadtest::RunBrowserRoad(page);
  // A page that writes "quor_" itself may keep it.
  const bool markerText = page.find("quor_") != std::string::npos;
  if (!markerText && (road.saved.find("quor_") != std::string::npos || road.savedAgain.find("quor_") != std::string::npos))
    Fail("a marker in a saved page", road);
  // The road gives the saved page back as UTF-8 without a byte order mark:
  // a saved page that begins with U+FEFF reads back with that as the mark.
  std::string_view saved = road.saved;
  if (saved.starts_with("\xEF\xBB\xBF")) saved.remove_prefix(3);
  if (road.savedAgain != saved) Fail("the second save wrote other bytes", road);
  return 0;
}
