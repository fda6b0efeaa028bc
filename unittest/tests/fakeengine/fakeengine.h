// A small test engine for the tests: frameworks, runners and test properties
// whose answers a test sets, and a manager that the library
// "UnitTest.Engine.dll" (fakeengine.cpp) adds to the host's services when the
// host loads it. Tests reach the manager's own controls through IFakeEngine.
#pragma once

#include <vector>

#include "unittest/unittestintf.h"

namespace fakeengine {

using namespace probewiz;

// Gives the fakes the four IDispatch methods, all refused with E_NOTIMPL, so that each fake writes
// only its own interface's methods. The overrides need a base that declares them: interfaces
// without dispatch, such as the template options and project defaults below, derive from
// TInterfaced directly.
template <typename... Is>
class TDispatched : public rtl::TInterfaced<Is...> {
 public:
  // The count is left unwritten, so a caller must look at the status before using it.
  HResult GetTypeInfoCount(win::UINT*) override { return rtl::E_NOTIMPL; }
  HResult GetTypeInfo(win::UINT, win::LCID, void**) override { return rtl::E_NOTIMPL; }
  HResult GetIDsOfNames(const rtl::TGUID&, win::WCHAR**, win::UINT, win::LCID, std::int32_t*) override {
    return rtl::E_NOTIMPL;
  }
  HResult Invoke(std::int32_t, const rtl::TGUID&, win::LCID, win::WORD, void*, void*, void*, win::UINT*) override {
    return rtl::E_NOTIMPL;
  }
};

// Copies Value into Out and always succeeds. Getters pass their out parameter first and the field
// second; setters pass the field first, so one helper serves both directions.
inline HResult Answer(String& Out, const String& Value) {
  Out = Value;
  return rtl::S_OK;
}

// The getters read the public fields at the time of the call, so a test may change a runner after
// it was handed out and the next query shows it.
class TFakeRunner : public TDispatched<IUnitTestRunner> {
 public:
  explicit TFakeRunner(String AName) : Name(std::move(AName)) {}
  HResult Get_Name(String& V) override { return Answer(V, Name); }
  HResult Get_HostApplication(String& V) override { return Answer(V, HostApplication); }
  HResult Get_ConditionalDefine(String& V) override { return Answer(V, ConditionalDefine); }
  HResult Get_UnitDir(String& V) override { return Answer(V, UnitDir); }
  String Name, HostApplication, ConditionalDefine, UnitDir;
};

class TFakeRunners : public TDispatched<IUnitTestRunners> {
 public:
  HResult Get_Count(Integer& V) override {
    V = static_cast<Integer>(Items.size());
    return rtl::S_OK;
  }
  HResult Get_Item(Integer I, ComPtr<IUnitTestRunner>& V) override {
    // An index outside the list throws from at() instead of returning a failure status.
    V = Items.at(static_cast<std::size_t>(I));
    return rtl::S_OK;
  }
  std::vector<ComPtr<TFakeRunner>> Items;
};

class TFakeTemplateOptions : public rtl::TInterfaced<IUnitTestProjectTemplateOptions> {
 public:
  HResult Get_MainSourceTemplate(String& V) override { return Answer(V, MainSourceTemplate); }
  HResult Get_ProjectFileExtension(String& V) override { return Answer(V, ProjectFileExtension); }
  HResult Get_ProjectTemplate(String& V) override { return Answer(V, ProjectTemplate); }
  HResult Get_AssemblyReferences(String& V) override { return Answer(V, AssemblyReferences); }
  HResult Get_NeedsPersonalitySetup(WordBool& V) override {
    // WordBool follows COM, where true is -1 with all bits set, so the bool is translated and not
    // just converted to 1.
    V = NeedsPersonalitySetup ? -1 : 0;
    return rtl::S_OK;
  }
  String MainSourceTemplate, ProjectFileExtension, ProjectTemplate, AssemblyReferences;
  bool NeedsPersonalitySetup = false;
};

// Stands for one framework with its runners and template options. Both are created together with
// it and their pointers are const, so they are never null and never exchanged; tests change what
// they point to.
class TFakeFramework : public TDispatched<IUnitTestFramework> {
 public:
  TFakeFramework(String AName, String APersonality) : Name(std::move(AName)), Personality(std::move(APersonality)) {}
  HResult Get_Name(String& V) override { return Answer(V, Name); }
  HResult Get_Personality(String& V) override { return Answer(V, Personality); }
  HResult Get_Location(String& V) override { return Answer(V, Location); }
  HResult Get_SearchPath(String& V) override { return Answer(V, SearchPath); }
  HResult Get_RunnerDir(String& V) override { return Answer(V, RunnerDir); }
  HResult Get_ProjectTemplateOptions(ComPtr<IUnitTestProjectTemplateOptions>& V) override {
    V = TemplateOptions;
    return rtl::S_OK;
  }
  HResult Get_Runners(ComPtr<IUnitTestRunners>& V) override {
    // Hands out the live list, not a copy: runners added later show up in a collection obtained
    // earlier, unlike the manager's frameworks collection.
    V = Runners;
    return rtl::S_OK;
  }
  // An unknown name is a success with a null runner, so callers have to test the pointer as well
  // as the status. With duplicates the last one wins: for GUI, Console, GUI, asking for GUI yields
  // the third.
  HResult FindRunner(const String& RunnerName, ComPtr<IUnitTestRunner>& V) override {
    V = nullptr;
    for (const auto& runner : Runners->Items)
      if (runner->Name == RunnerName) V = runner;
    return rtl::S_OK;
  }
  HResult Get_TestCaseBaseClass(String& V) override { return Answer(V, BaseClass); }
  // Overwrites the field the getter reads, so a test can check BaseClass directly for what the
  // code under test stored.
  HResult Set_TestCaseBaseClass(const String& V) override {
    BaseClass = V;
    return rtl::S_OK;
  }
  HResult Get_TestCasePrefix(String& V) override { return Answer(V, Prefix); }
  HResult Get_TestCaseSuffix(String& V) override { return Answer(V, Suffix); }
  HResult Get_RegisterFormat(String& V) override { return Answer(V, RegisterFormat); }

