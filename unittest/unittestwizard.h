// The frame both wizards share: hidden-tab pages, the Back, Next, Finish,
// Cancel and Help buttons, the caption that counts the pages, and the close
// confirmation once the user made input.
#pragma once

#include <memory>

#include "platform/pantil/comctrls_pages.h"
#include "platform/pantil/extctrls_bevel.h"
#include "platform/pantil/extctrls_image.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"

namespace probewiz {

class TUnitTestWizard : public pantil::TForm {
 public:
  // The picture on the left, the pages, and the line above the buttons.
  pantil::TImage* Image1;
  pantil::TPageControl* PageControl;
  pantil::TBevel* Bevel1;
  pantil::TButton* BackButton;
  pantil::TButton* NextButton;
  pantil::TButton* FinishButton;
  pantil::TButton* CancelButton;
  pantil::TButton* HelpButton;

  // What the actions' update events keep up to date.
  virtual bool FinishEnabled() const = 0;
  bool NextEnabled() const;
  bool BackEnabled() const { return PageControl->ActivePageIndex() > 0; }
  void BackExecute();
  void NextExecute();
  // Runs the wizard's generate action, then closes with OK; an exception
  // goes to the host's error display and the window stays open.
  void FinishExecute();
  // Runs the host application's help for the active page's help context.
  void HelpExecute();

  bool InputMade() const { return FInputMade; }

 protected:
  // Kind is what the caption names ("工程" or "实例").
  TUnitTestWizard(rtl::TComponent* AOwner, const rtl::String& Kind);
  // A page of the wizard, with its help context.
  pantil::TTabSheet* AddPage(const rtl::String& Name, rtl::Integer HelpContext);
  // Adds the buttons below the pages; call after the pages are made.
  void AddButtons();
  // Shows the page Index and sets the caption and the Finish button.
  void ShowPage(rtl::Integer Index);
  // The window cannot be made smaller than it is now.
  void FixMinimumSize();
  virtual void Generate() = 0;

  bool FInputMade = false;

 private:
  void FormCloseQuery(rtl::TObject* Sender, bool& CanClose);

  const rtl::String kind_;
};

// A control of the form, named and placed in Parent.
template <typename T>
T* MakeControl(rtl::TComponent* Owner, pantil::TWinControl* Parent, const rtl::String& Name) {
  auto* control = new T(Owner);
  control->SetName(Name);
  control->SetParent(Parent);
  return control;
}

void AddLabel(rtl::TComponent* Owner, pantil::TWinControl* Parent, const rtl::String& Caption);

// Runs a wizard of class W modally, owned by the host's main form, and frees it.
template <class W>
void ExecuteWizard() {
  const std::unique_ptr<W> wizard = std::make_unique<W>(pantil::Application->MainForm());
  wizard->ShowModal();
}

}  // namespace probewiz
