/*
 * Keeps one list of file-open handlers for the whole process and answers a file name with the
 * first of them, oldest registration first, that accepts it.
 */
#include "platform/hostkit/core/openhandlers.h"

#include <algorithm>
#include <vector>

namespace hostkit {

namespace {

std::vector<TFileOpenHandler*>& Handlers() {
  static std::vector<TFileOpenHandler*> handlers;
  return handlers;
}

}  // namespace

void RegisterFileOpenHandler(TFileOpenHandler* Handler) {
  Handlers().push_back(Handler);
}

void UnregisterFileOpenHandler(TFileOpenHandler* Handler) {
  // Takes out each entry of this handler, so one registered twice is gone after a single call.
  std::erase(Handlers(), Handler);
}

rtl::Integer FileOpenHandlerCount() {
  return static_cast<rtl::Integer>(Handlers().size());
}

TFileOpenHandler* FindFileOpenHandler(const String& FileName) {
  for (TFileOpenHandler* handler : Handlers())
    if (handler->CanOpen(String(), FileName)) return handler;
  return nullptr;
}

}  // namespace hostkit
