// The component stream's reader: reads the tagged values of a binary
// component stream from a stream through a buffer of the given size. Every
// read is checked against the stream's end; a length or count is checked
// before anything is allocated for it, so a damaged stream raises EReadError
// and costs no more memory than its own size.
#pragma once

#include <string>
#include <vector>

#include "platform/pantil/classes_filer.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/variants.h"

namespace pantil {

class TReader {
 public:
  TReader(TStream& Stream, Integer BufSize);
  // Puts the stream back right behind the last byte read.
  ~TReader();
  TReader(const TReader&) = delete;
  TReader& operator=(const TReader&) = delete;

  // The position in the stream of the next byte to read.
  Int64 Position() const { return bufStart_ + static_cast<Int64>(bufPos_); }
  void SetPosition(Int64 Value);

  // Raises EReadError "Invalid stream format" unless "TPF0" follows.
  void ReadSignature();
  // An object's optional prefix byte: its flags (0 without a prefix) and,
  // with ffChildPos, the child position that follows it (else -1).
  void ReadPrefix(TFilerFlags& Flags, Integer& AChildPos);
  // A length-prefixed name (class, object, property, set element), as the
  // stored bytes (UTF-8).
  std::string ReadStr();
  // The next tag, consumed or not; raises EReadError for an unknown tag.
  TValueType ReadValue();
  TValueType NextValue();
  // True at the end marker of a list, property list or object list (not
  // consumed).
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  // Skips one value of any kind, nested ones included.
  void SkipValue();

  // These read a tagged value of their kind (ReadInteger: vaInt8 to vaInt32;
  // ReadInt64 also vaInt64) and raise EReadError for another tag.
  Integer ReadInteger();
  Int64 ReadInt64();
  // The tag's payload, once ReadValue has given the tag.
  Int64 ReadIntegerOf(TValueType Tag);
  long double ReadExtendedData();
  float ReadSingleData();
  // The stored value, which is the amount times 10000.
  Int64 ReadCurrencyData();
  double ReadDoubleData();
  // A string value of any of the four kinds (8-bit strings through the
  // system code page); Tag has been read.
  String ReadStringOf(TValueType Tag);
  // vaString and vaLString keep their bytes; vaUTF8String too.
  std::string ReadBytesOf(TValueType Tag);
  std::vector<Byte> ReadBinaryData();
  // The element names of a set, once vaSet has been read.
  std::vector<std::string> ReadSetData();
  // The identifier of vaIdent, vaFalse, vaTrue, vaNil or vaNull.
  std::string ReadIdentOf(TValueType Tag);
  // The next value as a variant: nil is Empty, Null Null, the integer and
  // floating kinds keep their width, strings of every kind are strings and a
  // list is an array. Identifiers, sets, binary data and collections raise
  // EReadError.
  Variant ReadVariant();

  void Read(void* Buf, Int64 Count);
  [[noreturn]] void Fail(const String& Message) const;

 private:
  Byte ReadByte();
  std::uint32_t ReadU32();
  // Raises the past-the-end error unless Count more bytes are in the stream.
  void RequireBytes(Int64 Count) const;
  void SkipBytes(Int64 Count);
  void SkipValueAt(int Depth);
  Variant ReadVariantAt(int Depth);
  void Fill();

  TStream& stream_;
  Int64 streamSize_;
  std::vector<Byte> buffer_;
  Int64 bufStart_;
  std::size_t bufPos_ = 0;
  std::size_t bufEnd_ = 0;
};

}  // namespace pantil
