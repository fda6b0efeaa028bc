/*
 * Gives the search tests a workspace whose files, hits and messages can be read back. The
 * constructor registers two in-memory file types and publishes the tree, dock panel and splitter
 * through globals, and AddProject then grows the tree. FindInFiles drives the real dialog, and the
 * searches it starts arrive in TSearchFileType::Search, which logs the call before it looks for
 * hits and hands each hit to the callback. Messages is shared by the error hook and the modal
 * answerer, so a test sees both kinds of text in one list.
 */
#include "translation/manager/tests/uvofind_fixture.h"

#include <algorithm>

#include "platform/rtl/fileutils.h"
#include "translation/model/uvowqe.h"

namespace uvobase::testfind {

using namespace pantil;

namespace {

// Everything above 0x7F counts as a word character, so a run of Chinese text is one word: 你好 is no
// whole-word match in 你好世界.
bool IsWordChar(Char C) {
  return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9') || C > 0x7F;
}

// The 1-based position of Pattern in Text; 0 when it is not there.
Integer Match(String Text, String Pattern, bool CaseSens, bool WholeWords, bool IgnorePickLetters) {
  // Only the text loses its "&", so the position counts in the stripped text: "Open" in "&Open"
  // gives 1, not 2.
  if (IgnorePickLetters) std::erase(Text, u'&');
  if (!CaseSens) {
    Text = AnsiLowerCase(Text);
    Pattern = AnsiLowerCase(Pattern);
  }
  // An occurrence that fails the whole-word test doesn't end the search. For "hello" in "Othello
  // hello", index 2 follows a "t" and is passed over, index 8 follows a space, and the result is
  // 9.
  for (size_t at = Text.find(Pattern); at != String::npos; at = Text.find(Pattern, at + 1)) {
    const size_t end = at + Pattern.size();
    const bool whole = (at == 0 || !IsWordChar(Text[at - 1])) && (end == Text.size() || !IsWordChar(Text[end]));
    if (!WholeWords || whole) return static_cast<Integer>(at) + 1;
  }
  return 0;
}

TUVOAllColId ColumnOf(TSyncIndex Sync) {
  switch (Sync) {
    case SyncId:
      return idColId;
    case SyncOrigText:
      return idColOrig;
    case SyncStatus:
      return idColStatus;
    default:
      return idColCurr;
  }
}

// CollectError has no object to work on, so this pointer tells it whose Messages to fill. It is
// null outside a fixture's life, and texts are then dropped.
std::vector<String>* CollectedErrors = nullptr;

void CollectError(const String& Msg) {
  if (CollectedErrors) CollectedErrors->push_back(Msg);
}

}  // namespace

void TSearchFileType::Search(const TSearchInfo& Info, const String& Text, bool CaseSens, bool WholeWords,
                             bool IgnorePickLetters, const TSearchFoundEvent& Found) {
  TSearchCall call{Info.FileName, Text, CaseSens, WholeWords, IgnorePickLetters, Info.PatternLCID, {}};
  // The list's object slots hold TSyncIndex values cast to pointers. With no list box, Fields
  // stays empty and no cell is searched.
  for (Integer f = 0; Info.ListBox && f < Info.ListBox->Items().Count(); ++f) {
    if (Info.ListBox->Checked(f))
      call.Fields.push_back(static_cast<TSyncIndex>(reinterpret_cast<std::intptr_t>(Info.ListBox->Items().Objects(f))));
  }
  // Logged before the file lookup, so Searched also lists files that are unknown or give no hit.
  Calls.push_back(call);
  const auto file = FFiles.find(Info.FileName);
  if (file == FFiles.end()) return;
  for (size_t i = 0; i < file->second.size(); ++i) {
    const TItem& item = file->second[i];
    for (TSyncIndex sync : call.Fields) {
      const String& cell = sync == SyncId ? item.Id : sync == SyncOrigText ? item.Orig : item.Xlat;
      // Match returns the first position, so a cell yields at most one hit per checked field.
      const Integer pos = Match(cell, Text, CaseSens, WholeWords, IgnorePickLetters);
      if (pos == 0) continue;
      bool canContinue = true;
      Found(this, Text, cell, Info.FileName, ColumnOf(sync), static_cast<Integer>(i), static_cast<Integer>(i) + 1, pos,
            kEnglish, kChinese, canContinue);
    }
  }
}

SearchTest::SearchTest() {
  CollectedErrors = &Messages;
  ShowErrorFunc = &CollectError;
  // The types keep a reference to files_, so files that a test adds after this constructor are
  // found too.
  forms_ = new TSearchFileType(u"Forms", u"窗体文件", files_, u"Source");
  formsRef_ = ComPtr<IUVOFileType>(forms_);
  resources_ = new TSearchFileType(u"Resources", u"资源文件", files_, u"Original");
  resourcesRef_ = ComPtr<IUVOFileType>(resources_);
  RegisterUVOFileType(formsRef_);
  RegisterUVOFileType(resourcesRef_);
  mainForm_ = new TForm(Application);
  mainForm_->SetBounds(0, 0, 800, 600);
  tree_ = new TTreeView(mainForm_);
  tree_->SetParent(mainForm_);
  dockPanel_ = new TPanel(mainForm_);
  dockPanel_->SetParent(mainForm_);
  dockPanel_->SetAlign(alBottom);
  // A height of 3 is the collapsed state; tests compare against it to see whether the results
  // opened or closed the panel.
  dockPanel_->SetHeight(3);
  dockSplitter_ = new TSplitter(mainForm_);
  dockSplitter_->SetParent(mainForm_);
  dockSplitter_->SetVisible(false);
  GlobalParentTreeView = tree_;
  GlobalParentDockPanel = dockPanel_;
  GlobalParentDockSplitter = dockSplitter_;
}

SearchTest::~SearchTest() {
  GlobalParentTreeView = nullptr;
  GlobalParentDockPanel = nullptr;
  GlobalParentDockSplitter = nullptr;
  GlobalPoint = {};
  ShowErrorFunc = nullptr;
  CollectedErrors = nullptr;
  units_.reset();
  // The controls were created with this form as owner. The tree's node data stays valid meanwhile,
  // as nodeInfos_ is destroyed after this body.
  delete mainForm_;
  formsRef_ = nullptr;
  resourcesRef_ = nullptr;
}

TTreeNode* SearchTest::AddProject(const String& Name, const std::vector<std::pair<String, TSearchFileType*>>& Files) {
  // Nodes get a raw pointer to their info. Each info is allocated separately, so the pointers
  // survive growth of nodeInfos_.
  const auto info = [this](const String& Path, IUVOFileType* Type) {
    auto node = std::make_unique<TNodeInfo>();
    node->Path = Path;
    node->TypeId = ComPtr<IUVOFileType>(Type);
    nodeInfos_.push_back(std::move(node));
    return nodeInfos_.back().get();
  };
  TTreeNodes& nodes = tree_->Items();
  TTreeNode* project = nodes.AddObject(nullptr, Name, info(u"/work/" + Name, nullptr));
  TTreeNode* language = nodes.AddChildObject(project, u"Chinese", info(u"/work/" + Name + u"/zh", nullptr));
  TTreeNode* kind = nodes.AddChildObject(language, u"Files", info(u"/work/" + Name + u"/zh/files", nullptr));
  for (const auto& [path, type] : Files) nodes.AddChildObject(kind, ExtractFileName(path), info(path, type));
  return project;
}

// Compares the path of every node, folders included, and relies on each node carrying a TNodeInfo,
// as those from AddProject do.
TTreeNode* SearchTest::FileNode(const String& Path) const {
  for (TTreeNode* node = tree_->Items().GetFirstNode(); node; node = node->GetNext()) {
    if (static_cast<const TNodeInfo*>(node->Data())->Path == Path) return node;
  }
  return nullptr;
}

Integer SearchTest::FindInFiles(const std::function<void(TfrmUVOSearchForm&)>& Act) {
  testing::ModalAnswerer answerer([&](TCustomForm& Form) {
    auto* dialog = dynamic_cast<TfrmUVOSearchForm*>(&Form);
    if (!dialog) {
      Messages.push_back(Form.ModalQuestion());
      return mrOk;
    }
    Act(*dialog);
    dialog->OKButton->Click();
    // mrNone gives no answer of its own, so the outcome is left to the OK click above.
    return mrNone;
  });
  TfrmUVOSearchForm& form = *frmUVOSearchForm;
  form.InitSearchInFilesListBoxes();
  form.SetDockResults(mainForm_, true);
  const Integer result = ShowSearchDlg({stSearchInFiles}, stSearchInFiles, nullptr);
  form.FreeListBoxes();
  return result;
}

std::vector<String> SearchTest::Searched() const {
  std::vector<String> files;
  for (const TSearchFileType* type : {forms_, resources_})
    for (const TSearchCall& call : type->Calls) files.push_back(call.FileName);
  // Calls are logged per type, so sorting gives one order to compare with. Duplicates stay, and a
  // file searched twice shows up twice.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<String> SearchTest::ResultLines() const {
  std::vector<String> lines;
  const TStrings& items = frmUVOSearchResults->ilboxResults->Items();
  for (Integer i = 0; i < items.Count(); ++i) lines.push_back(items.Strings(i));
  return lines;
}

}  // namespace uvobase::testfind
