/*
 * Defines the hooks a to-do package fills and builds the text of new to-do comments.
 */
#include "platform/hostkit/addins/todointf.h"

#include "platform/rtl/sysutils.h"

namespace hostkit {

// An empty std::function throws when called, so callers must test a hook first.
std::function<ComPtr<IToDoManager>(const String&, const String&, bool)> CreateSourceToDoManagerProc;
std::function<ComPtr<IToDoManager>(const String&)> CreateProjectToDoManagerProc;
std::function<void(const TCFileHandlerClass*)> RegisterCFileHandlerProc;
std::function<void(const TCFileHandlerClass*)> UnregisterCFileHandlerProc;
std::function<const TCFileHandlerClass*(const String&)> GetCFileHandlerProc;
std::function<Integer(TToDoManagerCreator*)> RegisterToDoManagerCreatorProc;
std::function<void(TToDoManagerCreator*)> UnRegisterToDoManagerCreatorProc;

String FormatItem(const String& Text, const String& Owner, const String& Category, Integer Priority, bool Checked) {
  String body = Checked ? u"DONE" : u"TODO";
  if (Priority > 0) body += u" " + rtl::IntToStr(Priority);
  if (!Owner.empty()) body += u" -o" + Owner;
  if (!Category.empty()) body += u" -c" + Category;
  return body + u": " + Text;
}

}  // namespace hostkit
