// The repository editor: the translation repository as a table (the
// repository grid) under a file tool bar and a language tool bar, above a
// two-panel status bar. From here the user creates, opens, saves and saves
// under another name the repository file, reopens recent files, edits and
// deletes cell texts, finds text, copies a cell, chooses a language's font,
// hides and shows language columns, deletes a language and sorts by any
// language. Host windows embed the frame and call its Frame... handlers
// from their own form events.
#pragma once

#include "platform/pantil/actnlist.h"
#include "platform/pantil/comctrls_statusbar.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/dialogs_font.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/menus.h"
#include "translation/manager/uvocontrols_small.h"
#include "translation/manager/uvorepositoryframe_grid.h"

namespace uvobase {

class TfrmRepository;

class TRepositoryFrame : public pantil::TFrame {
 public:
  explicit TRepositoryFrame(TComponent* AOwner);
  // Leaves the repository without a listener into the freed grid.
  ~TRepositoryFrame() override;

  // The hosting window's create, show, hide, resize and destroy events.
  void FrameCreate(TObject* Sender);
  void FrameShow(TObject* Sender);
  void FrameHide(TObject* Sender);
  void FrameResize(TObject* Sender);
  void FrameDestroy(TObject* Sender);

  void InitRepository();
  // An existing file names the repository; any other name empties it.
  void SetFileName(const String& Name);
  // Loads the named file and records it in the history and the options.
  void Open();
  // Asks about unsaved changes; true when the caller may go on.
  bool SaveChanges();
  void Find(bool Next);
  // P in grid coordinates.
  void ShowGridPopupMenu(const TPoint& P);
  // -1: the current row.
  void UpdateStatusBar(Integer ARow);
  bool ValidateCell(Integer ACol, Integer ARow);

  // Actions.
  void NewButtonClick(TObject* Sender);
  void OpenButtonClick(TObject* Sender);
  void SaveButtonClick(TObject* Sender);
  void SaveAsButtonClick(TObject* Sender);
  void FindRepositoryExecute(TObject* Sender);
  void FindNextRepositoryExecute(TObject* Sender);
  void HelpRepositoryExecute(TObject* Sender);
  void ExitRepositoryExecute(TObject* Sender);
  void CopyCellExecute(TObject* Sender);
  void EditRepositoryExecute(TObject* Sender);
  void ChangeFontExecute(TObject* Sender);
  void HideColumnExecute(TObject* Sender);
  void HideColumnUpdate(TObject* Sender);
  void DeleteLangExecute(TObject* Sender);

  // Grid and tool bar events.
  void UVORepositoryGridContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
  void UVORepositoryGridEmpty(TObject* Sender, bool Empty);
  void UVORepositoryGridFixedColClick(TObject* Sender, Integer ACol, TShiftState Shift, Integer OldX, Integer OldY,
                                      Integer X, Integer Y);
  void UVORepositoryGridInitToolBar(TObject* Sender);
  void UVORepositoryGridKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void UVORepositoryGridMouseDown(TObject* Sender, pantil::TMouseButton Button, TShiftState Shift, Integer X,
                                  Integer Y);
  void UVORepositorySelectCell(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  void UVORepositoryExit(TObject* Sender);
  void LangToolBarButtonClick(TObject* Sender, Integer Index, bool& ClickAllButtons);
  void FontDialogShow(TObject* Sender);
  void ClosedFilesPopupPopup(TObject* Sender);
  void ClosedFilesPopupOpen(TObject* Sender);
  void TextLabelsItemClick(TObject* Sender);

  // Designed components, in creation order.
  TUVOToolBar* LangToolBar;
  pantil::TToolBar* FileToolBar;
  pantil::TToolButton* NewButton;
  pantil::TToolButton* OpenButton;
  pantil::TToolButton* SaveButton;
  pantil::TToolButton* SaveAsButton;
  pantil::TToolButton* Separator1;
  pantil::TToolButton* FindButton;
  pantil::TToolButton* Separator2;
  pantil::TToolButton* HelpButton;
  pantil::TToolButton* Separator3;
  pantil::TToolButton* ExitButton;
  pantil::TStatusBar* StatusBar;
  pantil::TOpenDialog* OpenDialog;
  pantil::TSaveDialog* SaveAsDialog;
  pantil::TActionList* ActionList;
  pantil::TImageList* ImageList;
  pantil::TPopupMenu* GridPopupMenu;
  pantil::TFontDialog* FontDialog;
  pantil::TPopupMenu* ClosedFilesPopup;
  pantil::TPopupMenu* TextLabelsPopup;
  pantil::TMenuItem* CopyMenu;
  pantil::TMenuItem* EditMenu;
  pantil::TMenuItem* FontMenu;
  pantil::TMenuItem* FindMenu;
  pantil::TMenuItem* FindNextMenu;
  pantil::TMenuItem* HideMenu;
  pantil::TMenuItem* DeleteLangMenu;
  pantil::TMenuItem* TextLabelsItem;
  pantil::TAction* NewRepository;
  pantil::TAction* OpenRepository;
  pantil::TAction* SaveRepository;
  pantil::TAction* SaveAsRepository;
  pantil::TAction* FindRepository;
  pantil::TAction* FindNextRepository;
  pantil::TAction* HelpRepository;
  pantil::TAction* ExitRepository;
  pantil::TAction* CopyCell;
  pantil::TAction* EditRepository;
  pantil::TAction* ChangeFont;
  pantil::TAction* HideColumn;
  pantil::TAction* DeleteLang;

  Integer FButtonHeightHold = 0;
  Integer FButtonWidthHold = 0;
  String FSearchText;
  // Created by FrameCreate; owned and parented by the frame.
  TUVORepositoryGrid* UVORepositoryGrid = nullptr;

 private:
  pantil::TAction* NewAction(const String& Name, const String& Caption, const String& Hint, Integer Image,
                             pantil::TShortCut ShortCut, void (TRepositoryFrame::*Execute)(TObject*));
  pantil::TToolButton* NewButtonFor(const String& Name, pantil::TAction* Action);
  pantil::TMenuItem* NewMenuItem(pantil::TPopupMenu* Menu, const String& Name, pantil::TAction* Action);
  // The grid has the focus, or its in-place editor has.
  bool GridOrEditorFocused() const;
  bool EditorFocused() const;
  void SetFrameText(const String& FileName);
  // Stores the Repository option set in the registry.
  static void SaveRepositoryOptions();
  // Saves an unnamed repository where the user consents to: the default
  // file while it does not exist, otherwise a name the save-as dialog asks
  // for.
  void SaveUnnamed();
  // Saves the unsaved changes as the frame closes, without a question; a
  // file that cannot be written is reported and the user is asked for
  // another name (nothing leaves the window's destruction).
  void SaveOnClose();
};

// The frame whose status bar the grid's notifier refreshes; none unless set.
extern TRepositoryFrame* RepositoryFrame;
// The stand-alone repository window, outside the host.
extern TfrmRepository* frmRepository;

// The save-as filter as the dialog matches it: the masks of
// sUVORepositorySaveAsFilter in ASCII, its display texts as written.
String RepositorySaveAsFilter();

namespace uvorepositoryframe {
// Outside the host: creates the repository window and copies the formatting
// option into the repository engine. Shutdown frees the window.
void Initialize();
void Finalize();
}  // namespace uvorepositoryframe

}  // namespace uvobase
