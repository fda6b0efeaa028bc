// Find and find in files: one dialog with two pages. Find collects the
// pattern, options, scope and columns for the editor that opened it; find
// in files searches the translation files of the projects in the manager's
// project tree itself and lists the hits in the search results window. The
// dialog also shows and hides the dock panel the results window lives in.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/buttons.h"
#include "platform/pantil/checklst.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/menus.h"
#include "platform/pantil/stdctrls.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvocontrols_small.h"
#include "translation/model/uvowqe.h"

namespace uvobase {

inline const String sSearchFormCaption = u"搜索";
inline const String sDefaultFont = u"默认字体";

// The object of each item of the file-type list: the file type and its
// field list, both belonging to the dialog.
class TTwoObjs : public TObject {
 public:
  ComPtr<IUVOFileType> F1;
  pantil::TCheckListBox* F2 = nullptr;
};

class TfrmUVOSearchForm : public pantil::TForm {
 public:
  explicit TfrmUVOSearchForm(TComponent* AOwner);
  // Frees the field lists; clears frmUVOSearchForm.
  ~TfrmUVOSearchForm() override;

  pantil::TPanel* pnlBottom;
  pantil::TButton* OKButton;
  pantil::TButton* CancelButton;
  pantil::TButton* HelpButton;
  pantil::TPopupMenu* popmnuSelectAll;
  pantil::TMenuItem* SelectAllItem;
  pantil::TPageControl* pgctrlSearch;
  pantil::TTabSheet* tabSearch;
  pantil::TTabSheet* tabSearchInFiles;
  pantil::TPanel* pnlSearch;
  pantil::TLabel* Label1;
  TUVOHistoryComboBox* cmboxSearchText;
  pantil::TSpeedButton* btnSearchFont;
  pantil::TGroupBox* OptionsGroup;
  pantil::TCheckBox* chkboxCaseSensitive;
  pantil::TCheckBox* chkboxWholeWordsOnly;
  pantil::TCheckBox* chkboxIgnorePickLetters;
  pantil::TGroupBox* ScopeGroup;
  pantil::TRadioButton* rbGlobalScope;
  pantil::TRadioButton* rbSelectedRows;
  pantil::TGroupBox* ColumnGroup;
  pantil::TCheckListBox* chklboxColumns;
  pantil::TPanel* pnlFileSearch;
  pantil::TLabel* Label3;
  TUVOHistoryComboBox* cmboxFileSearchText;
  pantil::TSpeedButton* btnFileSearchFont;
  pantil::TGroupBox* FileWhereGroup;
  pantil::TRadioButton* rbSearchProject;
  pantil::TRadioButton* rbSearchAllProjects;
  pantil::TRadioButton* rbSearchNode;
  pantil::TGroupBox* FileTypeGroup;
  pantil::TPanel* pnlNoteTabs;
  pantil::TCheckListBox* chklboxFileType;
  pantil::TSplitter* Splitter1;
  pantil::TPanel* pnlFields;
  pantil::TCheckBox* chkboxSync;
  pantil::TGroupBox* FileOptionsGroup;
  pantil::TCheckBox* chkboxFileCaseSensitive;
  pantil::TCheckBox* chkboxFileWholeWordsOnly;
  pantil::TCheckBox* chkboxFileIgnorePickLetters;
  pantil::TActionList* ActionList;
  pantil::TAction* SearchFont;
  pantil::TAction* FileSearchFont;
  pantil::TAction* HelpCommand;
  pantil::TImageList* ImageList;
  pantil::TPopupMenu* popmnuSearchFont;

  // Builds the file-type list; selects its first item and shows that
  // type's fields.
  void InitSearchInFilesListBoxes();
  // Saves the file-type settings after OK, then frees the field lists and
  // empties the file-type list.
  void FreeListBoxes();
  void CheckAllColumns(bool Value);

  // The dock panel becomes a dock site; Value says whether results are to
  // be shown docked. Form is not used.
  void SetDockResults(pantil::TForm* Form, bool Value);
  // Shows the results docked when there are any and that was asked for;
  // otherwise hides them and the dock panel.
  void ProcessDockResults();
  void ShowDockPanel();
  void HideDockPanel();

  // Runs the find in files; answers mrOk.
  pantil::TModalResult ProcessSearchInFiles();

  // The locale of the Find pattern, read by the editor after a Find.
  Cardinal SearchLCID() const { return FSearchLCID; }
  Cardinal SearchInFilesLCID() const { return FSearchInFilesLCID; }
  Cardinal SearchTextFontLCID() const { return FSearchTextFontLCID; }
  TUVOGrid* Grid() const { return FGrid; }
  void SetGrid(TUVOGrid* Value) { FGrid = Value; }
  // The field list of a file type's item; null when it has none.
  pantil::TCheckListBox* FieldList(Integer FileTypeIndex) const;

  void FormShow(TObject* Sender);
  void pgctrlSearchChange(TObject* Sender);
  void OKButtonClick(TObject* Sender);
  void chklboxFileTypeClick(TObject* Sender);
  void chklboxFileTypeClickCheck(TObject* Sender);
  void FieldListClickCheck(TObject* Sender);
  void chkboxSyncClick(TObject* Sender);
  void popmnuSelectAllPopup(TObject* Sender);
  void SelectAllItemClick(TObject* Sender);
  void SearchFontExecute(TObject* Sender);
  void SearchFontMenuItemClick(TObject* Sender);
  void FileSearchFontExecute(TObject* Sender);
  void SelectFontDlgSelectFont(TObject* Sender, pantil::TFont* AFont, Cardinal ALCID);
  void HelpCommandExecute(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, pantil::TShiftState Shift);
  void SearchFound(TObject* Sender, const String& Pattern, const String& Template, const String& AName, Integer ACol,
                   Integer AMgrIndex, Integer ADisplayIndex, Integer APos, Cardinal AOrigLCID, Cardinal AXlatLCID,
                   bool& CanContinue);

 private:
  bool ValidateSearchPage();
  bool ValidateFileSearchPage();
  void LoadFileTypesListBox();
  pantil::TCheckListBox* CreateFieldList(IUVOFileType& FileType);
  void ReadFileTypeSettings(IUVOFileType& FileType, Integer Item);
  void SaveFileTypeSettings();
  void FreeFileTypeItem(Integer Index);
  void RebuildSearchFontMenu();
  // Docks the results window into the dock panel, shows it and brings it
  // to the front.
  void ShowResults();
  void SearchScope();
  void SearchUnder(pantil::TTreeNode* Node);
  void SearchFile();
  TTwoObjs* TwoObjs(Integer Index) const;

  pantil::TCheckListBox* FActiveCheckListBox = nullptr;
  bool FCanShowDockResults = false;
  TSearchInfo FSearchInfo;
  TUVOGrid* FGrid = nullptr;
  pantil::TMenuItem* FOldFontMenuItem = nullptr;
  Cardinal FSearchLCID = 0;
  Cardinal FSearchInFilesLCID = 0;
  Cardinal FSearchTextFontLCID = 0;
};

extern TfrmUVOSearchForm* frmUVOSearchForm;

// Shows the dialog with the pages of Tabs, ActiveTab active, for Grid (null
// for find in files); after OK on the find-in-files page runs the search.
// Answers the dialog's modal result, 0 when nothing was shown.
Integer ShowSearchDlg(TSearchTabs Tabs, TSearchTab ActiveTab, TUVOGrid* Grid);

namespace uvofind {
// Start-up creates the search dialog, the results window and the language
// font dialog, in this order; shutdown frees each that still exists.
void Initialize();
void Finalize();
}  // namespace uvofind

}  // namespace uvobase
