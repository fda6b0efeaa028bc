/*
 * Holds an icon as the unchanged bytes of its file, reading only the directory to check it and to
 * learn the size. Loading gathers the bytes in a local buffer and hands them to SetBytes once
 * every check has passed, so a failed load leaves the old icon in place. Saving writes the same
 * bytes back.
 */
#include <atomic>

#include "platform/pantil/graphics_images.h"
#include "platform/rtl/boundedreader.h"

namespace pantil {

namespace {

constexpr const char16_t* kInvalid = u"Icon image is not valid";
constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr rtl::Word kIconType = 1;

using Reader = rtl::TBoundedReader<EInvalidGraphic>;

// A directory entry's size byte: 0 stands for 256 pixels.
rtl::Integer Dimension(rtl::Byte value) {
  return value == 0 ? 256 : value;
}

}  // namespace

TIcon::TIcon() {
  transparent_ = true;
}

rtl::Integer TIcon::Width() const {
  // The first directory entry follows the header directly, and LoadFromStream refuses an empty
  // directory, so bytes that are not empty reach this far.
  return Empty() ? 0 : Dimension(bytes_[kHeaderSize]);
}

rtl::Integer TIcon::Height() const {
  return Empty() ? 0 : Dimension(bytes_[kHeaderSize + 1]);
}

void TIcon::SetWidth(rtl::Integer) {
  throw EInvalidGraphicOperation(u"Cannot change the size of an icon");
}

void TIcon::SetHeight(rtl::Integer) {
  throw EInvalidGraphicOperation(u"Cannot change the size of an icon");
}

void TIcon::SetBytes(std::vector<rtl::Byte> Bytes) {
  static std::atomic<std::uintptr_t> last_handle{0};
  bytes_ = std::move(Bytes);
  // The counter is shared by the process and raised before use, so handles start at 1 and 0 is
  // left for an empty icon.
  handle_ = bytes_.empty() ? 0 : ++last_handle;
  Changed();
}

void TIcon::Assign(const rtl::TPersistent& Source) {
  const auto* icon = dynamic_cast<const TIcon*>(&Source);
  if (icon == nullptr) return TGraphic::Assign(Source);
  if (icon == this) return;
  bytes_ = icon->bytes_;
  // A copy shares the handle of its source; only loading draws a new one.
  handle_ = icon->handle_;
  Changed();
}

void TIcon::LoadFromStream(rtl::TStream& Stream) {
  std::vector<rtl::Byte> bytes;
  // The data grows as it is read, so each check looks at what is there now.
  const auto in = [&bytes] { return Reader(bytes, kInvalid); };
  rtl::ReadAppend<EInvalidGraphic>(Stream, bytes, kHeaderSize, kInvalid);
  const rtl::Word count = in().U16(4);
  if (in().U16(0) != 0 || in().U16(2) != kIconType || count == 0) in().Fail();
  const std::size_t directory_end = kHeaderSize + count * kEntrySize;
  rtl::ReadAppend<EInvalidGraphic>(Stream, bytes, directory_end - kHeaderSize, kInvalid);
  std::size_t end = directory_end;
  for (std::size_t entry = kHeaderSize; entry < directory_end; entry += kEntrySize) {
    const std::size_t size = in().U32(entry + 8);
    const std::size_t offset = in().U32(entry + 12);
    if (size == 0 || offset < directory_end) in().Fail();
    // Images may come in any order, so the furthest end counts: one image of 40 bytes at offset 22
    // gives 62, and 40 bytes remain to be read after the directory.
    end = std::max(end, offset + size);
  }
  rtl::ReadAppend<EInvalidGraphic>(Stream, bytes, end - directory_end, kInvalid);
  SetBytes(std::move(bytes));
}

void TIcon::SaveToStream(rtl::TStream& Stream) const {
  Stream.WriteBuffer(bytes_.data(), static_cast<rtl::Integer>(bytes_.size()));
}

std::unique_ptr<TGraphic> TIcon::NewEmpty() const {
  return std::make_unique<TIcon>();
}

}  // namespace pantil
