/*
 * Builds the reference-counted object through which the core talks back to the host: a table of
 * plain functions, each of which receives the object as its first argument. Messages go on to
 * SendMessage and progress to the shared Progress() state, both with the object's own report
 * switch; the remaining slots simply answer success. NewCallback hands out the first reference.
 */
#include "restools/compiler/rescomp_callback.h"

#include <atomic>
#include <utility>

#include "restools/compiler/rescomp_host.h"

namespace rescomp {

namespace {

struct TCallback : IRcCallback {
  TCallback(const IRcCallbackVtbl* operations, bool report, std::string fileName)
      : IRcCallback{operations}, Report(report), FileName(std::move(fileName)) {}

  std::atomic<std::uint32_t> References{1};
  const bool Report;
  const std::string FileName;
};

TCallback& Self(IRcCallback* self) {
  // The downcast holds because kOperations is only ever paired with a TCallback, in NewCallback.
  return *static_cast<TCallback*>(self);
}

std::uint32_t AddRef(IRcCallback* self) {
  return ++Self(self).References;
}

std::uint32_t Release(IRcCallback* self) {
  const std::uint32_t left = --Self(self).References;
  // The count was copied to a local because the object no longer exists after the delete.
  if (left == 0) delete &Self(self);
  return left;
}

TRcResult QueryInterface(IRcCallback* self, const TRcGuid* iid, void** object) {
  if (object == nullptr) return RC_E_NOINTERFACE;
  // A null iid matches neither identity, so it ends here too, with the out pointer cleared.
  if (!SameGuid(iid, IID_ICallback) && !SameGuid(iid, IID_IUnknown)) {
    *object = nullptr;
    return RC_E_NOINTERFACE;
  }
  AddRef(self);
  *object = self;
  return RC_S_OK;
}

TRcResult Message(IRcCallback* self, std::int32_t isError, const char* fileName, std::int32_t first,
                  std::int32_t second, std::int32_t number, const char* text) {
  SendMessage(Self(self).Report, isError != 0 ? RC_SEVERITY_ERROR : RC_SEVERITY_MESSAGE, number, fileName, first,
              second, text);
  return RC_S_OK;
}

TRcResult ReportProgress(IRcCallback* self, std::int32_t current, std::int32_t* stop) {
  // Stop is written only when a stop is asked for; otherwise the core's own value stays as it was.
  if (Progress().Report(Self(self).Report, Self(self).FileName, current) && stop != nullptr) *stop = 1;
  return RC_S_OK;
}

TRcResult Answer3(IRcCallback*, intptr_t, intptr_t, intptr_t) {
  return RC_S_OK;
}
TRcResult Answer4(IRcCallback*, intptr_t, intptr_t, intptr_t, intptr_t) {
  return RC_S_OK;
}
TRcResult Answer1(IRcCallback*, intptr_t) {
  return RC_S_OK;
}
TRcResult Answer2(IRcCallback*, intptr_t, intptr_t) {
  return RC_S_OK;
}
TRcResult SetFlag(IRcCallback*, std::int32_t* flag) {
  if (flag != nullptr) *flag = 1;
  return RC_S_OK;
}

// Filled by position, so the order must follow the slots of IRcCallbackVtbl; Answer1 stands twice,
// for slots 7 and 8.
constexpr IRcCallbackVtbl kOperations{QueryInterface, AddRef,  Release, Message, Answer3, ReportProgress,
                                      Answer4,        Answer1, Answer1, Answer2, SetFlag};

}  // namespace

TComRef<IRcCallback> NewCallback(bool report, std::string fileName) {
  // The object frees itself when its last reference is released.
  return TComRef<IRcCallback>(new TCallback(&kOperations, report, std::move(fileName)));
}

}  // namespace rescomp
