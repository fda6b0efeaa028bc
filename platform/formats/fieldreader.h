// Named fields of little-endian binary formats, read through the run-time
// library's bounded reader. A read outside the data raises EFormatError
// saying where it failed: the offset, the bytes the field needs and the
// field's name, so a user can tell what was damaged before turning the
// failure into its own message.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/rtl/boundedreader.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/system.h"

namespace formats {

class EFormatError : public rtl::Exception {
 public:
  // A field that does not lie inside Available bytes, or (Available equal to
  // the data's size and the field inside it) that holds a value the format
  // does not allow.
  EFormatError(std::string field, std::size_t offset, std::size_t needed, std::size_t available, bool outside);
  // The run-time library's reader raises this form; TFieldReader checks first,
  // so it is never the one raised.
  explicit EFormatError(const rtl::Char* message);

  std::string Field;
  std::size_t Offset = 0;
  std::size_t Needed = 0;
};

class TFieldReader {
 public:
  explicit TFieldReader(std::span<const rtl::Byte> bytes) : bytes_(bytes), in_(bytes, u"") {}

  std::size_t Size() const { return bytes_.size(); }
  std::span<const rtl::Byte> Data() const { return bytes_; }
  // Raises EFormatError unless Count bytes of Field lie at Offset.
  void Require(std::size_t offset, std::size_t count, const char* field) const;
  // Raises EFormatError for a field that lies in the data but holds a value
  // the format does not allow.
  [[noreturn]] void Invalid(std::size_t offset, std::size_t count, const char* field) const;

  rtl::Byte U8(std::size_t offset, const char* field) const;
  rtl::Word U16(std::size_t offset, const char* field) const;
  rtl::Cardinal U32(std::size_t offset, const char* field) const;
  std::span<const rtl::Byte> Bytes(std::size_t offset, std::size_t count, const char* field) const;

 private:
  std::span<const rtl::Byte> bytes_;
  rtl::TBoundedReader<EFormatError> in_;
};

}  // namespace formats
