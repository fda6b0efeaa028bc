// The palette's groups and items, and what a drag from it carries.
#include <gtest/gtest.h>

#include "platform/hostkit/core/toolpalette_dragdrop.h"

namespace hostkit {
namespace {

// An item whose drag carries Unicode text.
class TTextItem : public rtl::TImplements<TBasePaletteItem, IWJEPaletteOleDragItem> {
 public:
  TTextItem() { FName = u"text"; }
  win::FORMATETC GetFormatEtc() override {
    win::FORMATETC format;
    // Only the format's identifier is set here, and it is the one field IsFormatSupported
    // compares.
    format.cfFormat = kUnicodeText;
    return format;
  }
  bool IsFormatSupported(const win::FORMATETC& Format) override { return Format.cfFormat == kUnicodeText; }
  bool GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) override {
    // A refused format returns before Medium is touched.
    if (!IsFormatSupported(Format)) return false;
    Medium.hGlobal = win::GlobalBlockOfText(u"片段");
    return true;
  }
  static constexpr win::CLIPFORMAT kUnicodeText = 13;
};

TEST(ToolPalette, GroupsHoldItemsAndGroupsFoundByIdentifier) {
  TToolPaletteServices palette;
  TPaletteGroup& group = palette.BaseGroup().AddGroup(u"HTML成员", u"HtmlSnippletsGroup");
  const rtl::ComPtr<IWJEPaletteItem> item(new TTextItem);
  group.AddItem(item);
  palette.ItemAdded(item);
  // The lookup goes by the identifier, not the caption, and ignores letter case: the group added
  // as "HtmlSnippletsGroup" is found in all lower case.
  EXPECT_EQ(palette.BaseGroup().FindGroup(u"htmlsnippletsgroup"), &group);
  EXPECT_EQ(group.Items().size(), 1u);
  // AddItem and ItemAdded together count as one addition, not two.
  EXPECT_EQ(palette.ItemsAddedCount(), 1);
  palette.SetSelectedTool(item);
  EXPECT_EQ(palette.GetSelectedTool(), item);
  palette.ClearSelectedTool();
  EXPECT_FALSE(palette.GetSelectedTool());
  EXPECT_TRUE(palette.BaseGroup().RemoveGroup(u"HtmlSnippletsGroup"));
  // The same spelling the group was added under now finds nothing, so the nullptr comes from the
  // removal and not from a mismatch of names.
  EXPECT_EQ(palette.BaseGroup().FindGroup(u"HtmlSnippletsGroup"), nullptr);
}

TEST(ToolPalette, APaletteDragCarriesTheItemAndItsData) {
  const rtl::ComPtr<IWJEPaletteItem> item(new TTextItem);
  const rtl::ComPtr<TPaletteDragDataObject> data(new TPaletteDragDataObject(nullptr, item));
  EXPECT_EQ(data->GetDragItem(), item);
  win::FORMATETC format;
  format.cfFormat = TTextItem::kUnicodeText;
  win::STGMEDIUM medium;
  // An assertion that ends the test on failure, since the next check reads the block that this
  // call puts in medium.
  ASSERT_EQ(data->GetData(format, medium), rtl::S_OK);
  EXPECT_EQ(win::TextOfGlobalBlock(medium.hGlobal), u"片段");
  format.cfFormat = win::CF_HDROP;
  // The item answers for Unicode text alone, so a request for a file list is refused, and the drag
  // is not taken for a file drop either.
  EXPECT_EQ(data->QueryGetData(format), win::DV_E_FORMATETC);
  EXPECT_FALSE(TOpenFileDragTarget::IsFileDrop(data.get()));
  // Packing and unpacking keep the order of the names and their non-ASCII characters.
  EXPECT_EQ(FileDropNames(FileDropBlock({u"/a/页.htm", u"b.html"})),
            (std::vector<rtl::String>{u"/a/页.htm", u"b.html"}));
}

TEST(ToolPalette, TheDropSourceDropsOnReleaseAndGivesUpOnEscape) {
  const rtl::ComPtr<TDropSource> source(new TDropSource(-12, -13, -23));
  // Escape not pressed and the left button still down: the drag goes on.
  EXPECT_EQ(source->QueryContinueDrag(win::FALSE, win::MK_LBUTTON), rtl::S_OK);
  EXPECT_EQ(source->QueryContinueDrag(win::FALSE, 0), win::DRAGDROP_S_DROP);
  // Escape cancels even while the button is held, the state that let the drag go on above.
  EXPECT_EQ(source->QueryContinueDrag(win::TRUE, win::MK_LBUTTON), win::DRAGDROP_S_CANCEL);
}

}  // namespace
}  // namespace hostkit
