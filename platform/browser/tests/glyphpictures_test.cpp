// The glyph pictures a package declares, read back from the "res://"
// addresses its glyph table names.
#include "platform/browser/glyphpictures.h"

#include <gtest/gtest.h>

#include "platform/browser/glyphtable.h"
#include "platform/win/modules.h"
#include "platform/win/resources.h"

namespace browser {
namespace {

// Each test runs with one registered module that owns the pictures. The module is registered first
// because the pictures are attached through the handle looked up by its name. TearDown goes the
// other way round: the resources go while that name still yields a handle.
class GlyphPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::RegisterLoadedModule(kModule);
    RegisterGlyphPictures(win::GetModuleHandle(kModule));
  }
  void TearDown() override {
    win::UnregisterModuleResources(win::GetModuleHandle(kModule));
    win::UnregisterLoadedModule(kModule);
  }
  static constexpr const char16_t* kModule = u"glyphowner.qpl";
};

TEST_F(GlyphPicturesTest, EachGlyphOfTheTableReadsBackFromItsAddress) {
  struct Case {
    const char16_t* tag;
    const char16_t* image;
    rtl::Integer width;
    rtl::Integer notchX;  // a pixel of the notch; -1 for none
  };
  const Case cases[] = {
      {u"a", u"anchor", 20, -1},    {u"div", u"divbgn", 43, 35},      {u"div", u"divend", 43, 7},
      {u"form", u"formend", 43, 7}, {u"p", u"pbgn", 20, 12},          {u"span", u"spanend", 43, 7},
      {u"style", u"style", 20, -1}, {u"unknown", u"unknown", 23, -1}, {u"comment", u"comment", 20, -1},
  };
  TGlyphTable table;
  for (const Case& c : cases) {
    // The address spells the module GlyphOwner.qpl while the fixture registers glyphowner.qpl, so
    // the lookup has to ignore case.
    table.Add({c.tag, rtl::String(u"res://GlyphOwner.qpl/GIFS/") + c.image, kGlyphTagOpen, 3, 3, 0, c.width, 15});
  }
  // Entries are expected in the order they were added, which is what pairs entry i with cases[i].
  for (std::size_t i = 0; i < table.Entries().size(); ++i) {
    const Case& c = cases[i];
    pantil::TBitmap picture;
    LoadResPicture(table.Entries()[i].ImageURL, picture);
    ASSERT_EQ(picture.Width(), c.width) << i;
    ASSERT_EQ(picture.Height(), 15);
    // The corner pixel gives the frame colour. The opposite corner must share it and the pixel one
    // step inside must not, so a blank picture fails.
    const pantil::TColor frame = picture.Canvas().Pixels(0, 0);
    EXPECT_EQ(picture.Canvas().Pixels(c.width - 1, 14), frame);
    EXPECT_NE(picture.Canvas().Pixels(1, 1), frame);
    if (c.notchX >= 0) {
      EXPECT_EQ(picture.Canvas().Pixels(c.notchX, 7), frame) << i;
    }
  }
}

TEST_F(GlyphPicturesTest, AddressesThatNameNoPictureAreRefused) {
  pantil::TBitmap picture;
  // The odd 2 by 2 size is a marker: the last check reads it to see that a failed load left the
  // bitmap alone.
  picture.SetSize(2, 2);
  for (const char16_t* url : {u"http://x/GIFS/BR", u"res://glyphowner.qpl/GIFS/NOSUCH", u"res://other.qpl/GIFS/BR",
                              u"res://glyphowner.qpl/GIFS", u"res://glyphowner.qpl/GIFS/"}) {
    EXPECT_THROW(LoadResPicture(url, picture), pantil::EResNotFound);
  }
  // A resource that is no picture.
  win::RegisterModuleResource(win::GetModuleHandle(kModule), u"GIFS", u"TEXT", {'a', 'b', 'c'});
  // The resource exists here, so the lookup succeeds and the error comes from its three bytes,
  // hence another exception type.
  EXPECT_THROW(LoadResPicture(u"res://glyphowner.qpl/GIFS/TEXT", picture), pantil::EInvalidGraphic);
  EXPECT_EQ(picture.Width(), 2);
}

}  // namespace
}  // namespace browser
