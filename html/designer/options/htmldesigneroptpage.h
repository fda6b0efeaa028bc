// The designer's page of the host's environment options: the grid, element
// highlighting with its colour, the designer's own options and the default
// editor view, bound to the designer's settings.
#pragma once

#include "html/designer/options/htmldesigneroptions.h"
#include "html/dialogs/webcolordlg.h"
#include "platform/pantil/comctrls_updown.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/stdctrls.h"

namespace markdesk {

class THTMLDesignerOptions : public TDesignerOptionsPage {
 public:
  explicit THTMLDesignerOptions(TComponent* AOwner);

  // Shows the grid size on the arrows, the highlight colour on the sample,
  // and offers the colour button while highlighting is on.
  void PropertySheetCreate(TObject* Sender) override;

  pantil::TGroupBox* GroupBox1;
  hostkit::TPropCheckBox* chkbxShowGrid;
  hostkit::TPropCheckBox* chkbxSnapToGrid;
  pantil::TLabel* lblGridSize;
  pantil::TLabel* lblGridSizeX;
  hostkit::TPropEdit* edtGridSizeX;
  pantil::TUpDown* updwnGridSizeX;
  pantil::TLabel* lblGridSizeY;
  hostkit::TPropEdit* edtGridSizeY;
  pantil::TUpDown* updwnGridSizeY;
  pantil::TGroupBox* GroupBox2;
  hostkit::TPropCheckBox* PropCheckBox3;
  pantil::TButton* HighlightColorBtn;
  pantil::TPanel* HighlightSample;
  pantil::TGroupBox* GroupBox3;
  hostkit::TPropCheckBox* PropCheckBox1;
  hostkit::TPropCheckBox* InsertDIVCheckBox;
  pantil::TLabel* lblPageLayout;
  hostkit::TPropEnumComboBox* PropComboBox1;
  pantil::TGroupBox* GroupBox4;
  pantil::TLabel* lblHTMLView;
  hostkit::TPropEnumComboBox* cbHTMLView;
  markpanels::TWebColorDlg* WebColorDlg1;

 private:
  void updwnGridSizeXClick(TObject* Sender, pantil::TUDBtnType Button);
  void updwnGridSizeYClick(TObject* Sender, pantil::TUDBtnType Button);
  void PropCheckBox3Click(TObject* Sender);
  void HighlightColorBtnClick(TObject* Sender);
  void WebColorDlg1Accept(TObject* Sender);
  void ShowGridSize(pantil::TUpDown* Arrows, hostkit::TPropEdit* Edit, const String& ValueName, Integer Size);
  void ShowHighlightColor(const String& Color);
};

namespace htmldesigneroptpage {
// Start-up registers the page class with the host; shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace htmldesigneroptpage

}  // namespace markdesk
