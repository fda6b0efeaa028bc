// The host's file-open handlers: a package registers one to open files of
// its kinds (the host asks them, in the order registered, before opening a
// file its own way) and to add its filters to the open dialog.
#pragma once

#include "platform/hostkit/core/modules.h"
#include "platform/rtl/stringlist.h"

namespace hostkit {

class TFileOpenHandler : public rtl::TObject {
 public:
  virtual bool CanOpen(const String& Filter, const String& FileName) = 0;
  // The module of the file, opened; none when it cannot be opened.
  virtual ComPtr<IWQEModule> FileOpen(const String& Filter, const String& FileName, const ComPtr<IWQEModule>& Owner,
                                      bool Show) = 0;
  // Adds the handler's open-dialog filters to List, each with its filter
  // identifier as the object; ProjectOnly asks only for project files.
  virtual void GetFilters(rtl::TStrings& List, bool ProjectOnly) = 0;
};

void RegisterFileOpenHandler(TFileOpenHandler* Handler);
void UnregisterFileOpenHandler(TFileOpenHandler* Handler);
rtl::Integer FileOpenHandlerCount();
// The first registered handler that can open FileName; none when none can.
TFileOpenHandler* FindFileOpenHandler(const String& FileName);

}  // namespace hostkit
