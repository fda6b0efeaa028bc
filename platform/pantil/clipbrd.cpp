/*
 * Holds the process's clipboard in memory, text in one map and raw bytes in another, and hands out
 * numbers for named formats. Each placement runs Open, Adding, Close; emptied_ records whether the
 * current session has already thrown out the old content.
 */
#include "platform/pantil/clipbrd.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace pantil {

void TClipboard::Open() {
  // Only the outermost Open starts a new session; a nested one must leave emptied_ alone, or a
  // second placement would wipe the first.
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
  // Alone, this pair forms a session of its own and replaces the content; inside a caller's Open
  // it merely nests, so the text joins what that session has placed.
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

namespace {

std::vector<rtl::String>& RegisteredFormats() {
  static std::vector<rtl::String> names;
  return names;
}

constexpr TClipboardFormat kFirstRegistered = 0xC000;

// Registered numbers in order, stepping over the class library's own.
TClipboardFormat RegisteredNumber(std::size_t Index) {
  const auto number = static_cast<TClipboardFormat>(kFirstRegistered + Index);
  // Index 0x9F gives 0xC09F; index 0xA0 would hit CF_COMPONENTS and gives 0xC0A1, as do later ones
  // shift by one.
  return number >= CF_COMPONENTS ? static_cast<TClipboardFormat>(number + 1) : number;
}

}  // namespace

TClipboardFormat RegisterClipboardFormat(const rtl::String& Name) {
  if (Name.empty()) return 0;
  std::vector<rtl::String>& names = RegisteredFormats();
  const auto found =
      std::find_if(names.begin(), names.end(), [&](const rtl::String& N) { return rtl::SameText(N, Name); });
  if (found != names.end()) return RegisteredNumber(static_cast<std::size_t>(found - names.begin()));
  // Names are only ever appended, so a name's position, and with it its number, stays fixed.
  names.push_back(Name);
  return RegisteredNumber(names.size() - 1);
}

rtl::String GetClipboardFormatName(TClipboardFormat Format) {
  const std::vector<rtl::String>& names = RegisteredFormats();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (RegisteredNumber(i) == Format) return names[i];
  }
  return rtl::String();
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace pantil
