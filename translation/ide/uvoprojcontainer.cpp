/*
 * Works out, for one source project, which project file belongs to each of its languages, and
 * keeps the results as language containers. The constructor does the whole job: it looks up the
 * options, handles an active resource-DLL project on its own, and otherwise sends each language
 * through LangProjectFileName. That method tries several folders and may ask the user; FRootDir
 * and FAsked carry the outcome on to the languages after it. GetLang and IndexOf only read the
 * finished list.
 */
#include "translation/ide/uvoprojcontainer.h"

#include "platform/hostkit/core/hostpaths.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/fileutils.h"
#include "translation/ide/uvobaseresdllproject.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvoopts.h"
#include "translation/ide/uvoproject.h"
#include "translation/ide/uvosetrootdirectorydlg.h"

namespace uvohost {

namespace {

// The project files of the older project format the language projects keep.

String WithDelimiter(const String& Dir) {
  // An empty directory stays empty, because a lone delimiter would make the names formed from it
  // start at the drive's root.
  return Dir.empty() ? Dir : IncludeTrailingPathDelimiter(Dir);
}

bool ProjectFileExists(const String& FileName) {
  return FileExists(hostkit::MapHostPath(FileName));
}

}  // namespace

TProjContainer::TProjContainer(const String& AProjName) : FProjName(AProjName) {
  TUVOOptions* options = UVOOptionsList ? UVOOptionsList->GetUVOOptions(AProjName) : nullptr;
  if (options == nullptr) return;
  if (ActiveProjectIsResourceDLL()) {
    const String active = ActiveProjectName();
    FLangList.push_back(std::make_unique<TLangContainer>(ExtractFileName(active), active));
    return;
  }
  // Must be set before the loop, as LangProjectFileName forms its first name from it.
  FRootDir = WithDelimiter(options->GetBaseDir());
  for (Integer i = 0; i < options->GetLangCount(); ++i) {
    const uvobase::TUVOLangRec lang = options->GetLang(i);
    FLangList.push_back(std::make_unique<TLangContainer>(lang.FName, LangProjectFileName(lang)));
  }
}

TLangContainer* TProjContainer::GetLang(Integer Index) {
  return Index >= 0 && Index < GetCount() ? FLangList[static_cast<std::size_t>(Index)].get() : nullptr;
}

Integer TProjContainer::IndexOf(const String& LangName) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (SameText(FLangList[static_cast<std::size_t>(i)]->FLangName, LangName)) return i;
  return -1;
}

String TProjContainer::LangProjectFileName(const uvobase::TUVOLangRec& Lang) {
  // Only the last folder of the language's path counts: "out\fr\" gives "fr". The trailing
  // delimiter is cut first, or ExtractFileName would return an empty name.
  const String sub = ExtractFileName(ExcludeTrailingPathDelimiter(Lang.FPath));
  // The language project below a root folder.
  const auto below = [&](const String& Root) { return ResDLLProjectFileName(Root + sub, FProjName); };
  String name = below(FRootDir);
  // Once the user has been asked, the name below FRootDir is returned even if no such file exists,
  // so the dialog does not come up again for the remaining languages.
  if (FAsked || ProjectFileExists(name)) return name;
  name = below(ExtractFilePath(FProjName));
  if (ProjectFileExists(name)) return name;
  ComPtr<IWQEModule> open;
  UVOFindModule(name, open);
  if (!open) return name;
  // A language project that is open but not on disk: only the user knows
  // where the source project's tree was meant to be.
  FAsked = true;
  const std::unique_ptr<TfrmSetRootDirectory> dialog(new TfrmSetRootDirectory(nullptr));
  dialog->ebProject->SetText(FProjName);
  String entered = ExcludeTrailingPathDelimiter(FRootDir);
  // The dialog returns with the last entry until a project is found there or the user cancels.
  // After a cancel FRootDir is unchanged, and the name tried last is returned.
  for (;;) {
    dialog->ebRootDir->SetText(entered);
    if (dialog->ShowModal() != pantil::mrOk) break;
    entered = dialog->ebRootDir->Text();
    const String root = WithDelimiter(entered);
    name = below(root);
    if (ProjectFileExists(name)) {
      FRootDir = root;
      break;
    }
  }
  return name;
}

}  // namespace uvohost
