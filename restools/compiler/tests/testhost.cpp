/*
 * Implements the host table with static functions that log each call in the current TTestHost and
 * then do real file work or keep what they were sent. The constructor fills the table and makes
 * its object current, and the destructor hands that place back to the host before it.
 */
#include "restools/compiler/tests/testhost.h"

#include <fcntl.h>
#include <unistd.h>

namespace rescomp::test {

namespace {

// The table's functions get no context argument, so they find their host through this pointer.
TTestHost* current = nullptr;

}  // namespace

TTestHost::TTestHost() : previous_(current) {
  Table.Open = Open;
  Table.Create = Create;
  Table.Close = Close;
  Table.Seek = Seek;
  Table.Read = Read;
  Table.Write = Write;
  Table.Message = Message;
  Table.Progress = ReportProgress;
  current = this;
}

// Hosts nest like a stack and must be destroyed in reverse order, or current would point to a dead
// one.
TTestHost::~TTestHost() {
  current = previous_;
}

// Needs a living host, as the pointer is not checked.
TTestHost& TTestHost::Current() {
  return *current;
}

std::int32_t TTestHost::Open(const char* fileName) {
  Current().FileCalls.push_back(std::string("Open ") + fileName);
  // Opens for writing even when the bridge just reads, so a test's script must be writable.
  return ::open(fileName, O_RDWR | O_CLOEXEC);
}

std::int32_t TTestHost::Create(const char* fileName) {
  Current().FileCalls.push_back(std::string("Create ") + fileName);
  return ::open(fileName, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

std::int32_t TTestHost::Close(std::int32_t handle) {
  Current().FileCalls.push_back("Close");
  return ::close(handle);
}

std::int32_t TTestHost::Seek(std::int32_t handle, std::int32_t offset, std::int32_t origin) {
  Current().FileCalls.push_back("Seek");
  // A failure stays -1 through the cast; positions must fit in 31 bits.
  return static_cast<std::int32_t>(::lseek(handle, offset, origin));
}

std::int32_t TTestHost::Read(std::int32_t handle, void* buffer, std::int32_t count) {
  Current().FileCalls.push_back("Read");
  return static_cast<std::int32_t>(::read(handle, buffer, static_cast<std::size_t>(count)));
}

std::int32_t TTestHost::Write(std::int32_t handle, const void* buffer, std::int32_t count) {
  Current().FileCalls.push_back("Write");
  return static_cast<std::int32_t>(::write(handle, buffer, static_cast<std::size_t>(count)));
}

std::int32_t TTestHost::Message(std::int32_t severity, std::int32_t number, const char* fileName, std::int32_t first,
                                std::int32_t second, std::int32_t zero, const char* text) {
  // The record copies both texts into strings, so they outlive the call but must not be null.
  Current().Messages.push_back({severity, number, fileName, first, second, zero, text});
  Current().Order.push_back("message");
  return 0;
}

std::int32_t TTestHost::ReportProgress(std::int32_t one, const char* fileName, std::int32_t current,
                                       std::int32_t total) {
  TTestHost& host = Current();
  // Compared before the push, while the size is still this call's index. An empty StopAt equals no
  // size and so never stops.
  const bool stop = host.StopAt == host.Progress.size();
  host.Progress.push_back({one, fileName, current, total});
  host.Order.push_back("progress");
  return stop ? RC_PROGRESS_STOP : 0;
}

}  // namespace rescomp::test
