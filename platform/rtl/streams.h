// Streams: the abstract TStream with its buffer and copy helpers, memory
// streams, file streams and string streams.
#pragma once

#include <string_view>
#include <vector>

#include "platform/rtl/system.h"
#include "platform/rtl/tobject.h"

namespace rtl {

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  // The number of bytes read: fewer than count at the end, 0 for a negative count.
  virtual Integer Read(void* buffer, Integer count) = 0;
  // The number of bytes written, 0 for a negative count.
  virtual Integer Write(const void* buffer, Integer count) = 0;
  // Returns the new position.
  virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;
  // By default found by seeking to the end and back.
  virtual Int64 Size();
  virtual void SetSize(Int64 newSize) = 0;

  Int64 Position();
  void SetPosition(Int64 position);

  // Raise EReadError "Stream read error" / EWriteError "Stream write error"
  // unless all count bytes were transferred.
  void ReadBuffer(void* buffer, Integer count);
  void WriteBuffer(const void* buffer, Integer count);
  // Copies count bytes from source's position; a count of 0 (or less) copies
  // the whole source from its start. Returns the number of bytes copied.
  Int64 CopyFrom(TStream& source, Int64 count);

  // Resource headers in front of a stored form (an RCDATA resource named after
  // the form's class in upper case). The writer leaves the size field 0 and
  // answers its position in FixupInfo; FixupResourceHeader fills it with the
  // bytes written since. A name that stays plain ASCII in upper case gets the
  // 16-bit layout (FF 0A 00, the name cut to 64 bytes and zero-terminated,
  // flags 0x1030, size), any other the 32-bit resource-file layout (an empty
  // 32-byte entry, then an entry with the name in UTF-16, flags 0x1030 and
  // language 0x0409). ReadResHeader skips either and raises EInvalidImage
  // "Invalid stream format" for anything else.
  void WriteResourceHeader(StringView ResName, Integer& FixupInfo);
  void FixupResourceHeader(Integer FixupInfo);
  void ReadResHeader();
};

// A stream over a block of memory owned by a derived class. The position may
// be moved past the end; reading there gives nothing.
class TCustomMemoryStream : public TStream {
 public:
  Integer Read(void* buffer, Integer count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() override { return size_; }
  void* Memory() const { return memory_; }
  // The content, for a writer that saves it its own way.
  std::string_view Bytes() const { return {static_cast<const char*>(memory_), static_cast<std::size_t>(size_)}; }

  void SaveToStream(TStream& stream);
  // Written whole or not at all.
  void SaveToFile(StringView fileName);

 protected:
  void SetPointer(void* memory, Int64 size);

 private:
  void* memory_ = nullptr;
  Int64 size_ = 0;
  Int64 position_ = 0;
};

// A stream over bytes held elsewhere, which it only reads.
class TViewStream : public TCustomMemoryStream {
 public:
  explicit TViewStream(std::string_view Bytes) {
    SetPointer(const_cast<char*>(Bytes.data()), static_cast<Int64>(Bytes.size()));
  }
  Integer Write(const void*, Integer) override { return 0; }
  void SetSize(Int64) override {}
};

// A growable memory stream. Memory is allocated in granules of 8 KiB: a
// capacity is always the requested size rounded up to a multiple of 0x2000,
// and writing past the end grows the size. Making the size smaller keeps the
// capacity, except that SetSize(0) and Clear release the memory (capacity 0).
// Bytes that the size grows over without being written, by SetSize or by a
// write after a position past the end, are zero. The memory between the size
// and the capacity is not cleared when it is allocated: growing costs no
// pass over memory that is about to be written anyway.
class TMemoryStream : public TCustomMemoryStream {
 public:
  static constexpr Int64 MemoryDelta = 0x2000;

  TMemoryStream() = default;
  ~TMemoryStream() override;

  Integer Write(const void* buffer, Integer count) override;
  // Raises EStreamError for a negative size or when memory runs out.
  void SetSize(Int64 newSize) override;
  // As SetSize, but the bytes a larger size brings in keep what the memory
  // holds: for a writer that filled them in place through Memory(), within
  // the capacity. Raises EStreamError for a size outside 0 to the capacity.
  void SetSizeToWritten(Int64 newSize);

  Int64 Capacity() const { return capacity_; }
  // Raises EStreamError for a capacity below the size. The memory up to the
  // smaller of the old and the new capacity keeps its bytes.
  void SetCapacity(Int64 newCapacity);
  void Clear();
  // The whole of the stream, from its start; this stream's position is kept
  // (moved to the end when it lies beyond the new size).
  void LoadFromStream(TStream& stream);
  void LoadFromFile(StringView fileName);

 private:
  // The whole of stream, which stands at its start.
  void LoadFromStart(TStream& stream);

  // Grown with realloc, which moves a large block by remapping its pages
  // rather than copying them.
  Byte* buffer_ = nullptr;
  Int64 capacity_ = 0;
};

// Modes of TFileStream: one access mode, optionally or-ed with one share mode.
constexpr Word fmCreate = 0xFF00;  // create or truncate, read and write
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
// Share modes are accepted and have no effect: Linux has no mandatory file
// locks, and advisory locks would bind only the programs that ask for them.
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyNone = 0x0040;

// A stream over an open file. Writing through it is not atomic: files the
// system saves are built in a TMemoryStream and saved with SaveToFile.
class TFileStream : public TStream {
 public:
  // Raises EFCreateError ('Cannot create file "<name>". <reason>') for
  // fmCreate, else EFOpenError ('Cannot open file ...').
  TFileStream(StringView fileName, Word mode);
  ~TFileStream() override;

  Integer Read(void* buffer, Integer count) override;
  Integer Write(const void* buffer, Integer count) override;
  // -1 when the operating system refuses the position.
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  // The file's size as the system has it: one question, not three seeks.
  Int64 Size() override;
  // Moves the position to newSize and cuts or extends the file there; raises
  // EStreamError when the file cannot be resized.
  void SetSize(Int64 newSize) override;

  const String& FileName() const { return fileName_; }

 private:
  String fileName_;
  int handle_ = -1;
  // Where the handle's offset is: it moves only by this stream's reads,
  // writes and seeks.
  Int64 position_ = 0;
};

// A memory stream over the bytes of a string.
class TStringStream : public TMemoryStream {
 public:
  explicit TStringStream(std::string_view bytes = {});
  // The text is stored as UTF-8.
  explicit TStringStream(StringView text);

  AnsiString DataString() const;
  // Up to count bytes from the position.
  AnsiString ReadString(Integer count);
  void WriteString(std::string_view bytes);
  // Written as UTF-8.
  void WriteString(StringView text);
};

}  // namespace rtl
