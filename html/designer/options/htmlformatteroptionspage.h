// The formatter's page of the host's environment options: spaces or tabs and
// the indent size, end tags on the same line, and the letter case of tags and
// attributes, bound to the formatter's settings.
#pragma once

#include "html/designer/options/htmlformatteroptions.h"
#include "platform/pantil/stdctrls.h"

namespace markdesk {

class THTMLFormatterOptionsPage : public TDesignerOptionsPage {
 public:
  explicit THTMLFormatterOptionsPage(TComponent* AOwner);

  // Checks "spaces" or "tabs" as the settings say.
  void PropertySheetCreate(TObject* Sender) override;

  pantil::TGroupBox* gbIndent;
  pantil::TRadioButton* rbSpaces;
  pantil::TRadioButton* rbTabs;
  pantil::TLabel* lblIndentSize;
  hostkit::TPropEdit* edIndentSize;
  pantil::TGroupBox* gbTagFormatting;
  hostkit::TPropCheckBox* cbEndTagsOnSameLine;
  pantil::TLabel* lblCase;
  pantil::TLabel* lblTagCase;
  TPropEnumComboBox* cbTagCase;
  pantil::TLabel* lblAttrCase;
  TPropEnumComboBox* cbAttrCase;

 private:
  void rbSpacesClick(TObject* Sender);
  void rbTabsClick(TObject* Sender);
};

namespace htmlformatteroptionspage {
// Start-up registers the page class with the host; shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace htmlformatteroptionspage

}  // namespace markdesk
