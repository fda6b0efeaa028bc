/*
 * Lets the user pick a file and turns its name into a URL of a chosen kind: the plain name, a path
 * relative to the document, or one relative to the site root. Each Execute makes a new
 * TPreviewUrlBuilder for the current module's file, refills the list of kinds and shows the file
 * dialog again until the choice fits the kind or is cancelled. The position in that list, kept in
 * FURLFilterIndex, steers both the check and PreviewURL. While the dialog is open, a timer can
 * keep the preview in step with the selected file.
 */
#include "html/dialogs/htmlselecturldlg.h"

#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/core/services.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace markpanels {

namespace {

bool IsDelimiter(Char C) {
  return C == u'\\' || C == u'/';
}

// The folder part of a name, with its delimiter, whichever delimiter it uses.
String FolderOf(const String& Name) {
  // Walks back to just behind the last delimiter: "C:\site\a.htm" gives "C:\site\", and a name
  // without a delimiter gives an empty string.
  std::size_t end = Name.size();
  while (end > 0 && !IsDelimiter(Name[end - 1])) --end;
  return Name.substr(0, end);
}

// Folder with a delimiter at its end, of the kind the folder uses.
String WithDelimiter(const String& Folder) {
  if (Folder.empty() || IsDelimiter(Folder.back())) return Folder;
  // A backslash is added only when the folder has backslashes and no slash. "C:\site" becomes
  // "C:\site\"; mixed or delimiter-free folders get a slash.
  const bool windows = Folder.find(u'\\') != String::npos && Folder.find(u'/') == String::npos;
  return Folder + (windows ? u'\\' : u'/');
}

String ForwardSlashes(String S) {
  for (Char& c : S) {
    if (c == u'\\') c = u'/';
  }
  return S;
}

}  // namespace

TPreviewUrlBuilder::TPreviewUrlBuilder(const String& RootFolder, const String& DocumentPath,
                                       const String& DocumentFileName)
    : FRootFolder(RootFolder), FPhysicalDocumentFolder(WithDelimiter(FolderOf(DocumentFileName))) {
  // Without these two only document-relative paths can be made; FPhysicalRootFolder stays empty
  // and marks that.
  if (RootFolder.empty() || DocumentPath.empty()) return;
  String urlPath = DocumentPath;
  for (Char& c : urlPath) {
    if (c == u'/') c = u'\\';
  }
  const String documentFolder = FolderOf(DocumentFileName);
  // The root is found by cutting the URL's folder part off the end of the document's folder. For
  // "/sub/page.htm" and "C:\site\sub\page.htm" the cut is 5 characters, which leaves "C:\site" and
  // then "C:\site\". Only the length is compared, so DocumentPath must end in the same folders as
  // the file name.
  const std::size_t cut = FolderOf(urlPath).size();
  // The URL has a longer folder part than the file itself, so no root can be worked out.
  if (cut > documentFolder.size()) return;
  FPhysicalRootFolder = WithDelimiter(documentFolder.substr(0, documentFolder.size() - cut));
}

bool TPreviewUrlBuilder::IsPathWithinPath(const String& Path, const String& Folder) {
  // A plain prefix test, so Folder has to end in a delimiter; otherwise "C:\site2" would count as
  // being within "C:\site". An empty Folder would match every path, which is why the callers rule
  // it out first.
  return Path.size() >= Folder.size() && SameFileName(StringView(Path).substr(0, Folder.size()), Folder);
}

String TPreviewUrlBuilder::MakeRelativePathWithinPath(const String& Path, const String& Folder) {
  // Cuts by length without checking that Path lies in Folder, so IsPathWithinPath has to be asked
  // first. The minimum keeps substr in range for a short Path.
  return Path.substr(std::min(Folder.size(), Path.size()));
}

String TPreviewUrlBuilder::GetDocumentRelativePath(const String& FileName) const {
  // An empty result means that no such path exists, and DoCanClose relies on this. In
  // "C:\site\sub\", the file "C:\site\sub\img\a.gif" gives "img/a.gif".
  if (FPhysicalDocumentFolder.empty() || !IsPathWithinPath(FileName, FPhysicalDocumentFolder)) return String();
  return ForwardSlashes(MakeRelativePathWithinPath(FileName, FPhysicalDocumentFolder));
}

String TPreviewUrlBuilder::GetRootRelativePath(const String& FileName) const {
  if (FPhysicalRootFolder.empty() || !IsPathWithinPath(FileName, FPhysicalRootFolder)) return String();
  // FRootFolder is put in front as it was given, so it has to bring its own final slash: "/" and
  // "img/a.gif" give "/img/a.gif".
  return FRootFolder + ForwardSlashes(MakeRelativePathWithinPath(FileName, FPhysicalRootFolder));
}

