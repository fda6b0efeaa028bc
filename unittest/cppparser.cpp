/*
 * Presents the classes and methods of a C++ source as a tree of interface objects. The parser
 * obtains a factory, parses the named file and hands its symbol manager to a unit object, which
 * leads to the class collection, then to each class's methods and their texts. The class and
 * method lists are built on first request and kept, so later calls meet the same objects with
 * their enabled state. Inside, failed calls raise through OleCheck, and SafeCall turns that into a
 * result code at the interface methods that walk or query declarations.
 */
#include "unittest/cppparser.h"

#include <map>

#include "platform/hostkit/core/comclasses.h"

namespace probewiz {

namespace {

// T is deduced from the getter's out parameter, so the one helper reads both names and flags; a
// failed getter raises, and the blank value is never returned.
template <typename T>
T DeclValue(const ComPtr<ICppDeclaration>& Decl, HResult (ICppDeclaration::*Getter)(T&)) {
  T value{};
  OleCheck(((*Decl).*Getter)(value));
  return value;
}

ComPtr<ICppDeclaration> DeclarationAt(const ComPtr<IScope>& Scope, Integer Index) {
  ComPtr<ICppDeclaration> decl;
  OleCheck(Scope->GetDeclaration(Index, decl));
  return decl;
}

Integer DeclarationCount(const ComPtr<IScope>& Scope) {
  Integer count = 0;
  OleCheck(Scope->GetDeclarationCount(count));
  return count;
}

// The entry Index of List as the collection's item interface.
template <typename I, typename T>
HResult ItemOf(const std::vector<ComPtr<T>>& List, Integer Index, ComPtr<I>& Value) {
  // Valid indexes run from 0 to size minus 1: a list of three takes 0, 1 and 2. On failure Value
  // is left untouched, which is why the callers null it first.
  if (Index < 0 || Index >= static_cast<Integer>(List.size())) return rtl::E_FAIL;
  Value = List[static_cast<std::size_t>(Index)].template Query<I>();
  return rtl::S_OK;
}

}  // namespace

HResult TCppUnitParser::ParseUnit(const String& FileName, ComPtr<IUnitTestUnit>& Unit) {
  Unit = nullptr;
  return SafeCall([&] {
    // Stored only once creation has succeeded, so after a failure the next call tries again.
    if (!FDefaultFactory) {
      void* factory = nullptr;
      OleCheck(hostkit::CoCreateInstance(CLASS_CppDefaultFactory, IDefaultFactory::IID, &factory));
      // Attach takes over the reference that creation already counted; adding another would leak
      // the factory.
      FDefaultFactory = ComPtr<IDefaultFactory>::Attach(static_cast<IDefaultFactory*>(factory));
    }
    ComPtr<ICPPFile> file;
    OleCheck(FDefaultFactory->GetCppFile(FileName, file));
    // Having no file object is not treated as a failure: Unit stays null, so callers must test it
    // as well as the result.
    if (!file) return;
    OleCheck(file->Parse());
    ComPtr<ISymbolManager> symbols;
    OleCheck(file->GetSymbolManager(symbols));
    Unit = rtl::MakeInterfaced<TUnitTestUnit>(symbols);
  });
}

HResult TTestableCodeObject::Get_Name(String& Value) {
  Value = FName;
  return rtl::S_OK;
}

HResult TTestableCodeObject::Get_Enabled(WordBool& Value) {
  // COM's true is -1, all bits set; the setter accepts any non-zero value.
  Value = FEnabled ? -1 : 0;
  return rtl::S_OK;
}

HResult TTestableCodeObject::Set_Enabled(WordBool Value) {
  FEnabled = Value != 0;
  return rtl::S_OK;
}

TMethodDecl::TMethodDecl(const ComPtr<ICppDeclaration>& Method, const String& Name)
    : TDispatchStub(Name, true), FMethod(Method) {}

HResult TMethodDecl::Get_Parameters(ComPtr<rtl::IInterface>& Value) {
  Value = nullptr;
  return rtl::S_OK;
}

String TMethodDecl::ReturnType() {
  // A separate flag marks the text as fetched, because an empty return type is also a valid
  // answer. It is set after the check, so a failed fetch is repeated.
  if (!FHasReturnType) {
    OleCheck(FMethod->GetText(kTextReturnType, FReturnType));
    FHasReturnType = true;
  }
  return FReturnType;
}

HResult TMethodDecl::Get_ReturnType(String& Value) {
  Value.clear();
  return SafeCall([&] { Value = ReturnType(); });
}

HResult TMethodDecl::Get_OverloadIndex(Integer& Value) {
  Value = FOverloadIndex;
  return rtl::S_OK;
}

HResult TMethodDecl::Get_Signature(String& Value) {
  Value.clear();
  return SafeCall([&] {
    if (!FHasSignature) {
      OleCheck(FMethod->GetText(kTextAfterName, FSignature));
      FHasSignature = true;
    }
    // With return type "int", name "Add" and following text "(int a)" this gives "int Add(int a)".
    Value = ReturnType() + u" " + FName + FSignature;
  });
}

const std::vector<ComPtr<TMethodDecl>>& TMethodDeclCollection::Methods() {
  if (FMethodColl) return *FMethodColl;
  // Filled locally and stored in FMethodColl only at the end, so a failure midway leaves no
  // partial list behind.
  auto list = std::make_unique<std::vector<ComPtr<TMethodDecl>>>();
  std::map<String, Integer> occurrences;
  const Integer n = DeclarationCount(FClass);
  for (Integer i = 0; i < n; ++i) {
    const ComPtr<ICppDeclaration> decl = DeclarationAt(FClass, i);
    WordBool passes = 0;
    OleCheck(decl->PassesFilter(kMethodFilter, passes));
    if (!passes) continue;
    const String name = DeclValue(decl, &ICppDeclaration::GetName);
    ++occurrences[name];
    list->push_back(rtl::MakeInterfaced<TMethodDecl>(decl, name));
  }
  // Only repeated names stay, so a method with a unique name keeps its initial index; with no
  // overloads the map is empty and the loop below does not run.
  std::erase_if(occurrences, [](const auto& Entry) { return Entry.second == 1; });
  // Overloads count from 1 in declaration order.
  for (auto it = list->rbegin(); it != list->rend() && !occurrences.empty(); ++it) {
    // Going backwards, the remaining count is itself the index: of three methods named Add the
    // last gets 3, then 2, then 1.
    const auto found = occurrences.find((*it)->GetName());
    if (found == occurrences.end()) continue;
    (*it)->SetOverloadIndex(found->second--);
  }
  FMethodColl = std::move(list);
  return *FMethodColl;
}

HResult TMethodDeclCollection::Get_Count(Integer& Value) {
  Value = 0;
  return SafeCall([&] { Value = static_cast<Integer>(Methods().size()); });
}

HResult TMethodDeclCollection::Get_Item(Integer Index, ComPtr<IMethodDecl>& Value) {
  Value = nullptr;
  // Two outcomes are kept apart: walk tells whether building the list failed, result whether the
  // index was in range. A build failure takes precedence.
  HResult result = rtl::S_OK;
  const HResult walk = SafeCall([&] { result = ItemOf(Methods(), Index, Value); });
  return walk < 0 ? walk : result;
}

TClassDecl::TClassDecl(const ComPtr<IScope>& Class, const String& Name) : TDispatchStub(Name, false), FClass(Class) {
  Integer members = 0;
  // Counts with the same filter the method collection applies. A failure here raises out of the
  // constructor and so abandons the class list being built.
  OleCheck(FClass->GetMemberCount(kMethodFilter, members));
  // A class without testable methods starts unticked.
  FEnabled = members > 0;
}

HResult TClassDecl::Get_ClassNamespace(String& Value) {
  Value.clear();
  return SafeCall([&] { OleCheck(FClass.As<IBaseDecl>()->GetNamespace(Value)); });
}

HResult TClassDecl::Get_Methods(ComPtr<IMethodDeclCollection>& Value) {
  if (!FMethodColl) FMethodColl = rtl::MakeInterfaced<TMethodDeclCollection>(FClass);
  Value = FMethodColl;
  return rtl::S_OK;
}

TClassDeclCollection::TClassDeclCollection(const ComPtr<ISymbolManager>& SymbolManager) {
  OleCheck(SymbolManager->GetGlobalScope(FScope));
}

void TClassDeclCollection::Walk(const ComPtr<IScope>& Scope, std::vector<ComPtr<TClassDecl>>& List) {
  // Scopes nest as deep as the source nests them: the walk keeps its own
  // stack of the scopes it is in, in declaration order, not the call stack.
  struct TFrame {
    ComPtr<IScope> Scope;
    Integer Next;
    Integer Count;
  };
  std::vector<TFrame> open{{Scope, 0, DeclarationCount(Scope)}};
  while (!open.empty()) {
    TFrame& frame = open.back();
    if (frame.Next == frame.Count) {
      open.pop_back();
      continue;
    }
    // Next advances before any push, so the scope resumes at its following declaration. The push
    // below may move the frames in memory, so frame must not be used after it.
    const ComPtr<ICppDeclaration> decl = DeclarationAt(frame.Scope, frame.Next++);
    const Integer flags = DeclValue(decl, &ICppDeclaration::GetFlags);
    // A skipped declaration is dropped with everything inside it, whereas one flagged as not
    // listed is only left out itself and its scope is still walked.
    if (flags & kDeclSkipped) continue;
    if (!(flags & kDeclNotListed) && (flags & (kDeclClass | kDeclStruct)))
      List.push_back(rtl::MakeInterfaced<TClassDecl>(decl.As<IScope>(), DeclValue(decl, &ICppDeclaration::GetName)));
    if (flags & kDeclScope) {
      const auto inner = decl.As<IScope>();
      // The inner scope is finished before the outer one goes on: A containing B, followed by C,
      // is listed as A, B, C.
      open.push_back({inner, 0, DeclarationCount(inner)});
    }
  }
}

const std::vector<ComPtr<TClassDecl>>& TClassDeclCollection::Classes() {
  if (!FClassColl) {
    auto list = std::make_unique<std::vector<ComPtr<TClassDecl>>>();
    Walk(FScope, *list);
    FClassColl = std::move(list);
  }
  return *FClassColl;
}

HResult TClassDeclCollection::Get_Count(Integer& Value) {
  Value = 0;
  return SafeCall([&] { Value = static_cast<Integer>(Classes().size()); });
}

HResult TClassDeclCollection::Get_Item(Integer Index, ComPtr<IClassDecl>& Value) {
  Value = nullptr;
  HResult result = rtl::S_OK;
  const HResult walk = SafeCall([&] { result = ItemOf(Classes(), Index, Value); });
  return walk < 0 ? walk : result;
}

HResult TNamespaceImportCollection::Get_Count(Integer& Value) {
  Value = 0;
  return rtl::S_OK;
}

// Succeeds with null for every index, unlike the class and method collections, which fail outside
// their range.
HResult TNamespaceImportCollection::Get_Item(Integer, ComPtr<rtl::IInterface>& Value) {
  Value = nullptr;
  return rtl::S_OK;
}

HResult TUnitTestUnit::Get_Classes(ComPtr<IClassDeclCollection>& Value) {
  Value = nullptr;
  return SafeCall([&] {
    // Created inside SafeCall because the collection's constructor fetches the global scope and
    // raises when that fails.
    if (!FClassColl) FClassColl = rtl::MakeInterfaced<TClassDeclCollection>(FSymbolManager);
    Value = FClassColl;
  });
}

HResult TUnitTestUnit::Get_Imports(ComPtr<INamespaceImportCollection>& Value) {
  if (!FNamespaceColl) FNamespaceColl = rtl::MakeInterfaced<TNamespaceImportCollection>();
  Value = FNamespaceColl;
  return rtl::S_OK;
}

ComPtr<ICppUnitParser> GetCppUnitParser() {
  return rtl::MakeInterfaced<TCppUnitParser>();
}

}  // namespace probewiz
