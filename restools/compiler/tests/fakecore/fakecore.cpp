// The tests' stand-in for the outside compiler core: it exports the file hook
// tables and the class object, and its compiler reads the input and writes
// the output through the hooks, reports through the callback object and
// fails where the script says.
#include <cstring>
#include <string>
#include <vector>

#include "restools/compiler/rescomp.h"
#include "restools/compiler/tests/fakecore/fakecore_state.h"

namespace fakecore {

namespace {

constexpr TRcGuid kUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr TRcGuid kClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr TRcGuid kCompilerClass{0x132BE1C0, 0x5D1F, 0x101B, {0xB2, 0x69, 0x02, 0x4A, 0x25, 0x38, 0xB8, 0x65}};
constexpr TRcGuid kCompiler{0xDE627C20, 0x5872, 0x101B, {0xB2, 0x69, 0x02, 0x4A, 0x25, 0x38, 0xB8, 0x65}};
constexpr TRcGuid kCallback{0xA6326DA0, 0x8EE7, 0x101B, {0x8C, 0x94, 0xD2, 0xDE, 0x1F, 0x8E, 0xAC, 0x24}};
constexpr TRcGuid kOther{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

// Compares the ids byte by byte; a null id matches nothing, so a query without one is refused.
bool Same(const TRcGuid* a, const TRcGuid& b) {
  return a != nullptr && std::memcmp(a, &b, sizeof b) == 0;
}

// Hooks of the core's own, which the bridge must replace.
std::int32_t NoRead(std::int32_t, void*, std::int32_t) {
  return -1;
}
std::int32_t NoWrite(std::int32_t, const void*, std::int32_t) {
  return -1;
}
std::int32_t NoSeek(std::int32_t, std::int32_t, std::int32_t) {
  return -1;
}
std::int32_t NoOpen(const char*) {
  return -1;
}
std::int32_t NoClose(std::int32_t) {
  return -1;
}

// Until SetIOHooks replaces this table each hook answers -1, so CopyThroughHooks fails at its
// first open and Compile leaves error 20005. The table lives in this library, so it returns to
// these hooks when the core is unloaded and loaded again.
TRcIOHooks& Hooks() {
  static TRcIOHooks hooks{NoRead, NoWrite, NoSeek, NoOpen, NoOpen, NoOpen, NoClose};
  return hooks;
}

// The compiler object, freed by its own reference count. The count starts at 1 for whoever asked
// for the object, and construction and destruction keep LiveObjects in step, so a test can tell a
// leaked reference by a count above 0.
struct TCompiler : IRcCompiler {
  explicit TCompiler(const IRcCompilerVtbl* operations) : IRcCompiler{operations} { ++Seen().LiveObjects; }
  ~TCompiler() {
    // Gives back the reference SetCallback took, so the callback stays alive as long as the
    // compiler may call it.
    if (Callback != nullptr) Callback->lpVtbl->Release(Callback);
    --Seen().LiveObjects;
  }
  TCompiler(const TCompiler&) = delete;
  TCompiler& operator=(const TCompiler&) = delete;

  std::uint32_t References = 1;
  IRcCallback* Callback = nullptr;
  std::int32_t LastError = 0;
};

// The downcast holds because CreateInstance hands out no other kind of IRcCompiler than a
// TCompiler.
TCompiler& Self(IRcCompiler* self) {
  return *static_cast<TCompiler*>(self);
}

std::uint32_t CompilerAddRef(IRcCompiler* self) {
  return ++Self(self).References;
}

std::uint32_t CompilerRelease(IRcCompiler* self) {
  // The count is kept in a local because the object may be gone by the time it is returned.
  const std::uint32_t left = --Self(self).References;
  if (left == 0) {
    // Only the last release is recorded, so "Release" in Calls means that the compiler was really
    // freed.
    Seen().Calls.push_back("Release");
    delete &Self(self);
  }
  return left;
}

TRcResult CompilerQuery(IRcCompiler* self, const TRcGuid* iid, void** object) {
  if (!Same(iid, kCompiler) && !Same(iid, kUnknown)) return RC_E_NOINTERFACE;
  // Both interfaces are answered with the same pointer, and the caller owes a Release for each
  // successful query.
  CompilerAddRef(self);
  *object = self;
  return RC_S_OK;
}

TRcResult SetCallback(IRcCompiler* self, IRcCallback* callback) {
  Seen().Calls.push_back("SetCallback");
  callback->lpVtbl->AddRef(callback);
  Self(self).Callback = callback;
  return RC_S_OK;
}

TRcResult SetOptions(IRcCompiler* self, const TRcOptions* options) {
  TSeen& seen = Seen();
  seen.Calls.push_back("SetOptions");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(options);
  // The record is kept as raw bytes so that tests can check its layout. The strings are copied as
  // well, because the record only points at buffers that the next compilation refills.
  seen.RecordBytes.assign(bytes, bytes + sizeof(TRcOptions));
  seen.Input = options->InputName;
  seen.Output = options->OutputName;
  seen.IncludePath = options->IncludePath;
  seen.Defines = options->Defines;
  seen.EmptyStrings = *options->Empty2 == '\0';
  // Stays true only if Empty2 and every string of Empty5 are empty; one filled string makes it
  // false for good.
  for (const char* empty : options->Empty5) seen.EmptyStrings = seen.EmptyStrings && *empty == '\0';
  seen.Module = options->Module;
  seen.MultiByte = options->MultiByte;
  seen.CodePage = options->CodePage;
  // A negative result means refusal. The error number is stored first, so that GetLastErrorNumber
  // can answer it once the caller sees the failure.
  if (Script().OptionsResult < 0) Self(self).LastError = Script().LastError;
  return Script().OptionsResult;
}

TRcResult Prepare(IRcCompiler* self, std::intptr_t a, std::intptr_t b) {
  Seen().Calls.push_back("Prepare");
  // The arguments have no effect here. They are recorded over the initial -1, which shows a test
  // whether the call came at all.
  Seen().PrepareArguments[0] = a;
  Seen().PrepareArguments[1] = b;
  if (Script().PrepareResult < 0) Self(self).LastError = Script().LastError;
  return Script().PrepareResult;
}

// What the callback answers, recorded for the tests.
void ProbeCallback(IRcCallback* callback) {
  TSeen& seen = Seen();
  const IRcCallbackVtbl& ops = *callback->lpVtbl;
  void* self = nullptr;
  void* unknown = nullptr;
  // Starts out non-null, so finding null after the refused query proves that the callback cleared
  // it.
  void* other = &seen;
  seen.QueryCallback = ops.QueryInterface(callback, &kCallback, &self);
  seen.QueryUnknown = ops.QueryInterface(callback, &kUnknown, &unknown);
  seen.QueryOther = ops.QueryInterface(callback, &kOther, &other);
  seen.QueriesAnswerSelf = self == callback && unknown == callback;
  seen.OtherQueryCleared = other == nullptr;
  // Each successful query took a reference; without these releases the callback's count would
  // never get back to where it was.
  if (self != nullptr) ops.Release(callback);
  if (unknown != nullptr) ops.Release(callback);
  // A braced list is evaluated from left to right, so the slots are called, and their answers
  // stored, in the order written.
  seen.ConstantAnswers = {ops.Slot4(callback, 1, 2, 3), ops.Slot6(callback, 1, 2, 3, 4), ops.Slot7(callback, 1),
                          ops.Slot8(callback, 1), ops.Slot9(callback, 1, 2)};
  ops.Slot10(callback, &seen.StoredFlag);
}

// Copies the input behind a header "RES:" into the output, all through the
// hooks, and reads the output back with the standard open.
bool CopyThroughHooks() {
  TSeen& seen = Seen();
  const TRcIOHooks& hooks = Hooks();
  const std::int32_t input = hooks.OpenRead(seen.Input.c_str());
  if (input < 0) return false;
  // Seeking 0 bytes from origin 2, the end, answers the file's size; the later seek with origin 0
  // goes back to the start for reading.
  const std::int32_t size = hooks.Seek(input, 0, 2);
  // A failed seek answers a negative number, which the cast alone would turn into an enormous
  // length.
  std::string content(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  hooks.Seek(input, 0, 0);
  const std::int32_t read = hooks.Read(input, content.data(), static_cast<std::int32_t>(content.size()));
  hooks.Close(input);
  // Checked only after the close, so a short read does not leave the input open. The write below
  // keeps the same order.
  if (read != size) return false;
  // The 16 bytes of the fixture's script "1 RCDATA { 42 }" with its line end become 20 bytes of
  // output.
  content.insert(0, "RES:");
  const std::int32_t output = hooks.CreateStandard(seen.Output.c_str());
  if (output < 0) return false;
  const std::int32_t written = hooks.Write(output, content.data(), static_cast<std::int32_t>(content.size()));
  hooks.Close(output);
  if (written != static_cast<std::int32_t>(content.size())) return false;
  const std::int32_t check = hooks.OpenStandard(seen.Output.c_str());
  if (check < 0) return false;
  // Filled with NULs to the length written, so a short read shows up as trailing NULs in the
  // comparison.
  seen.OutputReadBack.assign(content.size(), '\0');
  hooks.Read(check, seen.OutputReadBack.data(), static_cast<std::int32_t>(content.size()));
  hooks.Close(check);
  return true;
}

// Plays the script in a fixed order: callback probe, messages, progress, file copy, scripted
// error. The output is written before CompileError is looked at, so a scripted failure still
// leaves an output file. A callback must have been set before, since it is used without a check.
TRcResult Compile(IRcCompiler* self) {
  TSeen& seen = Seen();
  seen.Calls.push_back("Compile");
  IRcCallback* callback = Self(self).Callback;
  ProbeCallback(callback);
  for (const TCoreMessage& m : Script().Messages)
    callback->lpVtbl->Message(callback, m.IsError, m.FileName.c_str(), m.First, m.Second, m.Number, m.Text.c_str());
  std::int32_t stop = 0;
  for (const std::int32_t value : Script().Progress) {
    // A stop only ends the progress values; the copy still runs. If the script holds 1, 2, 3 and
    // the host stops at 2, then 3 is not sent and StopFlags has two entries.
    if (stop != 0) break;
    callback->lpVtbl->Progress(callback, value, &stop);
    seen.StopFlags.push_back(stop);
  }
  if (!CopyThroughHooks()) {
    Self(self).LastError = 20005;
    return -1;
  }
  if (Script().CompileError == 0) return RC_S_OK;
  Self(self).LastError = Script().CompileError;
  return -1;
}

// Answers the number of the latest failure, or 0 if there was none; reading it does not clear it.
TRcResult GetLastErrorNumber(IRcCompiler* self, std::int32_t* number) {
  *number = Self(self).LastError;
  return RC_S_OK;
}

// The position of an entry decides which operation it serves, so the order must match
// IRcCompilerVtbl. The {} entries are operations this core does not provide and must not be
// called.
const IRcCompilerVtbl kCompilerOperations{
    CompilerQuery, CompilerAddRef, CompilerRelease, SetOptions, Prepare, Compile, {}, GetLastErrorNumber, {},
    SetCallback};

// The factory counts references and live objects the way TCompiler does, but its release leaves no
// entry in Calls.
struct TFactory : IRcClassFactory {
  explicit TFactory(const IRcClassFactoryVtbl* operations) : IRcClassFactory{operations} { ++Seen().LiveObjects; }
  ~TFactory() { --Seen().LiveObjects; }
  TFactory(const TFactory&) = delete;
  TFactory& operator=(const TFactory&) = delete;
  std::uint32_t References = 1;
};

std::uint32_t FactoryAddRef(IRcClassFactory* self) {
  return ++static_cast<TFactory*>(self)->References;
}

std::uint32_t FactoryRelease(IRcClassFactory* self) {
  const std::uint32_t left = --static_cast<TFactory*>(self)->References;
  if (left == 0) delete static_cast<TFactory*>(self);
  return left;
}

TRcResult FactoryQuery(IRcClassFactory* self, const TRcGuid* iid, void** object) {
  if (!Same(iid, kClassFactory) && !Same(iid, kUnknown)) return RC_E_NOINTERFACE;
  FactoryAddRef(self);
  *object = self;
  return RC_S_OK;
}

// Clears the result before any check, so a refusal leaves null behind. An outer object is refused,
// as is any interface but the compiler's own.
TRcResult CreateInstance(IRcClassFactory*, void* outer, const TRcGuid* iid, void** object) {
  Seen().Calls.push_back("CreateInstance");
  *object = nullptr;
  if (outer != nullptr || !Same(iid, kCompiler) || Script().FailCreateInstance) return RC_E_NOINTERFACE;
  *object = static_cast<IRcCompiler*>(new TCompiler(&kCompilerOperations));
  return RC_S_OK;
}

TRcResult LockServer(IRcClassFactory*, std::int32_t) {
  return RC_S_OK;
}

const IRcClassFactoryVtbl kFactoryOperations{FactoryQuery, FactoryAddRef, FactoryRelease, CreateInstance, LockServer};

}  // namespace

}  // namespace fakecore

extern "C" {

#ifndef FAKECORE_WITHOUT_FILE_HOOKS
// Built with FAKECORE_WITHOUT_FILE_HOOKS, the library lacks both hook exports, which is how the
// tests get a core without file hooks.
__attribute__((visibility("default"))) void GetIOHooks(TRcIOHooks* hooks) {
  fakecore::Seen().Calls.push_back("GetIOHooks");
  *hooks = fakecore::Hooks();
}

__attribute__((visibility("default"))) void SetIOHooks(TRcIOHooks* hooks) {
  fakecore::Seen().Calls.push_back("SetIOHooks");
  // The table is copied, so the caller's struct need not live on. The second copy goes into the
  // shared state, where a test can still read it after the core is unloaded.
  fakecore::Hooks() = *hooks;
  fakecore::Seen().Hooks = *hooks;
}
#endif

// The way into the core: the caller gets the factory here, then asks it for the compiler through
// CreateInstance. The class and the interface must both match. On success the factory's first
// reference belongs to the caller.
__attribute__((visibility("default"))) TRcResult DllGetClassObject(const TRcGuid* clsid, const TRcGuid* iid,
                                                                   void** object) {
  fakecore::Seen().Calls.push_back("DllGetClassObject");
  *object = nullptr;
  if (!fakecore::Same(clsid, fakecore::kCompilerClass) || !fakecore::Same(iid, fakecore::kClassFactory) ||
      fakecore::Script().FailClassObject)
    return RC_E_NOINTERFACE;
  *object = static_cast<IRcClassFactory*>(new fakecore::TFactory(&fakecore::kFactoryOperations));
  return RC_S_OK;
}

}  // extern "C"
