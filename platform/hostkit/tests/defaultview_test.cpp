// A module shown in the view its handlers name, and a file the welcome page
// may take.
#include "platform/hostkit/core/defaultview.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/modulequeries.h"
#include "platform/rtl/scopeguard.h"

namespace hostkit {
namespace {

// Gives the same view name for whatever file it is asked about, so the result depends just on
// whether a module has this handler.
class TDesignFirst : public rtl::TInterfaced<IWQEDefaultEditView> {
 public:
  String GetDefaultEditViewName(const String&) override { return u"Designer"; }
};

TEST(DefaultView, AModuleShowsInTheViewItsHandlerNamesElseInTheCodeEditor) {
  THost host;
  const auto plain = host.OpenDocument(u"/p/plain.txt", "");
  ShowEditorDefaultView(ComPtr<IWQEModule>(plain), false);
  // An empty view name stands for the code editor; the show count proves the module was shown and
  // not merely left alone.
  EXPECT_EQ(plain->ShownView(), String());
  EXPECT_EQ(plain->ShowCount(), 1);

  const auto page = host.OpenDocument(u"/p/page.htm", "");
  page->AddModuleHandler(ComPtr<rtl::IInterface>(static_cast<IWQEDefaultEditView*>(new TDesignFirst)));
  ShowEditorDefaultView(ComPtr<IWQEModule>(page), false);
  EXPECT_EQ(page->ShownView(), u"Designer");
  EXPECT_EQ(page->ShowCount(), 1);
}

TEST(DefaultView, TheWelcomePageTakesOnlyWhatItsOpenerTakes) {
  // With no opener set, the answer is false and the caller has to open the file another way.
  EXPECT_FALSE(OpenAsWelcomePage(nullptr, u"/p/index.htm"));
  SetWelcomePageOpener([](const ComPtr<IWQEModule>&, const String& FileName) { return FileName == u"/p/index.htm"; });
  // The opener is shared by the whole process, so it is cleared on leaving the test, however the
  // test ends.
  const rtl::TScopeExit reset([] { SetWelcomePageOpener(nullptr); });
  EXPECT_TRUE(OpenAsWelcomePage(nullptr, u"/p/index.htm"));
  EXPECT_FALSE(OpenAsWelcomePage(nullptr, u"/p/other.htm"));
}

}  // namespace
}  // namespace hostkit
