// The pickers of a bindings list's methods and output converters: every
// method (converter) the engine has registered, with a check box that says
// whether the list's expressions may use it. The collection records only
// where the user departs from an artifact's default, so OK writes exactly
// those differences back.
#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/comctrls_listview.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/skarrow/bindengine.h"

namespace wirebench {

using namespace rtl;
using skarrow::TBindArtifactDescription;
using skarrow::TBindArtifactItem;
using skarrow::TBindArtifacts;

// What sets the two pickers apart.
struct TBindArtifactsPickerKind {
  String Caption;
  Integer HelpContext;
  Integer ClientWidth;
  String FirstColumn;
  std::vector<TBindArtifactDescription> (*Descriptions)();
  // The row's caption: the name or the identifier.
  String TBindArtifactDescription::*RowCaption;
  // Below the designer's "Property Editors" key.
  String KeyEnding;
};

class TBindArtifactsPicker : public pantil::TForm {
 public:
  TBindArtifactsPicker(TComponent* AOwner, const TBindArtifactsPickerKind& Kind);
  ~TBindArtifactsPicker() override;

  // Keeps the designer; with one, the window takes its saved sizes.
  void SetDesigner(const ComPtr<hostkit::IDesigner>& Designer);
  // Raises EListError "Duplicates not allowed" when two items of the
  // collection name the same identifier.
  void SetBindArtifacts(TBindArtifacts& BindArtifacts);
  void ApplyChanges();

  pantil::TListView* ListView1;
  pantil::TCheckBox* CheckBoxSelectAll;
  pantil::TButton* OKBtn;
  pantil::TButton* CancelBtn;
  pantil::TButton* HelpBtn;
  pantil::TActionList* ActionList1;
  pantil::TAction* AcceptAction;
  pantil::TAction* ActionSelectAll;

  Integer FSortColumn = 0;
  // The description behind each row, by the row's number.
  std::map<Integer, TBindArtifactDescription> FDictionary;
  TBindArtifacts* FBindArtifacts = nullptr;
  std::unordered_map<String, TBindArtifactItem*> FArtifactDictionary;
  bool FModified = false;
  bool FUpdateAllChecked = false;
  bool FAllChecked = false;
  bool FAllUnchecked = false;
  bool FChecking = false;
  ComPtr<hostkit::IDesigner> FDesignerIntf;

 private:
  String SettingsKey() const;
  void FillList();
  void ListView1Change(TObject* Sender, pantil::TListItem* Item, pantil::TItemChange Change);
  void ListView1InfoTip(TObject* Sender, pantil::TListItem* Item, String& InfoTip);
  void ActionSelectAllUpdate(TObject* Sender);
  void ActionSelectAllExecute(TObject* Sender);
  void FormClose(TObject* Sender, pantil::TCloseAction& Action);

  const TBindArtifactsPickerKind& kind_;
  // The rows are being filled, not changed by the user.
  bool filling_ = false;
};

class TBindMethodsForm : public TBindArtifactsPicker {
 public:
  explicit TBindMethodsForm(TComponent* AOwner);
};

class TBindOutputConvertersForm : public TBindArtifactsPicker {
 public:
  explicit TBindOutputConvertersForm(TComponent* AOwner);
};

// What the framework's class tells of the framework: empty for every
// framework, "Pantil" for the class library's controls, else "GLX".
String FrameworkText(const pantil::TClassInfo* FrameworkClass);

}  // namespace wirebench
