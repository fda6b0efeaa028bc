/*
 * Creates, loads and saves the environment's options, which live as components of one data module.
 * The constructor makes each set and then its fields, turns the relative registry paths into full
 * ones and ends by loading. LoadOptions and SaveOptions name no sets: they walk the owned
 * components, pick sets and history managers by type and let UVOOptionSetMask decide which sets
 * take part. That mask is shared state, so Initialize sets it before the module is built and
 * Finalize puts it back only after the module is gone.
 */
#include "translation/model/uvointoptionprop.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/rtl/scopeguard.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

Integer UVOOptionSetMask = 1;
// Null before Initialize, after Finalize, and also when the module's constructor throws.
std::unique_ptr<TUVOINTOptionProps> UVOINTOptionProps;

namespace {

// Names for NewField's Marked argument. The choice affects only FModified: unmarked fields, such
// as window positions, are still loaded and saved with their set.
constexpr bool kMarked = true;
constexpr bool kUnmarked = false;

// The statuses a batch may set, with their numbers.
const std::vector<String> kNewStatusValues = {u"Untranslated=0",    u"Translated=1", u"AutoTranslated=2",
                                              u"NewlyTranslated=4", u"Hold=5",       u"DoNotTranslate=6"};

}  // namespace

// Remembers the new set in FLastSet, so the NewField calls that follow attach to it until the next
// NewSet. KeyPath is relative here; the constructor adds the base key once all sets exist.
TRegistryPropSet* TUVOINTOptionProps::NewSet(const String& Name, Integer Tag, const String& KeyPath) {
  FLastSet = new TRegistryPropSet(this);
  FLastSet->SetName(Name);
  FLastSet->SetTag(Tag);
  FLastSet->SetKeyPath(KeyPath);
  return FLastSet;
}

// Needs an earlier NewSet, as FLastSet starts null. V is deduced from Default, so string defaults
// are passed as String(...); a bare literal would make V a character array.
template <class T, class V>
T* TUVOINTOptionProps::NewField(const String& Name, const String& ValueName, const V& Default, bool Marked,
                                const String& Label) {
  T* field = new T(this);
  field->SetName(Name);
  field->SetValueName(ValueName);
  field->SetDisplayLabel(Label);
  field->SetDefault(Default);
  // Attached after SetDefault, so giving the default cannot reach OptionChange.
  if (Marked) field->OnChange = TNotifyEvent(this, &TUVOINTOptionProps::OptionChange);
  field->SetPropSet(FLastSet);
  return field;
}

