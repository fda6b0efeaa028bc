// The switcher's one window: the information text, the options, the two
// switch buttons and a status bar; and the checks made before a switch.
#pragma once

#include <string_view>

#include "platform/pantil/comctrls_statusbar.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"

namespace langswap {

using namespace pantil;

// The host's executable, whose process must not run and whose version must
// match.
inline const String kHostExe = u"kvw.exe";

class TForm2 : public TForm {
 public:
  explicit TForm2(TComponent* AOwner);

  TGroupBox* GroupBox2;
  TMemo* Memo1;
  TGroupBox* GroupBox1;
  TCheckBox* cbx_ide;
  TCheckBox* cbx_dotnet;
  TCheckBox* cbx_welcome;
  TCheckBox* cbx_Source;
  TButton* Button1;
  TButton* Button2;
  TStatusBar* StatusBar1;

  void FormCreate(TObject* Sender);
  // Switch to the translation, and restore English.
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

  // A string value under HKEY_CURRENT_USER; empty when missing.
  static String ReadHostValue(const String& SubKey, const String& ValueName);
  static String ReadRootDir();
  static String GetFileVersion(const String& FileName);
  // True when the host is installed in the expected version and not
  // running; otherwise says why in a message box.
  bool CheckHostReady();

 private:
  // Runs the carried script Resource; Caption names the switch in the texts,
  // FailureText is shown when the script does not report success.
  void RunSwitch(const String& Resource, const String& Caption, const String& FailureText);
  void Inform(const String& Text);
};

}  // namespace langswap
