// The HTML error manager: markup errors shown in a group of their own in the
// host's message view, each with its file, line and column.
#pragma once

#include <vector>

#include "platform/hostkit/core/messageview.h"

namespace markdesk {

using rtl::ComPtr;
using rtl::Integer;
using rtl::String;

inline const String sHTMLViewErrors = u"HTML视图错误";

class THTMLErrorMgr : public rtl::TInterfaced<hostkit::IWQEMessageNotifier> {
 public:
  THTMLErrorMgr();
  ~THTMLErrorMgr() override;

  // Shows the message view with the group (made on first use) and adds the
  // message, its text trimmed.
  void AddToolMessage(const String& FileName, const String& MessageStr, const String& PrefixStr, Integer LineNumber,
                      Integer ColumnNumber);
  // Kept until PostFormatterErrors shows them, first to last.
  void AddFormatterError(const String& FileName, const String& Prefix, Integer Line, Integer Col, const String& Msg);
  void PostFormatterErrors();
  // Drops what is pending and empties the group; its tab stays.
  void ClearErrors();
  // Takes the group's tab away.
  void CloseErrorTab();

  bool HasErrors() const { return FHasErrors; }
  Integer MsgGroup() const { return FMsgGroup; }

  // Stops hearing of the message view's groups.
  void Destroyed();

  void MessageGroupAdded(Integer) override {}
  void MessageGroupDeleted(Integer Group) override;

 private:
  struct TFormatterError {
    String FileName;
    String Prefix;
    Integer Line = 0;
    Integer Col = 0;
    String Msg;
  };

  bool FHasErrors = false;
  Integer FMsgGroup = -1;
  Integer FNotifierIndex = -1;
  std::vector<TFormatterError> FFormatterErrors;
};

// The shared manager, made on first call.
THTMLErrorMgr& HTMLErrorMgr();
// Clears the shared manager's errors when it exists.
void ClearHTMLErrorMgr();
void FreeHTMLErrorMgr();

}  // namespace markdesk
