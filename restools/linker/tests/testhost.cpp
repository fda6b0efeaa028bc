/*
 * Serves the linker's host calls with POSIX file calls and records what happens, so a test can
 * look at messages and open files afterwards. The table holds static functions that get no object,
 * so those that need the host's state reach it through the global current, which the constructor
 * sets and the destructor puts back. Nested hosts must therefore end in reverse order of creation.
 * Open, Create and CreateTemporary enter their handles in names_ through Track, and Close takes
 * them out.
 */
#include "restools/linker/tests/testhost.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace resjoin::test {

namespace {

TTestHost* current = nullptr;

}  // namespace

TTestHost::TTestHost()
    : table_{NameOfHandle, Open, Close, Read, Write, TimeAndSize, Seek, Create, CreateTemporary, Message},
      previous_(current) {
  current = this;
}

TTestHost::~TTestHost() {
  // Closes what the linker left open. Close erases its entry from names_, so a handle it has
  // closed is not closed again here.
  for (const auto& [handle, name] : names_) ::close(handle);
  current = previous_;
}

TTestHost& TTestHost::Current() {
  if (current == nullptr) throw std::logic_error("no test host");
  return *current;
}

std::vector<std::uint32_t> TTestHost::Numbers() const {
  std::vector<std::uint32_t> numbers;
  for (const TMessage& message : Messages) numbers.push_back(message.Number.value_or(0));
  return numbers;
}

std::vector<TMessage> TTestHost::Problems() const {
  std::vector<TMessage> problems;
  std::ranges::copy_if(Messages, std::back_inserter(problems),
                       [](const TMessage& message) { return message.Kind != RESJOIN_INFORMATION; });
  return problems;
}

std::int32_t TTestHost::Track(int file, std::string name) {
  // A failed open gives -1, which is passed on without an entry, so OpenFiles does not count it.
  if (file != -1) names_[file] = std::move(name);
  return file;
}

const char* TTestHost::NameOfHandle(std::int32_t handle) {
  // The pointer handed out belongs to the string in the map and is good only until Close erases
  // the entry.
  const auto found = Current().names_.find(handle);
  return found == Current().names_.end() ? "" : found->second.c_str();
}

std::int32_t TTestHost::Open(const char* fileName, std::int32_t mode) {
  if (mode != RESJOIN_OPEN_READ) throw std::logic_error("unexpected open mode");
  return Current().Track(::open(fileName, O_RDONLY | O_CLOEXEC), fileName);
}

std::int32_t TTestHost::Close(std::int32_t handle) {
  Current().names_.erase(handle);
  return ::close(handle);
}

std::int32_t TTestHost::Read(std::int32_t handle, void* buffer, std::int32_t count) {
  return static_cast<std::int32_t>(::read(handle, buffer, static_cast<std::size_t>(count)));
}

std::int32_t TTestHost::Write(std::int32_t handle, const void* buffer, std::int32_t count) {
  TTestHost& host = Current();
  // Writes are counted only while WritesBeforeFailure is set. With 2, successive calls compare 0,
  // 1 and 2 with it, so the third write and all later ones return -1.
  if (host.WritesBeforeFailure && host.writes_++ >= *host.WritesBeforeFailure) return -1;
  return static_cast<std::int32_t>(::write(handle, buffer, static_cast<std::size_t>(count)));
}

std::int32_t TTestHost::TimeAndSize(std::int32_t handle, std::uint32_t* timeStamp, std::uint32_t* size) {
  struct stat status {};
  if (::fstat(handle, &status) != 0) return -1;
  *timeStamp = static_cast<std::uint32_t>(status.st_mtime);
  *size = static_cast<std::uint32_t>(status.st_size);
  return 0;
}

std::int32_t TTestHost::Seek(std::int32_t handle, std::int32_t offset, std::int32_t origin) {
  // Every origin other than RESJOIN_SEEK_START counts from the current position.
  return static_cast<std::int32_t>(::lseek(handle, offset, origin == RESJOIN_SEEK_START ? SEEK_SET : SEEK_CUR));
}

std::int32_t TTestHost::Create(const char* fileName) {
  return Current().Track(::open(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), fileName);
}

std::int32_t TTestHost::CreateTemporary(char* buffer) {
  TTestHost& host = Current();
  if (host.FailCreateTemporary) return -1;
  std::string name = std::string(buffer) + "resjoinXXXXXX";
  // mkstemp replaces the six X's in place, so name holds the real file name afterwards.
  const int file = ::mkstemp(name.data());
  if (file == -1 || name.size() >= RESJOIN_NAME_BUFFER) return -1;
  std::strcpy(buffer, name.c_str());
  return host.Track(file, name);
}

std::int32_t TTestHost::Message(const TResjoinMessage* message) {
  TTestHost& host = Current();
  host.Messages.push_back(
      {message->Text, message->Kind, message->Number ? std::optional<std::uint32_t>(*message->Number) : std::nullopt});
  return host.Answer;
}

}  // namespace resjoin::test
