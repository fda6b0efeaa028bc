// The structure view of an HTML module: the tree it hands the host, and the
// jump from a node to the code editor.
#include "html/designer/htmlstructure.h"

#include <gtest/gtest.h>

#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmlregions.h"
#include "html/designer/markdesk.h"
#include "html/designer/tests/designertesting.h"
#include "platform/rtl/scopeguard.h"
#include "testing/startedunits.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;

class HtmlStructure : public ::testing::Test {
 protected:
  HtmlStructure() {
    host.host.Services().SetService(
        hostkit::IWQEStructureViewServices::IID,
        ComPtr<rtl::IInterface>(static_cast<hostkit::IWQEStructureViewServices*>(view.get())));
  }

  // The host's structure view follows the module: its handler gives the
  // explorer, which parses it.
  THTMLModuleExplorer& Show(hostkit::TDocModule& Doc) {
    view->ShowModule(host.host.Modules().FindModule(Doc.FileName()));
    THTMLModuleExplorer& explorer = HTMLModuleExplor();
    EXPECT_EQ(view->Context().get(), static_cast<hostkit::IWQEStructureContext*>(&explorer));
    EXPECT_EQ(explorer.ModuleFileName(), Doc.FileName());
    return explorer;
  }
  // The first node named Name below Node, depth first, as the view walks
  // the tree.
  static THTMLStructureNode* FindStructureNode(hostkit::IWQEStructureNode* Node, rtl::StringView Name) {
    THTMLStructureNode* adapter = AsHTMLStructureNode(Node);
    if (!adapter) return nullptr;
    if (rtl::SameText(adapter->Node()->Get_Name(), Name)) return adapter;
    Integer count = 0;
    EXPECT_EQ(Node->Get_ChildCount(count), rtl::S_OK);
    for (Integer i = 0; i < count; ++i) {
      ComPtr<hostkit::IWQEStructureNode> child;
      EXPECT_EQ(Node->Get_Child(i, child), rtl::S_OK);
      if (THTMLStructureNode* found = FindStructureNode(child.get(), Name)) return found;
    }
    return nullptr;
  }
  static hostkit::IWQEStructureNode* RootOf(THTMLModuleExplorer& Explorer) {
    ComPtr<hostkit::IWQEStructureNode> root;
    EXPECT_EQ(Explorer.GetRootStructureNode(0, root), rtl::S_OK);
    return root.get();
  }

  TDesignerHost host;
  const ComPtr<hostkit::TStructureViewServices> view = rtl::MakeInterfaced<hostkit::TStructureViewServices>();
  // Last, so that the explorer goes before the view and the host it shows.
  const testing::TStartedUnits units{PackageUnits(), "HTMLModuleExplorer"};
};

// Text of several bytes a character before the node: the block starts at
// the node's "<" as the editor counts characters, and spans its caption.
TEST_F(HtmlStructure, FocusingANodeSelectsItsTagAfterWideText) {
  hostkit::TDocModule& doc =
      host.Open(u"tree.html", "<html><body>\n  ä世😀 <table id=\"t1\"><tr><td>x</td></tr></table></body></html>");
  THTMLModuleExplorer& explorer = Show(doc);
  EXPECT_EQ(view->Changes(), 1);
  THTMLStructureNode* table = FindStructureNode(RootOf(explorer), u"table");
  ASSERT_NE(table, nullptr);
  String caption;
  table->Get_Caption(caption);
  EXPECT_EQ(caption, u"<table id=\"t1\">");
  // The selection timer runs again once the block moved.
  designertest::TCommandFormScope form;
  EXPECT_EQ(explorer.NodeFocused(table), rtl::S_OK);
  EXPECT_TRUE(form->SelectionTimer->Enabled());
  EXPECT_EQ(doc.BlockStart(), (hostkit::TWQECharPos{7, 2}));
  EXPECT_EQ(doc.BlockAfter(), (hostkit::TWQECharPos{7 + static_cast<Integer>(caption.size()), 2}));
  EXPECT_EQ(doc.CursorPos(), (hostkit::TWQEEditPos{8, 2}));
}

// A node far along a line longer than 32,767 characters: the cursor stands
// at its column, not at a wrapped one.
TEST_F(HtmlStructure, FocusingANodeFarAlongALongLine) {
  hostkit::TDocModule& doc = host.Open(u"long.html", "<html><body>" + std::string(40000, 'x') +
                                                         "<table id=\"t1\"><tr><td>x</td></tr></table></body></html>");
  THTMLModuleExplorer& explorer = Show(doc);
  THTMLStructureNode* table = FindStructureNode(RootOf(explorer), u"table");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(explorer.NodeFocused(table), rtl::S_OK);
  EXPECT_EQ(doc.BlockStart(), (hostkit::TWQECharPos{40012, 1}));
  EXPECT_EQ(doc.CursorPos(), (hostkit::TWQEEditPos{40013, 1}));
}

TEST_F(HtmlStructure, TheRootsAndTheirBounds) {
  hostkit::TDocModule& doc = host.Open(u"roots.html", "<p>a</p>");
  THTMLModuleExplorer& explorer = Show(doc);
  Integer count = 0;
  EXPECT_EQ(explorer.Get_RootNodeCount(count), rtl::S_OK);
  EXPECT_EQ(count, 1);
  ComPtr<hostkit::IWQEStructureNode> none;
  EXPECT_EQ(explorer.GetRootStructureNode(1, none), rtl::S_OK);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(explorer.GetRootStructureNode(-1, none), rtl::S_OK);
  EXPECT_EQ(none, nullptr);
  // A new parse replaces the root, never adds a second one.
  explorer.Parse();
  explorer.Get_RootNodeCount(count);
  EXPECT_EQ(count, 1);
}

// While the Design view is active the tree stays as it was.
TEST_F(HtmlStructure, TheDesignViewActiveKeepsTheTree) {
  hostkit::TDocModule& doc = host.Open(u"active.html", "<p>a</p>");
  THTMLModuleExplorer& explorer = Show(doc);
  host.host.Palette().AddToolPaletteContext(sHTMLDesignerActiveContext);
  const rtl::TScopeExit off([&] { host.host.Palette().RemoveToolPaletteContext(sHTMLDesignerActiveContext); });
  hostkit::IWQEStructureNode* before = RootOf(explorer);
  explorer.Parse();
  EXPECT_EQ(RootOf(explorer), before);
  EXPECT_EQ(view->Changes(), 1);
}

}  // namespace
}  // namespace markdesk
