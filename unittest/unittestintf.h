// The test engine's interfaces as the package uses them, and the package's
// own interfaces for a project's test settings. The engine is an outside
// library; every operation answers a status code (use OleCheck) and hands
// results out through its last parameters. Comments give each operation's
// slot in the engine's tables: 0 to 2 are the reference counting, and the
// dual interfaces carry the four dispatch operations in 3 to 6.
#pragma once

#include "platform/rtl/interfaces.h"
#include "platform/win/oleauto.h"

namespace probewiz {

using rtl::ComPtr;
using rtl::HResult;
using rtl::Integer;
using rtl::String;
// 16-bit Boolean of the engine: -1 true, 0 false.
using WordBool = std::int16_t;

struct ITestableCodeObject : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{14DEFBB4-85C8-49BC-8290-FE27374D2459}");
  using Inherited = win::IDispatch;
  virtual HResult Get_Name(String& Value) = 0;       // 7
  virtual HResult Get_Enabled(WordBool& Value) = 0;  // 8
  virtual HResult Set_Enabled(WordBool Value) = 0;   // 9

 protected:
  ~ITestableCodeObject() = default;
};

struct IMethodDecl : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{E478CA7A-BA97-43AB-BCA5-4CB8B2B69927}");
  using Inherited = win::IDispatch;
  // No parameter model is kept: answers null.
  virtual HResult Get_Parameters(ComPtr<rtl::IInterface>& Value) = 0;  // 7
  virtual HResult Get_ReturnType(String& Value) = 0;                   // 8
  virtual HResult Get_OverloadIndex(Integer& Value) = 0;               // 9
  virtual HResult Get_Signature(String& Value) = 0;                    // 10

 protected:
  ~IMethodDecl() = default;
};

struct IMethodDeclCollection : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{727A763F-6BDF-47AB-8071-83142AB9CC3B}");
  using Inherited = win::IDispatch;
  virtual HResult Get_Count(Integer& Value) = 0;                            // 7
  virtual HResult Get_Item(Integer Index, ComPtr<IMethodDecl>& Value) = 0;  // 8

 protected:
  ~IMethodDeclCollection() = default;
};

struct IClassDecl : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{3E93BFFC-3316-4A8A-98BE-76B297D1E73A}");
  using Inherited = win::IDispatch;
  virtual HResult Get_ClassNamespace(String& Value) = 0;                  // 7
  virtual HResult Get_Methods(ComPtr<IMethodDeclCollection>& Value) = 0;  // 8

 protected:
  ~IClassDecl() = default;
};

struct IClassDeclCollection : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{27020001-CE32-49C5-96EA-2E66922FC6FC}");
  using Inherited = win::IDispatch;
  virtual HResult Get_Count(Integer& Value) = 0;                           // 7
  virtual HResult Get_Item(Integer Index, ComPtr<IClassDecl>& Value) = 0;  // 8

 protected:
  ~IClassDeclCollection() = default;
};

struct INamespaceImportCollection : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{D6F8B380-C8EE-48FE-B153-AFCC54D787A1}");
  using Inherited = win::IDispatch;
  virtual HResult Get_Count(Integer& Value) = 0;                                // 7
  virtual HResult Get_Item(Integer Index, ComPtr<rtl::IInterface>& Value) = 0;  // 8

 protected:
  ~INamespaceImportCollection() = default;
};

struct IUnitTestUnit : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{68AF2AE6-3EEF-4F7C-B80F-A09DF3CFBD7F}");
  using Inherited = win::IDispatch;
  virtual HResult Get_Classes(ComPtr<IClassDeclCollection>& Value) = 0;        // 7
  virtual HResult Get_Imports(ComPtr<INamespaceImportCollection>& Value) = 0;  // 8

 protected:
  ~IUnitTestUnit() = default;
};

struct IUnitTestRunner : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{F84973EA-AA07-4C28-AA1C-51825DECEA06}");
  using Inherited = win::IDispatch;
  virtual HResult Get_Name(String& Value) = 0;  // 7
  // Relative to the framework's runner folder; empty for none.
  virtual HResult Get_HostApplication(String& Value) = 0;  // 9
  // Empty for none.
  virtual HResult Get_ConditionalDefine(String& Value) = 0;  // 11
  // Relative to the framework's location; empty for none.
  virtual HResult Get_UnitDir(String& Value) = 0;  // 13

 protected:
  ~IUnitTestRunner() = default;
};

