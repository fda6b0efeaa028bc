/*
 * Writes small text descriptions of a host to disk, loads them with LoadHostDescription and checks
 * what was opened or which error was raised. The fixture points the host path root at a temporary
 * directory, so a path such as C:\P\Main.pas in a description is read from c/P/Main.pas below it.
 * One test follows a good description through to projects, options and document text. The other
 * checks that a bad line is reported with the file name and line number.
 */
#include "platform/hostkit/core/hostloader.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "testing/tempdir.h"

namespace hostkit {
namespace {

class HostLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { SetHostPathRoot(dir_.Path()); }
  // The root is shared state that outlives the fixture, so it is set again before dir_ goes away.
  void TearDown() override { SetHostPathRoot(u""); }

  // Each call overwrites the same host.txt. The returned name is needed twice: to load the file
  // and as the start of the expected error message.
  String Describe(const std::string& Text) {
    const String name = dir_.File(u"host.txt");
    rtl::WriteFileAtomically(name, Text);
    return name;
  }

  const ::testing::ScopedTempDir dir_;
};

TEST_F(HostLoaderTest, ADescriptionOpensProjectsWithTheirModulesOptionsAndDocuments) {
  rtl::ForceDirectories(dir_.File(u"c/P"));
  rtl::WriteFileAtomically(dir_.File(u"c/P/Main.pas"), "unit Main;");
  THost host;
  LoadHostDescription(host, Describe("# two projects\n"
                                     "project C:\\P\\App.mqproj|Marosk.Personality\n"
                                     "  target C:\\P\\App.exe\n"
                                     "  module C:\\P\\Main.pas|MainForm\n"
                                     "  option GenMQC=True\n"
                                     "\n"
                                     "project C:\\P\\Lib.mqproj|Tarnwick.Personality\n"
                                     "document C:\\P\\Main.pas\n"
                                     "active c:\\p\\lib.mqproj\n"));
  ASSERT_EQ(host.Group().GetProjectCount(), 2);
  const auto app = host.Group().GetProject(0);
  EXPECT_EQ(app->GetProjectOptions()->GetTargetName(), u"C:\\P\\App.exe");
  EXPECT_EQ(app->GetModule(0)->GetFormName(), u"MainForm");
  EXPECT_EQ(app->GetProjectOptions()->GetOptionValue(u"GenMQC"), rtl::Variant(u"True"));
  // The active line spells the path in lower case and still selects Lib.mqproj, so projects are
  // matched without regard to case.
  EXPECT_EQ(GetActiveProject()->GetPersonality(), u"Tarnwick.Personality");
  EXPECT_EQ(FindDocModule(u"C:\\P\\Main.pas")->Text(), "unit Main;");
}

TEST_F(HostLoaderTest, AWrongLineNamesTheFileAndTheLine) {
  // Line numbers start at 1 and empty lines count: in the fourth case the text begins with a line
  // break, so the active line is reported as (2).
  const struct {
    const char* Text;
    const char16_t* Message;
  } cases[] = {
      {"target C:\\a.exe\n", u"(1): \"target\" before any project"},
      {"project C:\\a.mqproj\n", u"(1): a project needs a personality: project <file>|<personality>"},
      {"project a.mqproj|X\noption =1\n", u"(2): an option is written <name>=<value>"},
      {"\nactive b.mqproj\n", u"(2): no project \"b.mqproj\" is open"},
      {"frobnicate x\n", u"(1): unknown line \"frobnicate\""},
  };
  for (const auto& c : cases) {
    // A new host for each case keeps out projects opened before an error, such as a.mqproj in the
    // third case.
    THost host;
    const String name = Describe(c.Text);
    try {
      LoadHostDescription(host, name);
      ADD_FAILURE() << c.Text;
    } catch (const EHostDescriptionError& E) {
      EXPECT_EQ(E.Message, name + c.Message);
    }
  }
}

}  // namespace
}  // namespace hostkit
