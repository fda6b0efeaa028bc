// The host's file operations as the linker uses them: every failure of a host
// call records the link's error, naming the file as the host names it, and
// ends the current step.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/rtl/system.h"
#include "restools/linker/resjoin.h"
#include "restools/linker/resjoin_messages.h"

namespace resjoin {

using TNameBuffer = std::array<char, RESJOIN_NAME_BUFFER>;

class THost {
 public:
  THost(const TResjoinHostTable& table, TMessages& messages) : table_(table), messages_(messages) {}

  const TResjoinHostTable& Table() const { return table_; }
  TMessages& Messages() const { return messages_; }
  // These answer the host's handle, -1 on failure; the caller tells why. (The
  // table's plain create is not needed: every output goes through a
  // temporary file.)
  std::int32_t Open(const std::string& fileName) const;
  // Buffer holds a folder and receives the new file's name.
  std::int32_t CreateTemporary(TNameBuffer& buffer) const;
  // Closes an open handle and marks it closed.
  void Close(std::int32_t& handle) const;

  void TimeAndSize(std::int32_t handle, std::uint32_t& timeStamp, std::uint32_t& size) const;
  void Seek(std::int32_t handle, std::uint64_t offset) const;
  // Fills the whole buffer, or fails.
  void Read(std::int32_t handle, std::span<rtl::Byte> buffer) const;
  void Write(std::int32_t handle, std::span<const rtl::Byte> bytes) const;
  std::string NameOf(std::int32_t handle) const;

 private:
  const TResjoinHostTable& table_;
  TMessages& messages_;
};

}  // namespace resjoin
