// A workspace for the search windows: the units they need started on the
// test's own registry, two file types whose translation files live in
// memory, and the manager's project tree with two projects (a language, a
// file-type node and translation files under each), a dock panel and its
// splitter on the manager's window.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "platform/pantil/comctrls.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/sysutils.h"
#include "testing/answerer.h"
#include "testing/languages.h"
#include "testing/pinnedsettings.h"
#include "translation/manager/tests/uvofiletypedouble.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_unit.h"
#include "translation/manager/uvofind.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/manager/uvosearchresults.h"
#include "translation/model/uvointlutils.h"

namespace uvobase::testfind {

using ::testing::kChinese;
using ::testing::kEnglish;

// One item of a translation file.
struct TItem {
  String Id;
  String Orig;
  String Xlat;
};
using TFiles = std::map<String, std::vector<TItem>>;

// What one Search call was given.
struct TSearchCall {
  String FileName;
  String Pattern;
  bool CaseSens = false;
  bool WholeWords = false;
  bool IgnorePickLetters = false;
  Cardinal PatternLCID = 0;
  std::vector<TSyncIndex> Fields;
};

// A file type over in-memory translation files: its columns are the
// identifier, the source, the status and the translation; Search matches
// plainly (letter case as asked, whole words between non-letters, "&"
// dropped when pick letters are ignored) in the checked fields.
class TSearchFileType : public TUVOTestFileType {
 public:
  TSearchFileType(const String& AName, const String& ADesc, const TFiles& AFiles, const String& ASourceCaption)
      : TUVOTestFileType(AName, u".x", ADesc, pantil::clBlue, false), FFiles(AFiles), FSourceCaption(ASourceCaption) {}

  String GetSubKey() override { return GetName(); }
  Integer GetColumnCount() override { return idColCurr + 1; }
  TColInfo GetColumnInfo(TUVOAllColId Column) override {
    switch (Column) {
      case idColId:
        return {true, u"Id", u"Id", SyncId, 0, false};
      case idColOrig:
        return {true, FSourceCaption, u"Orig", SyncOrigText, 0, true};
      case idColStatus:
        return {true, u"Status", u"Status", SyncStatus, 0, false};
      case idColCurr:
        return {true, u"Translation", u"Curr", SyncCurrText, 0, false};
      default:
        return {};
    }
  }
  void LoadFile(const String& AFileName, Integer ACol, Integer ARow) override {
    Loads.push_back({AFileName, ACol, ARow});
    if (OnLoad) OnLoad();
  }
  void Search(const TSearchInfo& Info, const String& Text, bool CaseSens, bool WholeWords, bool IgnorePickLetters,
              const TSearchFoundEvent& Found) override;

  struct TLoad {
    String FileName;
    Integer Col = 0;
    Integer Row = 0;
  };
  std::vector<TSearchCall> Calls;
  std::vector<TLoad> Loads;
  std::function<void()> OnLoad;

 private:
  const TFiles& FFiles;
  String FSourceCaption;
};

class SearchTest : public ::testing::Test {
 protected:
  SearchTest();
  ~SearchTest() override;

  // A project node with one language, one file-type node and a node per
  // file.
  pantil::TTreeNode* AddProject(const String& Name, const std::vector<std::pair<String, TSearchFileType*>>& Files);
  pantil::TTreeNode* FileNode(const String& Path) const;
  // Runs find in files: Act sets the dialog up after it showed; the dialog
  // is then confirmed with its OK button. Message boxes are answered OK and
  // their texts collected in Messages.
  Integer FindInFiles(const std::function<void(TfrmUVOSearchForm&)>& Act);
  // The files searched, in order.
  std::vector<String> Searched() const;
  std::vector<String> ResultLines() const;

  testing::PinnedSettings pinned_;
  testing::ApplicationScope app_;
  // The units the search works with, the search unit last; stopped before
  // the main form goes, as the search's windows dock on it.
  std::optional<TStartedUnits> units_{std::in_place, "Uvofind"};
  TFiles files_;
  TSearchFileType* forms_ = nullptr;
  TSearchFileType* resources_ = nullptr;
  ComPtr<IUVOFileType> formsRef_;
  ComPtr<IUVOFileType> resourcesRef_;
  pantil::TForm* mainForm_ = nullptr;
  pantil::TTreeView* tree_ = nullptr;
  pantil::TPanel* dockPanel_ = nullptr;
  pantil::TSplitter* dockSplitter_ = nullptr;
  std::vector<std::unique_ptr<TNodeInfo>> nodeInfos_;
  std::vector<String> Messages;
};

}  // namespace uvobase::testfind