  // Returns the very object placed in the list, so its host application, define and folder can be
  // filled in afterwards. The caller gets its own reference, which stays valid when the vector
  // grows.
  ComPtr<TFakeRunner> AddRunner(const String& RunnerName) {
    Runners->Items.push_back(rtl::MakeInterfaced<TFakeRunner>(RunnerName));
    return Runners->Items.back();
  }

  String Name, Personality, Location, SearchPath, RunnerDir, BaseClass, Prefix, Suffix, RegisterFormat;
  const ComPtr<TFakeTemplateOptions> TemplateOptions = rtl::MakeInterfaced<TFakeTemplateOptions>();
  const ComPtr<TFakeRunners> Runners = rtl::MakeInterfaced<TFakeRunners>();
};

// Plain storage for the test properties: setters do not check or derive anything. Names and
// objects are independent, so a test that wants a consistent state has to set each part.
class TFakeProperties : public TDispatched<IUnitTestProperties> {
 public:
  HResult Get_GenerateHeaderComment(WordBool& V) override {
    V = GenerateHeaderComment ? -1 : 0;
    return rtl::S_OK;
  }
  HResult Get_DefaultExtension(String& V) override { return Answer(V, DefaultExtension); }
  // The engine keeps the name as it was given.
  HResult Get_TestUnitFileName(String& V) override { return Answer(V, TestUnitFileName); }
  HResult Set_TestUnitFileName(const String& V) override { return Answer(TestUnitFileName, V); }
  HResult Get_TestFramework(String& V) override { return Answer(V, TestFramework); }
  // Stores the name only. Framework is not looked up from it, so Get_FrameworkObject goes on
  // answering whatever the test placed there.
  HResult Set_TestFramework(const String& V) override { return Answer(TestFramework, V); }
  HResult Get_OutputPersonality(String& V) override { return Answer(V, OutputPersonality); }
  HResult Get_TestProject(String& V) override { return Answer(V, TestProject); }
  HResult Set_TestProject(const String& V) override { return Answer(TestProject, V); }
  HResult Get_UnitUnderTest(String& V) override { return Answer(V, UnitUnderTest); }
  HResult Set_UnitUnderTest(const String& V) override { return Answer(UnitUnderTest, V); }
  // Answers S_OK with null until a test assigns Framework, so the code under test meets the case
  // of properties without a framework object by default.
  HResult Get_FrameworkObject(ComPtr<IUnitTestFramework>& V) override {
    V = Framework;
    return rtl::S_OK;
  }
  // On by default; a test that compares generated text without the header comment must switch it
  // off.
  bool GenerateHeaderComment = true;
  String DefaultExtension, TestUnitFileName, TestFramework, OutputPersonality, TestProject, UnitUnderTest;
  ComPtr<IUnitTestFramework> Framework;
};

// Supplies the proposals for a new test project. The manager keeps a single instance, and
// IFakeEngine::Defaults returns a reference to it, so edits hold for later Get_ProjectDefaults
// calls as well as for pointers already handed out.
class TFakeDefaults : public rtl::TInterfaced<IUnitTestProjectDefaults> {
 public:
  HResult Get_TestProjectSubFolder(String& V) override { return Answer(V, SubFolder); }
  HResult Get_DefaultFolderName(String& V) override { return Answer(V, DefaultFolder); }
  HResult Get_ProjectNameSuffix(String& V) override { return Answer(V, Suffix); }
  String SubFolder = u"Test";
  String DefaultFolder = u"TestProject";
  String Suffix = u"Tests";
};

// The controls of the fake manager, queried from the engine's manager.
struct IFakeEngine : rtl::IInterface {
  // Lets a test holding the manager as IUnitTestManager query this interface from the same object.
  // It has to stay unique, as a query finds the interface by this value alone.
  static constexpr rtl::TGUID IID = rtl::GUID("{7D3E9A10-4B6C-4F21-9E85-2C1A0F6B3D47}");
  using Inherited = rtl::IInterface;
  // A reference to the manager's own list: pushing a framework here makes it visible to
  // FindFramework at once and to the next Get_Frameworks, but not to a collection already handed
  // out.
  virtual std::vector<ComPtr<TFakeFramework>>& Frameworks() = 0;
  virtual TFakeDefaults& Defaults() = 0;
  // The properties the next CreateProperties answers.
  virtual void SetProperties(const ComPtr<IUnitTestProperties>& Properties) = 0;
  // The folders of each Initialize, in order.
  virtual std::vector<std::pair<String, String>>& Initializations() = 0;
  // How often the generator updated a test unit.
  virtual Integer GeneratorCalls() = 0;
  // The status every operation of the manager answers from now on.
  virtual void SetFailure(HResult Status) = 0;

 protected:
  // Protected, so that nobody can delete the manager through this interface; its life is governed
  // by reference counting.
  ~IFakeEngine() = default;
};

}  // namespace fakeengine
