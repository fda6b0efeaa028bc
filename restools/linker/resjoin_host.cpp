/*
 * Wraps the host's table of callbacks so that callers need not check each result. Open and
 * CreateTemporary hand the handle back for the caller to judge, while sizing, seeking, reading and
 * writing end in a failure message carrying the name NameOf gets. No file position is kept here,
 * so where Read and Write start depends on the host's handle and an earlier Seek.
 */
#include "restools/linker/resjoin_host.h"

#include <algorithm>
#include <limits>

namespace resjoin {

namespace {

// The most bytes one host read or write is asked for.
constexpr std::size_t kChunk = std::size_t{1} << 20;

}  // namespace

std::int32_t THost::Open(const std::string& fileName) const {
  return table_.Open(fileName.c_str(), RESJOIN_OPEN_READ);
}

std::int32_t THost::CreateTemporary(TNameBuffer& buffer) const {
  const std::int32_t handle = table_.CreateTemporary(buffer.data());
  buffer.back() = '\0';  // whatever the host wrote, the name ends inside the buffer
  return handle;
}

void THost::Close(std::int32_t& handle) const {
  // The caller's own variable becomes -1 below, so a second Close does nothing.
  if (handle == -1) return;
  table_.Close(handle);
  handle = -1;
}

void THost::TimeAndSize(std::int32_t handle, std::uint32_t& timeStamp, std::uint32_t& size) const {
  if (table_.TimeAndSize(handle, &timeStamp, &size) == -1) messages_.Fail(mSizeError, NameOf(handle));
}

void THost::Seek(std::int32_t handle, std::uint64_t offset) const {
  // The host takes a signed 32-bit offset: one above 2147483647 fails here, before the cast could
  // make it negative.
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) ||
      table_.Seek(handle, static_cast<std::int32_t>(offset), RESJOIN_SEEK_START) != static_cast<std::int64_t>(offset))
    messages_.Fail(mSeekError, NameOf(handle));
}

void THost::Read(std::int32_t handle, std::span<rtl::Byte> buffer) const {
  while (!buffer.empty()) {
    const auto count = static_cast<std::int32_t>(std::min(buffer.size(), kChunk));
    const std::int32_t done = table_.Read(handle, buffer.data(), count);
    // A short count is accepted and the loop asks for the rest. Zero must fail or the loop would
    // never end, and a count above the request would take subspan past the buffer.
    if (done <= 0 || done > count) messages_.Fail(mReadError, NameOf(handle));
    buffer = buffer.subspan(static_cast<std::size_t>(done));
  }
}

void THost::Write(std::int32_t handle, std::span<const rtl::Byte> bytes) const {
  while (!bytes.empty()) {
    const auto count = static_cast<std::int32_t>(std::min(bytes.size(), kChunk));
    const std::int32_t done = table_.Write(handle, bytes.data(), count);
    if (done <= 0 || done > count) messages_.Fail(mWriteError, NameOf(handle));
    bytes = bytes.subspan(static_cast<std::size_t>(done));
  }
}

std::string THost::NameOf(std::int32_t handle) const {
  // A std::string cannot be built from a null pointer, so a nameless handle gives an empty name.
  const char* name = table_.NameOfHandle(handle);
  return name != nullptr ? std::string(name) : std::string();
}

}  // namespace resjoin
