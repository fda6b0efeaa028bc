/*
 * Checks every read against the data's size before the bounded reader sees it, so that a failure
 * can name its field. The typed reads all pass through Require, while Invalid serves callers that
 * have read a value and reject it. Both raise EFormatError, whose message Describe composes.
 */
#include "platform/formats/fieldreader.h"

#include "platform/rtl/sysutils.h"

namespace formats {

namespace {

// Four bytes wanted at offset 10 of 12 read "4 bytes at offset 10, outside the 12 bytes of data"
// after the field's name.
std::string Describe(const std::string& field, std::size_t offset, std::size_t needed, std::size_t available,
                     bool outside) {
  std::string text = field + ": " + std::to_string(needed) + " bytes at offset " + std::to_string(offset);
  return text + (outside ? ", outside the " + std::to_string(available) + " bytes of data" : ", an invalid value");
}

}  // namespace

// The base class is built first, so Describe still sees the name before it is moved into Field.
EFormatError::EFormatError(std::string field, std::size_t offset, std::size_t needed, std::size_t available,
                           bool outside)
    : rtl::Exception(rtl::Utf8ToString(Describe(field, offset, needed, available, outside))),
      Field(std::move(field)),
      Offset(offset),
      Needed(needed) {}

EFormatError::EFormatError(const rtl::Char* message) : rtl::Exception(message) {}

void TFieldReader::Require(std::size_t offset, std::size_t count, const char* field) const {
  // Subtracting avoids the overflow that offset + count could have, and the first test keeps the
  // difference from wrapping. Zero bytes at the very end pass.
  if (offset > bytes_.size() || count > bytes_.size() - offset)
    throw EFormatError(field, offset, count, bytes_.size(), true);
}

void TFieldReader::Invalid(std::size_t offset, std::size_t count, const char* field) const {
  throw EFormatError(field, offset, count, bytes_.size(), false);
}

rtl::Byte TFieldReader::U8(std::size_t offset, const char* field) const {
  Require(offset, 1, field);
  return in_.U8(offset);
}

rtl::Word TFieldReader::U16(std::size_t offset, const char* field) const {
  Require(offset, 2, field);
  return in_.U16(offset);
}

rtl::Cardinal TFieldReader::U32(std::size_t offset, const char* field) const {
  Require(offset, 4, field);
  return in_.U32(offset);
}

std::span<const rtl::Byte> TFieldReader::Bytes(std::size_t offset, std::size_t count, const char* field) const {
  Require(offset, count, field);
  return in_.Bytes(offset, count);
}

}  // namespace formats
