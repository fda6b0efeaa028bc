// The shared globals of the user interface, the unit's state and start-up,
// the message boxes and the hooks through which the engine shows them, the
// help, the folder chooser and component names.
#include "translation/manager/uvocommon.h"

#include <functional>
#include <string>
#include <utility>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvouihooks.h"

namespace uvobase {

using namespace pantil;

TGlobalPoint GlobalPoint;
// These pointers own nothing: Finalize puts back the values that Initialize found and frees none
// of the controls.
TForm* GlobalParentForm = nullptr;
TPanel* GlobalParentDockPanel = nullptr;
TSplitter* GlobalParentDockSplitter = nullptr;
TTreeView* GlobalParentTreeView = nullptr;
TConfigureChildFormEvent GlobalConfigureChildForm;
TNotifyEvent GlobalRefreshTM;
TNotifyEvent GlobalUpdateTMImages;

namespace {

TPanel* ParentPanel = nullptr;
// Numbers the names MakeComponentName makes of text without letters.
Integer ComponentNameCounter = 0;

// What start-up found of the globals it sets, and shutdown leaves again;
// their start values while the unit is not started.
struct TUvocommonFound {
  // Initialize fills this record by position, so the field order must match its initializer list.
  // Swapping two fields of one type, such as RefreshTM and UpdateTMImages, would still compile but
  // restore each into the other's global.
  TErrorBoxFunc ErrorBox = nullptr;
  TInformationBoxFunc InformationBox = nullptr;
  TConfirmBoxFunc ConfirmBox = nullptr;
  THourGlassFunc HourGlass = nullptr;
  TPanel* ParentPanel = nullptr;
  TGlobalPoint Point;
  TForm* ParentForm = nullptr;
  TPanel* ParentDockPanel = nullptr;
  TSplitter* ParentDockSplitter = nullptr;
  TTreeView* ParentTreeView = nullptr;
  TConfigureChildFormEvent ConfigureChildForm;
  TNotifyEvent RefreshTM;
  TNotifyEvent UpdateTMImages;
};
TUvocommonFound UvocommonFound;
std::unique_ptr<TUVOStringQue> UvocommonFoundReloadQue;

void UvocommonErrorBox(const String& Msg) {
  MessageDlg(Msg, mtError, {mbOK}, 0);
}

void UvocommonInformationBox(const String& Msg, bool& DontAsk) {
  AskQuestion(Msg, mtInformation, {mbOK}, DontAsk);
}

// Every answer other than OK counts as a refusal.
bool UvocommonConfirmBox(const String& Msg) {
  return AskQuestion(Msg, mtConfirmation, mbOKCancel) == mrOk;
}

// The hourglass while the class library runs; answers what puts the
// cursor back.
std::function<void()> UvocommonHourGlass() {
  // Without a Screen the answer is an empty function, so a caller must test it before calling.
  if (!Screen) return nullptr;
  // Nested uses must be undone in reverse order: an inner one saves crHourGlass and puts that
  // back, and only the outermost restores the original cursor.
  const TCursor saved = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  return [saved] {
    // Screen is tested again because this runs later, when it may already be gone.
    if (Screen) Screen->SetCursor(saved);
  };
}

}  // namespace

TLang::TLang(const TUVOLangRec& ALangRec)
    : FLCID(ALangRec.FLCID),
      FExt(ALangRec.FExt),
      FPath(ALangRec.FPath),
      FUpdateMode(ALangRec.FUpdateMode),
      FSelected(ALangRec.FSelected) {
  FName = LCIDToLangName(FLCID);
  // sUnknown marks a locale without a name; the comparison ignores letter case.
  if (AnsiSameText(FName, sUnknown)) FName = ALangRec.FName;
}

TPanel* GlobalParentPanel() {
  return ParentPanel;
}

void SetGlobalParentPanel(TPanel* Value) {
  ParentPanel = Value;
}

// --- Messages ---

TModalResult ShowInformation(const String& Msg, TMsgDlgButtons Buttons) {
  return MessageDlg(Msg, mtInformation, Buttons, 0);
}

TModalResult AskQuestion(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  return MessageDlg(Msg, DlgType, Buttons, 0);
}

TModalResult AskQuestion(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, bool& DontAsk) {
  const std::unique_ptr<TMessageForm> dialog(CreateMessageDialog(Msg, DlgType, Buttons));
  // Ends as the last button in control order, whose bottom edge places the check box.
  const TButton* lastButton = nullptr;
  for (Integer i = 0; i < dialog->ControlCount(); ++i) {
    if (const auto* button = dynamic_cast<const TButton*>(dialog->Controls(i))) lastButton = button;
  }

  // The dialog owns the check box and frees it when the unique_ptr goes.
  auto* viewOption = new TCheckBox(dialog.get());
  viewOption->SetName(u"ViewOption");
  viewOption->SetParent(dialog.get());
  viewOption->SetCaption(SDontShowMsgAgain);
  viewOption->SetChecked(DontAsk);
  const TSize text = MeasureText(*dialog->Font(), SDontShowMsgAgain);
  // Ten pixels at 96 per inch, scaled to the screen: 15 at 144.
  const Integer gap = PPI96(10, 96);
  Integer top;
  if (lastButton) {
    const Integer buttonsBottom = lastButton->Top() + lastButton->Height();
    top = buttonsBottom + gap;
    // Leaves one gap above the check box and one below. With buttons ending at 105, a gap of 10
    // and text 13 high, the box starts at 115 and the client area ends at 138.
    dialog->SetClientHeight(buttonsBottom + text.cy + 2 * gap);
  } else {
    dialog->SetClientHeight(dialog->ClientHeight() + text.cy);
    top = dialog->ClientHeight() - PPI96(20, 96);
  }
  // The text height is added to the width to make room for the check mark's square.
  viewOption->SetBounds(4, top, text.cx + text.cy, text.cy);

  const TModalResult result = dialog->ShowModal();
  // Read while the dialog still exists, and whichever button closed it.
  DontAsk = viewOption->Checked();
  return result;
}

void ShowHelp(Integer HelpContext, const String& HelpFile) {
  if (!Application) return;
  // Restores the application's own help file however the call ends.
  class TSavedHelpFile {
   public:
    explicit TSavedHelpFile(const String& HelpFile) : saved_(Application->HelpFile()) {
      if (!HelpFile.empty()) Application->SetHelpFile(HelpFile);
    }
    ~TSavedHelpFile() { Application->SetHelpFile(saved_); }
    TSavedHelpFile(const TSavedHelpFile&) = delete;
    TSavedHelpFile& operator=(const TSavedHelpFile&) = delete;

   private:
    String saved_;
  };
  // Must be a named object: a temporary would restore the old help file before HelpContext runs.
  const TSavedHelpFile saved(HelpFile);
  Application->HelpContext(HelpContext);
}

bool UVOSelectDirectory(const String& Caption, const String& Root, HWND OwnerWnd, String& Directory,
                        TSelectDirExtOpts Options) {
  // Happens before the dialog opens, so a path to a missing folder is dropped even if the user
  // then cancels.
  if (!DirectoryExists(Directory)) Directory.clear();
  Cardinal flags = BIF_RETURNONLYFSDIRS;
  if (Options.Contains(sdNewUI)) flags |= BIF_NEWDIALOGSTYLE;
  // The only inverted option: the flag removes the button, so it is set when sdNewFolder is
  // absent.
  if (!Options.Contains(sdNewFolder)) flags |= BIF_NONEWFOLDERBUTTON;
  if (Options.Contains(sdShowEdit)) flags |= BIF_EDITBOX;
  if (Options.Contains(sdShowShares)) flags |= BIF_SHAREABLE;
  if (Options.Contains(sdShowFiles)) flags |= BIF_BROWSEINCLUDEFILES;
  if (Options.Contains(sdValidateDir)) flags |= BIF_VALIDATE;
  return BrowseForFolder(Caption, Root, OwnerWnd, flags, Directory);
}

String MakeComponentName(const TObject* Obj, const String& S) {
  String name;
  for (const Char ch : S) {
    // Only ASCII passes, so "Open File..." for an object at address 4096 gives "OpenFile_4096",
    // while a purely Chinese caption leaves nothing.
    if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'_')
      name += ch;
  }
  // The counter advances only here; the first such text gives "N0" before the address is added.
  if (name.empty()) name = u"N" + IntToStr(ComponentNameCounter++);
  // The address keeps names apart for different live objects with equal text; the same object and
  // text give the same name again.
  return name + u"_" + ToString(std::to_string(reinterpret_cast<std::uintptr_t>(Obj)));
}

