// The shared globals, the unit's state and start-up, the message boxes, and
// the environment's folders, names and default language.
#include "translation/model/uvocommon.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/syssettings.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils_registry.h"

namespace uvobase {

using namespace pantil;

// Finalize puts the globals of this block back to their start values, so one added here needs its
// own line there.
TGlobalPoint GlobalPoint;
TForm* GlobalParentForm = nullptr;
TPanel* GlobalParentDockPanel = nullptr;
TSplitter* GlobalParentDockSplitter = nullptr;
TTreeView* GlobalParentTreeView = nullptr;
TConfigureChildFormEvent GlobalConfigureChildForm;
TNotifyEvent GlobalRefreshTM;
TNotifyEvent GlobalUpdateTMImages;
bool GlobalInMarosk = true;
TShowErrorFunc ShowErrorFunc = nullptr;
// Made by Initialize inside the host only; it stays null elsewhere and after Finalize.
std::unique_ptr<TUVOStringQue> ReloadQue;

namespace {

TPanel* ParentPanel = nullptr;
// The error box is open.
bool ShowingError = false;
// Numbers the names MakeComponentName makes of text without letters.
Integer ComponentNameCounter = 0;

// An empty optional means not asked yet. The first call fills it and it holds until Finalize, so a
// registry change in between goes unseen.
std::optional<String> CachedRootDir;
std::optional<String> CachedLibDir;
std::optional<String> CachedSystemLang;
std::optional<Cardinal> CachedDefaultLCID;
std::optional<bool> CachedShowAsserts;

// The string setting Name under the environment's key, root macros
// expanded; nothing when the key or a string value of that name is missing.
std::optional<String> PathSetting(const String& Name) {
  TUVORegistry registry;
  if (!registry.OpenKeyReadOnly(UVOBaseRegKey()) || !registry.ValueExists(Name) ||
      registry.GetDataType(Name) != win::TRegDataType::rdString)
    return std::nullopt;
  // A string value that exists but is empty still counts as a setting, so the callers' fallbacks
  // do not run for it.
  return UVOExpandRootMacro(registry.SafeReadStr(Name, String()));
}

// Whether the folder, with its trailing delimiter, is named "app".
bool IsAppFolder(const String& Dir) {
  // IsPathDelimiter counts from 1, substr from 0. For "C:\x\app\" the size is 9: the delimiters
  // stand at 5 and 9, and "app" starts at offset 5.
  const auto size = static_cast<Integer>(Dir.size());
  return size > 5 && IsPathDelimiter(Dir, size - 4) && IsPathDelimiter(Dir, size) &&
         SameText(StringView(Dir).substr(Dir.size() - 4, 3), u"app");
}

// Resets ShowingError however the box ends.
class TShowingError {
 public:
  TShowingError() { ShowingError = true; }
  ~TShowingError() { ShowingError = false; }
  // The destructor of a copy would clear the flag while the box is still open.
  TShowingError(const TShowingError&) = delete;
  TShowingError& operator=(const TShowingError&) = delete;
};

}  // namespace

TLang::TLang(const TUVOLangRec& ALangRec)
    : FLCID(ALangRec.FLCID),
      FExt(ALangRec.FExt),
      FPath(ALangRec.FPath),
      FUpdateMode(ALangRec.FUpdateMode),
      FSelected(ALangRec.FSelected) {
  // The name comes from the locale id; the record's own name serves only when the id is unknown.
  FName = LCIDToLangName(FLCID);
  if (AnsiSameText(FName, sUnknown)) FName = ALangRec.FName;
}

TPanel* GlobalParentPanel() {
  return ParentPanel;
}

void SetGlobalParentPanel(TPanel* Value) {
  ParentPanel = Value;
}

// --- Messages ---

void ShowError(const String& Msg) {
  // An error raised while the box is open is dropped, so boxes do not pile up on one another.
  if (ShowingError) return;
  const TShowingError showing;
  // Inside the host ShowErrorFunc is ignored even when set.
  if (!InIDE && ShowErrorFunc)
    ShowErrorFunc(Msg);
  else
    MessageDlg(Msg, mtError, {mbOK}, 0);
}

TModalResult ShowInformation(const String& Msg, TMsgDlgButtons Buttons) {
  return MessageDlg(Msg, mtInformation, Buttons, 0);
}

TModalResult AskQuestion(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  return MessageDlg(Msg, DlgType, Buttons, 0);
}

// DontAsk works both ways: it sets the check box at the start and takes its state at the end,
// whichever button closed the dialog.
TModalResult AskQuestion(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, bool& DontAsk) {
  const std::unique_ptr<TMessageForm> dialog(CreateMessageDialog(Msg, DlgType, Buttons));
  // The last button in control order gives the height below which the check box goes; it stays
  // null when the dialog has none.
  const TButton* lastButton = nullptr;
  for (Integer i = 0; i < dialog->ControlCount(); ++i) {
    if (const auto* button = dynamic_cast<const TButton*>(dialog->Controls(i))) lastButton = button;
  }

  auto* viewOption = new TCheckBox(dialog.get());
  viewOption->SetName(u"ViewOption");
  viewOption->SetParent(dialog.get());
  viewOption->SetCaption(SDontShowMsgAgain);
  viewOption->SetChecked(DontAsk);
  const TSize text = MeasureText(*dialog->Font(), SDontShowMsgAgain);
  const Integer gap = PPI96(10, 96);
  Integer top;
  if (lastButton) {
    const Integer buttonsBottom = lastButton->Top() + lastButton->Height();
    top = buttonsBottom + gap;
    // With the buttons ending at 100, a gap of 10 and text 16 high, the check box starts at 110
    // and the client area becomes 136, which leaves one gap below.
    dialog->SetClientHeight(buttonsBottom + text.cy + 2 * gap);
  } else {
    // The dialog has to grow first, because top is measured from the new client height.
    dialog->SetClientHeight(dialog->ClientHeight() + text.cy);
    top = dialog->ClientHeight() - PPI96(20, 96);
  }
  viewOption->SetBounds(4, top, text.cx + text.cy, text.cy);

  const TModalResult result = dialog->ShowModal();
  // Read before the dialog is destroyed at the end of the function, since the check box sits on
  // it.
  DontAsk = viewOption->Checked();
  return result;
}

void UVOAssert(const String& Msg, bool) {
  // The setting is read at the first call only; a missing key or value counts as off.
  if (!CachedShowAsserts) {
    TUVORegistry registry;
    CachedShowAsserts = registry.OpenKeyReadOnly(UVOBaseRegKey()) && registry.ValueExists(u"ShowAsserts") &&
                        registry.SafeReadInt(u"ShowAsserts", 0) != 0;
  }
  if (*CachedShowAsserts) ShowError(u"UVOAssert:\r\n\r\n" + Msg);
}

void ShowHelp(Integer HelpContext, const String& HelpFile) {
  if (!Application) return;
  // Restores the application's own help file however the call ends.
  class TSavedHelpFile {
   public:
    // The old name is saved before it is replaced. An empty HelpFile leaves the application's own
    // file in use.
    explicit TSavedHelpFile(const String& HelpFile) : saved_(Application->HelpFile()) {
      if (!HelpFile.empty()) Application->SetHelpFile(HelpFile);
    }
    ~TSavedHelpFile() { Application->SetHelpFile(saved_); }
    TSavedHelpFile(const TSavedHelpFile&) = delete;
    TSavedHelpFile& operator=(const TSavedHelpFile&) = delete;

   private:
    String saved_;
  };
  const TSavedHelpFile saved(HelpFile);
  Application->HelpContext(HelpContext);
}

// --- Folders and names ---

String RootDir() {
  if (!CachedRootDir) {
    // The delimiter must go first, or the second ExtractFilePath would return the same folder:
    // "C:\Uvo\app\x.exe" gives "C:\Uvo\app" here and "C:\Uvo\" on the next line.
    const String programDir = ExcludeTrailingPathDelimiter(ExtractFilePath(ExeName()));
    CachedRootDir = PathSetting(u"RootDir").value_or(IncludeTrailingPathDelimiter(ExtractFilePath(programDir)));
  }
  return *CachedRootDir;
}

String LibDir() {
  if (!CachedLibDir) {
    if (const std::optional<String> setting = PathSetting(u"LibDir")) {
      CachedLibDir = IncludeTrailingPathDelimiter(*setting);
    } else {
      const String root = IncludeTrailingPathDelimiter(RootDir());
      // The folders below continue with the delimiter the root ends in, so the path does not mix
      // two kinds.
      const Char delim = root.back();
      CachedLibDir = root + u"lib" + delim + u"win32" + delim + u"Release" + delim;
    }
  }
  return *CachedLibDir;
}

String SystemLang() {
  if (!CachedSystemLang) CachedSystemLang = LCIDToStr(win::GetThreadLocale());
  return *CachedSystemLang;
}

Cardinal UVODefaultLCID() {
  if (!CachedDefaultLCID) {
    TUVORegistry registry;
    // Opened for writing and created when missing, since the default may have to be stored. If
    // that fails, the system default is used without being stored.
    if (!registry.OpenKey(UVOBaseRegKey(), true)) {
      CachedDefaultLCID = win::GetSystemDefaultLCID();
    } else if (registry.ValueExists(u"DefaultLCID")) {
      CachedDefaultLCID = static_cast<Cardinal>(registry.SafeReadInt(u"DefaultLCID", 0));
    } else {
      CachedDefaultLCID = win::GetSystemDefaultLCID();
      // Once stored, the value wins over the system default in later runs, even if that default
      // changes.
      registry.WriteInteger(u"DefaultLCID", static_cast<Integer>(*CachedDefaultLCID));
    }
  }
  return *CachedDefaultLCID;
}

namespace {

// The part of a translated file's name below the output folder must stay
// below it: a ".." that would climb out of it is refused before any folder
// is made.
void RefuseClimbingOut(StringView Below, Char Delim, const String& AFileName, const String& AXlatPath) {
  // Counts how deep the path is below the output folder: "a\..\b" goes 1, 0, 1 and passes, while
  // "a\..\..\b" reaches -1 and throws. Empty parts and "." do not count.
  Integer depth = 0;
  // The last part has no delimiter after it: end then equals the size, and start moves past it to
  // end the loop.
  for (std::size_t start = 0; start <= Below.size();) {
    const std::size_t end = std::min(Below.find(Delim, start), Below.size());
    const StringView part = Below.substr(start, end - start);
    if (part == u"..") {
      if (--depth < 0) throw EInOutError(Format(sXlatFileOutsideXlatPath, {AFileName, AXlatPath}));
    } else if (!part.empty() && part != u".") {
      ++depth;
    }
    start = end + 1;
  }
}

}  // namespace

String GetXlatFileName(const String& AFileName, const String& AXlatPath, const String& ABaseDir) {
  // With base "C:\proj" and output "D:\out", "C:\proj\sub\a.txt" becomes "D:\out\sub\a.txt". A
  // file on a drive outside the base keeps the drive letter as a folder, "D:\out\C\x\a.txt", and a
  // network path loses its two leading backslashes.
  String dir = ExtractFilePath(AFileName);
  if (dir.size() >= ABaseDir.size() && SameFileName(StringView(dir).substr(0, ABaseDir.size()), ABaseDir))
    dir.erase(0, ABaseDir.size());
  else if (dir.size() >= 2 && dir[1] == u':')
    dir.erase(1, 1);
  else if (dir.starts_with(u"\\\\"))
    dir.erase(0, 2);
  // The mirrored folders take the output folder's delimiter, so that a name
  // from Windows becomes folders here too.
  const String xlatPath = IncludeTrailingPathDelimiter(AXlatPath);
  const Char delim = xlatPath.back();
  for (Char& ch : dir) {
    if (ch == u'\\' || ch == u'/') ch = delim;
  }
  // Has to follow the loop above, because the check splits at delim alone and would miss a ".."
  // beside the other slash.
  RefuseClimbingOut(dir + ExtractFileName(AFileName), delim, AFileName, AXlatPath);
  // What is left after removing the base may begin with a delimiter; the output folder's own is
  // then dropped so that it is not doubled.
  if (!dir.empty() && dir.front() == delim)
    dir = ExcludeTrailingPathDelimiter(AXlatPath) + dir;
  else
    dir = xlatPath + dir;
  dir = IncludeTrailingPathDelimiter(dir);
  // Inside the host the folder is made where the host's path layer puts it.
  const String onDisk = hostkit::MapHostPath(dir);
  if (!DirectoryExists(onDisk)) ForceDirectories(onDisk);
  // Built on dir, not onDisk: the mapped path serves only to look for the folder and make it.
  return dir + ExtractFileName(AFileName);
}

String FormatFilePath(const String& FileName, bool WithDelimiter) {
  return WithDelimiter ? ExtractFilePath(FileName) : ExtractFileDir(FileName);
}

Integer UVOCompareFileName(const String& A, const String& B) {
  // Files that differ only in extension compare as equal, such as "Main.cpp" and "Main.h".
  return AnsiCompareFileName(ChangeFileExt(A, u""), ChangeFileExt(B, u""));
}

String UVOProjectExt(bool) {
  return InMarosk() ? u".mqr" : u".cpp";
}

String ResourceDLLProjectExt() {
  return UVOProjectExt(false);
}

String TWKProjectOptions() {
  return u".qpr";
}

bool InMarosk() {
  // Inside the host the active personality shows in its hexadecimal prefix, "$" for Object Pascal;
  // GlobalInMarosk plays no part there.
  return InIDE ? HexDisplayPrefix == u"$" : GlobalInMarosk;
}

bool UVOSelectDirectory(const String& Caption, const String& Root, HWND OwnerWnd, String& Directory,
                        TSelectDirExtOpts Options) {
  // A start folder that does not exist is cleared instead of being handed to the browser.
  if (!DirectoryExists(Directory)) Directory.clear();
  Cardinal flags = BIF_RETURNONLYFSDIRS;
  if (Options.Contains(sdNewUI)) flags |= BIF_NEWDIALOGSTYLE;
  // This flag hides the button, so it is set when the option is absent, unlike the others.
  if (!Options.Contains(sdNewFolder)) flags |= BIF_NONEWFOLDERBUTTON;
  if (Options.Contains(sdShowEdit)) flags |= BIF_EDITBOX;
  if (Options.Contains(sdShowShares)) flags |= BIF_SHAREABLE;
  if (Options.Contains(sdShowFiles)) flags |= BIF_BROWSEINCLUDEFILES;
  if (Options.Contains(sdValidateDir)) flags |= BIF_VALIDATE;
  return BrowseForFolder(Caption, Root, OwnerWnd, flags, Directory);
}

String MakeComponentName(const TObject* Obj, const String& S) {
  String name;
  // Keeps ASCII letters, digits and underscores only: "Open file..." becomes "Openfile".
  for (const Char ch : S) {
    if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'_')
      name += ch;
  }
  if (name.empty()) name = u"N" + IntToStr(ComponentNameCounter++);
  // The object's address tells apart two live objects with the same text.
  return name + u"_" + ToString(std::to_string(reinterpret_cast<std::uintptr_t>(Obj)));
}

