// The real HTML pages installed on the system (its documentation under
// /usr/share/doc) through the host and the Design view as a user works
// them: opened, one word typed at the start of the body's first text, saved,
// and saved again after a character typed and erased. A browser builds the
// same tree of the saved page as of the original apart from the word, the
// second save writes the same bytes as the first, and none of the
// designer's markers reaches the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "html/designer/htmlmodule.h"
#include "html/designer/markup/tests/gumbotree.h"
#include "html/designer/tests/designerroads.h"
#include "platform/pantil/controls.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::ShownBrowser;

// The word typed; no page of the documentation holds it.
constexpr char16_t kTypedWord[] = u"Qwzk ";
constexpr char kTypedWordUtf8[] = "Qwzk ";

std::string RealPageBytes(const std::filesystem::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page as libgumbo reads it, which takes UTF-8 only: a page in another
// encoding is one of the Latin ones (ISO-8859-1 on the pages installed),
// whose bytes are their characters' codes.
std::string AsUtf8(const std::string& Page) {
  if (rtl::IsUtf8(Page)) return Page;
  std::u16string text(Page.begin(), Page.end());
  for (char16_t& c : text) c = static_cast<unsigned char>(c);
  return rtl::StringToUtf8(text);
}

// Under the sanitizers a page takes about a second and a half: the whole set
// (near 400 pages on a system set up by scripts/setup.sh) takes too long for
// every run, so the test takes an even sample of this many in path order;
// with KVW_ALL_REAL_PAGES set in the environment it takes them all, with
// KVW_REAL_PAGES set to the start of a path below /usr/share/doc those
// under it.
constexpr std::size_t kSampledPages = 40;

// The installed pages in path order, every n-th when there are more than
// the sample holds.
std::vector<std::filesystem::path> InstalledPages() {
  std::vector<std::filesystem::path> pages;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/doc", error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file() && it->path().extension() == ".html") pages.push_back(it->path());
  std::sort(pages.begin(), pages.end());
  if (const char* only = std::getenv("KVW_REAL_PAGES")) {
    std::erase_if(pages, [&](const std::filesystem::path& p) {
      return !p.lexically_relative("/usr/share/doc").string().starts_with(only);
    });
    return pages;
  }
  const std::size_t stride =
      std::getenv("KVW_ALL_REAL_PAGES") != nullptr ? 1 : (pages.size() + kSampledPages - 1) / kSampledPages;
  std::vector<std::filesystem::path> sample;
  for (std::size_t i = 0; i < pages.size(); i += std::max<std::size_t>(stride, 1)) sample.push_back(pages[i]);
  return sample;
}

// The document type as libgumbo reads it: the tree's description leaves it out.
std::string GumboDoctype(const std::string& Page) {
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, Page.data(), Page.size());
  const GumboDocument& doc = output->document->v.document;
  std::string out = doc.has_doctype ? std::string("<!DOCTYPE ") + doc.name + " [" + doc.public_identifier + "] [" +
                                          doc.system_identifier + "]"
                                    : std::string();
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return out;
}

// The first line of each tree where they part.
std::string FirstDifferentLines(const std::string& Original, const std::string& Saved) {
  std::istringstream a(Original), b(Saved);
  std::string lineA, lineB;
  while (true) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA)), moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA || !moreB || lineA != lineB)
      return "\"" + (moreA ? lineA.substr(0, 120) : "(end)") + "\" became \"" +
             (moreB ? lineB.substr(0, 120) : "(end)") + "\"";
  }
}