struct IUnitTestRunners : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{20955464-F52F-478F-80F9-649910FD3CFB}");
  using Inherited = win::IDispatch;
  virtual HResult Get_Count(Integer& Value) = 0;                                // 7
  virtual HResult Get_Item(Integer Index, ComPtr<IUnitTestRunner>& Value) = 0;  // 8

 protected:
  ~IUnitTestRunners() = default;
};

// The options of a framework's project template (framework slot 18).
struct IUnitTestProjectTemplateOptions : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{5E0A0B62-6C1D-4C55-9F0E-0D2B7A41C3E1}");
  using Inherited = rtl::IInterface;
  virtual HResult Get_MainSourceTemplate(String& Value) = 0;  // 7
  // With the dot; empty for the host's default.
  virtual HResult Get_ProjectFileExtension(String& Value) = 0;  // 9
  virtual HResult Get_ProjectTemplate(String& Value) = 0;       // 11
  // Separated by ";".
  virtual HResult Get_AssemblyReferences(String& Value) = 0;  // 13
  // The personality's extra set-up step is due.
  virtual HResult Get_NeedsPersonalitySetup(WordBool& Value) = 0;  // 17

 protected:
  ~IUnitTestProjectTemplateOptions() = default;
};

struct IUnitTestFramework : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{782F002B-C7FC-499D-B1E9-B156B94F6A7C}");
  using Inherited = win::IDispatch;
  virtual HResult Get_Name(String& Value) = 0;         // 7
  virtual HResult Get_Personality(String& Value) = 0;  // 9
  // A folder, or "progid:" and a registered program identifier.
  virtual HResult Get_Location(String& Value) = 0;                                                 // 11
  virtual HResult Get_SearchPath(String& Value) = 0;                                               // 13
  virtual HResult Get_RunnerDir(String& Value) = 0;                                                // 15
  virtual HResult Get_ProjectTemplateOptions(ComPtr<IUnitTestProjectTemplateOptions>& Value) = 0;  // 18
  virtual HResult Get_Runners(ComPtr<IUnitTestRunners>& Value) = 0;                                // 19
  virtual HResult FindRunner(const String& Name, ComPtr<IUnitTestRunner>& Value) = 0;              // 20
  virtual HResult Get_TestCaseBaseClass(String& Value) = 0;                                        // 29
  virtual HResult Set_TestCaseBaseClass(const String& Value) = 0;                                  // 30
  virtual HResult Get_TestCasePrefix(String& Value) = 0;                                           // 31
  virtual HResult Get_TestCaseSuffix(String& Value) = 0;                                           // 33
  // One registration line; its one argument is the test case class name.
  virtual HResult Get_RegisterFormat(String& Value) = 0;  // 47

 protected:
  ~IUnitTestFramework() = default;
};

struct IUnitTestFrameworks : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{B2E4EDDB-55CF-49F3-AA73-D3FA017A7367}");
  using Inherited = win::IDispatch;
  virtual HResult Get_Count(Integer& Value) = 0;                                   // 7
  virtual HResult Get_Item(Integer Index, ComPtr<IUnitTestFramework>& Value) = 0;  // 8

 protected:
  ~IUnitTestFrameworks() = default;
};

