// A spool of unit text for notes written as their items come: the bytes go to
// a file of no name in the process's own temporary folder, which goes with
// the spool (or with the process, however it ends), and are copied out by
// ranges when the notes are put together. Bytes are gathered in memory up
// to a block first: a small form's spool never reaches the disk.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/streams.h"
#include "platform/rtl/system.h"

namespace uvobase {

class TUnitSpool {
 public:
  TUnitSpool() = default;
  ~TUnitSpool();
  TUnitSpool(const TUnitSpool&) = delete;
  TUnitSpool& operator=(const TUnitSpool&) = delete;

  // Bytes appended at the end; raises EFCreateError when the file cannot be
  // made, EWriteError when they cannot be written to it.
  void Append(std::string_view Bytes);
  // How many bytes were appended.
  Int64 Size() const { return FSize; }
  // The bytes From to To (From <= To <= Size()) written to Out.
  void CopyTo(TStream& Out, Int64 From, Int64 To);
  // The bytes From to To in Into, which they replace.
  void Read(Int64 From, Int64 To, std::string& Into);

 private:
  void Flush();
  // Bytes written to the file after those on it, which is made first when
  // there is none yet.
  void Write(std::string_view Bytes);

  int FFile = -1;
  Int64 FSize = 0;
  // Appended bytes not on the file yet.
  std::string FPending;
};

// A stream that hands what is written to it on to a spool, for a writer that
// takes a stream; it only writes forwards, and reads nothing.
class TSpoolStream : public TStream {
 public:
  explicit TSpoolStream(TUnitSpool& Spool) : FSpool(Spool) {}
  Integer Read(void*, Integer) override { return 0; }
  Integer Write(const void* Buffer, Integer Count) override {
    FSpool.Append({static_cast<const char*>(Buffer), static_cast<std::size_t>(Count)});
    return Count;
  }
  Int64 Seek(Int64, TSeekOrigin) override { return FSpool.Size(); }
  void SetSize(Int64) override {}

 private:
  TUnitSpool& FSpool;
};

}  // namespace uvobase
