// A project handler and a resource-DLL creator whose answers the test sets,
// recording what the update run and the wizard ask of them.
#pragma once

#include <functional>
#include <vector>

#include "translation/ide/uvobaseresdllproject.h"

namespace uvohost {

// The counters and lists only grow, so a test that triggers several runs on one handler reads the
// totals of them all.
class TFakeHandler : public TInterfaced<IUVOResDLLProjectHandler> {
 public:
  explicit TFakeHandler(String APersonality = u"Test.Personality") : Personality(std::move(APersonality)) {}

  void AfterCompile(TCustomProject*) override { ++AfterCompiles; }
  void BeforeCompile(TCustomProject*) override { ++BeforeCompiles; }
  // Keeps the language list of each call as its own entry, in call order, and answers with
  // Compiled whatever the list holds.
  bool CheckCompiled(TCustomProject*, const std::vector<Cardinal>& LCIDs, bool) override {
    Checked.push_back(LCIDs);
    return Compiled;
  }
  // With no predicate set, it accepts any project; Asked counts the question either way.
  bool HandlesProject(TCustomProject* Project) override {
    ++Asked;
    return Handles ? Handles(Project) : true;
  }
  void GetExtraFiles(TCustomProject*, TStrings& Files) override {
    for (const String& file : ExtraFiles) Files.Add(file);
  }
  // A null project is recorded as an empty name, so MapAskedFor still has one entry per call. Map
  // and Source both receive MapFile.
  void GetMapFileNames(TCustomProject* Project, String& Map, String& Source) override {
    MapAskedFor.push_back(Project ? Project->GetFileName() : String());
    Map = MapFile;
    Source = MapFile;
  }
  void GetPersonality(TCustomProject*, String& Name) override { Name = Personality; }

  String Personality;
  std::function<bool(TCustomProject*)> Handles;
  bool Compiled = true;
  String MapFile;
  std::vector<String> ExtraFiles;
  Integer Asked = 0;
  // The projects whose map file was asked for, by file name.
  std::vector<String> MapAskedFor;
  Integer BeforeCompiles = 0;
  Integer AfterCompiles = 0;
  std::vector<std::vector<Cardinal>> Checked;
};

class TFakeCreator : public TInterfaced<IUVOResDLLProjectCreator> {
 public:
  struct TOffered {
    String Ext;
    String Name;
    Cardinal LCID;
  };
  explicit TFakeCreator(String APersonality = u"Test.Personality") : Personality(std::move(APersonality)) {}

  bool CanEditExtension() override { return CanEdit; }
  void GetLanguages(TStrings& List) override {
    // Each entry joins extension and name with the character 4 between them. The LCID travels as
    // the value of the object pointer, so a reader must cast it back and never dereference it.
    for (const auto& lang : Offered)
      List.AddObject(lang.Ext + u"\x04" + lang.Name, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(lang.LCID)));
  }
  // Without a Create function the answer is null, meaning no project was made, and Proj, Lang and
  // Files stay untouched.
  TCustomProject* CreateProject(TCustomProject* Source, uvobase::TProj& Proj, uvobase::TLang& Lang,
                                TStrings& Files) override {
    return Create ? Create(Source, Proj, Lang, Files) : nullptr;
  }
  void GetPersonality(String& Name) override { Name = Personality; }

  String Personality;
  bool CanEdit = true;
  std::vector<TOffered> Offered;
  std::function<TCustomProject*(TCustomProject*, uvobase::TProj&, uvobase::TLang&, TStrings&)> Create;
};

}  // namespace uvohost
