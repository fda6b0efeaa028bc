// The user's options of the translation environment: one data module of
// registry property sets, each a group of typed fields bound to values under
// the environment's settings key, and a history manager for the recently used
// repository files. Option pages bind their controls to these fields; the
// translators and dialogs read the values from them.
#pragma once

#include <memory>

#include "platform/hostkit/core/history.h"
#include "platform/hostkit/core/propset.h"
#include "platform/pantil/datamodule.h"

namespace uvobase {

using namespace rtl;
using hostkit::TBooleanPropField;
using hostkit::TEnumPropField;
using hostkit::THistoryManager;
using hostkit::TIntegerPropField;
using hostkit::TRegistryPropSet;
using hostkit::TStringPropField;

// The bit a property set's tag must share to be loaded and saved: 1 inside
// the host, 2 in the stand-alone manager (set at unit start-up). Sets tagged
// 1 belong to the host only, sets tagged 3 to both.
extern Integer UVOOptionSetMask;

// The components are the sets and their fields in the order below (the
// order LoadOptions and SaveOptions walk them), then UVOHistoryManager; each
// is named as its member. Every set's key lies below UVOBaseRegKey.
class TUVOINTOptionProps : public pantil::TDataModule {
 public:
  // Builds the sets, makes their key paths (and the history manager's)
  // absolute below UVOBaseRegKey, gives RepositoryFilename the default
  // UVOBinDir + "default.tmx", then LoadOptions.
  explicit TUVOINTOptionProps(TComponent* AOwner);
  // Saves the options first; a failure is logged, as a destructor cannot
  // pass it on (unit shutdown saves before it frees the module).
  ~TUVOINTOptionProps() override;

  // Clears the modified mark; loads every set whose tag has the mask's bit
  // (missing values take their defaults) and the history lists; then gives
  // an empty RepositoryFilename its default. Registry errors propagate.
  void LoadOptions();
  // Clears the modified mark; saves every set whose tag has the mask's bit
  // and the history lists. Registry errors propagate.
  void SaveOptions();
  // Whether a field marked for it changed since the last load or save.
  bool GetIsModified() const { return FModified; }
  // The change handler of the marked fields.
  void OptionChange(TObject* Sender);

  // A scratch value kept for other units.
  const String& SearchText() const { return FSearchText; }
  void SetSearchText(const String& Value) { FSearchText = Value; }

