// What the window does as a frame around the translators' editor forms:
// placing them, routing keys to the one shown, idle work, the recent-files
// menu and the text labels of the workspace tool bar.
#include <algorithm>

#include "platform/pantil/menus_shortcut.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "translation/manager/uvoexplorer.h"
#include "translation/manager/uvomainform.h"
#include "translation/manager/uvoprojectstatusform.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

using namespace pantil;

namespace {

// FileMenuClick gives every entry a single access character, digits and then letters; the last
// index, 29, gets 'T', and a limit above 36 would run past 'Z'.
constexpr Integer kMaxRecentFiles = 30;

}  // namespace

void TUVOfrmMain::ConfigureChildForm(TForm* Form, bool Configured) {
  // A translator that edits nothing in the window has no form to place.
  if (Form == nullptr) return;
  // Only the first call parents the form and lets it see keys before its controls; later calls
  // just fit it to the panel's current size.
  if (!Configured) {
    Form->Hide();
    Form->SetParent(pnlWorkspace);
    Form->SetKeyPreview(true);
  }
  Form->SetBounds(0, 0, pnlWorkspace->Width(), pnlWorkspace->Height());
}

void TUVOfrmMain::HideEditorForms() {
  for (Integer i = 0; i < UVOFileTypes->Count(); ++i) {
    if (TUVOTranslatorForm* form = UVOFileTypes->GetUVOFileType(i)->GetForm()) form->Hide();
  }
}

// A null Form hides both helper forms and leaves FCurrForm as it was. For a new form the file
// types' forms are all hidden, Form included if it is one of them; this method does not show it
// again.
void TUVOfrmMain::ShowThisForm(TForm* Form) {
  if (frmUVOExplorer != nullptr) frmUVOExplorer->SetVisible(Form != nullptr && Form == frmUVOExplorer);
  if (frmUVOProjectStatus != nullptr) frmUVOProjectStatus->SetVisible(Form != nullptr && Form == frmUVOProjectStatus);
  if (Form != nullptr && Form != FCurrForm) {
    FCurrForm = Form;
    HideEditorForms();
  }
}

// Looks for the first shortcut of the current form that fits the event. A match counts as handled
// and zeroes Key even if neither the shortcut nor the form has a handler.
bool TUVOfrmMain::RouteKey(TUVOKeyEvent Event, TObject* Sender, Word& Key, TShiftState Shift, bool CompareShift) {
  const auto found = std::find_if(UVOShortcuts.begin(), UVOShortcuts.end(), [&](const TUVOShortcut& S) {
    return S.FKeyEvent == Event && S.FForm == FCurrForm && S.FKey == Key && (!CompareShift || S.FShift == Shift);
  });
  if (found == UVOShortcuts.end()) return false;
  // Copied: the handler may change the table.
  const TUVOShortcut shortcut = *found;
  if (shortcut.FEvent) {
    shortcut.FEvent(Sender);
  } else if (Event == kePress) {
    Char ch = static_cast<Char>(Key);
    if (shortcut.FForm->OnKeyPress) shortcut.FForm->OnKeyPress(Sender, ch);
  } else {
    const TKeyEvent& handler = Event == keDown ? shortcut.FForm->OnKeyDown : shortcut.FForm->OnKeyUp;
    if (handler) handler(Sender, Key, Shift);
  }
  FRQVKeyHandled = true;
  Key = 0;
  return true;
}

void TUVOfrmMain::FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  // FRQVKeyEvent stays set while the handlers run, so that a press or release arriving meanwhile,
  // for instance inside a dialog they open, is swallowed. FRQVKeyHandled starts anew with each key
  // down.
  FRQVKeyEvent = keDown;
  FRQVKeyHandled = false;
  if (!RouteKey(keDown, Sender, Key, Shift, true)) {
    if (Key == VK_F11) {
      SetWindowState(WindowState() == wsMaximized ? wsNormal : wsMaximized);
      Key = 0;
    } else if (Key == VK_F6 && Shift.Empty()) {
      Key = 0;
      if (!tvWorkspace->Focused()) {
        if (tvWorkspace->CanFocus()) tvWorkspace->SetFocus();
      } else if (FCurrForm != nullptr && FCurrForm->Visible()) {
        FCurrForm->SetFocus();
      }
    }
  }
  FRQVKeyEvent = keNone;
}

void TUVOfrmMain::FormKeyPress(TObject* Sender, Char& Key) {
  // Swallows the character of a key whose down event was already handled as a shortcut; otherwise
  // it would also reach the focused control.
  if (FRQVKeyEvent == keDown || FRQVKeyHandled) {
    Key = 0;
    return;
  }
  FRQVKeyEvent = kePress;
  Word key = Key;
  // A key press event carries no shift state, so none is compared.
  if (RouteKey(kePress, Sender, key, {}, false)) Key = 0;
  FRQVKeyEvent = keNone;
}

