/*
 * Draws the tag glyphs pixel by pixel from a table, encodes them as GIF and hands the bytes to a
 * module as resources; the other direction takes an address apart, finds the resource it names and
 * decodes it into a bitmap. The two halves share no state, only the resource type and names under
 * which the pictures are registered. In loading, a malformed address, an unknown module and a
 * missing resource all end in NotFound, before the bitmap is touched.
 */
#include "platform/browser/glyphpictures.h"

#include "platform/pantil/graphics_webimages.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/modules.h"
#include "platform/win/resources.h"

namespace browser {

namespace {

enum class Notch { None, Right, Left };

struct GlyphPicture {
  const char16_t* Name;
  rtl::Integer Width;
  pantil::TColor Fill;
  Notch Side;
};

constexpr rtl::Integer kGlyphHeight = 15;
constexpr pantil::TColor kFrame = pantil::RGB(64, 64, 64);

constexpr GlyphPicture kGlyphPictures[] = {
    {u"ANCHOR", 20, pantil::RGB(255, 255, 160), Notch::None},
    {u"BR", 20, pantil::RGB(224, 224, 224), Notch::None},
    {u"SCRIPT", 20, pantil::RGB(255, 200, 200), Notch::None},
    {u"COMMENT", 20, pantil::RGB(200, 255, 200), Notch::None},
    {u"DIVBGN", 43, pantil::RGB(200, 220, 255), Notch::Right},
    {u"DIVEND", 43, pantil::RGB(200, 220, 255), Notch::Left},
    {u"FORMBGN", 43, pantil::RGB(255, 220, 180), Notch::Right},
    {u"FORMEND", 43, pantil::RGB(255, 220, 180), Notch::Left},
    {u"PBGN", 20, pantil::RGB(230, 230, 255), Notch::Right},
    {u"PEND", 20, pantil::RGB(230, 230, 255), Notch::Left},
    {u"SPANBGN", 43, pantil::RGB(220, 255, 255), Notch::Right},
    {u"SPANEND", 43, pantil::RGB(220, 255, 255), Notch::Left},
    {u"STYLE", 20, pantil::RGB(255, 200, 255), Notch::None},
    {u"UNKNOWN", 23, pantil::RGB(192, 192, 192), Notch::None},
};

std::vector<win::BYTE> Draw(const GlyphPicture& Glyph) {
  pantil::TBitmap bitmap;
  bitmap.SetSize(Glyph.Width, kGlyphHeight);
  pantil::TCanvas& canvas = bitmap.Canvas();
  // The canvas keeps pixels that are set one by one.
  for (rtl::Integer y = 0; y < kGlyphHeight; ++y) {
    for (rtl::Integer x = 0; x < Glyph.Width; ++x) {
      const bool edge = x == 0 || y == 0 || x == Glyph.Width - 1 || y == kGlyphHeight - 1;
      canvas.SetPixels(x, y, edge ? kFrame : Glyph.Fill);
    }
  }
  // A triangle pointing into the element's content.
  if (Glyph.Side != Notch::None) {
    // Two mirrored halves grow from one pixel to five and meet at y = 7, the middle of the 15
    // rows. For a right notch on a width of 20, row 0 sets x = 12 at y = 3 and y = 11, and row 4
    // sets x = 12 to 16 at y = 7, so the tip points right. The left notch runs from x = 7 down to
    // 3.
    for (rtl::Integer row = 0; row < 5; ++row) {
      for (rtl::Integer col = 0; col <= row; ++col) {
        const rtl::Integer x = Glyph.Side == Notch::Right ? Glyph.Width - 8 + col : 7 - col;
        canvas.SetPixels(x, 3 + row, kFrame);
        canvas.SetPixels(x, 11 - row, kFrame);
      }
    }
  }
  rtl::TMemoryStream gif;
  pantil::SaveWebImageGIF(bitmap, gif);
  const auto* bytes = static_cast<const win::BYTE*>(gif.Memory());
  // The bytes are copied out because the stream that holds them ends with this function.
  return std::vector<win::BYTE>(bytes, bytes + gif.Size());
}

[[noreturn]] void NotFound(rtl::StringView URL) {
  throw pantil::EResNotFound(rtl::Format(u"Resource %s not found", {rtl::String(URL)}));
}

}  // namespace

void RegisterGlyphPictures(win::HMODULE Module) {
  for (const GlyphPicture& g : kGlyphPictures) win::RegisterModuleResource(Module, u"GIFS", g.Name, Draw(g));
}

void LoadResPicture(rtl::StringView URL, pantil::TBitmap& Bitmap) {
  constexpr rtl::StringView kScheme = u"res://";
  if (URL.size() < kScheme.size() || !rtl::SameText(URL.substr(0, kScheme.size()), kScheme)) NotFound(URL);
  // The module's name may hold no "/", the type neither; the name is the rest.
  const rtl::StringView path = URL.substr(kScheme.size());
  const std::size_t typeAt = path.find(u'/');
  // A missing first slash is passed on as npos, so the one test below catches either slash
  // missing, and an empty name too. For "a.bpl/GIFS/BR" typeAt is 5 and nameAt 10: the type is the
  // 4 characters from 6, the name starts at 11.
  const std::size_t nameAt = typeAt == rtl::StringView::npos ? typeAt : path.find(u'/', typeAt + 1);
  if (nameAt == rtl::StringView::npos || nameAt + 1 == path.size()) NotFound(URL);
  const win::HMODULE module = win::GetModuleHandle(rtl::String(path.substr(0, typeAt)));
  const win::HRSRC found = module != 0 ? win::FindResourceW(module, rtl::String(path.substr(nameAt + 1)),
                                                            rtl::String(path.substr(typeAt + 1, nameAt - typeAt - 1)))
                                       : 0;
  if (found == 0) NotFound(URL);
  rtl::TMemoryStream stream;
  stream.WriteBuffer(win::LockResource(win::LoadResource(module, found)),
                     static_cast<rtl::Integer>(win::SizeofResource(module, found)));
  // Writing left the position at the end; decoding has to start at the first byte.
  stream.SetPosition(0);
  pantil::LoadWebImage(stream, Bitmap);
}

}  // namespace browser
