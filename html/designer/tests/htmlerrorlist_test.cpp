// The HTML error manager's group in the host's message view.
#include "html/designer/htmlerrorlist.h"

#include <gtest/gtest.h>

#include "html/designer/markdesk.h"
#include "platform/hostkit/core/host.h"
#include "testing/startedunits.h"

namespace markdesk {
namespace {

// The units are declared after the host, so they start once it exists and stop before it is
// destroyed.
class HtmlErrorList : public ::testing::Test {
 protected:
  hostkit::TMessageServices& View() { return host.Messages(); }

  hostkit::THost host;
  ::testing::TStartedUnits units{PackageUnits(), "HTMLErrorManager"};
};

TEST_F(HtmlErrorList, MessagesCarryTheirFileAndPlace) {
  THTMLErrorMgr& errors = HTMLErrorMgr();
  // The spaces around the text are dropped on the way to the view, where it arrives as "first".
  errors.AddFormatterError(u"a.html", u"[HTML]", 3, 7, u"  first  ");
  errors.AddFormatterError(u"b.html", u"[HTML]", 9, 1, u"second");
  // Formatter errors are held back until they are posted, unlike the tool messages of the next
  // test.
  EXPECT_TRUE(View().FileMessages().empty());
  errors.PostFormatterErrors();
  using M = hostkit::TMessageServices::TFileMessage;
  // Read after posting, since the posted messages must carry this same group.
  const Integer group = errors.MsgGroup();
  EXPECT_EQ(View().FileMessages(), (std::vector<M>{{group, u"a.html", u"[HTML]", u"first", 3, 7},
                                                   {group, u"b.html", u"[HTML]", u"second", 9, 1}}));
  EXPECT_EQ(View().LinesOf(sHTMLViewErrors), (std::vector<String>{u"first", u"second"}));
  EXPECT_EQ(View().ShownGroup(), group);
  EXPECT_TRUE(errors.HasErrors());
  // Posted once: nothing is left pending.
  errors.PostFormatterErrors();
  // Still two; a second delivery of the pending errors would make it four.
  EXPECT_EQ(View().FileMessages().size(), 2u);
}

// Clearing keeps the group but empties it; closing the tab removes it, and
// the next message makes a new group.
TEST_F(HtmlErrorList, ClearingKeepsTheGroupAndClosingEndsIt) {
  THTMLErrorMgr& errors = HTMLErrorMgr();
  errors.AddToolMessage(u"a.html", u"bad", u"", 1, 1);
  const Integer group = errors.MsgGroup();
  ClearHTMLErrorMgr();
  EXPECT_FALSE(errors.HasErrors());
  EXPECT_TRUE(View().HasMessageGroup(group));
  EXPECT_TRUE(View().LinesOf(sHTMLViewErrors).empty());
  errors.CloseErrorTab();
  EXPECT_FALSE(View().HasMessageGroup(group));
  // -1 stands for having no group, so HasMessageGroup must not be asked with it as if it were one.
  EXPECT_EQ(errors.MsgGroup(), -1);
  errors.AddToolMessage(u"a.html", u"again", u"", 2, 1);
  // The new group gets a number of its own, so a number kept from before the closing does not name
  // it.
  EXPECT_NE(errors.MsgGroup(), group);
  EXPECT_TRUE(View().HasMessageGroup(errors.MsgGroup()));
  FreeHTMLErrorMgr();
  // Freeing the manager also takes its notifier out of the view, which would otherwise keep
  // calling it.
  EXPECT_EQ(View().MessageNotifierCount(), 0);
}

}  // namespace
}  // namespace markdesk
