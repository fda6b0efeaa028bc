// Drives the resource linker through its exports with a host whose files live
// in memory. The input is linked as a ".res" file alone and beside a committed
// one, and taken as the image that a small committed section is bound into and
// whose resources are removed. Every input must end in the library's messages:
// an internal error or out of memory that names no file is an exception the
// library did not expect, and an image the binder wrote must read back.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "restools/linker/resjoin.h"
#include "restools/linker/resjoin_messages.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// The files' folder: one that cannot exist, so that the binder's final rename
// (the one step it takes on disk) fails and nothing is ever written there.
const std::string kFolder = "/proc/resjoin-fuzz/";
const std::string kInput = kFolder + "input.res";
const std::string kImage = kFolder + "image.exe";
const std::string kOutput = kFolder + "section.bin";
const std::string kTemporary = kFolder + "resjoin.tmp";
constexpr std::uint32_t kTimeStamp = 0x5F000000;
constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionAlignment = 0x1000;

// The host's files by name, and its open handles.
struct TMemoryHost {
  struct THandle {
    std::string Name;
    std::size_t Position = 0;
  };
  std::map<std::string, TBytes> Files;
  std::map<std::int32_t, THandle> Handles;
  std::int32_t NextHandle = 1;
  std::vector<std::uint32_t> Numbers;  // of the messages that carry one

  std::int32_t Track(const std::string& name) {
    Handles[NextHandle] = {name, 0};
    return NextHandle++;
  }
  THandle* Find(std::int32_t handle) {
    const auto found = Handles.find(handle);
    return found == Handles.end() ? nullptr : &found->second;
  }
  bool Reported(std::uint32_t number) const { return std::ranges::find(Numbers, number) != Numbers.end(); }
};

TMemoryHost Host;

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "fuzz_resjoin: %s\n", what);
  std::abort();
}

const char* NameOfHandle(std::int32_t handle) {
  const TMemoryHost::THandle* open = Host.Find(handle);
  return open == nullptr ? "" : open->Name.c_str();
}

std::int32_t Open(const char* fileName, std::int32_t mode) {
  if (mode != RESJOIN_OPEN_READ) Fault("unexpected open mode");
  return Host.Files.contains(fileName) ? Host.Track(fileName) : -1;
}

std::int32_t Close(std::int32_t handle) {
  return Host.Handles.erase(handle) == 1 ? 0 : -1;
}

std::int32_t Read(std::int32_t handle, void* buffer, std::int32_t count) {
  TMemoryHost::THandle* open = Host.Find(handle);
  if (open == nullptr || count < 0) return -1;
  const TBytes& file = Host.Files[open->Name];
  const std::size_t done =
      open->Position >= file.size() ? 0 : std::min<std::size_t>(count, file.size() - open->Position);
  std::copy_n(file.begin() + std::ptrdiff_t(open->Position), done, static_cast<std::uint8_t*>(buffer));
  open->Position += done;
  return static_cast<std::int32_t>(done);
}

std::int32_t Write(std::int32_t handle, const void* buffer, std::int32_t count) {
  TMemoryHost::THandle* open = Host.Find(handle);
  if (open == nullptr || count < 0) return -1;
  TBytes& file = Host.Files[open->Name];
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  file.resize(std::max(file.size(), open->Position + std::size_t(count)));
  std::copy_n(bytes, count, file.begin() + std::ptrdiff_t(open->Position));
  open->Position += std::size_t(count);
  return count;
}

std::int32_t TimeAndSize(std::int32_t handle, std::uint32_t* timeStamp, std::uint32_t* size) {
  const TMemoryHost::THandle* open = Host.Find(handle);
  if (open == nullptr) return -1;
  *timeStamp = kTimeStamp;
  *size = static_cast<std::uint32_t>(Host.Files[open->Name].size());
  return 0;
}

std::int32_t Seek(std::int32_t handle, std::int32_t offset, std::int32_t origin) {
  TMemoryHost::THandle* open = Host.Find(handle);
  if (open == nullptr) return -1;
  const std::int64_t position = (origin == RESJOIN_SEEK_CURRENT ? std::int64_t(open->Position) : 0) + offset;
  if (position < 0 || position > INT32_MAX) return -1;
  open->Position = static_cast<std::size_t>(position);
  return static_cast<std::int32_t>(position);
}

std::int32_t Create(const char* fileName) {
  Host.Files[fileName].clear();
  return Host.Track(fileName);
}

