// What the wizard's in-place editors accept: extensions, language folders,
// existing root directories and update modes, and the check of a folder
// that may not exist yet.
#include <unistd.h>

#include <climits>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvolocalizedprojectwizardform_texts.h"
#include "translation/ide/uvoproject.h"

namespace uvohost {

using namespace pantil;

namespace {

bool IsIdentChar(Char C, bool First) {
  return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_' || (!First && C >= u'0' && C <= u'9');
}

// A Pascal identifier: a letter or underscore, then letters, digits or
// underscores.
bool IsValidIdent(const String& S) {
  for (std::size_t i = 0; i < S.size(); ++i)
    if (!IsIdentChar(S[i], i == 0)) return false;
  return !S.empty();
}

// Whether a row of View other than Except holds Value in its column Col,
// letter case ignored.
bool OtherRowHolds(TListView& View, const TListItem* Except, Integer Col, const String& Value) {
  for (Integer i = 0; i < View.Items().Count(); ++i) {
    const TListItem* row = View.Items()[i];
    if (row != Except && AnsiSameText(row->SubItems().Strings(Col - 1), Value)) return true;
  }
  return false;
}

}  // namespace

// The folders that would have to be made are only looked at: the nearest
// one that exists must be a folder open to new entries, and no name on the
// way may be too long. Making them to find out, and removing them again,
// would touch the user's disk and could leave folders behind.
bool EnsureDirectory(const String& Folder, bool Create) {
  if (Folder.empty()) return false;
  const String path = ExcludeTrailingPathDelimiter(hostkit::MapHostPath(Folder));
  if (DirectoryExists(path)) return true;
  if (Create) return ForceDirectories(path) && DirectoryExists(path);
  String missing = path;
  for (;;) {
    if (FileExists(missing) || StringToUtf8(ExtractFileName(missing)).size() > NAME_MAX) return false;
    const String parent = ExtractFileDir(missing);
    if (parent.empty() || parent == missing) return false;
    if (DirectoryExists(parent)) return ::access(StringToUtf8(parent).c_str(), W_OK | X_OK) == 0;
    missing = parent;
  }
}

String TfrmLocalizedProjectWizard::CheckedEditorText(bool& Reported) {
  const String text = Trim(FUVOComboBox->Text());
  switch (FUVOComboBoxType) {
    case cbtLang: {
      const auto star = text.find(u'*');
      return star == String::npos ? text : Trim(text.substr(star + 1));
    }
    case cbtExt:
      return CheckedExtension(text, Reported);
    case cbtRDPPath:
      return CheckedLanguagePath(text, Reported);
    case cbtPathMustExist:
      return !text.empty() && DirectoryExists(hostkit::MapHostPath(text)) ? IncludeTrailingPathDelimiter(text)
                                                                          : String();
    case cbtUpdateMode:
      return CheckedUpdateMode(text);
    case cbtFileType:
      break;
  }
  return text;
}

String TfrmLocalizedProjectWizard::CheckedExtension(const String& Text, bool& Reported) {
  if (Text.size() < 2 || Text.size() > 3) {
    EditorError(sExtLenError);
    Reported = true;
    return String();
  }
  if (!IsValidIdent(Text)) return String();
  bool taken = OtherRowHolds(*lvLanguages, FListItem, FColIndex, Text);
  if (FResDLLMode == rdmAddLang && FProj != nullptr) {
    for (Integer i = 0; !taken && i < FProj->FOrigLangList.Count(); ++i)
      taken = AnsiSameText(static_cast<TLang*>(FProj->FOrigLangList.Items(i))->FExt, Text);
  }
  if (!taken) return Text;
  EditorError(sExtAlreadyExists);
  Reported = true;
  return String();
}

String TfrmLocalizedProjectWizard::CheckedLanguagePath(const String& Text, bool& Reported) {
  if (!EnsureDirectory(Text, false)) return String();
  String message;
  if (OtherRowHolds(*lvPath, FListItem, FColIndex, Text)) {
    message = sPathAlreadyUsed;
  } else if (FProj != nullptr && IsProjectFolder(Text, FProj->FName)) {
    message = sPathIsProjectFolder;
  } else if (FProj != nullptr && !AnsiUpperCase(Text).starts_with(AnsiUpperCase(FProj->FBaseDir))) {
    message = sPathMustDescendFromRoot;
  }
  if (message.empty()) return Text;
  EditorError(message);
  Reported = true;
  return String();
}

String TfrmLocalizedProjectWizard::CheckedUpdateMode(const String& Text) {
  const String old = FListItem->SubItems().Strings(FColIndex - 1);
  if (Text != sOverwrite || old == sOverwrite) return Text;
  FUVOComboBox->OnExit = {};
  const TModalResult answer =
      uvobase::AskQuestion(Format(SOverwriteConfW32, {sOverwrite, sOverwrite}), mtConfirmation, mbYesNo);
  return answer == mrYes ? Text : old;
}

}  // namespace uvohost