// The settings of one test case to be made, filled by the test case wizard.
struct IUnitTestProperties : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{4ED630A7-BE45-4EAA-98D2-5730D28546E5}");
  using Inherited = win::IDispatch;
  virtual HResult Get_GenerateHeaderComment(WordBool& Value) = 0;              // 7
  virtual HResult Get_DefaultExtension(String& Value) = 0;                     // 9
  virtual HResult Get_TestUnitFileName(String& Value) = 0;                     // 10
  virtual HResult Set_TestUnitFileName(const String& Value) = 0;               // 11
  virtual HResult Get_TestFramework(String& Value) = 0;                        // 12
  virtual HResult Set_TestFramework(const String& Value) = 0;                  // 13
  virtual HResult Get_OutputPersonality(String& Value) = 0;                    // 14
  virtual HResult Get_TestProject(String& Value) = 0;                          // 16
  virtual HResult Set_TestProject(const String& Value) = 0;                    // 17
  virtual HResult Get_UnitUnderTest(String& Value) = 0;                        // 18
  virtual HResult Set_UnitUnderTest(const String& Value) = 0;                  // 19
  virtual HResult Get_FrameworkObject(ComPtr<IUnitTestFramework>& Value) = 0;  // 20

 protected:
  ~IUnitTestProperties() = default;
};

struct IUnitTestGenerator : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{84ECBF65-217B-45CE-AA58-5B4CF30C9497}");
  using Inherited = win::IDispatch;
  virtual HResult UpdateTestUnit(const ComPtr<IUnitTestUnit>& Unit,
                                 const ComPtr<IUnitTestProperties>& Properties) = 0;  // 7

 protected:
  ~IUnitTestGenerator() = default;
};

// Where new test projects go (manager slot 13).
struct IUnitTestProjectDefaults : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{9A41D7C3-2E68-4B0F-8C15-3F7E6D20A9B8}");
  using Inherited = rtl::IInterface;
  // Below the source project's folder.
  virtual HResult Get_TestProjectSubFolder(String& Value) = 0;  // 7
  // For a test project without a source project.
  virtual HResult Get_DefaultFolderName(String& Value) = 0;  // 9
  // Appended to the source project's base name.
  virtual HResult Get_ProjectNameSuffix(String& Value) = 0;  // 11

 protected:
  ~IUnitTestProjectDefaults() = default;
};

struct IUnitTestManager : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{B3A362FD-43FD-4B84-89E4-61BBB9E817EF}");
  using Inherited = rtl::IInterface;
  virtual HResult ParseUnit(const String& FileName, ComPtr<IUnitTestUnit>& Value) = 0;  // 7
  virtual HResult CreateProperties(ComPtr<IUnitTestProperties>& Value) = 0;             // 8
  virtual HResult Get_Generator(ComPtr<IUnitTestGenerator>& Value) = 0;                 // 9
  // Null when the engine has no framework of that name.
  virtual HResult FindFramework(const String& Name, ComPtr<IUnitTestFramework>& Value) = 0;  // 10
  // TemplateFolder ends with a delimiter.
  virtual HResult Initialize(const String& TemplateFolder, const String& AppDataFolder) = 0;  // 11
  virtual HResult Get_Frameworks(ComPtr<IUnitTestFrameworks>& Value) = 0;                     // 12
  virtual HResult Get_ProjectDefaults(ComPtr<IUnitTestProjectDefaults>& Value) = 0;           // 13

 protected:
  ~IUnitTestManager() = default;
};

// A project's test settings, kept in its project file.
struct IWQEUnitTestProjectSettings : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{DC5550C1-5484-11DF-87E6-00E04D8CEF2B}");
  using Inherited = rtl::IInterface;
  virtual String GetSourceProjectName() = 0;                   // 3
  virtual String GetTestFramework() = 0;                       // 4
  virtual String GetTestProjectName() = 0;                     // 5
  virtual String GetTestRunner() = 0;                          // 6
  virtual void SetSourceProjectName(const String& Value) = 0;  // 7
  virtual void SetTestFramework(const String& Value) = 0;      // 8
  virtual void SetTestProjectName(const String& Value) = 0;    // 9
  virtual void SetTestRunner(const String& Value) = 0;         // 10

 protected:
  ~IWQEUnitTestProjectSettings() = default;
};

// Every open project answers it through the package's module handler.
struct IWQEUnitTestProjectModule : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{DC5550C2-5484-11DF-87E6-00E04D8CEF2B}");
  using Inherited = rtl::IInterface;
  virtual ComPtr<IWQEUnitTestProjectSettings> GetSettings() = 0;  // 3
  virtual bool GetIsTestProject() = 0;                            // 4

 protected:
  ~IWQEUnitTestProjectModule() = default;
};

}  // namespace probewiz
