// The open and save dialogs: a form run through the answering hook, and the
// filter masks a picked name is checked against.
#include "platform/pantil/dialogs_file.h"

#include <memory>

#include "platform/pantil/consts.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace pantil {

namespace {

// Keeps empty parts: "a;;b" split at the semicolon gives "a", "" and "b", and an empty text gives
// one empty part.
std::vector<String> Split(const String& Text, char16_t Separator) {
  std::vector<String> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = Text.find(Separator, start);
    parts.push_back(Text.substr(start, end == String::npos ? String::npos : end - start));
    if (end == String::npos) return parts;
    start = end + 1;
  }
}

// Glob matching of Name against Mask, both already folded to one case.
bool GlobMatch(const String& Name, const String& Mask) {
  // Only the latest star is remembered. On a mismatch it takes in one more character and matching
  // resumes behind it: for "ab.txt" against "*.txt" the star grows over "a" and "b", then ".txt"
  // matches.
  size_t n = 0, m = 0, starMask = String::npos, starName = 0;
  while (n < Name.size()) {
    if (m < Mask.size() && (Mask[m] == u'?' || Mask[m] == Name[n])) {
      ++n;
      ++m;
    } else if (m < Mask.size() && Mask[m] == u'*') {
      starMask = m++;
      starName = n;
    } else if (starMask != String::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < Mask.size() && Mask[m] == u'*') ++m;
  return m == Mask.size();
}

// A name with a colon in second place, such as "c:a.txt", does not count as relative even without
// a slash.
bool IsRelative(const String& FileName) {
  return FileName.empty() ||
         (FileName[0] != u'/' && FileName[0] != u'\\' && !(FileName.size() > 1 && FileName[1] == u':'));
}

}  // namespace

// Filter holds pairs of description and masks, and Index counts pairs from 1. In
// "Text|*.txt|Images|*.png;*.bmp" index 2 reads part 3 and gives "*.png" and "*.bmp".
std::vector<String> FilterMasks(const String& Filter, Integer Index) {
  const std::vector<String> parts = Split(Filter, u'|');
  // Unsigned, so an Index of 0 wraps to a huge value; the Index < 1 test turns it away before any
  // part is read.
  const size_t at = static_cast<size_t>(Index) * 2 - 1;
  if (Index < 1 || Filter.empty() || at >= parts.size()) return {};
  return Split(parts[at], u';');
}

bool MatchesFileMask(const String& FileName, const String& Mask) {
  // Only the file name part is compared, without its folder and without regard to case.
  return GlobMatch(rtl::AnsiLowerCase(rtl::ExtractFileName(FileName)), rtl::AnsiLowerCase(Mask));
}

TOpenDialogForm::TOpenDialogForm(TComponent* AOwner, TOpenDialog& Dialog)
    : TForm(AOwner), dialog_(Dialog), fileName_(Dialog.FileName()) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetCaption(Dialog.Title().empty() ? Dialog.DefaultTitle() : Dialog.Title());
}

String TOpenDialogForm::ModalQuestion() const {
  return Caption() + u" \"" + dialog_.Filter() + u"\" (" + fileName_ + u")";
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

// No filter accepts every name, but a filter index that selects no masks accepts none.
bool TOpenDialog::FilterMatches(const String& FileName) const {
  if (filter_.empty()) return true;
  for (const String& mask : FilterMasks(filter_, filterIndex_))
    if (MatchesFileMask(FileName, mask)) return true;
  return false;
}

String TOpenDialog::DefaultTitle() const {
  return u"Open";
}

String TSaveDialog::DefaultTitle() const {
  return u"Save As";
}

bool TOpenDialog::Execute() {
  if (!Application) throw rtl::EInvalidOperation(SNotStarted);
  std::unique_ptr<TOpenDialogForm> dialog(new TOpenDialogForm(Application, *this));
  // An OK without a file name counts as a cancel.
  if (dialog->ShowModal() != mrOk || dialog->FileName().empty()) return false;
  std::vector<String> names = dialog->Files();
  if (!options_.Contains(ofAllowMultiSelect) || names.empty()) names = {dialog->FileName()};
  // The folder and the extension are added first, so the existence checks see the finished name.
  // One name that fails a check rejects the whole pick.
  for (String& name : names) {
    if (IsRelative(name) && !initialDir_.empty()) name = rtl::IncludeTrailingPathDelimiter(initialDir_) + name;
    if (!defaultExt_.empty() && rtl::ExtractFileExt(name).empty()) name += u"." + defaultExt_;
    if (options_.Contains(ofFileMustExist) && !rtl::FileExists(name)) return false;
    if (options_.Contains(ofPathMustExist) && !rtl::DirectoryExists(rtl::ExtractFilePath(name))) return false;
  }
  // Reached only when every name has passed, so a false result leaves the earlier file name and
  // list as they were.
  fileName_ = names.front();
  files_ = std::move(names);
  return true;
}

}  // namespace pantil
