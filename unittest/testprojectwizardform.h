// The test project wizard: the project under test, the new project's name,
// folder and personality on the first page, the framework and runner on the
// second; Finish hands them to CreateUnitTestProject. It opens from the
// host's current state: the active project proposes name and folder.
#pragma once

#include "platform/pantil/stdctrls_lists.h"
#include "unittest/unittestutils.h"
#include "unittest/unittestwizard.h"

namespace probewiz {

class TTestProjectWizard : public TUnitTestWizard {
 public:
  explicit TTestProjectWizard(rtl::TComponent* AOwner);

  pantil::TTabSheet* SpecifyTestDetails;
  pantil::TComboBox* SourceProjectName;
  pantil::TEdit* TestProjectName;
  pantil::TEdit* TestProjectLocation;
  pantil::TButton* BrowseButton;
  pantil::TComboBox* TestPersonality;
  pantil::TCheckBox* AddToProjectGroup;
  pantil::TTabSheet* FrameworkSelectionPage;
  pantil::TComboBox* TestFramework;
  pantil::TComboBox* TestRunner;

  bool FinishEnabled() const override;
  // Lets the user pick the new project's folder, starting in the folder of
  // the host's current module.
  void BrowseForFolderExecute();
  const ComPtr<IWQEProject>& SourceProject() const { return FSourceProject; }

 protected:
  // Makes the project from the boxes' choices.
  void Generate() override;

 private:
  void FormCreate(rtl::TObject* Sender);
  void InitProjectSettings(const ComPtr<IWQEProject>& Project);
  void PopulatePersonalityList();
  void PopulateRunnerList();
  void TestPersonalityChange(rtl::TObject* Sender);
  void TestFrameworkChange(rtl::TObject* Sender);
  void TestProjectNameKeyPress(rtl::TObject* Sender, rtl::Char& Key);
  void TestProjectLocationKeyPress(rtl::TObject* Sender, rtl::Char& Key);
  void TestProjectLocationChange(rtl::TObject* Sender);
  ComPtr<IWQEProject> FSourceProject;
};

void TestProjectWizardExecute();

}  // namespace probewiz
