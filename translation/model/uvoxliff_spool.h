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
  rtl::Int64 Size() const { return FSize; }
  // The bytes From to To (From <= To <= Size()) written to Out.
  void CopyTo(rtl::TStream& Out, rtl::Int64 From, rtl::Int64 To);
  // The bytes From to To in Into, which they replace.
  void Read(rtl::Int64 From, rtl::Int64 To, std::string& Into);

 private:
  void Flush();
  // Bytes written to the file after those on it, which is made first when
  // there is none yet.
  void Write(std::string_view Bytes);

  int FFile = -1;
  rtl::Int64 FSize = 0;
  // Appended bytes not on the file yet.
  std::string FPending;
};

// A stream that hands what is written to it on to a spool, for a writer that
// takes a stream; it only writes forwards, and reads nothing.
class TSpoolStream : public rtl::TStream {
 public:
  explicit TSpoolStream(TUnitSpool& Spool) : FSpool(Spool) {}
  rtl::Integer Read(void*, rtl::Integer) override { return 0; }
  rtl::Integer Write(const void* Buffer, rtl::Integer Count) override {
    FSpool.Append({static_cast<const char*>(Buffer), static_cast<std::size_t>(Count)});
    return Count;
  }
  rtl::Int64 Seek(rtl::Int64, rtl::TSeekOrigin) override { return FSpool.Size(); }
  void SetSize(rtl::Int64) override {}

 private:
  TUnitSpool& FSpool;
};

}  // namespace uvobase
