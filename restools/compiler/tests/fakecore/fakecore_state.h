// What the tests' stand-in for the compiler core is told to do, and what it
// saw. It lives in a library of its own, which the tests and the core both
// link, so that the core can be loaded and unloaded by the bridge while the
// test keeps the state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "restools/compiler/rescomp.h"

namespace fakecore {

struct TCoreMessage {
  std::int32_t IsError = 0;
  std::string FileName;
  std::int32_t First = 0;
  std::int32_t Second = 0;
  std::int32_t Number = 0;
  std::string Text;
};

struct TScript {
  bool FailClassObject = false;
  bool FailCreateInstance = false;
  TRcResult OptionsResult = RC_S_OK;
  TRcResult PrepareResult = RC_S_OK;
  // Compile fails with this error number unless it is 0.
  std::int32_t CompileError = 0;
  // The error number a failed operation 3 or 4 leaves.
  std::int32_t LastError = 0;
  // Sent in order while compiling, before the progress.
  std::vector<TCoreMessage> Messages;
  // Progress values sent while compiling, until asked to stop.
  std::vector<std::int32_t> Progress;
};

struct TSeen {
  std::vector<std::string> Calls;
  TRcIOHooks Hooks{};
  // The option record as bytes and its strings.
  std::vector<std::uint8_t> RecordBytes;
  std::string Input, Output, IncludePath, Defines;
  bool EmptyStrings = false;
  std::uintptr_t Module = 0;
  std::int32_t MultiByte = 0;
  std::uint32_t CodePage = 0;
  std::intptr_t PrepareArguments[2] = {-1, -1};
  // What the compiled output read back as, through the standard open.
  std::string OutputReadBack;
  // The stop flag after each progress call.
  std::vector<std::int32_t> StopFlags;
  // The callback's answers: queries for itself, the basic interface and
  // another, the constant operations and the flag the last one stores.
  TRcResult QueryCallback = 1, QueryUnknown = 1, QueryOther = 1;
  bool QueriesAnswerSelf = false;
  bool OtherQueryCleared = false;
  std::vector<TRcResult> ConstantAnswers;
  std::int32_t StoredFlag = 0;
  // Factories and compilers not yet freed.
  int LiveObjects = 0;
};

TScript& Script();
TSeen& Seen();
// Back to an empty script and nothing seen.
void Reset();

}  // namespace fakecore
