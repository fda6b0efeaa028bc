// The designer's module handlers: attached to every .htm and .html module the
// host opens (and a lighter one to its other markup modules), they own the
// module's designer frame, decide when the page is loaded into the designer
// and written back, hand the frame the module's editor, and answer the
// host's questions about the module.
#pragma once

#include <memory>

#include "html/designer/htmldesignermodule.h"
#include "platform/hostkit/core/gauntlet.h"
#include "platform/hostkit/core/idenotifiers.h"
#include "platform/hostkit/core/modulequeries.h"
#include "platform/hostkit/core/moduleregions.h"
#include "platform/hostkit/core/openhandlers.h"
#include "platform/hostkit/core/sourcemodule.h"
#include "platform/hostkit/core/toolpalette.h"
#include "platform/hostkit/ide/editorservices.h"
#include "platform/hostkit/ide/structureview.h"

namespace markdesk {

using rtl::ComPtr;
using rtl::Integer;
using rtl::String;

class THTMLEditorFrame;

inline const String sHTMLSaveFilter = u"HTML文件(*.htm;*.html)|*.htm;*.html";
inline const String sWebOpenFilter =
    u"Web文件(*.html;*.htm;*.css;*.js;*.xml;*.xslt)|*.html;*.htm;*.js;*.css;*.xml;*.xslt";
inline const String sViewInBrowser = u"在浏览器中的查看(&B)";
inline const String sBrowseWith = u"浏览与...";
// The identifier of the Design view among an editor window's views.
inline const String sHTMLDesignerViewName = u"Quorvan.HTMLDesignerView";

struct IViewInBrowserModule : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{AB5BB0DB-B1C0-45AF-B741-CB71D3A48055}");
  using Inherited = rtl::IInterface;

  virtual bool CanViewInBrowser() = 0;
  virtual void ViewInBrowser() = 0;
  virtual bool CanViewWith() = 0;
  virtual void ViewWith() = 0;

 protected:
  ~IViewInBrowserModule() = default;
};

struct IAddToRepositoryModule : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{2F5ECE55-A830-4D0F-8C93-584FC52EFEDD}");
  using Inherited = rtl::IInterface;

  virtual bool CanAddToRepository() = 0;
  virtual void AddToRepository() = 0;

 protected:
  ~IAddToRepositoryModule() = default;
};

// Declared here for the projects of other packages to answer.
struct IViewInBrowserProject : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{7F22F19D-4769-4470-A313-94FC8D31F598}");
  using Inherited = rtl::IInterface;

  // Whether the file can be viewed so; Busy: not now.
  virtual bool CanViewInBrowser(const String& FileName, bool& Busy) = 0;
  virtual void ViewInBrowser(const String& FileName) = 0;
  virtual bool CanViewWith(const String& FileName, bool& Busy) = 0;
  virtual void ViewWith(const String& FileName) = 0;

 protected:
  ~IViewInBrowserProject() = default;
};

struct IAddToRepositoryProject : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{99E4DF19-7CD6-43FF-BB2E-3B65F96EF124}");
  using Inherited = rtl::IInterface;

  virtual bool CanAddToRepository(const ComPtr<hostkit::IWQEModule>& Module) = 0;
  virtual void AddToRepository(const ComPtr<hostkit::IWQEModule>& Module) = 0;

 protected:
  ~IAddToRepositoryProject() = default;
};

// What every markup module's handler does: it keeps its source module,
// subscribes the designer commands to the module's events while it lives,
// and answers the module's regions and errors.
template <typename... Is>
class TBaseHtmlModuleHandlerOf
    : public hostkit::ide::TNotifierObject<hostkit::IWQEModuleRegions, hostkit::IWQEModuleErrors, Is...> {
 public:
  explicit TBaseHtmlModuleHandlerOf(const ComPtr<hostkit::IWQEModule>& SourceModule);
  ~TBaseHtmlModuleHandlerOf() override;

  // Takes back the subscriptions and lets the module go.
  void Destroyed() override;
  hostkit::TWQERegions GetRegions(const String& FileName) override;
  hostkit::TWQEErrors GetErrors(const String& FileName) override;

  hostkit::TSourceModule* SourceModule() const { return FSourceModule.get(); }
  bool Subscribed() const { return subscribed_; }

 protected:
  String FileName() const { return FSourceModule ? FSourceModule->GetFileName() : String(); }

  ComPtr<hostkit::TSourceModule> FSourceModule;

 private:
  void OnModuleModified(const String& FileName);
  void OnCaretPosChange(const String& FileName);
  void OnSwitchViews(const String& FileName);
  void Unsubscribe();

  bool subscribed_ = false;
};

// The handler of the other markup modules.
class TBaseHtmlModuleHandler final : public TBaseHtmlModuleHandlerOf<hostkit::ide::IWQENotifier> {
 public:
  using TBaseHtmlModuleHandlerOf::TBaseHtmlModuleHandlerOf;
};

