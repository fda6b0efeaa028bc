// The HTML designer's settings, per user under "HTMLDesigner\General" below
// the host's key: the one settings object every part of the designer reads
// (grid, theme, Enter key, highlight colours, tag editor, error marks,
// default views and page layout).
#pragma once

#include "html/designer/options/optionsupport.h"
#include "platform/hostkit/core/hostevents.h"

namespace markdesk {

// The class name the options page is known to the host by.
inline const String kHTMLDesignerOptionsPageClass = u"THTMLDesignerOptions";

class THTMLDesignerAddInOptions : public TDesignerAddInOptions {
 public:
  explicit THTMLDesignerAddInOptions(TComponent* AOwner);

  // Saves the settings to the registry, lets the designer's command form
  // take the grid and highlight settings (EvHTMLDesignerOptionsSaved), and
  // gives the browser library the default positioning of new elements.
  void SaveOptions() override;

  // The markup editor is the default view of HTML pages.
  bool GetDefaultEditorView() const;
  // New pages lay out in flow (true) or on the grid.
  bool GetDefaultPositioning() const;
  // 0 the designer, 1 the markup editor, 2 the code editor for ASP pages.
  Integer GetAspDefaultEditorView() const;

  hostkit::TRegistryPropSet* DesignerOptions;
  hostkit::TIntegerPropField* DesignerOptGridSizeX;
  hostkit::TIntegerPropField* DesignerOptGridSizeY;
  hostkit::TBooleanPropField* DesignerOptShowGrid;
  hostkit::TBooleanPropField* DesignerOptSnapToGrid;
  hostkit::TBooleanPropField* DesignerOptionsUseTheme;
  hostkit::TIntegerPropField* TagEditorSplitterPos;
  hostkit::TBooleanPropField* DesignerDisplayTagEditor;
  hostkit::TBooleanPropField* DesignerInsertDIVonReturn;
  hostkit::TStringPropField* DesignerHighlightColor;
  hostkit::TBooleanPropField* DesignerAllowEditingASPNETTags;
  hostkit::TBooleanPropField* DesignerHighlightTagEditorTag;
  hostkit::TIntegerPropField* TrayPanelSplitterPos;
  hostkit::TIntegerPropField* DesignerMaxInsiteErrors;
  hostkit::TBooleanPropField* DesignerCodeFolding;
  hostkit::TEnumPropField* DefaultPageLayoutEnumPropField;
  hostkit::TEnumPropField* DefaultEditorViewEnumPropField;
  hostkit::TEnumPropField* AspDefaultEditorViewEnumPropField;
  hostkit::TStringPropField* DesignerHighlightErrorColor;
  hostkit::TBooleanPropField* DesignerUseErrorHighlight;
  hostkit::TBooleanPropField* DesignerAutoShowSmartTasks;
};

// Made by the host's environment options while the unit is started.
extern THTMLDesignerAddInOptions* HTMLDesignerAddInOptions;
// Fired by SaveOptions once the settings are saved, with the options as
// sender.
extern hostkit::THostEvent<void(rtl::TObject*)> EvHTMLDesignerOptionsSaved;

namespace htmldesigneroptions {
// Start-up registers the module with the host's environment options;
// shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace htmldesigneroptions

}  // namespace markdesk
