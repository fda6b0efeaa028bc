// The about box of the stand-alone translation manager: the program's icon
// and name, and its version and copyright read from the running program's
// version information.
#pragma once

#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"

namespace uvobase {

using namespace rtl;

inline const String sUVOAboutCaption = u"关于 RQV";
inline const String sUVOAboutProductName = u"外部翻译管理器";
inline const String sUVOAboutVersion = u"版本 %s";
inline const String sUVOAboutOK = u"确定";

class TfrmUVOAbout : public pantil::TForm {
 public:
  explicit TfrmUVOAbout(TComponent* AOwner);

  // Shows the application's icon and fills the version and copyright lines.
  void FormCreate(TObject* Sender);

  pantil::TPanel* Panel1;
  pantil::TImage* ProgramIcon;
  pantil::TLabel* ProductName;
  pantil::TLabel* Version;
  pantil::TLabel* Copyright;
  pantil::TButton* OKBtn;
};

// The string Key of the running program's version information, in its
// first language and code page; empty when the program has none or lacks
// the key.
String GetVersionInfoString(const String& Key);

}  // namespace uvobase
