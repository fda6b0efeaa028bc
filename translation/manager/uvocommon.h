// What the translation environment's user interface and the packages linked
// against it share: the message boxes (the engine shows its questions and
// errors through them, uvouihooks.h), the folder chooser, helpers for menus
// built at run time, the data of the project tree's nodes, small
// user-interface helpers, and the globals through which the host integration
// and the stand-alone manager wire themselves into the shared code. The
// engine's half (the error path, folders, names, default language) is
// translation/model/uvocommon_env.h, included here.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/pantil/comctrls.h"
#include "platform/pantil/dialogs.h"
#include "platform/pantil/dialogs_folder.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/grids_types.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/lists.h"
#include "translation/model/uvocommon_env.h"
#include "translation/model/uvocommon_format.h"
#include "translation/model/uvocommon_repository.h"
#include "translation/model/uvoreloadque.h"
#include "translation/model/uvotypes.h"
#include "translation/model/uvoutils_lists.h"
#include "translation/model/uvowqe.h"

namespace uvobase {

// Asks the host to fit an embedded form into its panel: placed and hidden
// first, only refitted with Resizing.
using TConfigureChildFormEvent = TEvent<void(pantil::TForm* ChildForm, bool Resizing)>;
using TSelectFontEvent = TEvent<void(TObject* Sender, pantil::TFont* AFont, Cardinal ALCID)>;
using TProcessFiltersEvent = TEvent<void(TObject* Sender, Integer AId, bool AChecked)>;

// The data of a node of the project tree.
struct TNodeInfo {
  // The node's file changed.
  bool Modified = false;
  // The node's file or folder.
  String Path;
  ComPtr<IUVOFileType> TypeId;
  // Translated and untranslated items shown on the node; negative while
  // unknown.
  Integer XCount = 0;
  Integer UnXCount = 0;
};
using PNodeInfo = TNodeInfo*;

// A project node of the tree.
class TProj : public TObject {
 public:
  TStats FStats;
  String FName;
  String FBaseDir;
  Cardinal FBaseLang = 0;
  bool FEnabled = false;
  // Each owns its entries.
  TObjectList FMiscFilesList;
  TObjectList FOrigLangList;
  TObjectList FLangList;
};

// A language node of the tree.
class TLang : public TObject {
 public:
  TLang() = default;
  // Copies the record; the name is the language name of its locale, or the
  // record's own name when the locale has none.
  explicit TLang(const TUVOLangRec& ALangRec);

  String FName;
  Cardinal FLCID = 0;
  String FExt;
  String FPath;
  String FUpdateMode;
  bool FSelected = false;
};

// An extra file of a project.
class TMiscFile : public TObject {
 public:
  TMiscFile() = default;
  explicit TMiscFile(const TMiscFileRec& ARec) : Name(ARec.Name), Kind(ARec.Kind) {}
  TMiscFile(const String& AName, const String& AKind) : Name(AName), Kind(AKind) {}

