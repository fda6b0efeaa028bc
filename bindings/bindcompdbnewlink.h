// The dialog that lets the user pick a data source, or a field of one, among
// the database scopes and data sources of the form: each scope with the
// fields it offers, then each data source no scope uses yet with the fields
// a database scope over it would offer. The dialog owns what it lists, so a
// caller reads the selection before freeing it. Offered to other design
// packages; nothing in this one shows it.
#pragma once

#include <memory>
#include <vector>

#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/pantil/comctrls_treeview.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/skarrow/binddb.h"

namespace wirebench {

using namespace rtl;

class TDBLinkDataSource;

class TDBLinkField : public TObject {
 public:
  TDBLinkField(TDBLinkDataSource& Source, const String& Name) : FName(Name), FSource(Source) {}
  const String& DisplayName() const { return FName; }
  TDBLinkDataSource& Source() const { return FSource; }

 private:
  String FName;
  TDBLinkDataSource& FSource;
};

class TDBLinkDataSource : public TObject {
 public:
  explicit TDBLinkDataSource(skarrow::TCustomBindScopeDB* Scope) : FCustomBindScopeDB(Scope) {}
  explicit TDBLinkDataSource(skarrow::TDataSource* DataSource) : FDataSource(DataSource) {}

  skarrow::TCustomBindScopeDB* CustomBindScopeDB() const { return FCustomBindScopeDB; }
  skarrow::TDataSource* DataSource() const { return FDataSource; }
  // The scope's name, else the data source's.
  String DisplayName() const;
  TDBLinkField& AddField(const String& Name);
  const std::vector<std::unique_ptr<TDBLinkField>>& Fields() const { return FFields; }

 private:
  skarrow::TCustomBindScopeDB* FCustomBindScopeDB = nullptr;
  skarrow::TDataSource* FDataSource = nullptr;
  std::vector<std::unique_ptr<TDBLinkField>> FFields;
};

class TDBLinkDataSources : public TObject {
 public:
  TDBLinkDataSource& Add(std::unique_ptr<TDBLinkDataSource> Source);
  // The entry that refers to DataSource, as its data source or as its
  // scope's; null when none.
  TDBLinkDataSource* Find(const skarrow::TDataSource* DataSource) const;
  const std::vector<std::unique_ptr<TDBLinkDataSource>>& DataSources() const { return FList; }

 private:
  std::vector<std::unique_ptr<TDBLinkDataSource>> FList;
};

enum TNewDBLinkOption { optRequiresSource };
using TNewDBLinkOptions = Set<TNewDBLinkOption, 1>;

class TNewDBLinkForm : public pantil::TForm {
 public:
  explicit TNewDBLinkForm(TComponent* AOwner);

  pantil::TLabel* Label1;
  pantil::TTreeView* ActionTree;
  pantil::TButton* OKBtn;
  pantil::TButton* CancelBtn;
  pantil::TButton* HelpBtn;

  void SetDesigner(const ComPtr<hostkit::IDesigner>& Designer);
  void SetOptions(TNewDBLinkOptions Options);
  // The entry or field of the first selected node of that kind; null when
  // none is selected.
  TDBLinkDataSource* GetSelectedDataSource() const;
  TDBLinkField* GetSelectedField() const;
  const TDBLinkDataSources& DataSources() const { return *FDataSources; }

 private:
  void FormShow(TObject* Sender);
  void ActionTreeChange(TObject* Sender, pantil::TTreeNode* Node);
  void ActionTreeDblClick(TObject* Sender);
  void GatherSources();
  void ListSources();
  void SelectFirst();
  // OK only over a data source (when one is required) or a field.
  void AcceptActionUpdate();

  ComPtr<hostkit::IDesigner> FDesigner;
  std::unique_ptr<TDBLinkDataSources> FDataSources;
  TNewDBLinkOptions FOptions;
};

}  // namespace wirebench
