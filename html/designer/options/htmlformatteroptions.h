// The HTML formatter's settings, per user under "Editor\HTML\Formatter"
// below the host's key: indent, wrap margin and the letter case of tags and
// attributes, which Format Document and the designer's save hand to the
// formatter, and the settings the options page only stores.
#pragma once

#include "html/designer/markup/htmlwriter.h"
#include "html/designer/options/optionsupport.h"

namespace markdesk {

// The class name the options page is known to the host by.
inline const String kHTMLFormatterOptionsPageClass = u"THTMLFormatterOptionsPage";

class THTMLFormatterAddInOptions : public TDesignerAddInOptions {
 public:
  explicit THTMLFormatterAddInOptions(TComponent* AOwner);

  // Saves the settings to the registry.
  void SaveOptions() override;

  // The writer's letter case of the two case settings: upper for a value
  // other than 0, else lower.
  TNameCase TagCase() const;
  TNameCase AttrCase() const;

  hostkit::TRegistryPropSet* FormatterOptions;
  hostkit::TBooleanPropField* FormatterOptionsUseTabIndent;
  hostkit::TIntegerPropField* FormatterOptionsIndentSize;
  hostkit::TBooleanPropField* FormatterOptionsFormatAsXHTML;
  hostkit::TBooleanPropField* FormatterOptionsShowWarnings;
  hostkit::TBooleanPropField* FormatterOptionsEndTagsOnSameLine;
  hostkit::TEnumPropField* HTMLAttributeCase;
  hostkit::TEnumPropField* HTMLTagCase;
  hostkit::TIntegerPropField* FormatterOptionsWrapMargin;
  hostkit::TEnumPropField* FormatterOptionsAttributeAlignment;
  hostkit::TBooleanPropField* FormatterOptionsWrapAttributes;
};

// Made by the host's environment options while the unit is started.
extern THTMLFormatterAddInOptions* HTMLFormatterAddInOptions;

namespace htmlformatteroptions {
// Start-up registers the module with the host's environment options;
// shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace htmlformatteroptions

}  // namespace markdesk
