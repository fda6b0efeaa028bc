// The package's parser of C++ units: the host's C++ structure parser reads
// the file, and the classes and methods it reports are wrapped in objects of
// the engine's code model, so the wizards treat a C++ unit as the engine's
// own. Everything is built on first use and then kept; a walk that fails is
// tried again by the next request. The engine-side operations answer failure
// statuses instead of raising.
#pragma once

#include <memory>
#include <vector>

#include "unittest/cppstructure.h"
#include "unittest/olestatus.h"
#include "unittest/unittestintf.h"

namespace probewiz {

struct ICppUnitParser : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{6C6318A0-5621-40D6-8048-7865C20CE8FD}");
  using Inherited = rtl::IInterface;
  // A nil unit (and S_OK) for a file the host's parser does not deliver.
  virtual HResult ParseUnit(const String& FileName, ComPtr<IUnitTestUnit>& Unit) = 0;

 protected:
  ~ICppUnitParser() = default;
};

struct ICppMethodDecl : IMethodDecl {
  static constexpr rtl::TGUID IID = rtl::GUID("{22EA7FF6-CB89-4EDF-B8AC-F03B269F1AD5}");
  using Inherited = IMethodDecl;
  virtual void SetOverloadIndex(Integer Value) = 0;
  virtual String GetName() = 0;

 protected:
  ~ICppMethodDecl() = default;
};

// The dispatch operations of the model's objects: none is offered.
template <typename Base, typename... Is>
class TDispatchStub : public rtl::TImplements<Base, Is...> {
 public:
  using rtl::TImplements<Base, Is...>::TImplements;
  HResult GetTypeInfoCount(win::UINT*) override { return rtl::E_NOTIMPL; }
  HResult GetTypeInfo(win::UINT, win::LCID, void**) override { return rtl::E_NOTIMPL; }
  HResult GetIDsOfNames(const rtl::TGUID&, win::WCHAR**, win::UINT, win::LCID, std::int32_t*) override {
    return rtl::E_NOTIMPL;
  }
  HResult Invoke(std::int32_t, const rtl::TGUID&, win::LCID, win::WORD, void*, void*, void*, win::UINT*) override {
    return rtl::E_NOTIMPL;
  }
};

class TCppUnitParser : public rtl::TInterfaced<ICppUnitParser> {
 public:
  HResult ParseUnit(const String& FileName, ComPtr<IUnitTestUnit>& Unit) override;

 private:
  ComPtr<IDefaultFactory> FDefaultFactory;
};

class TTestableCodeObject : public TDispatchStub<rtl::TInterfacedObject, ITestableCodeObject> {
 public:
  explicit TTestableCodeObject(const String& Name, bool Enabled) : FName(Name), FEnabled(Enabled) {}
  HResult Get_Name(String& Value) override;
  HResult Get_Enabled(WordBool& Value) override;
  HResult Set_Enabled(WordBool Value) override;

 protected:
  String FName;
  bool FEnabled;
};

class TMethodDecl : public TDispatchStub<TTestableCodeObject, ICppMethodDecl> {
 public:
  TMethodDecl(const ComPtr<ICppDeclaration>& Method, const String& Name);
  HResult Get_Parameters(ComPtr<rtl::IInterface>& Value) override;
  HResult Get_ReturnType(String& Value) override;
  HResult Get_OverloadIndex(Integer& Value) override;
  HResult Get_Signature(String& Value) override;
  void SetOverloadIndex(Integer Value) override { FOverloadIndex = Value; }
  String GetName() override { return FName; }

 private:
  String ReturnType();

  ComPtr<ICppDeclaration> FMethod;
  Integer FOverloadIndex = 0;
  String FSignature;
  bool FHasSignature = false;
  String FReturnType;
  bool FHasReturnType = false;
};

class TMethodDeclCollection : public TDispatchStub<rtl::TInterfacedObject, IMethodDeclCollection> {
 public:
  explicit TMethodDeclCollection(const ComPtr<IScope>& Class) : FClass(Class) {}
  HResult Get_Count(Integer& Value) override;
  HResult Get_Item(Integer Index, ComPtr<IMethodDecl>& Value) override;

 private:
  // The list, walked on first use; none until a walk succeeded.
  const std::vector<ComPtr<TMethodDecl>>& Methods();

  ComPtr<IScope> FClass;
  std::unique_ptr<std::vector<ComPtr<TMethodDecl>>> FMethodColl;
};

class TClassDecl : public TDispatchStub<TTestableCodeObject, IClassDecl> {
 public:
  TClassDecl(const ComPtr<IScope>& Class, const String& Name);
  HResult Get_ClassNamespace(String& Value) override;
  HResult Get_Methods(ComPtr<IMethodDeclCollection>& Value) override;

 private:
  ComPtr<IScope> FClass;
  ComPtr<IMethodDeclCollection> FMethodColl;
};

class TClassDeclCollection : public TDispatchStub<rtl::TInterfacedObject, IClassDeclCollection> {
 public:
  explicit TClassDeclCollection(const ComPtr<ISymbolManager>& SymbolManager);
  HResult Get_Count(Integer& Value) override;
  HResult Get_Item(Integer Index, ComPtr<IClassDecl>& Value) override;

 private:
  const std::vector<ComPtr<TClassDecl>>& Classes();
  void Walk(const ComPtr<IScope>& Scope, std::vector<ComPtr<TClassDecl>>& List);

  ComPtr<IScope> FScope;
  std::unique_ptr<std::vector<ComPtr<TClassDecl>>> FClassColl;
};

class TNamespaceImportCollection : public TDispatchStub<rtl::TInterfacedObject, INamespaceImportCollection> {
 public:
  HResult Get_Count(Integer& Value) override;
  HResult Get_Item(Integer Index, ComPtr<rtl::IInterface>& Value) override;
};

class TUnitTestUnit : public TDispatchStub<rtl::TInterfacedObject, IUnitTestUnit> {
 public:
  explicit TUnitTestUnit(const ComPtr<ISymbolManager>& SymbolManager) : FSymbolManager(SymbolManager) {}
  HResult Get_Classes(ComPtr<IClassDeclCollection>& Value) override;
  HResult Get_Imports(ComPtr<INamespaceImportCollection>& Value) override;

 private:
  ComPtr<ISymbolManager> FSymbolManager;
  ComPtr<IClassDeclCollection> FClassColl;
  ComPtr<INamespaceImportCollection> FNamespaceColl;
};

// A new parser on each call.
ComPtr<ICppUnitParser> GetCppUnitParser();

}  // namespace probewiz
