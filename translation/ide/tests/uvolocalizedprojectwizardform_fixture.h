// The wizard over an in-memory host whose projects are files in a private
// folder, a creator that offers German, French and Japanese, and a user
// played by the test: message boxes are recorded and answered in turn (then
// Yes or OK), the folder chooser picks Folder, the open dialog Files.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/pantil/dialogs.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/dialogs_folder.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "testing/answerer.h"
#include "testing/languages.h"
#include "translation/ide/tests/uvohost_fixture.h"
#include "translation/ide/tests/uvoresdllfakes.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvoopts.h"
#include "translation/model/uvointlutils.h"

namespace uvohost {

using ::testing::kFrench;
using ::testing::kGerman;
inline constexpr Cardinal kJapanese = 0x0411;

inline String LangName(Cardinal LCID) {
  return uvobase::LCIDToLangName(LCID);
}

class WizardTest : public UVOHostTest {
 protected:
  void SetUp() override {
    UVOHostTest::SetUp();
    app_.emplace();
    UVOOptionsList = std::make_unique<TUVOOptionsList>();
    creator_->Offered = {{u"DEU", LangName(kGerman), kGerman},
                         {u"FRA", LangName(kFrench), kFrench},
                         {u"JPN", LangName(kJapanese), kJapanese}};
    RegisterResDLLProjectHandler(handler_);
    RegisterResDLLProjectCreator(creator_);
  }
  void TearDown() override {
    wizard_.reset();
    UnregisterResDLLProjectCreator(creator_);
    UnregisterResDLLProjectHandler(handler_);
    host_.reset();
    UVOOptionsList.reset();
    app_.reset();
    UVOHostTest::TearDown();
  }

  // A project file on disk, opened in the host, whose options hold the
  // languages (extension, locale, path).
  String OpenProject(const String& RelativeName, const std::vector<uvobase::TUVOLangRec>& Langs = {}) {
    const String file = dir_.File(RelativeName);
    MakeFile(file);
    Host().OpenProject(file, u"Marosk.Personality");
    for (const auto& rec : Langs) UVOOptionsList->GetUVOOptions(file)->AddLang(TLang(rec));
    return file;
  }
  static void MakeFile(const String& File) {
    ForceDirectories(ExtractFileDir(File));
    TFileStream(File, fmCreate).Write("x", 1);
  }
  static uvobase::TUVOLangRec Lang(const String& Ext, Cardinal LCID, const String& Path) {
    return {LangName(LCID), LCID, Ext, Path, u"", false};
  }

  TfrmLocalizedProjectWizard& NewWizard(TResDLLMode Mode, TWizPages Pages) {
    wizard_.reset(pantil::CreateForm<TfrmLocalizedProjectWizard>(nullptr));
    wizard_->SetResDLLMode(Mode);
    wizard_->SetMaxPageIndex(static_cast<Integer>(Pages.size()) - 1);
    Pages.push_back(pgDone);
    Pages.push_back(pgNoChange);
    wizard_->SetWizPages(Pages);
    return *wizard_;
  }

  // Shows the wizard; Act plays the user once it shows. Asked again (after
  // refusing to close), the wizard is cancelled.
  pantil::TModalResult Run(const std::function<void(TfrmLocalizedProjectWizard&)>& Act) {
    bool acted = false;
    testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) -> pantil::TModalResult {
      if (auto* box = dynamic_cast<pantil::TMessageForm*>(&Form)) {
        messages_.push_back(box->Message());
        if (!answers_.empty()) {
          const pantil::TModalResult answer = answers_.front();
          answers_.pop_front();
          return answer;
        }
        return box->Buttons().Contains(pantil::mbYes) ? pantil::mrYes : pantil::mrOk;
      }
      if (auto* folder = dynamic_cast<pantil::TFolderDialogForm*>(&Form)) {
        folderTitles_.push_back(folder->Title());
        folder->SetDirectory(folder_);
        return pantil::mrOk;
      }
      if (auto* open = dynamic_cast<pantil::TOpenDialogForm*>(&Form)) {
        open->SetFiles(files_);
        if (!files_.empty()) open->SetFileName(files_.front());
        return pantil::mrOk;
      }
      if (acted) return pantil::mrCancel;
      acted = true;
      Act(*wizard_);
      return pantil::mrNone;
    });
    return wizard_->ShowModal();
  }

  // A mouse press on the cell (Row, Col) of a report-style list view.
  static void ClickCell(TUVOListView& View, Integer Row, Integer Col) {
    const Integer height = View.Items()[0]->DisplayRect(pantil::drBounds).Height();
    Integer x = 4;
    for (Integer i = 0; i < Col; ++i) x += View.Columns().Items(i)->Width();
    View.SimulateMouseDown(pantil::mbLeft, {}, x, (Row + 1) * height + height / 2);
    View.SimulateMouseUp(pantil::mbLeft, {}, x, (Row + 1) * height + height / 2);
  }
  // Types Text into the open editor and presses Enter, which commits it.
  static void EnterText(TfrmLocalizedProjectWizard& Wizard, const String& Text) {
    TUVOComboBox* editor = Wizard.InplaceEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetText(Text);
    editor->SimulateKey(pantil::VK_RETURN);
  }
  static String Cell(TUVOListView& View, Integer Row, Integer Col) {
    return Col == 0 ? View.Items()[Row]->Caption() : View.Items()[Row]->SubItems().Strings(Col - 1);
  }
  static TLang& LangOf(TProj& Proj, Integer Index) { return *static_cast<TLang*>(Proj.FLangList.Items(Index)); }

  std::optional<testing::ApplicationScope> app_;
  std::unique_ptr<TfrmLocalizedProjectWizard> wizard_;
  std::vector<String> messages_;
  std::deque<pantil::TModalResult> answers_;
  std::vector<String> folderTitles_;
  String folder_;
  std::vector<String> files_;
  ComPtr<TFakeHandler> handler_{new TFakeHandler};
  ComPtr<TFakeCreator> creator_{new TFakeCreator};
};

}  // namespace uvohost