// The handler of .htm and .html modules.
class THtmModuleHandler final
    : public TBaseHtmlModuleHandlerOf<hostkit::ide::IWQEModuleNotifier, IHTMLDesignerModule, IHtmUpdater,
                                      IViewInBrowserModule, IAddToRepositoryModule, hostkit::IWQEStructureSource,
                                      hostkit::IWQEModuleOperations, hostkit::IWQEFormHandler,
                                      hostkit::IWQEDefaultEditView, hostkit::IWQEPaletteItemExecute> {
 public:
  explicit THtmModuleHandler(const ComPtr<hostkit::IWQEModule>& SourceModule);
  ~THtmModuleHandler() override;

  // Module notifier.
  void AfterSave() override;
  void BeforeSave() override;
  void Destroyed() override;
  void Modified() override { FDesignerReloadNeeded = true; }
  bool CheckOverwrite() override { return true; }
  void ModuleRenamed(const String&) override {}

  // IHTMLDesignerModule
  THTMLEditorFrame* GetHTMLEditor() override;
  void DesignerActivating() override;
  void Hide() override { FlushDesigner(); }
  bool GetShowTab() override { return true; }
  THTMLEditorFrame* GetDesignerFrame() override { return FHTMLDesignerFrame.get(); }

  // IHtmUpdater
  ComPtr<hostkit::IWQEEditReader> CreateReader() override;
  ComPtr<hostkit::IWQEEditWriter> CreateWriter() override;
  ComPtr<hostkit::IWQESourceEditor> GetSourceEditor() override;
  bool GetReadOnly() override { return FSourceModule && FSourceModule->ReadOnly(); }

  // IViewInBrowserModule and IAddToRepositoryModule: the module's project
  // does the work.
  bool CanViewInBrowser() override;
  void ViewInBrowser() override;
  bool CanViewWith() override;
  void ViewWith() override;
  bool CanAddToRepository() override;
  void AddToRepository() override;

  // The structure view's source: the shared explorer, and the module's
  // edit buffer.
  ComPtr<hostkit::IWQEModuleExplorer> GetExplorerController() override;
  hostkit::TDocModule* GetEditBuffer() override;

  // Module operations.
  void AddToProject(const ComPtr<hostkit::ICustomProject>& Project, const String& Text) override;
  bool CheckFileDate() override { return false; }
  bool CanReloadFile() override { return true; }
  void CompleteClass() override {}
  ComPtr<hostkit::IWQEEditor> GetActiveEditor() override { return nullptr; }
  String GetModuleTab() override { return String(); }
  String GetModuleTitle() override { return String(); }
  void ReloadFile() override;
  void RenameFiles(const String&, const String&) override {}

  // The form handler: a page has no form; its outside viewer is the Design
  // view.
  String GetFormName() override { return String(); }
  String GetFormFileName() override { return String(); }
  bool HasExternalViewer() override { return true; }
  bool HasForm() override { return false; }
  void HideForm() override {}
  void KibbitzUpdate() override {}
  void MakeFormDormant() override {}
  bool ModuleIs(const String&) override { return false; }
  void PreRename(const String&, const String&) override {}
  void PostRename(const String&, const String&) override {}
  void CancelRename() override {}
  void SaveFile() override {}
  bool ShowExternalViewer() override;
  bool Update() override { return true; }
  String GetSaveFilter() override { return sHTMLSaveFilter; }
  bool GetIsModuleModified() override { return FSourceModule && FSourceModule->Modified(); }

  // The view the module opens on, by the designer's setting.
  String GetDefaultEditViewName(const String& FileName) override;

  // A palette item run on the page goes to its designer frame; without one
  // it does nothing.
  void ExecutePaletteItem(const ComPtr<hostkit::IWJEPaletteItem>& Item) override;

  bool DesignerReloadNeeded() const { return FDesignerReloadNeeded; }
  Integer NotifierIndex() const { return FNotifierIndex; }
  THTMLEditorFrame* DesignerFrame() const { return FHTMLDesignerFrame.get(); }

 private:
  // Writes the designer back into the editor buffer when a frame exists;
  // false when the write-back failed or was refused, and the page stays
  // modified.
  bool FlushDesigner();
  // The browser document became modified: the module and its buffer are
  // marked modified without asking for a reload.
  void DoModified();
  ComPtr<rtl::IInterface> Context() { return ComPtr<rtl::IInterface>(static_cast<IHtmUpdater*>(this)); }
  ComPtr<IViewInBrowserProject> BrowserProject();

  Integer FNotifierIndex = -1;
  bool FDesignerReloadNeeded = false;
  std::unique_ptr<THTMLEditorFrame> FHTMLDesignerFrame;
};

// Keeps the errors of its module for the editor's error marks.
class THTMLModuleErrors final : public hostkit::ide::TModuleNotifierObject<hostkit::IWQEModuleErrors> {
 public:
  explicit THTMLModuleErrors(const ComPtr<hostkit::IWQEModule>& SourceModule);
  void Destroyed() override { FModule = nullptr; }
  hostkit::TWQEErrors GetErrors(const String& FileName) override;

 private:
  ComPtr<hostkit::IWQEModule> FModule;
};

// Opens .htm and .html files as source modules.
class TWebFilesOpenHandler final : public hostkit::TFileOpenHandler {
 public:
  bool CanOpen(const String& Filter, const String& FileName) override;
  ComPtr<hostkit::IWQEModule> FileOpen(const String& Filter, const String& FileName,
                                       const ComPtr<hostkit::IWQEModule>& Owner, bool Show) override;
  void GetFilters(rtl::TStrings& List, bool ProjectOnly) override;
};

class THtmGauntletHandler final : public hostkit::TModuleHandlerGauntletMember {
 public:
  void AttachHandler(const ComPtr<hostkit::IWQEModule>& Module) override;
};

class TBaseHtmGauntletHandler final : public hostkit::TModuleHandlerGauntletMember {
 public:
  void AttachHandler(const ComPtr<hostkit::IWQEModule>& Module) override;
};

void RegisterHtmlModuleHandlers();
void UnRegisterHtmlModuleHandlers();
bool IsImageFile(const String& FileName);
// Whether FileName is an .htm or .html file (letter case ignored).
bool IsHTMLFileName(const String& FileName);

}  // namespace markdesk