namespace uvocommon {

void Initialize() {
  if (!InIDE) return;
  BinDir = ExtractFilePath(ExeName());
  if (IsAppFolder(BinDir)) {
    const Char delim = BinDir.back();
    // Cuts "\app\" and adds "\bin\": "C:\Uvo\app\" has 11 characters, the first 6 are "C:\Uvo",
    // and the result is "C:\Uvo\bin\".
    BinDir = BinDir.substr(0, BinDir.size() - 5) + delim + u"bin" + delim;
  }
  ReloadQue = std::make_unique<TUVOStringQue>();
}

void Finalize() {
  ReloadQue.reset();
  CachedRootDir.reset();
  CachedLibDir.reset();
  CachedSystemLang.reset();
  CachedDefaultLCID.reset();
  CachedShowAsserts.reset();
  ComponentNameCounter = 0;
  ShowingError = false;
  ParentPanel = nullptr;
  GlobalPoint = {};
  // These pointers are only forgotten; nothing they point to is freed here.
  GlobalParentForm = nullptr;
  GlobalParentDockPanel = nullptr;
  GlobalParentDockSplitter = nullptr;
  GlobalParentTreeView = nullptr;
  GlobalConfigureChildForm = nullptr;
  GlobalRefreshTM = nullptr;
  GlobalUpdateTMImages = nullptr;
  GlobalInMarosk = true;
  ShowErrorFunc = nullptr;
}

}  // namespace uvocommon

}  // namespace uvobase