// The order of the calls decides where values are stored: moving a NewField line across a NewSet
// line moves its value to another set. Component names carry a group prefix where value names
// repeat: AddToRepositoryTranslated and ChangeStatusTranslated both use the value Translated, kept
// apart by their sets' keys.
TUVOINTOptionProps::TUVOINTOptionProps(TComponent* AOwner) : TDataModule(AOwner) {
  using F = TBooleanPropField;
  using I = TIntegerPropField;
  using S = TStringPropField;
  using E = TEnumPropField;

  // Tag 1 shares no bit with mask 2 (1 & 2 = 0), so the stand-alone manager neither loads nor
  // saves this set; tag 3 passes under both masks (3 & 1 = 1, 3 & 2 = 2).
  UVOPropSet = NewSet(u"UVOPropSet", 1, u"");
  AutomaticallyCompileProjects =
      NewField<F>(u"AutomaticallyCompileProjects", u"Automatically Compile Projects", false, kMarked, u"自动编译工程");
  ShowTranslationManagerAfterRDW = NewField<F>(u"ShowTranslationManagerAfterRDW", u"Show Translation Manager After RDW",
                                               true, kMarked, u"RDW 后显示翻译管理器");

  // The empty path puts this set at the same key as UVOPropSet and CommonPropSet, so value names
  // must differ across all three.
  RQVPropSet = NewSet(u"RQVPropSet", 3, u"");
  EditorFilename =
      NewField<S>(u"EditorFilename", u"EditorFilename", String(u"notepad.exe"), kMarked, u"EditorFilename");
  RQVHeight = NewField<I>(u"RQVHeight", u"Height", 0, kUnmarked, u"高度");
  RQVLeft = NewField<I>(u"RQVLeft", u"Left", 0, kUnmarked, u"左");
  RQVTop = NewField<I>(u"RQVTop", u"Top", 0, kUnmarked, u"上");
  RQVWidth = NewField<I>(u"RQVWidth", u"Width", 0, kUnmarked, u"宽度");

  CommonPropSet = NewSet(u"CommonPropSet", 3, u"");
  AutomaticallyQueryRepository = NewField<F>(u"AutomaticallyQueryRepository", u"Automatically Query Repository", true,
                                             kMarked, u"自动查询资源库 ");
  AutomaticQuoteStrings =
      NewField<F>(u"AutomaticQuoteStrings", u"Automatically Quote Strings", true, kMarked, u"自动引用字符串");
  AutomaticSaveFiles = NewField<F>(u"AutomaticSaveFiles", u"Automatically Save Files", false, kMarked, u"自动保存文件");
  UseNewlyTranslated =
      NewField<F>(u"UseNewlyTranslated", u"UseNewlyTranslated", false, kMarked, u"使用 NewlyTranslated");
  HideEmptyItems = NewField<F>(u"HideEmptyItems", u"HideEmptyItems", false, kMarked, u"隐藏空项目");

  FormDesignerPropSet = NewSet(u"FormDesignerPropSet", 3, u"Form\\Form Design");
  DisplayGrid = NewField<F>(u"DisplayGrid", u"Display Grid", true, kUnmarked, u"显示网格(&G)");
  SnapToGrid = NewField<F>(u"SnapToGrid", u"Snap to Grid", true, kUnmarked, u"吸附网格(&P)");
  GridSizeX = NewField<I>(u"GridSizeX", u"Grid Size X", 8, kUnmarked, u"网格大小 X(&X)");
  GridSizeX->SetRange(2, 128);
  GridSizeY = NewField<I>(u"GridSizeY", u"Grid Size Y", 8, kUnmarked, u"网格大小 Y(&Y)");
  GridSizeY->SetRange(2, 128);

  AddToRepositoryPropSet = NewSet(u"AddToRepositoryPropSet", 3, u"AddToRepository");
  AddToRepositoryTranslated = NewField<F>(u"AddToRepositoryTranslated", u"Translated", true, kUnmarked, u"已翻译");
  AddToRepositoryUntranslated =
      NewField<F>(u"AddToRepositoryUntranslated", u"Untranslated", true, kUnmarked, u"未翻译");
  AddToRepositoryNewlyTranslated =
      NewField<F>(u"AddToRepositoryNewlyTranslated", u"NewlyTranslated", true, kUnmarked, u"新翻译");
  AddToRepositoryHold = NewField<F>(u"AddToRepositoryHold", u"Hold", false, kUnmarked, u"保留");
  AddToRepositoryDoNotTranslate =
      NewField<F>(u"AddToRepositoryDoNotTranslate", u"DoNotTranslate", false, kUnmarked, u"不翻译");
  AddToRepositoryUnused = NewField<F>(u"AddToRepositoryUnused", u"Unused", false, kUnmarked, u"未使用");
  // The default 4 is Selection in the list set below. This is the group's one marked field.
  AddToRepositoryDuplicateAction =
      NewField<E>(u"AddToRepositoryDuplicateAction", u"DuplicateAction", 4, kMarked, u"重复操作");
  AddToRepositoryDuplicateAction->SetValues({u"Skip=0", u"Add=1", u"ForceAdd=2", u"Replace=3", u"Selection=4"});
  AddToRepositoryIncludeContext =
      NewField<F>(u"AddToRepositoryIncludeContext", u"IncludeContext", false, kUnmarked, u"包含上下文");
  AddToRepositoryValue = NewField<E>(u"AddToRepositoryValue", u"Value", 2, kUnmarked, u"值");
  AddToRepositoryValue->SetValues({u"Changed=0", u"Unchanged=1", u"DontCare=2"});
  AddToRepositoryComment = NewField<F>(u"AddToRepositoryComment", u"Comment", false, kUnmarked, u"注释");
  AddToRepositoryCommentAction =
      NewField<F>(u"AddToRepositoryCommentAction", u"CommentAction", true, kUnmarked, u"注释操作");

  ChangeStatusPropSet = NewSet(u"ChangeStatusPropSet", 3, u"ChangeStatus");
  ChangeStatusUntranslated = NewField<F>(u"ChangeStatusUntranslated", u"Untranslated", true, kUnmarked, u"未翻译");
  ChangeStatusTranslated = NewField<F>(u"ChangeStatusTranslated", u"Translated", true, kUnmarked, u"已翻译");
  ChangeStatusAutoTranslated =
      NewField<F>(u"ChangeStatusAutoTranslated", u"AutoTranslated", true, kUnmarked, u"自动翻译");
  ChangeStatusNewlyTranslated =
      NewField<F>(u"ChangeStatusNewlyTranslated", u"NewlyTranslated", true, kUnmarked, u"新翻译");
  ChangeStatusHold = NewField<F>(u"ChangeStatusHold", u"Hold", true, kUnmarked, u"保留");
  ChangeStatusDoNotTranslate =
      NewField<F>(u"ChangeStatusDoNotTranslate", u"DoNotTranslate", false, kUnmarked, u"不翻译");
  // The default 0 is Untranslated; GetFromRepositoryNewStatus uses the same list but starts at 1,
  // Translated. The list's numbers skip 3, so a number is not always a position: NewlyTranslated
  // is 4 but stands at index 3.
  ChangeStatusNewStatus = NewField<E>(u"ChangeStatusNewStatus", u"NewStatus", 0, kUnmarked, u"新状态");
  ChangeStatusNewStatus->SetValues(kNewStatusValues);
  ChangeStatusRevertToOriginal =
      NewField<F>(u"ChangeStatusRevertToOriginal", u"RevertToOriginal", false, kUnmarked, u"还原为原始");
  ChangeStatusUseRepository =
      NewField<F>(u"ChangeStatusUseRepository", u"UseRepository", false, kUnmarked, u"使用资源库");
  ChangeStatusUseContext = NewField<F>(u"ChangeStatusUseContext", u"UseContext", false, kUnmarked, u"使用上下文");
  ChangeStatusComment = NewField<F>(u"ChangeStatusComment", u"Comment", false, kUnmarked, u"注释");
  ChangeStatusCommentAction = NewField<F>(u"ChangeStatusCommentAction", u"CommentAction", true, kUnmarked, u"注释操作");

  GetFromRepositoryPropSet = NewSet(u"GetFromRepositoryPropSet", 3, u"GetFromRepository");
  GetFromRepositoryUntranslated =
      NewField<F>(u"GetFromRepositoryUntranslated", u"Untranslated", true, kUnmarked, u"未翻译");
  GetFromRepositoryTranslated = NewField<F>(u"GetFromRepositoryTranslated", u"Translated", false, kUnmarked, u"已翻译");
  GetFromRepositoryAutoTranslated =
      NewField<F>(u"GetFromRepositoryAutoTranslated", u"AutoTranslated", false, kUnmarked, u"自动翻译");
  GetFromRepositoryNewlyTranslated =
      NewField<F>(u"GetFromRepositoryNewlyTranslated", u"NewlyTranslated", false, kUnmarked, u"新翻译");
  GetFromRepositoryHold = NewField<F>(u"GetFromRepositoryHold", u"Hold", false, kUnmarked, u"保留");
  GetFromRepositoryDoNotTranslate =
      NewField<F>(u"GetFromRepositoryDoNotTranslate", u"DoNotTranslate", false, kUnmarked, u"不翻译");
  GetFromRepositoryNewStatus = NewField<E>(u"GetFromRepositoryNewStatus", u"NewStatus", 1, kUnmarked, u"新状态");
  GetFromRepositoryNewStatus->SetValues(kNewStatusValues);
  GetFromRepositoryUseContext =
      NewField<F>(u"GetFromRepositoryUseContext", u"UseContext", false, kUnmarked, u"使用上下文");
  GetFromRepositoryMultipleFindAction =
      NewField<E>(u"GetFromRepositoryMultipleFindAction", u"MultipleFindAction", 1, kMarked, u"多个查找操作");
  GetFromRepositoryMultipleFindAction->SetValues({u"Skip=0", u"First=1", u"Selection=2"});
  GetFromRepositoryComment = NewField<F>(u"GetFromRepositoryComment", u"Comment", false, kUnmarked, u"注释");
  GetFromRepositoryCommentAction =
      NewField<F>(u"GetFromRepositoryCommentAction", u"CommentAction", true, kUnmarked, u"注释操作");

  PascalPropSet = NewSet(u"PascalPropSet", 3, u"Pas");
  PascalGenerateXlat = NewField<F>(u"PascalGenerateXlat", u"GenerateXlat", false, kUnmarked, u"生成翻译的.pas文件");

  RepositoryPropSet = NewSet(u"RepositoryPropSet", 3, u"Repository");
  RepositoryLeft = NewField<I>(u"RepositoryLeft", u"Left", 0, kUnmarked, u"左");
  // Only a bare file name for now; the end of the constructor reads this default back and puts
  // UVOBinDir() in front before loading.
  RepositoryFilename = NewField<S>(u"RepositoryFilename", u"Filename", String(u"default.tmx"), kMarked, u"文件名");
  RepositoryTop = NewField<I>(u"RepositoryTop", u"Top", 0, kUnmarked, u"上");
  RepositoryWidth = NewField<I>(u"RepositoryWidth", u"Width", 0, kUnmarked, u"宽度");
  RepositoryHeight = NewField<I>(u"RepositoryHeight", u"Height", 0, kUnmarked, u"高度");
  RepositoryTextLabels = NewField<F>(u"RepositoryTextLabels", u"TextLabels", true, kUnmarked, u"TextLabels");
  RepositoryLangToolBarExpanded = NewField<F>(u"RepositoryLangToolBarExpanded", u"LanguagesToolBarExpanded", true,
                                              kUnmarked, u"LanguagesToolBarExpanded");
  RepositoryFormattedXML = NewField<F>(u"RepositoryFormattedXML", u"FormattedXML", false, kUnmarked, u"FormattedXML");

  RepositorySearchPropSet = NewSet(u"RepositorySearchPropSet", 3, u"Repository\\Search");
  RepositorySearchCaseSensitive =
      NewField<F>(u"RepositorySearchCaseSensitive", u"Case Sensitive", false, kUnmarked, u"区分大小写");
  RepositorySearchForward = NewField<F>(u"RepositorySearchForward", u"Search Forward", true, kUnmarked, u"向前搜索");
  RepositorySearchWholeWords = NewField<F>(u"RepositorySearchWholeWords", u"Whole Words", false, kUnmarked, u"全字");

  UVOHistoryManager = new THistoryManager(this);
  UVOHistoryManager->SetName(u"UVOHistoryManager");
  UVOHistoryManager->SetKeyPath(u"History Lists");
  UVOHistoryManager->GetHistoryList(u"hlRepositoryFilename");

  // What the stored module leaves to its creation: the repository's default
  // lies beside the program, and every key below the settings key.
  RepositoryFilename->SetDefault(UVOBinDir() + RepositoryFilename->Default());
  // The loop must run once, and before LoadOptions reads the registry. It prefixes the paths in
  // place, so a second pass would repeat the base. The path Repository\Search becomes
  // UVOBaseRegKey() followed by \Repository\Search. Sets the mask leaves out get their full path
  // too.
  const String base = UVOBaseRegKey() + u"\\";
  for (Integer i = 0; i < ComponentCount(); ++i) {
    if (auto* set = dynamic_cast<TRegistryPropSet*>(Components(i))) set->SetKeyPath(base + set->KeyPath());
    if (auto* history = dynamic_cast<THistoryManager*>(Components(i))) history->SetKeyPath(base + history->KeyPath());
  }
  LoadOptions();
}

