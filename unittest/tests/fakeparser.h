// A small stand-in for the host's C++ structure parser: a test builds the
// declarations of one file as a tree and registers the parser's factory
// class for the file's name.
#pragma once

#include <memory>
#include <vector>

#include "platform/hostkit/core/comclasses.h"
#include "unittest/cppstructure.h"
#include "unittest/tests/fakeengine/fakeengine.h"

namespace fakeparser {

using namespace probewiz;
using fakeengine::TDispatched;

// One node type plays declaration, scope and base declaration at once, so the parser can query any
// of the three from any node, whatever its flags say. What a node counts as is decided by Flags
// and Method alone.
class TFakeDecl : public TDispatched<ICppDeclaration, IScope, IBaseDecl> {
 public:
  TFakeDecl(String AName, Integer AFlags) : Name(std::move(AName)), Flags(AFlags) {}

  HResult GetName(String& V) override { return fakeengine::Answer(V, Name); }
  HResult GetFlags(Integer& V) override {
    V = Flags;
    // The counter drops after the comparison: with 1, the first call sees 1 and fails, the second
    // sees 0 and succeeds. The flags are written in both cases.
    return FailFlagsOnce-- > 0 ? rtl::E_FAIL : rtl::S_OK;
  }
  HResult PassesFilter(Integer Filter, WordBool& V) override {
    // Only the method filter can match; for any other filter the answer is false, even on a
    // method.
    V = (Filter == kMethodFilter && Method) ? -1 : 0;
    return rtl::S_OK;
  }
  HResult GetText(Integer Kind, String& V) override {
    // Every kind other than the text after the name is answered with the return type.
    return fakeengine::Answer(V, Kind == kTextAfterName ? AfterName : ReturnType);
  }
  HResult GetDeclarationCount(Integer& V) override {
    V = static_cast<Integer>(Children.size());
    return rtl::S_OK;
  }
  HResult GetDeclaration(Integer I, ComPtr<ICppDeclaration>& V) override {
    V = Children.at(static_cast<std::size_t>(I));
    return rtl::S_OK;
  }
  // Counts direct children only, so methods of nested classes are not included. GetDeclaration, by
  // contrast, indexes all children, methods or not.
  HResult GetMemberCount(Integer Filter, Integer& V) override {
    V = 0;
    for (const auto& child : Children) V += (Filter == kMethodFilter && child->Method) ? 1 : 0;
    return rtl::S_OK;
  }
  HResult GetNamespace(String& V) override { return fakeengine::Answer(V, Namespace); }

  // Returns the new child, not the parent, so chained calls go deeper: adding N and then B in one
  // expression puts B inside N.
  ComPtr<TFakeDecl> Add(const String& ChildName, Integer ChildFlags) {
    Children.push_back(rtl::MakeInterfaced<TFakeDecl>(ChildName, ChildFlags));
    return Children.back();
  }
  // A method has no flags and is told apart by its Method mark. With the default texts, Run stands
  // for void Run().
  ComPtr<TFakeDecl> AddMethod(const String& MethodName, const String& ReturnText = u"void",
                              const String& AfterNameText = u"()") {
    const auto method = Add(MethodName, 0);
    method->Method = true;
    method->ReturnType = ReturnText;
    method->AfterName = AfterNameText;
    return method;
  }

  String Name;
  Integer Flags;
  bool Method = false;
  String AfterName, ReturnType, Namespace;
  // GetFlags fails this many times before it answers.
  Integer FailFlagsOnce = 0;
  std::vector<ComPtr<TFakeDecl>> Children;
};

class TFakeSymbols : public TDispatched<ISymbolManager> {
 public:
  explicit TFakeSymbols(ComPtr<TFakeDecl> Global) : global_(std::move(Global)) {}
  HResult GetGlobalScope(ComPtr<IScope>& V) override {
    V = global_;
    return rtl::S_OK;
  }

 private:
  const ComPtr<TFakeDecl> global_;
};

class TFakeFile : public TDispatched<ICPPFile> {
 public:
  explicit TFakeFile(ComPtr<TFakeDecl> Global) : global_(std::move(Global)) {}
  // Nothing to do, since the tree was built by the test beforehand.
  HResult Parse() override { return rtl::S_OK; }
  HResult GetSymbolManager(ComPtr<ISymbolManager>& V) override {
    // Each call wraps the same tree in a new symbol manager, so repeated queries see identical
    // nodes.
    V = rtl::MakeInterfaced<TFakeSymbols>(global_);
    return rtl::S_OK;
  }

 private:
  const ComPtr<TFakeDecl> global_;
};

class TFakeFactory : public TDispatched<IDefaultFactory> {
 public:
  TFakeFactory(String FileName, ComPtr<TFakeDecl> Global)
      : fileName_(std::move(FileName)), global_(std::move(Global)) {}
  HResult GetCppFile(const String& FileName, ComPtr<ICPPFile>& V) override {
    // The comparison is exact, including case. Any other name yields a null file with S_OK, which
    // is how a test plays a file the host does not deliver.
    V = FileName == fileName_ ? ComPtr<ICPPFile>(rtl::MakeInterfaced<TFakeFile>(global_)) : nullptr;
    return rtl::S_OK;
  }

 private:
  const String fileName_;
  const ComPtr<TFakeDecl> global_;
};

// Registers the parser's factory for FileName, with the file's global scope,
// while it lives.
class ScopedFakeParser {
 public:
  explicit ScopedFakeParser(const String& FileName) {
    // Global is already built here, as members are initialized before the constructor body. The
    // lambda captures the name and the pointer by value, so it does not depend on this object, and
    // nodes added after registration are still seen because the tree is shared.
    hostkit::RegisterComClass(CLASS_CppDefaultFactory, [FileName, global = Global] {
      return ComPtr<rtl::IInterface>(ComPtr<IDefaultFactory>(rtl::MakeInterfaced<TFakeFactory>(FileName, global)));
    });
  }
  // Clears the class id without regard to who registered it, so two of these should not be alive
  // at the same time.
  ~ScopedFakeParser() { hostkit::RegisterComClass(CLASS_CppDefaultFactory, nullptr); }
  ScopedFakeParser(const ScopedFakeParser&) = delete;
  ScopedFakeParser& operator=(const ScopedFakeParser&) = delete;

  // The root is a scope but no class, so it is walked into without adding an entry to the class
  // list.
  const ComPtr<TFakeDecl> Global = rtl::MakeInterfaced<TFakeDecl>(u"", kDeclScope);
};

}  // namespace fakeparser
