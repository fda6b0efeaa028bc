// A host for the linker's tests: its file table works on real files and keeps
// the messages it is sent. One host is current at a time; it can be told to
// fail some of its operations.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "restools/linker/resjoin.h"

namespace resjoin::test {

struct TMessage {
  std::string Text;
  std::int32_t Kind = 0;
  std::optional<std::uint32_t> Number;
};

class TTestHost {
 public:
  TTestHost();
  ~TTestHost();
  TTestHost(const TTestHost&) = delete;
  TTestHost& operator=(const TTestHost&) = delete;

  const TResjoinHostTable* Table() const { return &table_; }

  // What the message function answers.
  std::int32_t Answer = 0;
  // Writes that succeed before every further write fails; none when empty.
  std::optional<int> WritesBeforeFailure;
  bool FailCreateTemporary = false;

  std::vector<TMessage> Messages;
  // The message numbers in order, information included as 0.
  std::vector<std::uint32_t> Numbers() const;
  // Messages of kinds other than information.
  std::vector<TMessage> Problems() const;
  std::size_t OpenFiles() const { return names_.size(); }

 private:
  static TTestHost& Current();
  static const char* NameOfHandle(std::int32_t handle);
  static std::int32_t Open(const char* fileName, std::int32_t mode);
  static std::int32_t Close(std::int32_t handle);
  static std::int32_t Read(std::int32_t handle, void* buffer, std::int32_t count);
  static std::int32_t Write(std::int32_t handle, const void* buffer, std::int32_t count);
  static std::int32_t TimeAndSize(std::int32_t handle, std::uint32_t* timeStamp, std::uint32_t* size);
  static std::int32_t Seek(std::int32_t handle, std::int32_t offset, std::int32_t origin);
  static std::int32_t Create(const char* fileName);
  static std::int32_t CreateTemporary(char* buffer);
  static std::int32_t Message(const TResjoinMessage* message);

  std::int32_t Track(int file, std::string name);

  TResjoinHostTable table_;
  std::map<std::int32_t, std::string> names_;
  int writes_ = 0;
  TTestHost* previous_;
};

}  // namespace resjoin::test