// Saves whether or not anything is marked as modified. The body runs before the base class is
// destroyed, so the components SaveOptions walks still exist.
TUVOINTOptionProps::~TUVOINTOptionProps() {
  try {
    SaveOptions();
  } catch (const std::exception& E) {
    std::fprintf(stderr, "Saving the options failed: %s\n", E.what());
  }
}

// History managers are not tested against the mask and load in either mode. An exception ends the
// walk, leaving the components after it unloaded.
void TUVOINTOptionProps::LoadOptions() {
  FModified = false;
  for (Integer i = 0; i < ComponentCount(); ++i) {
    if (auto* set = dynamic_cast<TRegistryPropSet*>(Components(i)); set && (set->Tag() & UVOOptionSetMask) != 0)
      set->LoadPropValues();
    if (auto* history = dynamic_cast<THistoryManager*>(Components(i))) history->LoadHistory();
  }
  // Covers a name stored as empty, which is not a missing value and so would not take the default
  // by itself.
  if (RepositoryFilename->Value().empty()) RepositoryFilename->SetToDefault();
}

// Makes the same choice as LoadOptions, so under an unchanged mask the sets loaded are the sets
// written. Sets the mask skips are not written at all.
void TUVOINTOptionProps::SaveOptions() {
  FModified = false;
  for (Integer i = 0; i < ComponentCount(); ++i) {
    if (auto* set = dynamic_cast<TRegistryPropSet*>(Components(i)); set && (set->Tag() & UVOOptionSetMask) != 0)
      set->SavePropValues();
    if (auto* history = dynamic_cast<THistoryManager*>(Components(i))) history->SaveHistory();
  }
}