  // Tag 1, the settings key itself.
  TRegistryPropSet* UVOPropSet;
  TBooleanPropField* AutomaticallyCompileProjects;
  TBooleanPropField* ShowTranslationManagerAfterRDW;
  // Tag 3, the settings key itself.
  TRegistryPropSet* RQVPropSet;
  TStringPropField* EditorFilename;
  TIntegerPropField* RQVHeight;
  TIntegerPropField* RQVLeft;
  TIntegerPropField* RQVTop;
  TIntegerPropField* RQVWidth;
  // Tag 3, the settings key itself.
  TRegistryPropSet* CommonPropSet;
  TBooleanPropField* AutomaticallyQueryRepository;
  TBooleanPropField* AutomaticQuoteStrings;
  TBooleanPropField* AutomaticSaveFiles;
  TBooleanPropField* UseNewlyTranslated;
  TBooleanPropField* HideEmptyItems;
  // Tag 3, "Form\Form Design".
  TRegistryPropSet* FormDesignerPropSet;
  TBooleanPropField* DisplayGrid;
  TBooleanPropField* SnapToGrid;
  TIntegerPropField* GridSizeX;
  TIntegerPropField* GridSizeY;
  // Tag 3, "AddToRepository".
  TRegistryPropSet* AddToRepositoryPropSet;
  TBooleanPropField* AddToRepositoryTranslated;
  TBooleanPropField* AddToRepositoryUntranslated;
  TBooleanPropField* AddToRepositoryNewlyTranslated;
  TBooleanPropField* AddToRepositoryHold;
  TBooleanPropField* AddToRepositoryDoNotTranslate;
  TBooleanPropField* AddToRepositoryUnused;
  TEnumPropField* AddToRepositoryDuplicateAction;
  TBooleanPropField* AddToRepositoryIncludeContext;
  TEnumPropField* AddToRepositoryValue;
  TBooleanPropField* AddToRepositoryComment;
  TBooleanPropField* AddToRepositoryCommentAction;
  // Tag 3, "ChangeStatus".
  TRegistryPropSet* ChangeStatusPropSet;
  TBooleanPropField* ChangeStatusUntranslated;
  TBooleanPropField* ChangeStatusTranslated;
  TBooleanPropField* ChangeStatusAutoTranslated;
  TBooleanPropField* ChangeStatusNewlyTranslated;
  TBooleanPropField* ChangeStatusHold;
  TBooleanPropField* ChangeStatusDoNotTranslate;
  TEnumPropField* ChangeStatusNewStatus;
  TBooleanPropField* ChangeStatusRevertToOriginal;
  TBooleanPropField* ChangeStatusUseRepository;
  TBooleanPropField* ChangeStatusUseContext;
  TBooleanPropField* ChangeStatusComment;
  TBooleanPropField* ChangeStatusCommentAction;
  // Tag 3, "GetFromRepository".
  TRegistryPropSet* GetFromRepositoryPropSet;
  TBooleanPropField* GetFromRepositoryUntranslated;
  TBooleanPropField* GetFromRepositoryTranslated;
  TBooleanPropField* GetFromRepositoryAutoTranslated;
  TBooleanPropField* GetFromRepositoryNewlyTranslated;
  TBooleanPropField* GetFromRepositoryHold;
  TBooleanPropField* GetFromRepositoryDoNotTranslate;
  TEnumPropField* GetFromRepositoryNewStatus;
  TBooleanPropField* GetFromRepositoryUseContext;
  TEnumPropField* GetFromRepositoryMultipleFindAction;
  TBooleanPropField* GetFromRepositoryComment;
  TBooleanPropField* GetFromRepositoryCommentAction;
  // Tag 3, "Pas".
  TRegistryPropSet* PascalPropSet;
  TBooleanPropField* PascalGenerateXlat;
  // Tag 3, "Repository".
  TRegistryPropSet* RepositoryPropSet;
  TIntegerPropField* RepositoryLeft;
  TStringPropField* RepositoryFilename;
  TIntegerPropField* RepositoryTop;
  TIntegerPropField* RepositoryWidth;
  TIntegerPropField* RepositoryHeight;
  TBooleanPropField* RepositoryTextLabels;
  TBooleanPropField* RepositoryLangToolBarExpanded;
  TBooleanPropField* RepositoryFormattedXML;
  // Tag 3, "Repository\Search".
  TRegistryPropSet* RepositorySearchPropSet;
  TBooleanPropField* RepositorySearchCaseSensitive;
  TBooleanPropField* RepositorySearchForward;
  TBooleanPropField* RepositorySearchWholeWords;
  // "History Lists", with the list "hlRepositoryFilename".
  THistoryManager* UVOHistoryManager;

 private:
  TRegistryPropSet* NewSet(const String& Name, Integer Tag, const String& KeyPath);
  // A field of the last set made, named Name, for the value ValueName.
  // Marked fields report their changes to OptionChange.
  template <class T, class V>
  T* NewField(const String& Name, const String& ValueName, const V& Default, bool Marked, const String& Label);

  TRegistryPropSet* FLastSet = nullptr;
  bool FModified = false;
  String FSearchText;
};

// The process's options; exists between unit start-up and shutdown.
extern std::unique_ptr<TUVOINTOptionProps> UVOINTOptionProps;

namespace uvointoptionprop {
// Start-up sets UVOOptionSetMask from InIDE and creates UVOINTOptionProps,
// which loads the options; shutdown saves them, frees it and puts back the
// mask start-up found. Registry errors of either propagate.
void Initialize();
void Finalize();
}  // namespace uvointoptionprop

}  // namespace uvobase
