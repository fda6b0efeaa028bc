// A spool of unit text for notes written as their items come: the bytes go to
// a file of no name in the process's own temporary folder, which goes with
// the spool (or with the process, however it ends), and are copied out by
// ranges when the notes are put together.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/streams.h"
#include "platform/rtl/system.h"

namespace uvobase {

class TUnitSpool {
 public:
  // Raises EFCreateError when no such file can be made.
  TUnitSpool();
  ~TUnitSpool();
  TUnitSpool(const TUnitSpool&) = delete;
  TUnitSpool& operator=(const TUnitSpool&) = delete;

  // Bytes appended at the end; raises EWriteError when they cannot be kept.
  void Append(std::string_view Bytes);
  // How many bytes were appended.
  Int64 Size() const { return FSize; }
  // The bytes From to To (From <= To <= Size()) written to Out.
  void CopyTo(TStream& Out, Int64 From, Int64 To);

 private:
  void Flush();

  int FFile = -1;
  Int64 FSize = 0;
  // Appended bytes not on the file yet.
  std::string FPending;
};

}  // namespace uvobase
