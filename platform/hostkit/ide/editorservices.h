// The code editor in front and the editor options that apply to a file: the
// host's editor services, and the edit view of the editor window on top
// (Editorform's top edit view). A view is on top while its window shows it;
// a window that shows another view (a Design view) has none on top.
#pragma once

#include "platform/hostkit/core/editinterfaces.h"
#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/ide/codeeditor.h"

namespace hostkit {

// The identifiers of the host's editor options by kind of file.
inline const String sHTMLEditOptionsID = u"Quorvan.EditOptions.HTML";
inline const String sPascalEditOptionsID = u"Quorvan.EditOptions.Pascal";
inline const String sCppEditOptionsID = u"Quorvan.EditOptions.C++";
inline const String sDefaultEditOptionsID = u"Quorvan.EditOptions.Default";

// The identifier of the editor options for FileName: markup pages and
// server pages take the HTML options (extension, letter case ignored).
String EditOptionsIDForFile(const String& FileName);

// The code editor's view of one module's edit buffer, with the editor
// control that shows it.
class TEditView : public rtl::TObject {
 public:
  // Module: a document of the host; Control: the editor control (none
  // before the window made it).
  TEditView(const ComPtr<IWQEModule>& Module, TCustomEditControl* Control);
  // A view that goes is no longer on top.
  ~TEditView() override;

  TDocModule& Buffer() const { return *buffer_; }
  ComPtr<IWQEEditView> GetWQEEditView() const { return DocumentEditView(*buffer_, module_); }
  TCustomEditControl* EditControl() const { return control_; }

 private:
  ComPtr<IWQEModule> module_;
  TDocModule* buffer_;
  TCustomEditControl* control_;
};

// The view on top; none. The host sets it as its windows show their views.
TEditView* GetTopEditView();
void SetTopEditView(TEditView* View);

struct IWQEEditorServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{BE733055-5ED8-45B4-BAB1-19C46C237408}");
  using Inherited = rtl::IInterface;

  // The view on top; none.
  virtual ComPtr<IWQEEditView> GetTopView() = 0;
  // The file name of the buffer the view on top shows; empty without one.
  virtual String GetTopBufferFileName() = 0;
  // The identifier of the editor options that apply to FileName.
  virtual String GetEditOptionsIDString(const String& FileName) = 0;

 protected:
  ~IWQEEditorServices() = default;
};

class TEditorServices : public rtl::TInterfaced<IWQEEditorServices> {
 public:
  ComPtr<IWQEEditView> GetTopView() override;
  String GetTopBufferFileName() override;
  String GetEditOptionsIDString(const String& FileName) override { return EditOptionsIDForFile(FileName); }
};

}  // namespace hostkit
