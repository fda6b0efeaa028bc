// A design package's flags read from its file: the file is mapped as data and
// its exported descriptor found through the dynamic symbol table, so nothing
// of the package runs before it is accepted.
#include "translation/forms/uvoformoptionpage_image.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/rtl/boundedreader.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"

namespace mfm160 {

namespace {

using TImageReader = TBoundedReader<EDesignPackageError>;

const String sNotADesignPackage = u"%s is not a design package";

constexpr Cardinal kSectionDynamicSymbols = 11;
constexpr Cardinal kSectionNoBits = 8;

UInt64 U64(const TImageReader& Reader, UInt64 Offset) {
  if (Offset > Reader.Size()) Reader.Fail();
  const auto at = static_cast<std::size_t>(Offset);
  return Reader.U32(at) | (static_cast<UInt64>(Reader.U32(at + 4)) << 32);
}

// Offset + Index * Size, refused when it cannot lie inside the file.
UInt64 Entry(const TImageReader& Reader, UInt64 Offset, UInt64 Index, UInt64 Size) {
  if (Size != 0 && Index > (Reader.Size() / Size)) Reader.Fail();
  const UInt64 at = Offset + Index * Size;
  if (at < Offset || at > Reader.Size()) Reader.Fail();
  return at;
}

struct TSection {
  Cardinal Type;
  UInt64 Address;
  UInt64 Offset;
  UInt64 Size;
  Cardinal Link;
  UInt64 EntrySize;
};

// A 64-bit little-endian image with its section table.
class TImage {
 public:
  explicit TImage(const TImageReader& Reader) : reader_(Reader) {
    const std::span<const Byte> ident = reader_.Bytes(0, 6);
    if (ident[0] != 0x7F || ident[1] != 'E' || ident[2] != 'L' || ident[3] != 'F' || ident[4] != 2 || ident[5] != 1)
      reader_.Fail();
    sectionTable_ = U64(reader_, 0x28);
    sectionEntrySize_ = reader_.U16(0x3A);
    sectionCount_ = reader_.U16(0x3C);
  }

  Cardinal SectionCount() const { return sectionCount_; }
  TSection Section(Cardinal Index) const {
    if (Index >= sectionCount_ || sectionEntrySize_ < 0x40) reader_.Fail();
    const UInt64 at = Entry(reader_, sectionTable_, Index, sectionEntrySize_);
    return {reader_.U32(static_cast<std::size_t>(at + 4)),
            U64(reader_, at + 0x10),
            U64(reader_, at + 0x18),
            U64(reader_, at + 0x20),
            reader_.U32(static_cast<std::size_t>(at + 0x28)),
            U64(reader_, at + 0x38)};
  }

  // The file offset of Size bytes at Value, an address in section Index.
  UInt64 FileOffset(Cardinal Index, UInt64 Value, UInt64 Size) const {
    const TSection section = Section(Index);
    if (section.Type == kSectionNoBits || Value < section.Address || Value - section.Address > section.Size ||
        Size > section.Size - (Value - section.Address))
      reader_.Fail();
    const UInt64 offset = section.Offset + (Value - section.Address);
    reader_.Require(static_cast<std::size_t>(offset), static_cast<std::size_t>(Size));
    return offset;
  }

  // The NUL-terminated name at Offset of the string table.
  std::string_view Name(const TSection& Strings, UInt64 Offset) const {
    if (Offset >= Strings.Size) reader_.Fail();
    const std::span<const Byte> table =
        reader_.Bytes(static_cast<std::size_t>(Strings.Offset), static_cast<std::size_t>(Strings.Size));
    const auto* begin = reinterpret_cast<const char*>(table.data() + Offset);
    const void* end = std::memchr(begin, 0, static_cast<std::size_t>(Strings.Size - Offset));
    if (!end) reader_.Fail();
    return {begin, static_cast<std::size_t>(static_cast<const char*>(end) - begin)};
  }

 private:
  const TImageReader& reader_;
  UInt64 sectionTable_;
  Cardinal sectionEntrySize_;
  Cardinal sectionCount_;
};

std::uint32_t DescriptorFlags(const TImageReader& Reader) {
  const TImage image(Reader);
  for (Cardinal i = 0; i < image.SectionCount(); ++i) {
    const TSection symbols = image.Section(i);
    if (symbols.Type != kSectionDynamicSymbols) continue;
    const TSection names = image.Section(symbols.Link);
    if (symbols.EntrySize < 24) Reader.Fail();
    for (UInt64 j = 0; j < symbols.Size / symbols.EntrySize; ++j) {
      const UInt64 at = Entry(Reader, symbols.Offset, j, symbols.EntrySize);
      if (image.Name(names, Reader.U32(static_cast<std::size_t>(at))) != kDesignPackageSymbol) continue;
      // Magic and Flags: the part of the descriptor that needs no relocation.
      constexpr UInt64 kFixedPart = offsetof(TDesignPackageDescriptor, Flags) + sizeof(std::uint32_t);
      if (U64(Reader, at + 16) < kFixedPart) Reader.Fail();
      const auto offset = static_cast<std::size_t>(
          image.FileOffset(Reader.U16(static_cast<std::size_t>(at + 6)), U64(Reader, at + 8), kFixedPart));
      if (U64(Reader, offset) != kDesignPackageMagic) Reader.Fail();
      return Reader.U32(offset + offsetof(TDesignPackageDescriptor, Flags));
    }
    // A library has one dynamic symbol table; reading only the first keeps a
    // crafted file of many from making the check take long.
    break;
  }
  Reader.Fail();
}

}  // namespace

std::uint32_t ReadDesignPackageFlags(const String& FileName) {
  const int file = OpenRegularFile(FileName, O_RDONLY, false);
  TScopeExit closeFile([&] { close(file); });
  struct stat status {};
  if (fstat(file, &status) != 0) throw FileOpenError(FileName, errno);
  const String message = Format(sNotADesignPackage, {FileName});
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size == 0) throw EDesignPackageError(message);
  void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
  if (data == MAP_FAILED) throw FileOpenError(FileName, errno);
  TScopeExit unmap([&] { munmap(data, size); });
  return DescriptorFlags(TImageReader({static_cast<const Byte*>(data), size}, message.c_str()));
}

const TDesignPackageDescriptor& DesignPackageDescriptor(TPackageHandle Handle, const String& FileName) {
  // A package's module handle is the loader's handle of the library.
  const auto* descriptor =
      static_cast<const TDesignPackageDescriptor*>(dlsym(reinterpret_cast<void*>(Handle), kDesignPackageSymbol));
  if (!descriptor || descriptor->Magic != kDesignPackageMagic)
    throw EDesignPackageError(Format(sNotADesignPackage, {FileName}));
  return *descriptor;
}

}  // namespace mfm160