// The first text of the body the Design view shows that holds more than
// white space and lies outside script, style and the like.
const browser::CharacterNode* FirstBodyText(browser::Document& Page) {
  browser::Element* body = Page.Body();
  if (!body) return nullptr;
  std::vector<const browser::Node*> pending{body};
  while (!pending.empty()) {
    const browser::Node* node = pending.back();
    pending.pop_back();
    if (const browser::Element* e = node->AsElement()) {
      if (e->IsTag(u"script") || e->IsTag(u"style") || e->IsTag(u"textarea") || e->IsTag(u"select") ||
          e->IsTag(u"noscript") || e->IsTag(u"pre"))
        continue;
      for (std::size_t i = e->ChildCount(); i-- > 0;) pending.push_back(e->Child(i));
    } else if (node->Kind() == browser::NodeKind::Text) {
      const auto* text = static_cast<const browser::CharacterNode*>(node);
      const rtl::StringView data = text->Data();
      if (std::any_of(data.begin(), data.end(), [](char16_t c) { return c > u' ' && c != 0xA0; })) return text;
    }
  }
  return nullptr;
}

// Opens Path's page, types the word before the first visible character of
// the body's first text, saves, types a character, erases it and saves
// again. Returns what differs; empty when nothing does.
std::string RoundTripRealPage(const std::filesystem::path& Path) {
  const std::string original = RealPageBytes(Path);
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", original);
  editor.ShowTab(sDesignViewCaption);
  browser::TWebBrowserEx& browser = ShownBrowser(editor);
  const browser::CharacterNode* text =
      browser.GetActiveDocument() ? FirstBodyText(*browser.GetActiveDocument()) : nullptr;
  if (!text) return "no text in the body to click";
  const rtl::StringView data = text->Data();
  const std::size_t first = static_cast<std::size_t>(
      std::find_if(data.begin(), data.end(), [](char16_t c) { return c > u' ' && c != 0xA0; }) - data.begin());
  const browser::TPoint at = browser::PointOfPlace(*text, first);
  editor.ClickAt(browser, at.X + 1, at.Y + 1);
  editor.Type(kTypedWord);
  if (!editor.Save()) return "the first save failed";
  const std::string saved = driver.FileBytes(u"page.html");
  std::ostringstream faults;
  if (saved.find("quor_") != std::string::npos) faults << "a marker in the saved page; ";
  // The word comes out of the saved page's text, not of the tree: where the
  // text begins with white space a browser does not show, the word may go
  // before it or after it, and the page shows the same.
  std::string savedWithoutWord = saved;
  if (const std::size_t word = saved.find(kTypedWordUtf8); word == std::string::npos)
    faults << "the typed word is not in the saved page; ";
  else
    savedWithoutWord.erase(word, std::size(kTypedWordUtf8) - 1);
  const std::string savedTree = gumbotest::GumboTree(AsUtf8(savedWithoutWord));
  if (const std::string originalTree = gumbotest::GumboTree(AsUtf8(original)); savedTree != originalTree)
    faults << "another tree: " << FirstDifferentLines(originalTree, savedTree) << "; ";
  if (GumboDoctype(saved) != GumboDoctype(original)) faults << "another document type; ";

  const browser::CharacterNode* again = FirstBodyText(*ShownBrowser(editor).GetActiveDocument());
  if (!again) return faults.str() + "no text after the save";
  const browser::TPoint end = browser::PointOfPlace(*again, 1);
  editor.ClickAt(ShownBrowser(editor), end.X + 1, end.Y + 1);
  editor.Type(u"x");
  editor.Key(pantil::VK_BACK);
  if (!editor.Save()) return faults.str() + "the second save failed";
  if (driver.FileBytes(u"page.html") != saved) faults << "the second save wrote other bytes; ";
  return faults.str();
}

TEST(DesignerRealPages, EveryInstalledPageComesBackAsWrittenApartFromTheEdit) {
  const std::vector<std::filesystem::path> pages = InstalledPages();
  if (pages.empty()) GTEST_SKIP() << "no HTML page under /usr/share/doc (scripts/setup.sh installs some)";
  for (const std::filesystem::path& path : pages) {
    EXPECT_EQ(RoundTripRealPage(path), "") << path.lexically_relative("/usr/share/doc").string();
  }
}

}  // namespace
}  // namespace markdesk
