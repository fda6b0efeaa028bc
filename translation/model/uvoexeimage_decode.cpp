// How items of the common resource types decode themselves: icon and cursor
// groups into their images, images into icon files, bitmaps into bitmap
// files, string tables and menus into resource-script lines.
#include <map>

#include "platform/formats/dib.h"
#include "platform/formats/icondir.h"
#include "platform/pantil/graphics.h"
#include "platform/rtl/format.h"
#include "platform/rtl/stringlist.h"
#include "platform/win/codepages.h"
#include "translation/model/uvoexeimage.h"

namespace uvobase {

namespace {

// In a menu item's flags this bit marks a submenu: such an item carries no id word, and the items
// after it belong to the new level.
constexpr Word kPopup = 0x10;
// This bit marks the last item of its level, so the level closes right after that item.
constexpr Word kEndOfLevel = 0x80;
constexpr std::size_t kMenuHeaderSize = 4;
// Real menus nest a handful of levels; a deeper one is damaged, and refusing
// it keeps the indentation of the lines from growing with the data.
constexpr Integer kMaxMenuNesting = 64;

constexpr std::size_t kBitmapFileHeaderSize = 14;
// Cursor data opens with two words for the hot spot, ahead of the image itself.
constexpr std::size_t kCursorHotSpotSize = 4;
constexpr std::size_t kStringsPerTable = 16;

// The reader over an item's own data reports damage as the image would.
TBoundedReader<EExeError> DataReader(std::span<const Byte> data, const String& problem) {
  return TBoundedReader<EExeError>(data, problem.c_str());
}

// Reads count UTF-16 code units stored low byte first, so the bytes 41 00 become "A". The count is
// in characters, not bytes, and a zero count gives an empty string.
String ReadChars(const TBoundedReader<EExeError>& in, std::size_t offset, std::size_t count) {
  const auto bytes = in.Bytes(offset, count * 2);
  String text(count, u'\0');
  for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<Char>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return text;
}

// Turns control characters, quotes and backslashes into escapes, so that a string stays on one
// line between its quotes. Characters above 0xFF pass through unchanged.
String EscapeStringTableText(const String& text) {
  String out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    switch (c) {
      case 0:
        out += u"\\0";
        break;
      case 7:
        out += u"\\a";
        break;
      case 8:
        out += u"\\b";
        break;
      case 9:
        out += u"\\t";
        break;
      case 10:
        out += u"\\n";
        break;
      case 11:
        out += u"\\v";
        break;
      case 12:
        out += u"\\f";
        break;
      case 13:
        out += u"\\r";
        break;
      case u'"':
        out += u"\\\"";
        break;
      case u'\\':
        out += u"\\\\";
        break;
      default:
        if (c < 32) {
          // Control characters without a letter escape become two hex digits, so 1 gives \x01.
          out += Format(u"\\x%2.2x", {Integer{c}});
        } else if (c <= 0xFF && win::IsDBCSLeadByte(static_cast<win::BYTE>(c))) {
          // A lead byte keeps the character after it as it is.
          out += c;
          // The extra step of i carries the next character past the switch, so a backslash or
          // quote after a lead byte is not escaped. The bounds test covers a lead byte that ends
          // the text.
          if (i + 1 < text.size()) out += text[++i];
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace

// --- Groups ------------------------------------------------------------------

TResourceList* TIconResource::GetResourceList() {
  // The list is made on the first call and kept in FList for later ones. Its owner is the list
  // holding this group, not the group itself.
  if (FList == nullptr) FList = new TIconResourceList(&OwnerList(), Data(), &Image());
  return FList;
}

TResourceList* TCursorResource::GetResourceList() {
  if (FList == nullptr) FList = new TCursorResourceList(&OwnerList(), Data(), &Image());
  return FList;
}

TGroupResourceList::TGroupResourceList(TComponent* AOwner, std::span<const Byte> GroupData, TExeImage* AExeImage,
                                       TResourceItem* AImages)
    : TResourceList(AOwner, 0, AExeImage), FGroupData(GroupData), FImages(AImages) {}

// The icon type item is copied from the image at this moment. If the image has none yet, FImages
// stays null and the list comes out empty.
TIconResourceList::TIconResourceList(TComponent* AOwner, std::span<const Byte> GroupData, TExeImage* AExeImage)
    : TGroupResourceList(AOwner, GroupData, AExeImage, AExeImage->FIconResources) {}

TCursorResourceList::TCursorResourceList(TComponent* AOwner, std::span<const Byte> GroupData, TExeImage* AExeImage)
    : TGroupResourceList(AOwner, GroupData, AExeImage, AExeImage->FCursorResources) {}

// Matches the group's entries to the individual images by numeric id. The images are borrowed from
// the type list, and each match also receives its group entry, which changes the name it reports.
const std::vector<TResourceItem*>& TGroupResourceList::List() {
  if (FListBuilt) return FList;
  FListBuilt = true;
  if (FImages == nullptr) return FList;
  const auto in = DataReader(FGroupData, Problem());
  const Word count = in.U16(4);
  // Checks the whole entry table against the group's data first, so a count too large for it fails
  // before an image is touched.
  in.Require(TIconHeader::Size, std::size_t{count} * TIconResInfo::Size);
  if (!FImages->IsList()) in.Fail();
  // Names are unique within a directory; an image that shares one is damaged.
  std::map<Word, TIconResEntry*> images;
  for (TResourceItem* item : FImages->GetResourceList()->List()) {
    const std::optional<Word> ordinal = item->NumericName();
    // Images named by a string have no ordinal and are left out, since a group refers to its
    // images by number. The cast relies on the type list having built its items as TIconResEntry
    // or a class derived from it.
    if (ordinal && !images.emplace(*ordinal, static_cast<TIconResEntry*>(item)).second) in.Fail();
  }
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t entry = TIconHeader::Size + index * TIconResInfo::Size;
    // The last word of a group entry, at offset 12, is the id of the image it describes.
    const auto found = images.find(in.U16(entry + 12));
    // An entry whose image is absent is skipped, so the list can be shorter than the group's
    // count.
    if (found == images.end()) continue;
    // This is a view into the group's data, not a copy. An image named by two groups keeps the
    // entry of the group listed last.
    found->second->FResInfo = in.Bytes(entry, TIconResInfo::Size);
    FList.push_back(found->second);
  }
  return FList;
}

// --- Icon and cursor images ----------------------------------------------------

String TIconResEntry::GetName() const {
  if (!FResInfo) return TResourceItem::GetName();
  const auto info = *FResInfo;
  // The first three bytes of an icon's group entry are its width, height and colour count.
  return Format(u"%d X %d %d Colors", {Integer{info[0]}, Integer{info[1]}, Integer{info[2]}});
}

String TCursorResEntry::GetName() const {
  if (!FResInfo) return TResourceItem::GetName();
  const auto in = DataReader(*FResInfo, Problem());
  const Integer width = in.U16(0);
  // Cursor entries hold words where icon entries hold bytes. The width is printed for both
  // dimensions, because the stored height of a cursor counts the colour and mask images together.
  return Format(u"%d X %d %d Bit(s)", {width, width, Integer{in.U16(6)}});
}

namespace {

// An icon file of one image made from an icon or cursor resource (a cursor's
// hot spot is dropped: the icon file form has no place for it).
std::unique_ptr<pantil::TIcon> IconFromResource(std::span<const Byte> data, bool isIcon, const String& problem) {
  auto in = DataReader(data, problem);
  // From here on the reader covers the image without the hot spot, so the offsets below are the
  // same for icons and cursors.
  const std::span<const Byte> image = isIcon ? data : in.Bytes(kCursorHotSpotSize, data.size() - kCursorHotSpotSize);
  in = DataReader(image, problem);
  Cardinal width = 0;
  Cardinal height = 0;
  Word bitCount = 0;
  static constexpr Byte kPngSignature[] = {0x89, 'P', 'N', 'G'};
  if (image.size() >= 4 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), image.begin())) {
    // PNG stores its numbers high byte first, unlike the rest of the image file.
    const auto big = [&in](std::size_t at) {
      const auto b = in.Bytes(at, 4);
      return Cardinal{b[0]} << 24 | Cardinal{b[1]} << 16 | Cardinal{b[2]} << 8 | b[3];
    };
    // Eight signature bytes, the chunk's length and its type come before the PNG width, which puts
    // it at 16 and the height at 20.
    width = big(16);
    height = big(20);
    bitCount = 32;
  } else {
    formats::TDibHeader header;
    try {
      header = formats::ReadDibHeader(formats::TFieldReader(image));
    } catch (const formats::EFormatError&) {
      // A header the format reader refuses is reported as damage to the executable image, so
      // callers have one exception type to handle.
      in.Fail();
    }
    width = static_cast<Cardinal>(header.Width);
    height = static_cast<Cardinal>(header.Height) / 2u;  // the colour and mask images are stacked
    bitCount = header.BitCount;
  }
  std::vector<Byte> file;
  formats::PutIconDirHeader(file, formats::kIconType, 1);
  // The size fields are single bytes in which 0 stands for 256 or more. The colour count is
  // likewise 0 from 8 bits up: 4 bits give 16, while 256 would not fit.
  formats::PutIconDirEntry(
      file, {static_cast<Byte>(width >= 256 ? 0 : width), static_cast<Byte>(height >= 256 ? 0 : height),
             static_cast<Byte>(bitCount < 8 ? 1u << bitCount : 0), 1, bitCount, static_cast<Cardinal>(image.size()),
             static_cast<Cardinal>(formats::IconDirSize(1))});
  file.insert(file.end(), image.begin(), image.end());
  TMemoryStream stream;
  stream.WriteBuffer(file.data(), static_cast<Integer>(file.size()));
  stream.SetPosition(0);
  auto icon = std::make_unique<pantil::TIcon>();
  // Loading the assembled file makes the icon class check the image, and its refusal becomes the
  // image's own error.
  try {
    icon->LoadFromStream(stream);
  } catch (const pantil::EInvalidGraphic&) {
    in.Fail();
  }
  return icon;
}

}  // namespace

void TIconResEntry::SaveToStream(TStream& Stream) const {
  // The resource type tells whether a hot spot has to be removed from the front of the data.
  IconFromResource(Data(), GetResourceType() == rtIconEntry, Problem())->SaveToStream(Stream);
}

void TIconResEntry::AssignTo(TPersistent& Dest) const {
  auto* picture = dynamic_cast<pantil::TPicture*>(&Dest);
  // Destinations other than a picture are left to the base class.
  if (picture == nullptr) return TResourceItem::AssignTo(Dest);
  picture->SetIcon(*IconFromResource(Data(), GetResourceType() == rtIconEntry, Problem()));
}

// --- Bitmaps ---------------------------------------------------------------------

void TBitMapResource::SaveToStream(TStream& Stream) const {
  const std::span<const Byte> data = Data();
  const auto in = DataReader(data, Problem());
  Cardinal headerAndPalette = 0;
  // The header's own size field tells the two forms apart. The newer one has 4-byte palette
  // entries and may state their number at offset 32, with 0 meaning the default for the bit depth;
  // the older one has 3-byte entries and no such field.
  if (in.U32(0) == formats::kBitmapInfoHeaderSize) {
    const Cardinal used = in.U32(32);
    headerAndPalette = formats::kBitmapInfoHeaderSize + 4 * (used != 0 ? used : formats::DefaultColors(in.U16(14)));
  } else {
    headerAndPalette = formats::kBitmapCoreHeaderSize + 3 * formats::DefaultColors(in.U16(10));
  }
  std::vector<Byte> header;
  PutU16(header, 0x4D42);  // "BM"
  PutU32(header, static_cast<Cardinal>(data.size() + kBitmapFileHeaderSize));
  PutU16(header, 0);
  PutU16(header, 0);
  // The offset of the pixels from the start of the file: with a 40-byte header and 16 stated
  // colours it is 14 + 40 + 64 = 118.
  PutU32(header, static_cast<Cardinal>(kBitmapFileHeaderSize + headerAndPalette));
  Stream.WriteBuffer(header.data(), static_cast<Integer>(header.size()));
  TResourceItem::SaveToStream(Stream);
}

void TBitMapResource::AssignTo(TPersistent& Dest) const {
  auto* picture = dynamic_cast<pantil::TPicture*>(&Dest);
  if (picture == nullptr) return TResourceItem::AssignTo(Dest);
  TMemoryStream stream;
  // The picture is loaded through the bitmap file form, so the stream must be rewound before
  // reading.
  SaveToStream(stream);
  stream.SetPosition(0);
  try {
    picture->Bitmap().LoadFromStream(stream);
  } catch (const pantil::EInvalidGraphic&) {
    Damaged();
  }
}

// --- String tables -----------------------------------------------------------------

void TStringResource::AssignTo(TPersistent& Dest) const {
  auto* strings = dynamic_cast<TStrings*>(&Dest);
  if (strings == nullptr) return TResourceItem::AssignTo(Dest);
  // String tables are numbered: block n holds the strings (n - 1) * 16 on.
  const std::optional<Word> block = NumericName();
  // The string ids are computed from the block number, so a table named by a string cannot be
  // decoded.
  if (!block) Damaged();
  const auto in = DataReader(Data(), Problem());
  // Everything is decoded before the list changes, so a damaged table
  // leaves it as it was.
  std::vector<String> lines;
  std::size_t at = 0;
  for (std::size_t index = 0; index < kStringsPerTable; ++index) {
    // Strings are stored as a length word followed by that many characters, with no terminator. An
    // unused slot is a zero length, taking two bytes.
    const Word length = in.U16(at);
    const String text = ReadChars(in, at + 2, length);
    at += 2 + std::size_t{length} * 2;
    // An empty slot gives no line but still uses up its id, because the id comes from index.
    if (text.empty()) continue;
    // Block 7, index 3 gives (7 - 1) * 16 + 3 = 99.
    const Integer id = (Integer{*block} - 1) * static_cast<Integer>(kStringsPerTable) + static_cast<Integer>(index);
    lines.push_back(Format(u"%d,  \"%s\"", {id, EscapeStringTableText(text)}));
  }
  strings->WithUpdate([&] {
    strings->Clear();
    for (const String& line : lines) strings->Add(line);
  });
}

// --- Menus -----------------------------------------------------------------------------

void TMenuResource::AssignTo(TPersistent& Dest) const {
  auto* strings = dynamic_cast<TStrings*>(&Dest);
  if (strings == nullptr) return TResourceItem::AssignTo(Dest);
  const std::span<const Byte> data = Data();
  const auto in = DataReader(data, Problem());
  in.Require(0, kMenuHeaderSize);
  std::vector<String> lines;
  Integer nestLevel = 0;
  // The level can drop below zero, since the last top-level item also carries the end flag.
  // Without the clamp, the cast would turn that into a huge length.
  const auto indent = [&nestLevel] { return String(static_cast<std::size_t>(std::max(nestLevel, 0)) * 2, u' '); };
  // Items follow one another without a count, so the loop runs to the end of the data. A popup
  // "File" holding a last item "Exit" with id 101 gives POPUP "File", then the indented MENUITEM
  // "Exit",  101, then ENDPOPUP back at the outer indentation.
  for (std::size_t at = kMenuHeaderSize; at < data.size();) {
    const Word flags = in.U16(at);
    at += 2;
    const bool popup = (flags & kPopup) != 0;
    Integer id = 0;
    if (!popup) {
      id = in.U16(at);
      at += 2;
    }
    String text;
    // The text runs up to a zero word, which the step after the loop passes over.
    for (Word c = in.U16(at); c != 0; c = in.U16(at)) {
      text += static_cast<Char>(c);
      at += 2;
    }
    at += 2;
    if (text.empty())
      lines.push_back(indent() + u"MENUITEM SEPARATOR");
    else if (popup)
      lines.push_back(indent() + u"POPUP \"" + text + u"\"");
    else
      lines.push_back(indent() + Format(u"MENUITEM \"%s\",  %d", {text, id}));
    if (flags & kEndOfLevel) {
      // The level drops before the line is made, so ENDPOPUP lines up with its POPUP.
      --nestLevel;
      lines.push_back(indent() + u"ENDPOPUP");
    }
    // The level rises after the popup's own line, so its children are indented and it is not. The
    // 65th level open at once is refused.
    if (popup && ++nestLevel > kMaxMenuNesting) in.Fail();
  }
  // The list is replaced after the whole menu has been decoded, so damage found on the way leaves
  // it unchanged.
  strings->WithUpdate([&] {
    strings->Clear();
    for (const String& line : lines) strings->Add(line);
  });
}

}  // namespace uvobase
