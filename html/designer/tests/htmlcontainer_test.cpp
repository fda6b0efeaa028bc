#include "html/designer/htmlcontainer.h"

#include <gtest/gtest.h>

#include "platform/pantil/menus.h"
#include "testing/answerer.h"

namespace markdesk {
namespace {

// A page node asked by another menu than the tree's puts its items, after
// the file node's own, before the item it is given.
TEST(HTMLContainer, APageNodesItemsGoBeforeTheItemGiven) {
  testing::ApplicationScope app;
  pantil::TPopupMenu menu(nullptr);
  auto* first = new pantil::TMenuItem(&menu);
  first->SetCaption(u"first");
  auto* last = new pantil::TMenuItem(&menu);
  last->SetCaption(u"last");
  menu.Items()->Add(first);
  menu.Items()->Add(last);
  const auto node = rtl::MakeInterfaced<THTMLContainer>(u"index.htm", u"HTMLTool", nullptr, nullptr);
  node->AddMenuItems(menu, last);
  std::vector<String> captions;
  for (rtl::Integer i = 0; i < menu.Items()->Count(); ++i) captions.push_back(menu.Items()->Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<String>{u"first", hostkit::sOpenNodeCaption, u"-", sShowMarkupCaption,
                                           sShowDesignerCaption, u"last"}));
}

}  // namespace
}  // namespace markdesk
