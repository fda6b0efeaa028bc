/*
 * Builds the shared wizard window and moves the user through its pages. The button clicks run the
 * Execute methods, which check the enabled state again before they change page or generate. The
 * active page index of PageControl is the only record of the position; ShowPage derives the
 * caption and the default state of Finish from it. A derived class supplies FinishEnabled and
 * Generate, and adds its pages before ShowPage is called.
 */
#include "unittest/unittestwizard.h"

#include "unittest/unittestconsts.h"
#include "unittest/unittestutils.h"

namespace probewiz {

namespace {

pantil::TButton* AddButton(rtl::TComponent* Owner, pantil::TWinControl* Parent, const String& Name,
                           const String& Caption) {
  auto* button = MakeControl<pantil::TButton>(Owner, Parent, Name);
  button->SetCaption(Caption);
  return button;
}

}  // namespace

void AddLabel(rtl::TComponent* Owner, pantil::TWinControl* Parent, const String& Caption) {
  auto* label = new pantil::TLabel(Owner);
  label->SetCaption(Caption);
  label->SetParent(Parent);
}

TUnitTestWizard::TUnitTestWizard(rtl::TComponent* AOwner, const String& Kind) : TForm(AOwner), kind_(Kind) {
  SetPosition(pantil::poScreenCenter);
  SetBorderIcons({pantil::biSystemMenu});
  SetShowHint(true);
  Image1 = MakeControl<pantil::TImage>(this, this, u"Image1");
  Image1->SetAlign(pantil::alLeft);
  PageControl = MakeControl<pantil::TPageControl>(this, this, u"PageControl");
  OnCloseQuery = pantil::TCloseQueryEvent(this, &TUnitTestWizard::FormCloseQuery);
}

pantil::TTabSheet* TUnitTestWizard::AddPage(const String& Name, Integer HelpContext) {
  auto* page = MakeControl<pantil::TTabSheet>(this, PageControl, Name);
  page->SetHelpContext(HelpContext);
  return page;
}

void TUnitTestWizard::AddButtons() {
  Bevel1 = MakeControl<pantil::TBevel>(this, this, u"Bevel1");
  Bevel1->SetShape(pantil::bsTopLine);
  BackButton = AddButton(this, this, u"BackButton", u"<<上一步(&B)");
  NextButton = AddButton(this, this, u"NextButton", u"下一步(&N) >");
  NextButton->SetDefault(true);
  NextButton->SetHint(u"移动到向导的下一步");
  FinishButton = AddButton(this, this, u"FinishButton", u"完成(&F)");
  CancelButton = AddButton(this, this, u"CancelButton", u"取消");
  // This result is what FormCloseQuery tests to tell a cancel from a finish.
  CancelButton->SetModalResult(pantil::mrCancel);
  CancelButton->SetCancel(true);
  HelpButton = AddButton(this, this, u"HelpButton", u"帮助");
  BackButton->OnClick = [this](rtl::TObject*) { BackExecute(); };
  NextButton->OnClick = [this](rtl::TObject*) { NextExecute(); };
  FinishButton->OnClick = [this](rtl::TObject*) { FinishExecute(); };
  HelpButton->OnClick = [this](rtl::TObject*) { HelpExecute(); };
}

// Index counts from 0 but the caption from 1: with three pages, Index 2 shows as 3 of 3 and makes
// Finish a default button.
void TUnitTestWizard::ShowPage(Integer Index) {
  PageControl->SetActivePageIndex(Index);
  SetCaption(rtl::Format(sWizardCaption, {kind_, Index + 1, PageControl->PageCount()}));
  FinishButton->SetDefault(Index == PageControl->PageCount() - 1);
}

void TUnitTestWizard::FixMinimumSize() {
  Constraints().SetMinHeight(Height());
  Constraints().SetMinWidth(Width());
}

// Next also needs FinishEnabled, so input that blocks Finish blocks Next too. With three pages,
// index 2 fails 2 < 2 and Next stays off.
bool TUnitTestWizard::NextEnabled() const {
  return FinishEnabled() && PageControl->ActivePageIndex() < PageControl->PageCount() - 1;
}

void TUnitTestWizard::BackExecute() {
  if (BackEnabled()) ShowPage(PageControl->ActivePageIndex() - 1);
}

void TUnitTestWizard::NextExecute() {
  if (NextEnabled()) ShowPage(PageControl->ActivePageIndex() + 1);
}

void TUnitTestWizard::FinishExecute() {
  if (!FinishEnabled()) return;
  try {
    Generate();
  } catch (const rtl::Exception& E) {
    pantil::Application->ShowException(E);
    // Leaves before the modal result is set, so the user can correct the input and try again.
    return;
  }
  SetModalResult(pantil::mrOk);
  // A modal result ends only a modal run; a window shown otherwise must be hidden here.
  if (!Modal()) Hide();
}

void TUnitTestWizard::HelpExecute() {
  pantil::Application->HelpContext(PageControl->ActivePage()->HelpContext());
}

void TUnitTestWizard::FormCloseQuery(rtl::TObject*, bool& CanClose) {
  // CanClose keeps the caller's value unless a cancel would discard input.
  if (ModalResult() == pantil::mrCancel && FInputMade) CanClose = ConfirmDlg(sConfirmClose);
}

}  // namespace probewiz
