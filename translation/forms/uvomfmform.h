// The entry point of the form translator: its translator, the form file type
// registered at package start-up (the only way the environment reaches the
// package), and the form editor, the translation grid editor extended for
// form files: the original and the translated form shown beside the grid,
// edited translations pushed into the shown translated form, and moves,
// resizes and selections in it written back into the grid.
#pragma once

#include "platform/pantil/classes_published.h"
#include "platform/pantil/stdctrls.h"
#include "translation/forms/uvoformdesigner.h"
#include "translation/manager/uvobasefiletype.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/model/uvoutils_registry.h"

namespace mfm160 {

using uvobase::TUVOGrid;

// clang-format off
inline const String sEditShowOrigForm = u"显示原始窗体";
inline const String sEditShowXlatForm = u"显示当前窗体";
inline const String sEditShowXlatFormHint = u"显示翻译窗体";
inline const String sEditRefreshXlatForm = u"刷新当前窗体";
inline const String sEditOnTopMode = u"置顶模式";
inline const String sOnTopModeOn = u"取消窗体置顶";
inline const String sOnTopModeOff = u"窗体置顶";
inline const String sSaveBeforeRefresh = u"刷新表单之前，必须保存工程。保存更改吗？";
// clang-format on

class TUVOMFMForm;

class TUVOMFMTranslator : public uvobase::TUVOTranslator {
 public:
  // Builds the form file type and registers it.
  TUVOMFMTranslator();
  ~TUVOMFMTranslator() override;

  uvobase::TUVOTranslatorMgrClass GetMgrClass() override;
  // Made without owner on the first request.
  uvobase::TUVOTranslatorForm* GetForm() override;
  // The editor form, given up by the translator; nil when none was made.
  std::unique_ptr<uvobase::TUVOTranslatorForm> TakeForm();

 private:
  std::unique_ptr<uvobase::TUVOTranslatorForm> FForm;
};

class TUVOFormFileType : public uvobase::TUVOBaseFileType {
 public:
  explicit TUVOFormFileType(TUVOMFMTranslator* ATranslator);

  // The 15 columns of the form translator; an id outside them answers an
  // empty column.
  Integer GetColumnCount() override;
  uvobase::TColInfo GetColumnInfo(uvobase::TUVOAllColId Column) override;
  // The project-source line (Pascal) or lines (C++) that link the
  // translated form S; AObject is the file's TFormInfo or nil.
  String FormatItem(const String& S, TObject* AObject) override;
  uvobase::TFileStats GetStats(const String& AFileName, bool PerformCheck) override;
};

class TUVOMFMForm : public uvobase::TUVOTranslatorForm {
 public:
  explicit TUVOMFMForm(TComponent* AOwner);
  ~TUVOMFMForm() override;

  pantil::TToolButton* tbSeparator4;
  pantil::TToolButton* tbShowOrigForm;
  pantil::TToolButton* tbShowXlatForm;
  pantil::TToolButton* tbRefreshXlatForm;
  pantil::TToolButton* tbOnTopMode;
  pantil::TLabel* Label1;
  pantil::TAction* EditShowOrigForm;
  pantil::TAction* EditShowXlatForm;
  pantil::TAction* EditRefreshXlatForm;
  pantil::TAction* EditOnTopMode;

  // The class of the current row's component, without its collection mark.
  String GetCurrID() override;
  uvobase::TUVOTranslator* GetTranslator() override;
  // Whether the selected cells of column ACol hold values of one kind.
  bool IsSelectionOfOneType(Integer ACol) override;
  // Loads the file and rebuilds the forms shown beside the grid.
  void LoadFile(const String& AFileName) override;
  void Save() override;
  bool ValidateText(TUVOGrid* AUVOGrid, Integer ACol, Integer ARow) override;

  void FormCreate(TObject* Sender);
  void FormHide(TObject* Sender);
  void EditShowOrigFormExecute(TObject* Sender);
  void EditShowOrigFormUpdate(TObject* Sender);
  void EditShowXlatFormExecute(TObject* Sender);
  void EditRefreshXlatFormExecute(TObject* Sender);
  void EditRefreshXlatFormUpdate(TObject* Sender);
  void EditOnTopModeExecute(TObject* Sender);
  void EditOnTopModeUpdate(TObject* Sender);
  // A user's edit (Sender set) goes on into the shown translated form.
  void UVOGridCellValueChangedEvent(TObject* Sender, Integer ACol, Integer ARow);
  void SetOnTopModeButtonState(bool On);
  // A shown form was closed by the user.
  void ViewerClose(bool Original);
  // In original order, a line between the rows of one component and the
  // next.
  void UVOGridDrawCell(TObject* Sender, Integer ACol, Integer ARow, const pantil::TRect& Rect,
                       pantil::TGridDrawState State);
  // A translation of an enumerated property is chosen from a pick list of
  // the enumeration's names, lowest value first.
  void UVOGridGetEditStyle(TObject* Sender, Integer ACol, Integer ARow, pantil::TEditStyle& Value);
  void UVOGridGetPickListItems(Integer ACol, Integer ARow, TStrings* Items);

  // Writes the values of Pairs (property name, value) into the rows of the
  // component at the designer's Path, each property once.
  void UpdateGridFromDesigner(const String& Path, std::vector<std::pair<String, Integer>> Pairs);
  // Puts the cursor on the first own property of the component at Path.
  void SelectComponent(const String& Path);

  bool ShowOrigForm() const { return FShowOrigForm; }
  bool ShowXlatForm() const { return FShowXlatForm; }
  bool StayOnTop() const { return FStayOnTop; }

 private:
  void BuildFormComponents();
  String SettingsKey();
  // The published enumeration the translation cell (ACol, ARow) sets; null
  // for another column or property.
  const pantil::TPropInfo* EnumeratedProperty(Integer ACol, Integer ARow);

  bool FShowOrigForm = false;
  bool FShowXlatForm = false;
  bool FStayOnTop = false;
};

// Reports the designer's edits to the package's editor form.
class TUVOFormDesignerNotifier : public uvobase::TUVOStubIDispatch<IUVOFormDesignerNotifier> {
 public:
  void ComponentMoved(const String& Path, Integer Left, Integer Top) override;
  void ComponentResized(const String& Path, Integer Width, Integer Height) override;
  void ComponentSelected(const String& Path) override;
};

// Whether the item identifier AID lies under the designer's component path
// APath: segment by segment, letter case and the kind letters ("O:", "I:",
// "L:") ignored, followed by "."; Rest receives what follows that ".".
bool MatchDesignerPath(const String& AID, const String& APath, String& Rest);

// The package's translator; nil outside start-up and shutdown.
TUVOMFMTranslator* MFMTranslator();

namespace uvomfmform {
// Start-up reads the form options and creates the translator, which
// registers the form file type; shutdown frees the editor and the
// translator and leaves the type unregistered.
void Initialize();
void Finalize();
}  // namespace uvomfmform

}  // namespace mfm160
