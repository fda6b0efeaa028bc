// What the form translator's units share: the form information the updater
// fills, the builder's data, the package-wide settings and singletons, the
// grid column table, the mapping between form and notes file names, and the
// ordering of form notes items.
#pragma once

#include <array>
#include <memory>

#include "platform/pantil/classes_published.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/stringlist.h"
#include "translation/model/uvointf.h"
#include "translation/model/uvotranslatorcommon.h"
#include "translation/model/uvotypes.h"

namespace mfm160 {

using namespace rtl;

// clang-format off
inline const String SColIndex = u"";
inline const String SColId = u"ID";
inline const String SColOrig = u"原始值";
inline const String SColStatus = u"状态";
inline const String SColCurr = u"当前值";
inline const String SColCreated = u"已创建";
inline const String SColModified = u"已修改";
inline const String SColPrevOrig = u"以前的原始值";
inline const String SColPrevCurr = u"以前的当前值";
inline const String SColComment = u"注释";
// The name of the form file type.
inline const String SFiles = u"窗体";
// clang-format on

// clang-format off
// A translated form that would be its source form: "the translated form of
// language %s is the source form %s itself (its translation folder is the
// project folder): the source form is not written, the language is skipped".
inline const String SXlatIsSourceForm =
    u"语言 %s 的翻译窗体就是源窗体 %s（翻译文件夹即工程文件夹）：不写入源窗体，已跳过此语言。";
// clang-format on

// The form translator's settings key under the translation environment's.
inline const String sFormSubKey = u"\\Form";

// What the updater knows about one form.
class TFormInfo : public TObject {
 public:
  // The form belongs to the class library's own sources.
  bool IsPantil = false;
  String ObjectName;
  String FormClass;
  // The class the form class derives from in its source.
  String Ancestor;
  String DesignClass;
};

enum TUVOFormFormat { iffUnformattedText, iffFormattedText, iffBinary };

// The data argument of the translated-form builder.
struct TUVOFormCreatorData {
  // Build from the original texts instead of the translations.
  bool Original = false;
  TUVOFormFormat Format = iffUnformattedText;
  // When not 0, the form written bears this date from the moment it has
  // its name (the date its notes record), in place of the time of writing.
  TDateTime FileDate = 0;
};
using PUVOFormCreatorData = TUVOFormCreatorData*;

// The translated-form builder and the form updater, set by their units.
extern ComPtr<uvobase::IUVOTranslatorCreator> Creator;
extern ComPtr<uvobase::IUVOTranslatorUpdater> Updater;
// Translated forms are written as formatted text, else binary.
extern bool bFormAsText;
// A rebuilt translated form keeps its previous file date.
extern bool bKeepFormTimeStamp;
// Items that are not localizable are shown and counted too.
extern bool bShowAllProperties;
// Component classes registered by the loaded design packages: the file
// name of the package, with a TRegisteredComponentClass.
extern std::unique_ptr<TStringList> RegisteredComponents;

// The object of a RegisteredComponents entry: the class the package
// registered.
class TRegisteredComponentClass : public TObject {
 public:
  explicit TRegisteredComponentClass(const pantil::TClassInfo& AClass) : Class(AClass) {}
  const pantil::TClassInfo& Class;
};
// The form translator's grid columns, indexed by column identifier; the
// captions are filled at start-up.
extern std::array<uvobase::TColInfo, uvobase::idColClose + 1> UVOColInfo;
// The form editor's default column order.
extern const std::array<uvobase::TUVOAllColId, 10> DefColIds;

// The notes extension of the form type registered for Ext; when none is, Ext
// in lower case.
String FileExtToNoteExt(const String& Ext);
// The form extension of the type registered for NotesExt; when none is,
// NotesExt in lower case.
String NoteExtToFileExt(const String& NotesExt);
// FileName with its extension replaced by its notes extension.
String FileNameToNoteName(const String& FileName);
// Whether the translated form XlatName is the form OrigName itself, as for
// a language whose translation folder is the project folder: a source form
// is never written.
bool IsSourceForm(const String& XlatName, const String& OrigName);

// Sorts Items between L and R (inclusive) in place by ascending order of each
// item taken as a form notes item, exchanging items through the list. Items
// of equal order keep no particular order. It takes O(n log n) exchanges and
// comparisons whatever the order of the items, and a stack of O(log n).
void QuickSortReOrder(uvobase::IUVONotesItems& Items, Integer L, Integer R);

namespace uvomfmcommon {
void Initialize();
void Finalize();
}  // namespace uvomfmcommon

}  // namespace mfm160