TSelectURLDialog::TSelectURLDialog(TComponent* AOwner) : pantil::TOpenDialog(AOwner) {
  SetTitle(sSelectURLTitle);
  SetFilter(
      u"所有文件(*.*)|*.*|Web文档(*.htm; *.html; *.asp; *.aspx; *.xml)|*.htm;*.html;*.asp;*.aspx;*.xml|"
      u"图像文件(*.gif; *.jpg; *.jpeg; *.bmp; *.png)|*.gif;*.jpg;*.jpeg;*.bmp;*.png|图像映像(*.map)|*.map");
  SetFilterIndex(1);
  URLPanel = new pantil::TPanel(this);
  URLPanel->SetName(u"URLPanel");
  URLPanel->SetCaption(String());
  URLPanel->SetBevelOuter(pantil::bvNone);
  URLPanel->SetTabStop(true);
  URLCombo = new pantil::TComboBox(this);
  URLCombo->SetName(u"URLCombo");
  URLCombo->SetParent(URLPanel);
  URLCombo->SetStyle(pantil::csDropDownList);
  URLCombo->OnChange = {this, &TSelectURLDialog::ComboChange};
  URLLabel = new pantil::TLabel(this);
  URLLabel->SetName(u"URLLabel");
  URLLabel->SetParent(URLPanel);
  URLLabel->SetCaption(u"URL 类型:");
  URLLabel->SetFocusControl(URLCombo);
  PreviewLabel = new pantil::TLabel(this);
  PreviewLabel->SetName(u"PreviewLabel");
  PreviewLabel->SetParent(URLPanel);
  PreviewLabel->SetCaption(u"预览:");
  PreviewPanel = new pantil::TPanel(this);
  PreviewPanel->SetName(u"PreviewPanel");
  PreviewPanel->SetParent(URLPanel);
  PreviewPanel->SetBevelOuter(pantil::bvLowered);
  PreviewPanel->SetBorderWidth(2);
  PreviewURLLabel = new pantil::TEdit(this);
  PreviewURLLabel->SetName(u"PreviewURLLabel");
  PreviewURLLabel->SetParent(PreviewPanel);
  PreviewURLLabel->SetAlign(pantil::alClient);
  PreviewURLLabel->SetReadOnly(true);
  PreviewURLLabel->SetColor(pantil::clBtnFace);
  PreviewTimer = new pantil::TTimer(this);
  // Off until UpdatePreviewURL starts it, and turned off again each time the file dialog closes.
  PreviewTimer->SetEnabled(false);
  PreviewTimer->SetInterval(100);
  PreviewTimer->OnTimer = {this, &TSelectURLDialog::OnPreviewTimer};
}

TSelectURLDialog::~TSelectURLDialog() = default;

bool TSelectURLDialog::Execute() {
  const auto modules = hostkit::QuorvanIDEServices.Query<hostkit::IWQEModuleServices>();
  const ComPtr<hostkit::IWQEModule> current = modules ? modules->CurrentModule() : nullptr;
  // With no current module the name is empty. The builder then has no document folder, and every
  // document-relative path comes out empty.
  FModuleFileName = current ? current->GetFileName() : String();
  FBuilder = std::make_unique<TPreviewUrlBuilder>(FRootFolder, FDocumentPath, FModuleFileName);
  if (!FModuleFileName.empty()) SetInitialDir(ExtractFilePath(FModuleFileName));
  DoShow();
  for (;;) {
    const bool chosen = pantil::TOpenDialog::Execute();
    // Stops the polling before DoCanClose can show its message.
    PreviewTimer->SetEnabled(false);
    // Cancel returns false at once. A chosen file that DoCanClose refuses opens the dialog again,
    // so true is returned only for a file that fits the kind.
    if (!chosen || DoCanClose()) return chosen;
  }
}

void TSelectURLDialog::DoShow() {
  // Forgets the name from an earlier run, so that it is not taken for one already previewed.
  FPreviewedFileName.clear();
  URLCombo->Items().Clear();
  // The order is fixed: DoCanClose and PreviewURL test for 1 as document-relative and 2 as
  // root-relative. The root kind comes last because it may be left out.
  URLCombo->Items().Add(sURLKindUser);
  URLCombo->Items().Add(sURLKindDocument);
  if (FBuilder->CanGetRootRelativePath()) URLCombo->Items().Add(sURLKindRoot);
  // Starts with the root kind when it is offered, otherwise with the document kind.
  URLCombo->SetItemIndex(URLCombo->Items().Count() > 2 ? 2 : 1);
  FURLFilterIndex = URLCombo->ItemIndex();
}

bool TSelectURLDialog::DoCanClose() {
  const String name = FileName();
  // Kind 0 passes both checks, so any file name is accepted for it.
  if (FURLFilterIndex == 1 && FBuilder->GetDocumentRelativePath(name).empty()) {
    pantil::MessageDlg(Format(sNoDocumentRelativePath, {name}), pantil::mtError, {pantil::mbOK}, 0);
    return false;
  }
  if (FURLFilterIndex == 2 && FBuilder->GetRootRelativePath(name).empty()) {
    pantil::MessageDlg(Format(sNoRootRelativePath, {name}), pantil::mtError, {pantil::mbOK}, 0);
    return false;
  }
  return true;
}

String TSelectURLDialog::CurrentFileName() const {
  return FileName();
}

String TSelectURLDialog::PreviewURL() const {
  String name = CurrentFileName();
  // Before the first Execute there is no builder, and the file name is returned unchanged, as for
  // kind 0.
  if (FURLFilterIndex == 0 || FBuilder == nullptr) return name;
  // The builder's folders end in a delimiter, so a folder name needs one too in order to match.
  // The site's own folder then gives the root path instead of an empty string.
  if (DirectoryExists(name)) name = IncludeTrailingPathDelimiter(name);
  return FURLFilterIndex == 1 ? FBuilder->GetDocumentRelativePath(name) : FBuilder->GetRootRelativePath(name);
}

void TSelectURLDialog::UpdatePreviewURL() {
  PreviewURLLabel->SetText(PreviewURL());
  // Remembers which name the preview belongs to, so that the timer can tell when another file is
  // selected.
  FPreviewedFileName = CurrentFileName();
  PreviewTimer->SetEnabled(true);
}

void TSelectURLDialog::ComboChange(TObject*) {
  FURLFilterIndex = URLCombo->ItemIndex();
  UpdatePreviewURL();
}

void TSelectURLDialog::OnPreviewTimer(TObject*) {
  // Runs at every tick, but builds the URL again only when the selected name has changed.
  if (!SameFileName(CurrentFileName(), FPreviewedFileName)) UpdatePreviewURL();
}

}  // namespace markpanels
