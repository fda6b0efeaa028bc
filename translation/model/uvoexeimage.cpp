/*
 * Reads the resource tree of an executable straight from the mapped file. The constructor checks
 * the headers and notes where the section table lies; Resources then finds the .rsrc section and
 * creates the top list. Lists create their items when first asked, and an item opens the list
 * below it on demand. An item keeps just the file offset of its directory entry and reads
 * everything else through the image, so it is of no use without it.
 */
#include "translation/model/uvoexeimage.h"

#include <array>

#include "platform/formats/peimage.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/format.h"
#include "platform/rtl/lists.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvoexeimage_file.h"

namespace uvobase {

namespace {

constexpr std::size_t kDirectorySize = 16;
constexpr std::size_t kDirEntrySize = 8;
// In the first word of a directory entry this bit marks a name given as a string, in the second a
// subdirectory. The other 31 bits are then an offset from the start of the resource section.
constexpr Cardinal kHighBit = 0x80000000;

// Indexed by the numeric type id, 0 to 16; GetName and ResTypeStr show larger ids as numbers.
constexpr std::array<const char16_t*, 17> kTypeNames = {
    u"Unknown0", u"CursorEntry", u"Bitmap", u"IconEntry",    u"Menu",   u"Dialog",
    u"String",   u"FontDir",     u"Font",   u"Accelerators", u"RCData", u"MessageTable",
    u"Cursor",   u"Unknown13",   u"Icon",   u"Unknown15",    u"Version"};

// Changes ASCII letters only; the cast through unsigned char keeps bytes from 0x80 up from being
// sign-extended.
Char AsciiUpper(char c) {
  return static_cast<Char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c));
}

}  // namespace

// --- TExeImage -------------------------------------------------------------

TExeImage::TExeImage(TComponent* AOwner, const String& AFileName)
    : TComponent(AOwner), FFileName(AFileName), FProblem(Format(sExeResourceProblem, {AFileName})) {
  FFile = std::make_unique<TMappedFile>(AFileName, FProblem);
  try {
    const formats::TFieldReader in(FFile->Bytes());
    if (in.U16(0, "e_magic") != formats::kDosSignature) in.Invalid(0, 2, "e_magic");
    const formats::TPEHeaders headers = formats::ReadPEHeaders(in);
    // The section table follows the NT headers at their usual size, whatever
    // the file header says of the optional header's.
    in.Require(headers.PEOffset, headers.NtHeadersSize(), "NtHeaders");
    FNTHeader = headers.PEOffset;
    FSectionTable = headers.PEOffset + headers.NtHeadersSize();
    FSectionCount = headers.NumberOfSections;
  } catch (const formats::EFormatError&) {
    // Format errors end up in the reader's Fail, so a damaged header is reported with FProblem,
    // like damage found later in the resources.
    Reader().Fail();
  }
}

TExeImage::~TExeImage() = default;

TExeImage::TReader TExeImage::Reader() const {
  return TReader(FFile->Bytes(), FProblem.c_str());
}

// The first section with a matching name wins; Header is left untouched when there is none.
bool TExeImage::GetSectionHdr(const AnsiString& SectionName, TImageSectionHeader& Header) const {
  const formats::TFieldReader in(FFile->Bytes());
  for (std::size_t index = 0; index < FSectionCount; ++index) {
    formats::TSectionHeader section;
    try {
      section = formats::ReadSectionHeader(in, FSectionTable + index * formats::kSectionHeaderSize);
    } catch (const formats::EFormatError&) {
      Reader().Fail();
    }
    // Compared as a C string of at most eight characters.
    bool same = true;
    for (std::size_t i = 0; i < formats::kSectionNameSize && same; ++i) {
      const char wanted = i < SectionName.size() ? SectionName[i] : '\0';
      same = AsciiUpper(section.Name[i]) == AsciiUpper(wanted);
      // Where the wanted name ends, the section's must end too: ".RSRC" matches ".rsrc" but not
      // ".rsrc1". Of a wanted name longer than eight characters, the first eight count.
      if (wanted == '\0') break;
    }
    if (!same) continue;
    Header.Name = AnsiString(section.NameText());
    Header.VirtualSize = section.VirtualSize;
    Header.VirtualAddress = section.VirtualAddress;
    Header.SizeOfRawData = section.SizeOfRawData;
    Header.PointerToRawData = section.PointerToRawData;
    return true;
  }
  return false;
}

TResourceList& TExeImage::Resources() {
  if (FResourceList == nullptr) {
    TImageSectionHeader section;
    if (!GetSectionHdr(".rsrc", section)) throw EExeError(Format(sNoResources, {FFileName}));
    // The same place as a file offset and as an address in the loaded image. Both must be set
    // before any item is read, since SubDirectory and Data calculate with them.
    FResourceBase = section.PointerToRawData;
    FResourceRVA = section.VirtualAddress;
    FResourceList = new TResourceList(this, FResourceBase, this);
  }
  return *FResourceList;
}

