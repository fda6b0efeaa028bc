// Which forms a project run updates: the given files or the active project's
// forms, the library forms that the compiled program carries, and what is
// known of each form (root class and object, ancestor in its source).
#include <unordered_map>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/projects.h"
#include "platform/hostkit/core/services.h"
#include "platform/pantil/classes_filer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/codepages.h"
#include "translation/forms/uvoformutils.h"
#include "translation/forms/uvomfmmgr.h"
#include "translation/forms/uvomfmupdater.h"
#include "translation/model/uvocommon_env.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvoexeimage.h"
#include "translation/model/uvointlpars.h"
#include "translation/model/uvostrs.h"

namespace mfm160 {

using namespace uvobase;

// Fills FFiles with form paths, each paired with a TFormInfo record, and puts them in order.
// CollectFormResources lists the RCDATA names in the program's image and sets FPantilPath;
// AddActiveProjectForms then adds the project's own forms and matches those names against
// LibraryForms, so the calls go in that order. Records of project forms come from ReadFormInfo,
// which takes the root names from the form and the ancestor from its source through FindAncestor;
// library records come from the table alone. SortFiles remembers the last order it computed and
// replays it when the same names come again.
const std::vector<TLibraryForm> LibraryForms = {
    {u"AboutBox", u"aboutbox", u"TForm"},        {u"PasswordDlg", u"passwdlg", u"TForm"},
    {u"LoginDialog", u"logindlg", u"TForm"},     {u"InputQueryForm", u"inputqry", u"TForm"},
    {u"MessageForm", u"msgboxfm", u"TForm"},     {u"ProgressForm", u"progress", u"TForm"},
    {u"SplashForm", u"splashfm", u"TForm"},      {u"FindDialog", u"finddlgs", u"TForm"},
    {u"ReplaceDialog", u"replcdlg", u"TForm"},   {u"FontDialogForm", u"fontdlgs", u"TForm"},
    {u"ColorPickerForm", u"colorpck", u"TForm"}, {u"PrintPreviewForm", u"prnprevw", u"TForm"},
    {u"PrintSetupForm", u"prnsetup", u"TForm"},  {u"PageSetupForm", u"pagesetp", u"TForm"},
    {u"DirectoryDialog", u"dirpickr", u"TForm"}, {u"FileViewerForm", u"fileview", u"TForm"},
    {u"ImageViewerForm", u"imgviewr", u"TForm"}, {u"DateEditDialog", u"dateedit", u"TForm"},
    {u"CalendarForm", u"calendar", u"TForm"},    {u"ListEditorForm", u"listedit", u"TForm"},
    {u"StringsEditor", u"strsedit", u"TForm"},   {u"GridOptionsForm", u"gridopts", u"TForm"},
    {u"ColumnsEditor", u"colsedit", u"TForm"},   {u"ToolbarCustomizer", u"tbcustom", u"TForm"},
    {u"ShortcutEditor", u"shortcut", u"TForm"},  {u"ActionListEditor", u"actnedit", u"TForm"},
    {u"MenuDesigner", u"menudsgn", u"TForm"},    {u"ErrorDialog", u"errordlg", u"TForm"},
    {u"ExceptionDialog", u"excptdlg", u"TForm"}, {u"ReportPreview", u"rptprevw", u"TForm"},
    {u"ReportSetup", u"rptsetup", u"TForm"},     {u"ChartEditor", u"chartedt", u"TForm"},
    {u"ChartPreview", u"chartprv", u"TForm"},    {u"DatabaseLogin", u"dblogins", u"TForm"},
    {u"FilterDialog", u"filtrdlg", u"TForm"},    {u"SortDialog", u"sortdlgs", u"TForm"},
    {u"WizardForm", u"wizardfm", u"TForm"},      {u"TipOfDayForm", u"tipofday", u"TForm"},
    {u"FormMain", u"formmain", u"TForm"},
};

namespace {

// Takes the name without its leading T and ignores case, so "ABOUTBOX" finds AboutBox. The result
// points into the constant table and must not be freed; null means no library form has that name.
const TLibraryForm* FindLibraryForm(const String& ObjectName) {
  for (const TLibraryForm& form : LibraryForms)
    if (SameText(form.ObjectName, ObjectName)) return &form;
  return nullptr;
}

void AddRCDataNames(TResourceList& List, TStringList& Names) {
  for (Integer i = 0; i < List.Count(); ++i) {
    TResourceItem* item = List.GetResourceItem(i);
    if (item->GetResourceType() == rtRCData) Names.Add(item->GetName());
    // Items can hold lists of their own, so the walk goes down into each of them and appends to
    // the same Names, which is not cleared here.
    if (item->IsList()) AddRCDataNames(*item->GetResourceList(), Names);
  }
}

// A name as the converter takes it, short enough for any field it fills.
std::size_t PlainNameLength(std::string_view Text) {
  constexpr std::size_t kLongest = 63;
  const auto letter = [](char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; };
  // A result of 0 means refused, not shortened: empty text, a first character that is no ASCII
  // letter or underscore, or a name over 63 characters. "Form1: TForm1" gives 5, as the colon ends
  // the name.
  if (Text.empty() || !letter(Text[0])) return 0;
  std::size_t length = 1;
  while (length < Text.size() && (letter(Text[length]) || (Text[length] >= '0' && Text[length] <= '9'))) ++length;
  return length <= kLongest ? length : 0;
}

// A root's header written as the designer writes it, "object Form1: TForm1"
// (or inherited or inline) and nothing else on the line, names the root as
// it stands: the converter would give the same names. Line ends before its
// line break.
bool ReadPlainHeader(std::string_view Line, String& FormClass, String& ObjectName) {
  if (Line.ends_with('\r')) Line.remove_suffix(1);
  const std::size_t space = Line.find(' ');
  if (space == std::string_view::npos) return false;
  const std::string_view keyword = Line.substr(0, space);
  // The match is exact: an indented line gives an empty keyword and "Object" differs in case, so
  // both are left to the converter.
  if (keyword != "object" && keyword != "inherited" && keyword != "inline") return false;
  Line.remove_prefix(space + 1);
  const std::size_t object = PlainNameLength(Line);
  // For "object Form1: TForm1" the keyword and its space are gone, object is 5, and rest starts at
  // 7, behind the colon and space. There cls is 6, the whole of rest; anything behind the class
  // name would make the sizes differ and refuse the line.
  if (object == 0 || !Line.substr(object).starts_with(": ")) return false;
  const std::string_view rest = Line.substr(object + 2);
  const std::size_t cls = PlainNameLength(rest);
  if (cls == 0 || cls != rest.size()) return false;
  // Both outputs are set only after the last check, so a refused line leaves them untouched.
  ObjectName = Utf8ToString(Line.substr(0, object));
  FormClass = Utf8ToString(rest);
  return true;
}

// The root's class and object name of the form FileName. A form in text
// names them on its first line: that line alone is converted, with an end,
// so that a large form is not converted whole for them. Any other form, or
// a first line that is not a root's header on its own, is read whole.
void ReadRootNames(const String& FileName, String& FormClass, String& ObjectName) {
  std::string start(4096, '\0');
  {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    // Cut to the bytes really read, so that the zeros filling the buffer of a short file do not
    // count as content.
    start.resize(static_cast<std::size_t>(file.Read(start.data(), static_cast<Integer>(start.size()))));
  }
  const std::string_view signature(pantil::kFilerSignature, 4);
  // Text is whatever has neither the binary form's signature nor a first byte of FF or FE, with
  // which a UTF-16 byte order mark begins.
  const bool text = !start.starts_with(signature) && !start.starts_with("\xFF") && !start.starts_with("\xFE");
  const std::size_t lineEnd = start.find('\n');
  // The line must end within the first 4096 bytes. With no zero byte, find gives npos, which is
  // greater than any lineEnd, so the test passes; a zero before the line end means the content is
  // not plain text.
  if (text && lineEnd != std::string::npos && start.find('\0') > lineEnd) {
    if (ReadPlainHeader(std::string_view(start).substr(0, lineEnd), FormClass, ObjectName)) return;
    try {
      // The added "end" closes the root, which makes the single line a complete, empty form for
      // the converter.
      TStringStream header(start.substr(0, lineEnd + 1) + "end\r\n");
      TUVOFormStream stream(0);
      stream.LoadFromStream(header);
      FormClass = stream.GetFormClassName();
      ObjectName = stream.GetFormObjectName();
      return;
    } catch (const Exception&) {
      // Read whole below, which says what it can.
    }
  }
  // A failure here is not caught: it reaches ReadFormInfo, which handles it.
  TUVOFormStream stream(0);
  stream.LoadFromFile(FileName);
  FormClass = stream.GetFormClassName();
  ObjectName = stream.GetFormObjectName();
}

bool IsPersonalityWithForms(const String& Personality) {
  return Personality == u"Marosk.Personality" || Personality == u"Tarnwick.Personality";
}

}  // namespace

void TMFMUpdater::ReadFormInfo(const String& FileName, TFormInfo& Info) {
  const String source = ChangeFileExt(FileName, InMarosk() ? u".pas" : u".h");
  FFormInfos.Get(FileName, source, Info, [&](TFormInfo& Read, bool SourceExists) {
    try {
      // The class name has to be read first, as FindAncestor searches the source for it. If that
      // search throws, the names already read stay in the record.
      ReadRootNames(FileName, Read.FormClass, Read.ObjectName);
      Read.Ancestor = FindAncestor(source, Read.FormClass, SourceExists);
      // A base class is no ancestor form: it moves to DesignClass and Ancestor is emptied. Any
      // other ancestor keeps its name, with TForm as the design class.
      if (UVOIsRootBaseClass(Read.Ancestor, nullptr)) {
        Read.DesignClass = Read.Ancestor;
        Read.Ancestor.clear();
      } else {
        Read.DesignClass = u"TForm";
      }
    } catch (const Exception&) {
      // What could not be read stays empty.
    }
  });
}

// Returns the first ancestor named in the class declaration, or an empty string when the source is
// missing, cannot be parsed or does not declare the class.
String TMFMUpdater::FindAncestor(const String& Source, const String& ClassName, bool SourceExists) {
  const bool pascal = SameText(ExtractFileExt(Source), u".pas");
  if (ClassName.empty() || !SourceExists) return {};
  TIntlParser& parser = *IntlParser;
  if (!parser.InitParser(Source, true, nullptr)) return {};
  parser.SetShowErrors(false);
  const AnsiString name = win::StringToAnsi(ClassName);
  const auto next = [&](Integer Count) { return parser.NextToken(Count, false, false, false) != nullptr; };
  // Stops at the first of Tokens to appear; ArrayIndex then tells which one it was, so the token
  // wanted stands first in each list and the others bound the search.
  const auto find = [&](const std::vector<AnsiString>& Tokens) {
    return parser.FindToken(Tokens, nullptr, false, false, false, esaNextToken) != nullptr;
  };
  if (pascal) {
    // TForm1 = class(TForm)
    while (parser.FindSingleToken(name, nullptr, false, false, false)) {
      parser.SkipCurrToken();
      if (!find({"class", ":", ";", "end"})) break;
      // "TForm1 = class(TForm)" stops at "class", then "(" and TForm follow. A variable "Form1:
      // TForm1;" stops at ";" and a forward "TForm1 = class;" has no "(", so the search goes on
      // behind them.
      if (parser.ArrayIndex() == 0 && next(1) && parser.CurrToken() == "(" && next(1))
        return win::AnsiToString(parser.CurrToken());
    }
  } else {
    // class TForm1 : public TForm
    while (parser.FindSingleToken("class", nullptr, false, false, false)) {
      parser.SkipCurrToken();
      if (!find({name, ":", "{", ";"})) break;
      // Another class reaches its ":", "{" or ";" before the name, so "class TOther : public
      // TForm1" is not taken for the declaration of TForm1.
      if (parser.ArrayIndex() != 0) continue;
      parser.SkipCurrToken();
      if (!find({":", "{", ";"})) break;
      // Two tokens on from ":" skips the access word: in ": public TForm" it lands on TForm. A
      // forward declaration stops at ";" instead and the loop continues.
      if (parser.ArrayIndex() == 0 && next(2) && parser.TokenType() == ttIdentifier)
        return win::AnsiToString(parser.CurrToken());
    }
  }
  return {};
}

void TMFMUpdater::SortFiles() {
  const auto count = static_cast<std::size_t>(FFiles.Count());
  const auto at = [](std::size_t Index) { return static_cast<Integer>(Index); };
  std::vector<String> names(count);
  for (std::size_t i = 0; i < count; ++i) names[i] = FFiles.Strings(at(i));
  std::string locale = CollationLocale();
  // The order depends on the names in their incoming sequence, the collation locale and case
  // sensitivity; a change in one of them calls for a real sort.
  if (names != FFileOrder.Names || locale != FFileOrder.Locale || FFiles.CaseSensitive() != FFileOrder.CaseSensitive) {
    // Each name's record follows it through the sort and tells where it
    // came from.
    std::unordered_map<const TObject*, std::size_t> from;
    for (std::size_t i = 0; i < count; ++i) from.emplace(FFiles.Objects(at(i)), i);
    FFiles.Sort();
    FFileOrder = {};
    // Records are told apart by address. If two names share one, or several have none, the map is
    // smaller than the list, and no order is remembered because the origins would be ambiguous.
    if (from.size() != count) return;
    FFileOrder = {std::move(names), std::move(locale), FFiles.CaseSensitive(), {}};
    // From[i] is the old index of the name now at i: C, A, B sorts to A, B, C and gives 1, 2, 0.
    for (std::size_t i = 0; i < count; ++i) FFileOrder.From.push_back(from.at(FFiles.Objects(at(i))));
    return;
  }
  // came[k]: the index the name now at k came from; where[f]: where the
  // name that came from f is now.
  std::vector<std::size_t> came(count);
  std::vector<std::size_t> where(count);
  for (std::size_t i = 0; i < count; ++i) came[i] = where[i] = i;
  for (std::size_t i = 0; i < count; ++i) {
    // Places before i are final. With From 1, 2, 0 on C, A, B, step 0 swaps places 0 and 1 (A, C,
    // B), step 1 swaps 1 and 2 (A, B, C), and step 2 finds its name in place. Both maps must
    // follow each swap, or later steps would fetch the wrong name.
    const std::size_t j = where[FFileOrder.From[i]];
    if (j == i) continue;
    FFiles.Exchange(at(i), at(j));
    std::swap(came[i], came[j]);
    where[came[i]] = i;
    where[came[j]] = j;
  }
}

void TMFMUpdater::CollectFormResources(const String& AProjName) {
  // Cleared before any early return, so a project that yields nothing does not inherit the names
  // of the one before.
  FFormResList.Clear();
  ComPtr<hostkit::IWQEModuleServices> modules;
  ComPtr<hostkit::IWQEProject> project;
  if (!Supports(hostkit::QuorvanIDEServices, &modules) || !Supports(modules->FindModule(AProjName), &project)) return;
  const auto options = project->GetProjectOptions();
  const String program = options ? options->GetTargetName() : String();
  if (program.empty()) {
    ShowError(Format(sCannotFindPgmName, {AProjName}));
    return;
  }
  // The mapped path serves file access only; messages show the target name as the project gives
  // it.
  if (!FileExists(hostkit::MapHostPath(program))) {
    ShowError(Format(sPgmNotFound, {program}));
    return;
  }
  if (!IsPersonalityWithForms(project->GetPersonality())) return;
  FPantilPath = LibDir();
  try {
    TExeImage image(nullptr, hostkit::MapHostPath(program));
    // Names are appended during the walk, so those found before a failure stay in the list.
    AddRCDataNames(image.Resources(), FFormResList);
  } catch (const Exception&) {
    // An image that cannot be read names no forms.
  }
}

void TMFMUpdater::AddFile(const String& FileName, std::unique_ptr<TFormInfo> Info) {
  // The list receives a raw pointer and the unique_ptr gives up ownership. Each name needs a
  // record of its own, since SortFiles identifies names by it.
  FFiles.AddObject(FileName, Info.release());
}

void TMFMUpdater::AddActiveProjectForms() {
  try {
    // Without an active project the library forms below are still added.
    if (const auto project = hostkit::GetActiveProject()) {
      for (Integer i = 0; i < project->GetModuleCount(); ++i) {
        const auto module = project->GetModule(i);
        const String file = module->GetFileName();
        const String ext = ExtractFileExt(file);
        if (module->GetFormName().empty() || (!SameText(ext, u".pas") && !SameText(ext, u".cpp"))) continue;
        // The order of UVOFormTypes decides: the first type whose file exists is taken and the
        // break leaves one form per module.
        for (Integer t = 0; t < UVOFormTypes->Count(); ++t) {
          const String form = ChangeFileExt(file, UVOFormTypes->Get(t)->GetFileExt());
          if (!FileExists(hostkit::MapHostPath(form))) continue;
          auto info = std::make_unique<TFormInfo>();
          ReadFormInfo(hostkit::MapHostPath(form), *info);
          AddFile(form, std::move(info));
          break;
        }
      }
    }
    for (Integer i = 0; i < FFormResList.Count(); ++i) {
      const String name = FFormResList.Strings(i);
      // A form's resource bears its class name, so only names with a leading T can match, and the
      // T is dropped for the lookup.
      if (name.empty() || (name[0] != u'T' && name[0] != u't')) continue;
      const TLibraryForm* form = FindLibraryForm(name.substr(1));
      if (!form) continue;
      auto info = std::make_unique<TFormInfo>();
      info->IsPantil = true;
      info->FormClass = name;
      info->ObjectName = form->ObjectName;
      info->Ancestor = form->Ancestor;
      info->DesignClass = u"TForm";
      // "TABOUTBOX" becomes aboutbox.mfm under FPantilPath. The record is complete from the table,
      // so the file is neither opened nor checked for here.
      AddFile(IncludeTrailingPathDelimiter(FPantilPath) + form->BaseName + u".mfm", std::move(info));
    }
  } catch (const Exception&) {
    // The forms found so far are updated.
  }
}

}  // namespace mfm160
