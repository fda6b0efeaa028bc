#include "platform/pantil/clipbrd.h"

namespace pantil {

void TClipboard::Open() {
  if (openCount_++ == 0) emptied_ = false;
}

void TClipboard::Adding() {
  if (emptied_) return;
  formats_.clear();
  buffers_.clear();
  emptied_ = true;
}

void TClipboard::Close() {
  if (openCount_ > 0) --openCount_;
}

void TClipboard::Clear() {
  formats_.clear();
  buffers_.clear();
}

bool TClipboard::HasFormat(TClipboardFormat Format) const {
  if (Format == CF_TEXT) Format = CF_UNICODETEXT;
  return formats_.contains(Format) || buffers_.contains(Format);
}

rtl::String TClipboard::AsText() const {
  const auto found = formats_.find(CF_UNICODETEXT);
  return found == formats_.end() ? rtl::String() : found->second;
}

void TClipboard::SetAsText(const rtl::String& Value) {
  Open();
  Adding();
  formats_[CF_UNICODETEXT] = Value;
  Close();
}

std::vector<rtl::Byte> TClipboard::AsBuffer(TClipboardFormat Format) const {
  const auto found = buffers_.find(Format);
  return found == buffers_.end() ? std::vector<rtl::Byte>() : found->second;
}

void TClipboard::SetAsBuffer(TClipboardFormat Format, std::vector<rtl::Byte> Value) {
  Open();
  Adding();
  buffers_[Format] = std::move(Value);
  Close();
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace pantil
