/*
 * Builds the frames of the host's options dialogs: a panel for the pages, a row of buttons below
 * it and, for project options, a default check box and the lists of page providers and results.
 * Pages join the sheets only during an update, and the dialog then activates the first one and
 * passes messages on to them.
 */
#include "platform/hostkit/ide/optionsdialogs.h"

#include "platform/pantil/graphics_fonts.h"

namespace hostkit {

namespace {

pantil::TButton* AddButton(pantil::TForm& Form, const String& Name, const String& Caption, Integer Left,
                           pantil::TModalResult Result) {
  // The form is given as owner as well as parent, so the raw pointer is not freed here.
  auto* button = new pantil::TButton(&Form);
  button->SetName(Name);
  button->SetParent(&Form);
  button->SetCaption(Caption);
  button->SetBounds(Left, 420, 75, 25);
  button->SetModalResult(Result);
  return button;
}

}  // namespace

void TPropertySheets::AddPageItem(const String& PageClassName) {
  // An update must be open, and the check comes before the page is made, so a refused call leaves
  // the list unchanged.
  if (updating_ <= 0) throw rtl::EInvalidOperation(u"Pages are added between BeginUpdate and EndUpdate");
  pages_.push_back(std::make_unique<TOptionsPage>(PageClassName));
}

TBaseEnvironmentDialog::TBaseEnvironmentDialog(rtl::TComponent* AOwner) : TForm(AOwner) {
  SetBounds(0, 0, 560, 460);
  PropSheetControl = new pantil::TPanel(this);
  PropSheetControl->SetName(u"PropSheetControl");
  PropSheetControl->SetParent(this);
  PropSheetControl->SetBounds(8, 8, 544, 400);
  // The buttons are 75 wide and 5 apart: 310 to 385, 390 to 465 and 470 to 545.
  OKButton = AddButton(*this, u"OKButton", u"OK", 310, pantil::mrOk);
  OKButton->SetDefault(true);
  CancelButton = AddButton(*this, u"CancelButton", u"Cancel", 390, pantil::mrCancel);
  CancelButton->SetCancel(true);
  // With mrNone a click on Help does not end the modal dialog.
  HelpButton = AddButton(*this, u"HelpButton", u"Help", 470, pantil::mrNone);
}

void TBaseEnvironmentDialog::PageChange(rtl::TObject*) {
  // A page already active is kept, and with no pages there is still none active.
  if (!sheets_.ActivePage() && !sheets_.Pages().empty()) sheets_.SetActivePage(sheets_.Pages().front().get());
}

void TBaseEnvironmentDialog::Broadcast(Integer Msg, rtl::TObject* Data) {
  // Goes through the list itself, so a page must not add pages from Receive.
  for (const auto& page : sheets_.Pages()) page->Receive(Msg, Data);
}

TProjectOptionsDialog::TProjectOptionsDialog(rtl::TComponent* AOwner, const String& ProjectName)
    : TBaseEnvironmentDialog(AOwner),
      FPageProviders(rtl::MakeInterfaced<rtl::TInterfaceList>()),
      FPageResults(rtl::MakeInterfaced<rtl::TInterfaceList>()),
      projectName_(ProjectName) {
  SetCaption(ProjectName.empty() ? String(u"Project Options") : u"Project Options for " + ProjectName);
  // The host's own pages of a project's options.
  FPageProviders->Add(rtl::MakeInterfaced<rtl::TInterfaceList>());
  // The base constructor has already placed the buttons; the box shares their row and ends at 105,
  // well left of OK at 310.
  DefaultCheckBox = new pantil::TCheckBox(this);
  DefaultCheckBox->SetName(u"DefaultCheckBox");
  DefaultCheckBox->SetParent(this);
  DefaultCheckBox->SetCaption(u"Default");
  DefaultCheckBox->SetBounds(8, 424, 97, 17);
}

void ScaleControl(pantil::TControl& Control, Integer Numerator, Integer Denominator) {
  // Only the size is scaled and the corner stays put: at 3 to 2, a control 100 by 40 becomes 150
  // by 60.
  Control.SetBounds(Control.Left(), Control.Top(), pantil::MulDiv(Control.Width(), Numerator, Denominator),
                    pantil::MulDiv(Control.Height(), Numerator, Denominator));
}

}  // namespace hostkit
