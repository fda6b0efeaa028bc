// The test project wizard: the project under test, the new project's name,
// folder and personality on the first page, the framework and runner on the
// second; Finish hands them to CreateUnitTestProject. It opens from the
// host's current state: the active project proposes name and folder.
#pragma once

#include "platform/pantil/comctrls_pages.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/pantil/stdctrls_lists.h"
#include "unittest/unittestutils.h"

namespace probewiz {

class TTestProjectWizard : public pantil::TForm {
 public:
  explicit TTestProjectWizard(rtl::TComponent* AOwner);

  pantil::TPageControl* PageControl;
  pantil::TTabSheet* SpecifyTestDetails;
  pantil::TComboBox* SourceProjectName;
  pantil::TEdit* TestProjectName;
  pantil::TEdit* TestProjectLocation;
  pantil::TComboBox* TestPersonality;
  pantil::TCheckBox* AddToProjectGroup;
  pantil::TTabSheet* FrameworkSelectionPage;
  pantil::TComboBox* TestFramework;
  pantil::TComboBox* TestRunner;
  pantil::TButton* BackButton;
  pantil::TButton* NextButton;
  pantil::TButton* FinishButton;
  pantil::TButton* CancelButton;
  pantil::TButton* HelpButton;

  // What the actions' update events keep up to date.
  bool FinishEnabled() const;
  bool NextEnabled() const;
  bool BackEnabled() const { return PageControl->ActivePageIndex() > 0; }
  // The Back, Next and Finish buttons' work.
  void BackExecute();
  void NextExecute();
  // Makes the project; the window stays open when that fails.
  void FinishExecute();

  bool InputMade() const { return FInputMade; }
  const ComPtr<IWQEProject>& SourceProject() const { return FSourceProject; }

 private:
  void FormCreate(rtl::TObject* Sender);
  void FormCloseQuery(rtl::TObject* Sender, bool& CanClose);
  void InitProjectSettings(const ComPtr<IWQEProject>& Project);
  void PopulatePersonalityList();
  void PopulateRunnerList();
  void PageChanged();
  void TestPersonalityChange(rtl::TObject* Sender);
  void TestFrameworkChange(rtl::TObject* Sender);
  void TestProjectNameKeyPress(rtl::TObject* Sender, rtl::Char& Key);
  void TestProjectLocationKeyPress(rtl::TObject* Sender, rtl::Char& Key);
  void TestProjectLocationChange(rtl::TObject* Sender);
  void GenerateTestProjectExecute();

  bool FInputMade = false;
  ComPtr<IWQEProject> FSourceProject;
};

void TestProjectWizardExecute();

}  // namespace probewiz