// The sender is ignored, since one mark serves all fields. Setting an option back to its old value
// does not clear the mark.
void TUVOINTOptionProps::OptionChange(TObject*) {
  FModified = true;
}

namespace uvointoptionprop {
namespace {

// The mask start-up found, which shutdown puts back.
Integer FoundOptionSetMask = 1;

}  // namespace

// The mask is set first because the module's constructor already loads with it. The old mask is
// kept before construction, so Finalize can restore it even if the constructor throws.
void Initialize() {
  FoundOptionSetMask = std::exchange(UVOOptionSetMask, InIDE ? 1 : 2);
  UVOINTOptionProps = std::make_unique<TUVOINTOptionProps>(nullptr);
}

// Locals are destroyed in reverse order: props goes first and its destructor saves under the mask
// still in force, then restoreMask runs. With mask 2 in force and 1 found, restoring earlier would
// make that second save write UVOPropSet, which was not loaded.
void Finalize() {
  // Saved here so that a failure reaches the caller; the module saves again
  // as it goes, which writes the same values, so the mask goes back after.
  const rtl::TScopeExit restoreMask([] { UVOOptionSetMask = FoundOptionSetMask; });
  // Leaves the global null from here on, even if the save below throws.
  const std::unique_ptr<TUVOINTOptionProps> props = std::move(UVOINTOptionProps);
  // Null when Initialize did not complete. If this save throws, unwinding destroys props, whose
  // destructor tries again and catches its own failure, so the first exception still reaches the
  // caller.
  if (props) props->SaveOptions();
}

}  // namespace uvointoptionprop

}  // namespace uvobase