// --- TResourceList ---------------------------------------------------------

TResourceList::TResourceList(TComponent* AOwner, std::size_t ResDirOfs, TExeImage* AExeImage)
    : TComponent(AOwner), FResDir(ResDirOfs), FExeImage(AExeImage) {
  if (AOwner == AExeImage) return;
  const auto* item = dynamic_cast<const TResourceItem*>(AOwner);
  if (item == nullptr) return;  // a group's list: it reads no directory
  const TResourceList& parent = item->OwnerList();
  // The tree shows two levels of directories; the third (languages) only
  // leads to the data. Deeper directories, or one that leads back to the
  // first level, belong to a damaged image.
  if (parent.FLevel != 0 || ResDirOfs == parent.FResDir) Image().Reader().Fail();
  FLevel = 1;
  const std::optional<Word> type = item->NumericName();
  // A type named by a string becomes -1, for which CreateItemFor takes the default and makes plain
  // items.
  FResType = type ? *type : -1;
}

Integer TResourceList::Count() {
  return static_cast<Integer>(List().size());
}

TResourceItem* TResourceList::GetResourceItem(Integer Index) {
  const auto& items = List();
  if (Index < 0 || static_cast<std::size_t>(Index) >= items.size())
    throw EListError(Format(u"List index out of bounds (%d)", {Index}));
  return items[static_cast<std::size_t>(Index)];
}

// The type of the list, not the entry itself, decides the class. The new item is owned by this
// list, which OwnerList relies on.
TResourceItem* TResourceList::CreateItemFor(std::size_t DirEntry) {
  switch (FResType) {
    case rtCursorEntry:
      return new TCursorResEntry(this, DirEntry);
    case rtBitmap:
      return new TBitMapResource(this, DirEntry);
    case rtIconEntry:
      return new TIconResEntry(this, DirEntry);
    case rtMenu:
      return new TMenuResource(this, DirEntry);
    case rtString:
      return new TStringResource(this, DirEntry);
    case rtCursor:
      return new TCursorResource(this, DirEntry);
    case rtIcon:
      return new TIconResource(this, DirEntry);
    default:
      return new TResourceItem(this, DirEntry);
  }
}

const std::vector<TResourceItem*>& TResourceList::List() {
  if (FListBuilt) return FList;
  const TExeImage::TReader in = Image().Reader();
  // Entries named by strings are counted at offset 12, numbered ones at 14; both kinds stand in
  // one table behind the header.
  const std::size_t count = std::size_t{in.U16(FResDir + 12)} + in.U16(FResDir + 14);
  // The whole table must lie in the file before anything is created for it.
  in.Require(FResDir + kDirectorySize, count * kDirEntrySize);
  for (std::size_t index = 0; index < count; ++index) {
    TResourceItem* item = CreateItemFor(FResDir + kDirectorySize + index * kDirEntrySize);
    // Ids are types on the first level only. The single cursor and icon images are kept in the
    // image instead of the list, so a directory with cursor images, icon images and bitmaps gives
    // a Count of 1.
    const std::optional<Word> id = FLevel == 0 ? item->NumericName() : std::nullopt;
    if (id == rtCursorEntry)
      Image().FCursorResources = item;
    else if (id == rtIconEntry)
      Image().FIconResources = item;
    else
      FList.push_back(item);
  }
  FListBuilt = true;
  return FList;
}

// --- TResourceItem ---------------------------------------------------------

TResourceItem::TResourceItem(TComponent* AOwner, std::size_t ADirEntry) : TComponent(AOwner), FDirEntry(ADirEntry) {}

// The cast is unchecked: an item must be created with a TResourceList as its owner.
TResourceList& TResourceItem::OwnerList() const {
  return *static_cast<TResourceList*>(Owner());
}

TExeImage& TResourceItem::Image() const {
  return OwnerList().Image();
}

void TResourceItem::Damaged() const {
  Reader().Fail();
}

std::optional<Word> TResourceItem::NumericName() const {
  const Cardinal name = Reader().U32(FDirEntry);
  if (name & kHighBit) return std::nullopt;
  return static_cast<Word>(name & 0xFFFF);
}

std::optional<std::size_t> TResourceItem::SubDirectory() const {
  const Cardinal target = Reader().U32(FDirEntry + 4);
  if (!(target & kHighBit)) return std::nullopt;
  // Directory offsets count from the section start: 0x80000030 with a base of 0x400 leads to file
  // offset 0x430.
  return Image().FResourceBase + (target & ~kHighBit);
}