std::int32_t CreateTemporary(char* buffer) {
  if (std::string(buffer) != kFolder) Fault("temporary file asked for in another folder");
  kTemporary.copy(buffer, kTemporary.size());
  buffer[kTemporary.size()] = '\0';
  return Create(buffer);
}

std::int32_t Message(const TResjoinMessage* message) {
  if (message->Number == nullptr) return 0;
  const std::uint32_t number = *message->Number;
  Host.Numbers.push_back(number);
  // The library names the file with every internal error and shortage that
  // input can cause; without one, it caught something it did not throw.
  if ((number == resjoin::mInternal || number == resjoin::mOutOfMemory) &&
      std::string(message->Text).find(kFolder) == std::string::npos)
    Fault(message->Text);
  return 0;
}

constexpr TResjoinHostTable kTable = {NameOfHandle, Open,   Close,           Read,   Write, TimeAndSize,
                                      Seek,         Create, CreateTemporary, Message};

// Every export leaves the host as it found it.
void ExpectAllClosed() {
  if (!Host.Handles.empty()) Fault("a file stays open");
}

TBytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fault("a fixture is missing");
  return TBytes(std::istreambuf_iterator<char>(file), {});
}

struct TInputs {
  explicit TInputs(const std::vector<std::string>& names) : Names(names), Nodes(names.size()) {
    for (std::size_t i = 0; i < Names.size(); ++i)
      Nodes[i] = {Names[i].c_str(), i + 1 < Names.size() ? &Nodes[i + 1] : nullptr};
  }
  std::vector<std::string> Names;
  std::vector<TResjoinInputNode> Nodes;
};

TResjoinParams Params(const TInputs& inputs, std::uint32_t flags) {
  TResjoinParams params{};
  params.Flags = flags;
  params.FileAlignment = kFileAlignment;
  params.SectionAlignment = kSectionAlignment;
  params.Inputs = inputs.Nodes.data();
  return params;
}

// Links the files and writes the section at a file offset of the output.
void Link(const std::vector<std::string>& names, std::uint32_t flags) {
  const TInputs inputs(names);
  TResjoinParams params = Params(inputs, flags);
  if (GetResObjSize(&kTable, &params) == 1) {
    params.OutputHandle = Create(kOutput.c_str());
    params.SectionAddress = 0x3000;
    params.SectionFileOffset = 0x400;
    const std::int32_t written = WriteResObj(&kTable, &params);
    Close(params.OutputHandle);
    if (written == 1 && Host.Files[kOutput].size() != params.SectionFileOffset + params.SectionSize)
      Fault("the section written is not the size answered");
  }
  ExpectAllClosed();
}

// Binds b.res into the image, or removes its resources; answers the rewritten
// image when the binder got as far as the rename.
std::optional<TBytes> Rewrite(const TBytes& image, bool bind) {
  Host.Files[kImage] = image;
  Host.Files.erase(kTemporary);
  Host.Numbers.clear();
  const TInputs inputs({kFolder + "b.res"});
  TResjoinParams params = Params(inputs, 0);
  if (bind && GetResObjSize(&kTable, &params) != 1) Fault("the committed b.res does not link");
  params.ImageName = kImage.c_str();
  (bind ? BindToExe : RemoveFromExe)(&kTable, &params);
  ExpectAllClosed();
  if (!Host.Reported(resjoin::mRenameError)) return std::nullopt;
  return Host.Files[kTemporary];
}

// What the binder wrote, it must read again.
void ExpectReadable(const TBytes& rewritten) {
  Rewrite(rewritten, false);
  if (Host.Reported(resjoin::mNotExecutable) || Host.Reported(resjoin::mSignedImage))
    Fault("a rewritten image is refused");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* name : {"a.res", "b.res"})
    Host.Files[kFolder + name] = ReadFile(std::string(RESJOIN_FIXTURES) + "/" + name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TBytes input(data, data + size);
  Host.NextHandle = 1;  // the last input closed every file
  Host.Files[kInput] = input;
  Link({kInput}, RESJOIN_VERBOSE | RESJOIN_ACCEPT_16BIT);
  Link({kFolder + "a.res", kInput}, RESJOIN_VERBOSE);
  Link({kInput, kFolder + "a.res"}, RESJOIN_VERBOSE | RESJOIN_QUIET_FIRST);
  for (const bool bind : {true, false}) {
    if (const std::optional<TBytes> rewritten = Rewrite(input, bind)) ExpectReadable(*rewritten);
  }
  return 0;
}