namespace uvocommon {

void Initialize() {
  uvocommon_env::Initialize();
  // Each exchange installs a hook and yields the one it replaces. A second call without Finalize
  // between would record this unit's own hooks as the found ones and lose the originals.
  UvocommonFound = {std::exchange(ErrorBoxFunc, &UvocommonErrorBox),
                    std::exchange(InformationBoxFunc, &UvocommonInformationBox),
                    std::exchange(ConfirmBoxFunc, &UvocommonConfirmBox),
                    std::exchange(HourGlassFunc, &UvocommonHourGlass),
                    ParentPanel,
                    GlobalPoint,
                    GlobalParentForm,
                    GlobalParentDockPanel,
                    GlobalParentDockSplitter,
                    GlobalParentTreeView,
                    GlobalConfigureChildForm,
                    GlobalRefreshTM,
                    GlobalUpdateTMImages};
  // The earlier queue stays owned by UvocommonFoundReloadQue until Finalize moves it back, which
  // frees the queue made here.
  if (InIDE) UvocommonFoundReloadQue = std::exchange(ReloadQue, std::make_unique<TUVOStringQue>());
}

void Finalize() {
  ReloadQue = std::move(UvocommonFoundReloadQue);
  // Taking the record out resets it, so nothing found by an earlier start-up is restored twice.
  TUvocommonFound found = std::exchange(UvocommonFound, TUvocommonFound{});
  ErrorBoxFunc = found.ErrorBox;
  InformationBoxFunc = found.InformationBox;
  ConfirmBoxFunc = found.ConfirmBox;
  HourGlassFunc = found.HourGlass;
  ParentPanel = found.ParentPanel;
  GlobalPoint = found.Point;
  GlobalParentForm = found.ParentForm;
  GlobalParentDockPanel = found.ParentDockPanel;
  GlobalParentDockSplitter = found.ParentDockSplitter;
  GlobalParentTreeView = found.ParentTreeView;
  GlobalConfigureChildForm = std::move(found.ConfigureChildForm);
  GlobalRefreshTM = std::move(found.RefreshTM);
  GlobalUpdateTMImages = std::move(found.UpdateTMImages);
  ComponentNameCounter = 0;
  // Comes last, mirroring Initialize, which starts the engine's half first.
  uvocommon_env::Finalize();
}

}  // namespace uvocommon

}  // namespace uvobase
