// A host for the bridge's tests: its file functions work on real files and
// log their calls, its message and progress functions keep what they are
// sent. One host is current at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "restools/compiler/rescomp.h"

namespace rescomp::test {

struct THostMessage {
  std::int32_t Severity = 0;
  std::int32_t Number = 0;
  std::string FileName;
  std::int32_t First = 0;
  std::int32_t Second = 0;
  std::int32_t Zero = 0;
  std::string Text;
};

struct THostProgress {
  std::int32_t One = 0;
  std::string FileName;
  std::int32_t Current = 0;
  std::int32_t Total = 0;
};

class TTestHost {
 public:
  TTestHost();
  ~TTestHost();
  TTestHost(const TTestHost&) = delete;
  TTestHost& operator=(const TTestHost&) = delete;

  // Every slot the bridge uses is filled; a test may clear some.
  TRcHostTable Table{};
  // The progress call (counted from 0) that answers RC_PROGRESS_STOP.
  std::optional<std::size_t> StopAt;

  // "Open <name>", "Create <name>", "Close", "Seek", "Read", "Write".
  std::vector<std::string> FileCalls;
  std::vector<THostMessage> Messages;
  std::vector<THostProgress> Progress;
  // "message" and "progress" in the order they came.
  std::vector<std::string> Order;

 private:
  static TTestHost& Current();
  static std::int32_t Open(const char* fileName);
  static std::int32_t Create(const char* fileName);
  static std::int32_t Close(std::int32_t handle);
  static std::int32_t Seek(std::int32_t handle, std::int32_t offset, std::int32_t origin);
  static std::int32_t Read(std::int32_t handle, void* buffer, std::int32_t count);
  static std::int32_t Write(std::int32_t handle, const void* buffer, std::int32_t count);
  static std::int32_t Message(std::int32_t severity, std::int32_t number, const char* fileName, std::int32_t first,
                              std::int32_t second, std::int32_t zero, const char* text);
  static std::int32_t ReportProgress(std::int32_t one, const char* fileName, std::int32_t current, std::int32_t total);

  TTestHost* previous_;
};

}  // namespace rescomp::test
