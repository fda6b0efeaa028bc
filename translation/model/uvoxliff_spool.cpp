#include "translation/model/uvoxliff_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/tempfolder.h"
#include "platform/rtl/utf8.h"

namespace uvobase {

namespace {

// The bytes go to the file in blocks of about this size.
constexpr std::size_t kSpoolBlock = 1 << 20;

// A file of no name in Folder: one made with a name is unlinked at once.
int OpenNamelessFile(const std::string& Folder) {
#ifdef O_TMPFILE
  const int file = ::open(Folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (file >= 0) return file;
#endif
  std::string name = Folder + "spool-XXXXXX";
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

}  // namespace

TUnitSpool::~TUnitSpool() {
  if (FFile >= 0) ::close(FFile);
}

void TUnitSpool::Append(std::string_view Bytes) {
  // The block never grows past its size: what does not fit goes first.
  if (FPending.size() + Bytes.size() > kSpoolBlock) Flush();
  FSize += static_cast<Int64>(Bytes.size());
  if (Bytes.size() > kSpoolBlock)
    Write(Bytes);
  else
    FPending += Bytes;
}

void TUnitSpool::Flush() {
  Write(FPending);
  FPending.clear();
}

void TUnitSpool::Write(std::string_view Bytes) {
  if (FFile < 0) {
    const String folder = rtl::PrivateTempDir();
    FFile = OpenNamelessFile(StringToUtf8(folder));
    if (FFile < 0) throw EFCreateError(u"Cannot create file \"" + folder + u"\"");
  }
  for (std::size_t done = 0; done < Bytes.size();) {
    const ssize_t written = ::write(FFile, Bytes.data() + done, Bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw EWriteError(u"Stream write error");
    done += static_cast<std::size_t>(written);
  }
}

void TUnitSpool::CopyTo(TStream& Out, Int64 From, Int64 To) {
  if (FFile < 0) {
    Out.WriteBuffer(FPending.data() + From, static_cast<Integer>(To - From));
    return;
  }
  Flush();
  // A small form's spool is copied many times a run: its block is only as
  // large as the bytes copied, and not cleared first.
  const auto size = static_cast<std::size_t>(std::min<Int64>(To - From, kSpoolBlock));
  const auto block = std::make_unique_for_overwrite<char[]>(size);
  while (From < To) {
    const auto want = static_cast<std::size_t>(std::min<Int64>(To - From, static_cast<Int64>(size)));
    const ssize_t got = ::pread(FFile, block.get(), want, From);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw EReadError(u"Stream read error");
    Out.WriteBuffer(block.get(), static_cast<Integer>(got));
    From += got;
  }
}

void TUnitSpool::Read(Int64 From, Int64 To, std::string& Into) {
  Into.resize(static_cast<std::size_t>(To - From));
  if (FFile < 0) {
    FPending.copy(Into.data(), Into.size(), static_cast<std::size_t>(From));
    return;
  }
  Flush();
  for (std::size_t done = 0; done < Into.size();) {
    const ssize_t got = ::pread(FFile, Into.data() + done, Into.size() - done, From + static_cast<Int64>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw EReadError(u"Stream read error");
    done += static_cast<std::size_t>(got);
  }
}

}  // namespace uvobase
