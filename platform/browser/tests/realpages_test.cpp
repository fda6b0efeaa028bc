// Real pages read and written back: the documentation pages a Debian package
// installs, each compared with its original by an independent HTML5 parser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/browser/dom.h"
#include "platform/browser/serialize.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/utf8.h"
#include "testing/commands.h"
#include "testing/tempdir.h"

namespace browser {
namespace {

// Debian's own interpreter, which the Debian package of the parser serves
// (another python3 may come first on the path).
const std::string kDebianPython = "/usr/bin/python3";

// Every HTML page the package installs, once each.
std::vector<std::string> PackagePages(const std::string& Package) {
  const testing::TCommandResult listed = testing::RunCommand("dpkg -L " + Package + " 2>/dev/null");
  std::set<std::string> pages;
  std::istringstream lines(listed.Output);
  for (std::string line; std::getline(lines, line);) {
    std::error_code error;
    if (!line.ends_with(".html")) continue;
    const auto real = std::filesystem::canonical(line, error);
    if (!error && std::filesystem::is_regular_file(real)) pages.insert(real.string());
  }
  return {pages.begin(), pages.end()};
}

std::string ReadWholeFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RealPageTest, DocumentationPagesWrittenBackGiveTheSameHtml5Tree) {
  const std::vector<std::string> pages = PackagePages("libxml2-doc");
  if (pages.empty()) GTEST_SKIP() << "libxml2-doc is not installed (scripts/setup.sh installs it)";
  if (testing::RunCommand(kDebianPython + " -c 'import html5lib' 2>/dev/null").Status != 0) {
    GTEST_SKIP() << "python3-html5lib is not installed (scripts/setup.sh installs it)";
  }
  const testing::ScopedTempDir dir;
  std::string arguments;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Both sides as the document reads them: UTF-8, anything else replaced.
    const String page = rtl::Utf8ToString(ReadWholeFile(pages[i]));
    Document doc;
    doc.Load(page);
    const std::string original = rtl::StringToUtf8(dir.File(rtl::Utf8ToString(std::to_string(i) + ".html")));
    const std::string written = rtl::StringToUtf8(dir.File(rtl::Utf8ToString(std::to_string(i) + "-written.html")));
    rtl::WriteFileAtomically(rtl::Utf8ToString(original), rtl::StringToUtf8(page));
    rtl::WriteFileAtomically(rtl::Utf8ToString(written), rtl::StringToUtf8(DocumentHTML(doc)));
    arguments += " " + testing::Quoted(original) + " " + testing::Quoted(written);
  }
  const testing::TCommandResult compared =
      testing::RunCommand(kDebianPython + " " + testing::Quoted(HTML5TREE_SCRIPT) + arguments + " 2>&1");
  EXPECT_EQ(compared.Status, 0) << compared.Output;
  EXPECT_NE(compared.Output.find(std::to_string(pages.size()) + " pages compared, 0 differ"), std::string::npos)
      << compared.Output;
}

}  // namespace
}  // namespace browser
