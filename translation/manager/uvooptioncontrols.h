// The controls of the translation environment's option pages, built alike
// for the stand-alone manager's options dialog and for the host's option
// pages: the general settings and the repository settings bound to the
// option sets of UVOINTOptionProps, and the controls of the colour and font
// editors. Each builder places its controls on Parent, owned by Owner, and
// answers them; the events are the caller's to set.
#pragma once

#include "platform/hostkit/core/propctrls.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/grids.h"
#include "platform/pantil/stdctrls.h"
#include "translation/manager/uvocoloreditor.h"

namespace uvobase {

struct TUVOGeneralOptionControls {
  // The group of the program's switches, captioned " 程序 ".
  pantil::TGroupBox* ResDLLWizardGroup;
  hostkit::TPropCheckBox* AutoQueryRepository;
  hostkit::TPropCheckBox* AutoCompileProject;
  hostkit::TPropCheckBox* ShowTranslationManager;
  // The group of the outside translation manager's switches, captioned
  // " 外部翻译管理器 ".
  pantil::TGroupBox* gbTM;
  hostkit::TPropCheckBox* AutomaticallyQuoteStrings;
  hostkit::TPropCheckBox* UseNewlyTranslated;
  pantil::TGroupBox* gbMisc;
  hostkit::TPropCheckBox* AutoSaveFiles;
  hostkit::TPropCheckBox* HideEmptyItems;
  pantil::TGroupBox* gbExternalEditor;
  hostkit::TPropEdit* ebEditor;
  pantil::TButton* btnEditor;
};
TUVOGeneralOptionControls BuildGeneralOptions(TComponent* Owner, pantil::TWinControl* Parent);

struct TUVORepositoryOptionControls {
  pantil::TGroupBox* RepositoryGroup;
  hostkit::TPropHistoryComboBox* RepositoryFilenameComboBox;
  pantil::TButton* RepositoryBrowse;
  hostkit::TPropRadioGroup* DuplicateActionGroup;
  hostkit::TPropRadioGroup* MultipleFindActionGroup;
};
TUVORepositoryOptionControls BuildRepositoryOptions(TComponent* Owner, pantil::TWinControl* Parent);

struct TUVOColorOptionControls {
  TUVOColorControls Editor;
  pantil::TGroupBox* SampleGroupBox;
  pantil::TActionList* ColorActionList;
  pantil::TAction* ColorSaveAction;
  pantil::TAction* ColorRemoveAction;
  // Buttons standing for the two actions.
  pantil::TButton* ColorSaveButton;
  pantil::TButton* ColorRemoveButton;
};
// SaveHint: the hint of the save action and its button.
TUVOColorOptionControls BuildColorOptions(TComponent* Owner, pantil::TWinControl* Parent, const String& SaveHint);

struct TUVOFontOptionControls {
  pantil::TGroupBox* GridFontsGroup;
  pantil::TStringGrid* GridFontsGrid;
  pantil::TPanel* GridFontsSample;
  pantil::TButton* FontButton;
};
TUVOFontOptionControls BuildFontOptions(TComponent* Owner, pantil::TWinControl* Parent);

// The translated-form designer's grid: the group " 窗体设计器 " placed at
// GroupBounds, its two switches and the grid's two sizes with their labels.
struct TUVOFormDesignerOptionControls {
  pantil::TGroupBox* gbFormDesigner;
  hostkit::TPropCheckBox* pcbDisplayGrid;
  hostkit::TPropCheckBox* pcbSnapToGrid;
  pantil::TLabel* lbGridSizeX;
  hostkit::TPropEdit* ebGridSizeX;
  pantil::TLabel* lbGridSizeY;
  hostkit::TPropEdit* ebGridSizeY;
};
TUVOFormDesignerOptionControls BuildFormDesignerOptions(TComponent* Owner, pantil::TWinControl* Parent,
                                                        const pantil::TRect& GroupBounds);

}  // namespace uvobase