void TUVOfrmMain::FormKeyUp(TObject* Sender, Word& Key, TShiftState Shift) {
  if (FRQVKeyEvent == keDown || FRQVKeyEvent == kePress || FRQVKeyHandled) {
    Key = 0;
    return;
  }
  FRQVKeyEvent = keUp;
  RouteKey(keUp, Sender, Key, Shift, true);
  FRQVKeyEvent = keNone;
}

void TUVOfrmMain::ApplicationEventsIdle(TObject* Sender, bool& Done) {
  if (pcProject->ActivePage() == tsProjFiles) {
    // Problems take the place of the hint and take away the shortcut; once the list is empty both
    // come back from the saved originals.
    if (!FProblemList.empty()) {
      ProjectRunUpdaters->SetHint(FProblemList);
      ProjectRunUpdaters->SetShortCut(0);
    } else {
      ProjectRunUpdaters->SetHint(FOrigHint);
      ProjectRunUpdaters->SetShortCut(FOrigShortcut);
    }
    sbFiles->Panels().Items(1)->SetText(RQVStatusTexts[FFilesAddedButNotUpdated ? 1 : 0]);
  }
  for (Integer i = 0; i < UVOFileTypes->Count(); ++i) UVOFileTypes->GetUVOFileType(i)->Idle(Sender, Done);
}

void TUVOfrmMain::AddReopenItem(const String& FileName) {
  // Removing the name first moves a reopened file to the top instead of listing it twice.
  const Integer index = FFileHistoryList->IndexOf(FileName);
  if (index >= 0) FFileHistoryList->Delete(index);
  FFileHistoryList->Insert(0, FileName);
  while (FFileHistoryList->Count() > kMaxRecentFiles) FFileHistoryList->Delete(kMaxRecentFiles);
}

void TUVOfrmMain::FileMenuClick(TObject*) {
  while (FileReopenMenu->Count() > 0) delete FileReopenMenu->Items(0);
  for (Integer i = 0; i < FFileHistoryList->Count(); ++i) {
    // Index 9 gives '9'; index 10 gives 10 + 55 = 65, which is 'A'.
    const Char access = static_cast<Char>(i < 10 ? u'0' + i : i + 55);
    auto* item = new TMenuItem(this);
    // ReopenFile cuts off the three characters before the name; both must change together.
    item->SetCaption(String(u"&") + access + u" " + FFileHistoryList->Strings(i));
    item->SetName(Format(u"File%d", {i}));
    item->SetHelpContext(0);
    item->OnClick = TNotifyEvent(this, &TUVOfrmMain::ReopenFile);
    FileReopenMenu->Add(item);
  }
  FileReopenMenu->SetEnabled(FileReopenMenu->Count() > 0 && !InIDE);
}

void TUVOfrmMain::FileMenuUpdate(TObject* Sender) {
  static_cast<TAction*>(Sender)->SetEnabled(!InIDE);
}

void TUVOfrmMain::ReopenFile(TObject* Sender) {
  const String fileName = static_cast<TMenuItem*>(Sender)->Caption().substr(3);
  // A missing file is reported before the open project is asked to close, so the project stays.
  if (!FileExists(fileName)) {
    ShowError(Format(sRQVFileNotFound, {fileName}));
  } else if (CanProjectClose()) {
    OpenFile(fileName);
  }
}

void TUVOfrmMain::TextLabelsItemClick(TObject*) {
  TextLabelsItem->SetChecked(!TextLabelsItem->Checked());
  TToolBar& bar = *WorkspaceToolBar;
  if (TextLabelsItem->Checked()) {
    // Taken before the captions can enlarge the buttons, so that switching them off restores it.
    FButtonHeightHold = bar.ButtonHeight();
    bar.SetShowCaptions(true);
    Integer widest = 0;
    for (Integer i = 0; i < bar.ButtonCount(); ++i)
      widest = std::max(widest, bar.Canvas()->TextWidth(bar.Buttons(i)->Caption()));
    bar.SetButtonWidth(widest + PPI96(4, 96));
    bar.SetShowHint(false);
  } else {
    bar.SetShowCaptions(false);
    bar.SetButtonHeight(FButtonHeightHold);
    bar.SetButtonWidth(bar.ButtonHeight());
    bar.SetShowHint(true);
  }
  // Comes after the button sizes, which it depends on: 10 buttons 60 wide with a border of 2 make
  // 604.
  bar.SetWidth(bar.ButtonCount() * bar.ButtonWidth() + 2 * bar.BorderWidth());
  bar.SetHeight(bar.ButtonHeight() + PPI96(8, 96));
}

}  // namespace uvobase