  String Name;
  String Kind;
};

// --- Shared globals: set by their users, empty until then ---

// A grid cell handed from one view to the next.
extern TGlobalPoint GlobalPoint;
// The host window that parents embedded views.
extern pantil::TForm* GlobalParentForm;
// The dock site of the embedded editor view.
extern pantil::TPanel* GlobalParentDockPanel;
extern pantil::TSplitter* GlobalParentDockSplitter;
// The project tree; its nodes carry TNodeInfo.
extern pantil::TTreeView* GlobalParentTreeView;
extern TConfigureChildFormEvent GlobalConfigureChildForm;
// Asks the open translation views to refresh.
extern TNotifyEvent GlobalRefreshTM;
// Asks the views to refresh their file-type images.
extern TNotifyEvent GlobalUpdateTMImages;

// The panel that translator forms place themselves in.
pantil::TPanel* GlobalParentPanel();
void SetGlobalParentPanel(pantil::TPanel* Value);

// --- Messages ---

pantil::TModalResult ShowInformation(const String& Msg, pantil::TMsgDlgButtons Buttons);
pantil::TModalResult AskQuestion(const String& Msg, pantil::TMsgDlgType DlgType, pantil::TMsgDlgButtons Buttons);
// The message dialog with the check box "ViewOption" below its buttons,
// captioned SDontShowMsgAgain and checked as DontAsk is; DontAsk receives
// its state when the dialog closes.
pantil::TModalResult AskQuestion(const String& Msg, pantil::TMsgDlgType DlgType, pantil::TMsgDlgButtons Buttons,
                                 bool& DontAsk);
// Shows the help topic; a given HelpFile stands in for the application's
// help file during the call.
void ShowHelp(Integer HelpContext, const String& HelpFile);

// --- Folders ---

// The folder chooser: true and the chosen folder in Directory when the user
// chose one. A Directory that names no existing folder is emptied first.
bool UVOSelectDirectory(const String& Caption, const String& Root, pantil::HWND OwnerWnd, String& Directory,
                        pantil::TSelectDirExtOpts Options);

// --- Menus built at run time ---
//
// A sub-menu keeps a placeholder item while it has no real items, so that it
// stays a sub-menu.

// Creates an item owned by AOwner with these properties and appends it to
// AParent (an item, or a menu's Items), freeing AParent's placeholder.
pantil::TMenuItem* UVONewMenuItem(TComponent* AOwner, pantil::TMenuItem* AParent, const String& Caption,
                                  pantil::TShortCut ShortCut, bool Checked, bool Enabled, const TNotifyEvent& OnClick,
                                  Integer HelpContext, const String& Name, std::intptr_t Tag,
                                  pantil::TMenuItemAutoFlag AutoHotkeys);
// Frees the sub-items from Index on; Index 0 keeps (or puts) the
// placeholder first. The overload for an item then disables the item.
void UVOClearMenuItems(pantil::TMenuItem* MenuItem, Integer Index);
void UVOClearMenuItems(pantil::TMenu* Menu, Integer Index);
// Whether there are real sub-items and one of them is visible; the overload
// for an item also enables or disables the item by that.
bool UVORequestToEnableMenuItem(pantil::TMenuItem* MenuItem);
bool UVORequestToEnableMenuItem(pantil::TMenu* Menu);
// Whether C is a placeholder item.
bool UVOIsDummyComponent(const TComponent* C);
// The letters, digits and underscores of S ("N" and a running number when
// none), "_" and the object's address in decimal.
String MakeComponentName(const TObject* Obj, const String& S);

// --- User-interface helpers ---

// Value scaled from Base pixels per inch to the screen's.
Integer PPI96(Integer Value, Integer Base);
// Panel Index shows Text and is as wide as it plus a margin; an empty Text
// empties the panel and gives it no width.
void SetPanelText(pantil::TStatusBar* StatusBar, const String& Text, Integer Index);
// R in Source's client coordinates, expressed in Target's.
pantil::TRect SourceRectToTargetRect(const pantil::TControl* Source, const pantil::TControl* Target,
                                     const pantil::TRect& R);
pantil::TGridCoord ToGridCoord(Integer Col, Integer Row);
// Fixed point with two decimals and three significant digits.
String FloatToPercentString(double Value);
// "A" to "Z" in lower case; any other character as it is.
Char LowCase(Char Ch);
// The Path of the project tree's selected node; empty without tree or
// selection.
String GetSelectedPath();
// Processes the application's messages, at least once, until the tick count
// reaches now plus Milliseconds, resting a millisecond between rounds. When
// that sum lies beyond the 32-bit tick count, only until the tick count
// next moves.
void Delay(Cardinal Milliseconds);
// With the project tree set: within one update of its nodes, the file types'
// images are redrawn in the current colours and, with Refresh,
// GlobalUpdateTMImages fires.
void UpdateGlobalTreeViewImages(bool Refresh);

namespace uvocommon {
// Unit start-up starts the engine's half (uvocommon_env), installs the
// engine's message-box and hourglass hooks and, inside the host, makes
// ReloadQue. Shutdown leaves the hooks, ReloadQue and the shared globals as
// start-up found them (their start values while the unit is not started),
// then shuts the engine's half down.
void Initialize();
void Finalize();
}  // namespace uvocommon

}  // namespace uvobase