// Looks one level down and judges by the first entry there: if it leads to a further directory,
// this item is a list. An entry that leads to data, or an empty directory, makes it a leaf.
bool TResourceItem::IsList() const {
  const std::optional<std::size_t> dir = SubDirectory();
  if (!dir) return false;
  const TExeImage::TReader in = Reader();
  if (in.U16(*dir + 12) + in.U16(*dir + 14) == 0) return false;
  return (in.U32(*dir + kDirectorySize + 4) & kHighBit) != 0;
}

// Follows the first entry of the subdirectory, so with several languages the first one listed
// supplies the data. Callers rule out a list beforehand, because the high bit is not masked off
// here.
std::size_t TResourceItem::DataEntry() const {
  const std::optional<std::size_t> dir = SubDirectory();
  const TExeImage::TReader in = Reader();
  if (!dir || in.U16(*dir + 12) + in.U16(*dir + 14) == 0) Damaged();
  return Image().FResourceBase + in.U32(*dir + kDirectorySize + 4);
}

// Groups are lists of their images but still have data, so these look at
// the directory structure and not at the virtual IsList.
std::span<const Byte> TResourceItem::Data() const {
  if (TResourceItem::IsList()) return {};
  const TExeImage::TReader in = Reader();
  const std::size_t entry = DataEntry();
  // The data entry holds a loaded address, not a file offset: with base 0x400, section address
  // 0x3000 and data at 0x3050 the bytes lie at 0x450. Int64 lets an address below the section show
  // as negative instead of wrapping round.
  const Int64 offset = static_cast<Int64>(Image().FResourceBase) + in.U32(entry) - Image().FResourceRVA;
  if (offset < 0) Damaged();
  return in.Bytes(static_cast<std::size_t>(offset), in.U32(entry + 4));
}

TResourceList* TResourceItem::GetResourceList() {
  if (!IsList()) throw EExeError(u"ResourceItem is not a list");
  // Created once and kept. Passing this item as owner is what lets the list's constructor find its
  // parent, level and type.
  if (FList == nullptr) FList = new TResourceList(this, *SubDirectory(), &Image());
  return FList;
}

TResourceItem* TResourceItem::GetResourceItem(Integer Index) {
  return GetResourceList()->GetResourceItem(Index);
}

String TResourceItem::GetName() const {
  const Cardinal name = Reader().U32(FDirEntry);
  if (!(name & kHighBit)) {
    const Word id = static_cast<Word>(name & 0xFFFF);
    // Id 2 reads "Bitmap" in the image's own top list and "2" elsewhere. The owner is tested as
    // well because a group's list leaves the constructor before its level is set.
    if (OwnerList().FLevel == 0 && OwnerList().Owner() == &Image() && id < kTypeNames.size()) return kTypeNames[id];
    return Format(u"%d", {Integer{id}});
  }
  const TExeImage::TReader in = Reader();
  const std::size_t at = Image().FResourceBase + (name & ~kHighBit);
  const Word length = in.U16(at);
  const auto chars = in.Bytes(at + 2, std::size_t{length} * 2);
  String text(length, u'\0');
  // The length counts UTF-16 units, each stored low byte first: 41 00 becomes "A".
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<Char>(chars[2 * i] | (chars[2 * i + 1] << 8));
  return text;
}

TResourceType TResourceItem::GetResourceType() const {
  // The -1 of a type named by a string comes out as 255, so ResTypeStr shows "255".
  return static_cast<TResourceType>(OwnerList().FResType & 0xFF);
}

String TResourceItem::ResTypeStr() const {
  const TResourceType type = GetResourceType();
  return type < kTypeNames.size() ? String(kTypeNames[type]) : Format(u"%d", {Integer{type}});
}

// For a list this is the directory's distance from the section start, for a leaf the address from
// its data entry; neither is a position in the file.
Integer TResourceItem::Offset() const {
  if (TResourceItem::IsList()) return static_cast<Integer>(*SubDirectory() - Image().FResourceBase);
  return Reader().I32(DataEntry());
}

Integer TResourceItem::Size() const {
  return static_cast<Integer>(Data().size());
}

// Points into the mapped file, so it must not be used after the image is gone.
const Byte* TResourceItem::RawData() const {
  return TResourceItem::IsList() ? nullptr : Data().data();
}

void TResourceItem::SaveToStream(TStream& Stream) const {
  const std::span<const Byte> data = Data();
  if (!data.empty()) Stream.WriteBuffer(data.data(), static_cast<Integer>(data.size()));
}

// Gathers the data in memory first, so the file is written in one call; a resource without data
// passes on zero bytes.
void TResourceItem::SaveToFile(const String& FileName) const {
  TMemoryStream stream;
  SaveToStream(stream);
  WriteFileAtomically(FileName, {static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())});
}

}  // namespace uvobase
