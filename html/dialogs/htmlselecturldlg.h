// The URL picker: an open dialog with a strip below its standard rows where
// the user chooses what kind of URL the chosen file becomes (as chosen,
// relative to the document, or relative to the site's root) and sees it.
#pragma once

#include <memory>

#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/extctrls_timer.h"
#include "platform/pantil/stdctrls.h"

namespace markpanels {

using namespace rtl;

inline const String sSelectURLTitle = u"选择 URL";
inline const String sURLKindUser = u"指定用户";
inline const String sURLKindDocument = u"相对于文档";
inline const String sURLKindRoot = u"根目录相对";
inline const String sNoDocumentRelativePath = u"无法构造文件\"%s\"的相对路径。选择一个位于当前文档的目录内的文件";
inline const String sNoRootRelativePath = u"文件\"%s\"无法构造根目录相对路径。选择位于工程目录内的文件。";

// Makes URLs of file names: relative to the document's folder, or to the
// site root that the document's own URL path reveals.
class TPreviewUrlBuilder {
 public:
  TPreviewUrlBuilder(const String& RootFolder, const String& DocumentPath, const String& DocumentFileName);

  bool CanGetRootRelativePath() const { return !FPhysicalRootFolder.empty(); }
  // Empty when FileName is not inside the document's folder.
  String GetDocumentRelativePath(const String& FileName) const;
  // Empty when FileName is not inside the folder the site root maps to.
  String GetRootRelativePath(const String& FileName) const;
  static bool IsPathWithinPath(const String& Path, const String& Folder);
  static String MakeRelativePathWithinPath(const String& Path, const String& Folder);

  const String& PhysicalRootFolder() const { return FPhysicalRootFolder; }
  const String& PhysicalDocumentFolder() const { return FPhysicalDocumentFolder; }

 private:
  String FRootFolder;
  String FPhysicalRootFolder;
  String FPhysicalDocumentFolder;
};

class TSelectURLDialog : public pantil::TOpenDialog {
 public:
  explicit TSelectURLDialog(TComponent* AOwner);
  ~TSelectURLDialog() override;

  // Runs the dialog until it is cancelled or closes on a file whose URL of
  // the chosen kind can be made; a file that gives none shows the error and
  // the dialog is asked again.
  bool Execute();

  const String& DocumentPath() const { return FDocumentPath; }
  void SetDocumentPath(const String& Value) { FDocumentPath = Value; }
  const String& RootFolder() const { return FRootFolder; }
  void SetRootFolder(const String& Value) { FRootFolder = Value; }
  // The file name of the host's current module, taken at each Execute (empty
  // without the host's module services); its folder is where the dialog
  // starts and what document-relative URLs are relative to.
  const String& ModuleFileName() const { return FModuleFileName; }

  // The URL of the current file name in the chosen kind.
  String PreviewURL() const;
  // Shows PreviewURL and starts watching for names typed by hand.
  void UpdatePreviewURL();

  pantil::TPanel* URLPanel;
  pantil::TComboBox* URLCombo;
  pantil::TLabel* URLLabel;
  pantil::TLabel* PreviewLabel;
  pantil::TPanel* PreviewPanel;
  pantil::TEdit* PreviewURLLabel;
  pantil::TTimer* PreviewTimer;

 private:
  void DoShow();
  bool DoCanClose();
  void ComboChange(TObject* Sender);
  void OnPreviewTimer(TObject* Sender);
  // The name in the running dialog's window, else the dialog's file name.
  String CurrentFileName() const;

  String FDocumentPath;
  String FRootFolder;
  String FModuleFileName;
  Integer FURLFilterIndex = 0;
  String FPreviewedFileName;
  std::unique_ptr<TPreviewUrlBuilder> FBuilder;
};

}  // namespace markpanels
