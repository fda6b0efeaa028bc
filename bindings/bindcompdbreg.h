// The design-time editors of the framework's database links: the columns
// editor of a grid link (add all fields, restore defaults), the property
// editor of a grid link's Columns, a selection editor that opens the columns
// editor from the grid a link fills, and the registration of the database
// classes, designers and editors.
#pragma once

#include "bindings/bindcompreg.h"
#include "platform/hostkit/ide/collectioneditor.h"
#include "platform/hostkit/ide/designeditors.h"
#include "platform/skarrow/binddb.h"

namespace wirebench {

using namespace rtl;

class TBindDBGridColumnsEditor : public hostkit::TCollectionEditor {
 public:
  explicit TBindDBGridColumnsEditor(TComponent* AOwner);

  pantil::TAction* AddAllFieldsCmd;
  pantil::TAction* RestoreDefaultsCmd;
  pantil::TToolButton* ToolButton7;
  pantil::TToolButton* ToolButton8;

  // Columns may be added only once the user has customized them.
  bool CanAdd(Integer Index) override;
  // All dragged columns that have a field share its parent field, and the
  // row dropped on has no field or one with that parent.
  bool DragOverRow(pantil::TListItem* Target) override;

  // The data source of the grid link's scope; null without one.
  skarrow::TDataSource* DataSource() const;

 protected:
  void CommandsUpdate() override;

 private:
  skarrow::TBaseDBGridLinkColumns* Columns() const;
  void AddAllFieldsCmdExecute(TObject* Sender);
  void RestoreDefaultsCmdExecute(TObject* Sender);
};

// Opens (or brings up) the columns editor of Columns, which Component holds
// under PropertyName.
hostkit::TCollectionEditor* ShowDBGridColumnsEditor(const ComPtr<hostkit::IDesigner>& Designer, TComponent* Component,
                                                    skarrow::TBaseDBGridLinkColumns* Columns,
                                                    const String& PropertyName);

class TBindDBGridLinkColumnsProperty : public hostkit::TClassProperty {
 public:
  using hostkit::TClassProperty::TClassProperty;
  // A dialog; read-only.
  hostkit::TPropertyAttributes GetAttributes() override;
  void Edit(bool DblClick) override;
};

// One verb, the columns editor, when the first selected component is the
// control of a grid link; none otherwise.
class TBindDBGridColumnsSelectionEditor : public hostkit::TSelectionEditor {
 public:
  using hostkit::TSelectionEditor::TSelectionEditor;
  Integer GetVerbCount() override;
  String GetVerb(Integer Index) override;
  void ExecuteVerb(Integer Index) override;

 private:
  // Found on first use and kept for the editor's life.
  skarrow::TBaseBindDBGridLink* GridLink();

  bool searched_ = false;
  skarrow::TBaseBindDBGridLink* FGridLink = nullptr;
};

// The expression editor's verb, then the columns editor of the grid link;
// for other design packages.
class TBindDBGridLinkEditor : public TBindCompExpressionEditor {
 public:
  using TBindCompExpressionEditor::TBindCompExpressionEditor;

 protected:
  std::vector<TOwnVerb> OwnVerbs() override;
};

// The package's unload frees the columns editors still open: their code goes
// with the package, and the host would tell them of every change.
void FinalizeBindCompDBReg();

namespace bindcompdbreg {
// Publishes the database scope on the palette, registers the expression
// editor of field and grid links, the field-name value lists, the designers
// of field and grid links and the grid link's columns editor.
void Register();
}  // namespace bindcompdbreg

}  // namespace wirebench
