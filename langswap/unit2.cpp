/*
 * Builds the switcher's window and runs a switch when one of its two buttons is clicked. Both
 * clicks go through RunSwitch, which first asks CheckHostReady whether the host is stopped,
 * installed and of the right version. It then runs the carried script with the window disabled and
 * judges the outcome by the text the script printed. The texts shown come mostly from the string
 * table, while the scripts and the information text are GBK resources.
 */
#include "langswap/unit2.h"

#include <string>

#include "langswap/applicationex.h"
#include "langswap/langswapres.h"
#include "langswap/processlist.h"
#include "langswap/registryex.h"
#include "langswap/runcapture.h"
#include "platform/pantil/controls_place.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/codepages.h"

namespace langswap {

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"Form2");
  SetBorderStyle(bsSingle);
  SetBorderIcons({biSystemMenu});
  SetPosition(poScreenCenter);
  SetClientWidth(352);
  SetClientHeight(305);
  GroupBox2 = Place<TGroupBox>(this, this, u"GroupBox2", u"信息", Rect(8, 8, 344, 160));
  // Positions are relative to the parent group box: GroupBox2 is 336 wide, so a right edge of 328
  // leaves the same margin of 8 as on the left.
  Memo1 = Place<TMemo>(this, GroupBox2, u"Memo1", Rect(8, 18, 328, 144));
  Memo1->SetReadOnly(true);
  GroupBox1 = Place<TGroupBox>(this, this, u"GroupBox1", u"选项", Rect(8, 166, 344, 218));
  cbx_ide = Place<TCheckBox>(this, GroupBox1, u"cbx_ide", u" IDE", Rect(12, 22, 84, 40));
  cbx_ide->SetChecked(true);
  cbx_dotnet = Place<TCheckBox>(this, GroupBox1, u"cbx_dotnet", u" .net", Rect(92, 22, 164, 40));
  cbx_dotnet->SetChecked(true);
  cbx_welcome = Place<TCheckBox>(this, GroupBox1, u"cbx_welcome", u" Welcome", Rect(172, 22, 244, 40));
  cbx_welcome->SetEnabled(false);
  cbx_Source = Place<TCheckBox>(this, GroupBox1, u"cbx_Source", u" Source", Rect(252, 22, 324, 40));
  cbx_Source->SetEnabled(false);
  Button1 = Place<TButton>(this, this, u"Button1", u"切换中文版", Rect(48, 234, 160, 264));
  Button1->OnClick = {this, &TForm2::Button1Click};
  Button2 = Place<TButton>(this, this, u"Button2", u"还原英文版", Rect(192, 234, 304, 264));
  Button2->OnClick = {this, &TForm2::Button2Click};
  StatusBar1 = Place<TStatusBar>(this, this, u"StatusBar1");
  TStatusPanel* panel = StatusBar1->Panels().Add();
  panel->SetAlignment(taCenter);
  panel->SetWidth(170);
  // FormCreate has the last word on control states: cbx_dotnet is checked above, but is cleared
  // and disabled there.
  OnCreate = {this, &TForm2::FormCreate};
}

void TForm2::FormCreate(TObject*) {
  SetCaption(LoadStr(sHostRelease) + LoadStr(sTitle) + u" - " + LoadStr(sBuildDate));
  StatusBar1->Panels().Items(0)->SetText(LoadStr(sIdle));
  Memo1->Lines().Clear();
  // The resource is raw GBK bytes without a terminator, so its length is passed along and it is
  // decoded before it reaches the memo.
  const std::vector<win::BYTE> information = ResourceBytes(win::RT_RCDATA, kInformation);
  Memo1->Lines().SetText(win::AnsiToString(
      std::string_view(reinterpret_cast<const char*>(information.data()), information.size()), kCarriedCodePage));
  cbx_dotnet->SetChecked(false);
  cbx_dotnet->SetEnabled(false);
}

String TForm2::ReadHostValue(const String& SubKey, const String& ValueName) {
  String value;
  // The call's outcome is not examined: value starts empty and stays so unless a string is stored,
  // and callers take empty as missing.
  RegistryEx::GetRegStr(hkCurrentUser, SubKey, false, value, ValueName);
  return value;
}

String TForm2::ReadRootDir() {
  return ReadHostValue(LoadStr(sHostKey), u"RootDir");
}

String TForm2::GetFileVersion(const String& FileName) {
  return ApplicationEx::FileVersionToString(FileName);
}

void TForm2::Inform(const String& Text) {
  Application->MessageBox(Text, u"", MB_OK | MB_ICONINFORMATION);
}

// The checks run in a fixed order and stop at the first failure, so the user sees one box at most.
// A running host is reported even when its registry values are missing.
bool TForm2::CheckHostReady() {
  const String release = LoadStr(sHostRelease);
  const String version = LoadStr(sHostVersion);
  if (IsProcessRunning(kHostExe)) {
    Inform(rtl::Format(LoadStr(sHostRunning), {release}));
    return false;
  }
  const String notInstalled = rtl::Format(LoadStr(sHostNotInstalled), {release, version});
  if (ReadHostValue(LoadStr(sHostKey), u"ProductVersion").empty()) {
    Inform(notInstalled);
    return false;
  }
  const String rootDir = ReadRootDir();
  if (rootDir.empty()) {
    Inform(notInstalled);
    return false;
  }
  // RootDir ends with its folder delimiter; the host's files lie in bin.
  const String found = GetFileVersion(rootDir + u"bin" + rtl::PathDelim + kHostExe);
  // The whole strings must be equal, so a newer host is refused just like an older one.
  if (found == version) return true;
  Inform(rtl::Format(LoadStr(sHostVersionDiffers), {release, found, version}));
  return false;
}

void TForm2::RunSwitch(const String& Resource, const String& Caption, const String& FailureText) {
  if (!CheckHostReady()) return;
  StatusBar1->Panels().Items(0)->SetText(rtl::Format(LoadStr(sSwitchRunning), {Caption}));
  SetEnabled(false);
  // Runs however the function is left, including by an exception from loading or running the
  // script, so the window cannot stay disabled. It also runs after the closing message, so the
  // status text changes back only once that box is dismissed.
  rtl::TScopeExit idleAgain([this] {
    SetEnabled(true);
    StatusBar1->Panels().Items(0)->SetText(LoadStr(sIdle));
  });
  const std::vector<win::BYTE> script = ResourceBytes(win::RT_RCDATA, Resource);
  rtl::TStringList output;
  RunScript(std::string_view(reinterpret_cast<const char*>(script.data()), script.size()), output);
  // Pos counts from 1 and gives 0 for no match. CommaText joins the output lines into one string,
  // so the marker may stand on any of them; empty output counts as failure.
  if (rtl::Pos(kSuccessMarker, output.CommaText()) > 0)
    Inform(rtl::Format(LoadStr(sSwitchDone), {Caption}));
  else
    Inform(FailureText);
}

void TForm2::Button1Click(TObject*) {
  RunSwitch(kSwitchScript, Button1->Caption(), LoadStr(sTranslatedInUse));
}

void TForm2::Button2Click(TObject*) {
  RunSwitch(kRestoreScript, Button2->Caption(), LoadStr(sEnglishInUse));
}

}  // namespace langswap
