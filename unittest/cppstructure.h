// The host's C++ structure parser as the package uses it: an outside COM
// server that reads a C++ file into scopes and declarations. Every operation
// answers a status code; comments give each one's slot in the server's
// tables (its interfaces are dual: 3 to 6 are the dispatch operations).
#pragma once

#include "unittest/unittestintf.h"

namespace probewiz {

// The class of the parser's factory.
inline constexpr rtl::TGUID CLASS_CppDefaultFactory = rtl::GUID("{3F3B441C-8C96-453F-AEB4-25CFED615CCB}");

// Flag bits of a declaration.
inline constexpr Integer kDeclSkipped = 0x1;      // passed over with all inside it
inline constexpr Integer kDeclClass = 0x4;        // class-like
inline constexpr Integer kDeclStruct = 0x10;      // class-like
inline constexpr Integer kDeclScope = 0x200;      // its own declarations are walked too
inline constexpr Integer kDeclNotListed = 0x400;  // kept out of the class list
// The members the package offers as testable methods.
inline constexpr Integer kMethodFilter = 0x28000000;

// The text kinds of a declaration.
inline constexpr Integer kTextAfterName = 1;
inline constexpr Integer kTextReturnType = 2;

struct ICppDeclaration;

struct IScope : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{01D92ABB-C68B-45AA-965B-BAD139E29909}");
  using Inherited = win::IDispatch;
  virtual HResult GetDeclarationCount(Integer& Value) = 0;                            // 19
  virtual HResult GetDeclaration(Integer Index, ComPtr<ICppDeclaration>& Value) = 0;  // 20
  virtual HResult GetMemberCount(Integer Filter, Integer& Value) = 0;                 // 21

 protected:
  ~IScope() = default;
};

// A declaration as a scope hands it out; a class-like or scope declaration
// also answers IScope.
struct ICppDeclaration : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{A6C1F0D2-7E34-4B9A-8D51-3C2B9E7F6A18}");
  using Inherited = win::IDispatch;
  virtual HResult GetName(String& Value) = 0;                         // 7
  virtual HResult GetFlags(Integer& Value) = 0;                       // 11
  virtual HResult PassesFilter(Integer Filter, WordBool& Value) = 0;  // 15
  virtual HResult GetText(Integer Kind, String& Value) = 0;           // 25

 protected:
  ~ICppDeclaration() = default;
};

struct IBaseDecl : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{0638CD10-FB65-4D89-A568-58C9B22836BB}");
  using Inherited = win::IDispatch;
  virtual HResult GetNamespace(String& Value) = 0;  // 9

 protected:
  ~IBaseDecl() = default;
};

struct ISymbolManager : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{AF72B65F-B549-4570-A9D9-517B7EB874EA}");
  using Inherited = win::IDispatch;
  virtual HResult GetGlobalScope(ComPtr<IScope>& Value) = 0;  // 11

 protected:
  ~ISymbolManager() = default;
};

struct ICPPFile : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{755A8C12-66F6-4CBF-BF94-BC705ABFF910}");
  using Inherited = win::IDispatch;
  virtual HResult Parse() = 0;                                          // 10
  virtual HResult GetSymbolManager(ComPtr<ISymbolManager>& Value) = 0;  // 11

 protected:
  ~ICPPFile() = default;
};

struct IDefaultFactory : win::IDispatch {
  static constexpr rtl::TGUID IID = rtl::GUID("{824A1420-8BB6-4F48-9D76-81B128314140}");
  using Inherited = win::IDispatch;
  // Null when the file is not available.
  virtual HResult GetCppFile(const String& FileName, ComPtr<ICPPFile>& Value) = 0;  // 8

 protected:
  ~IDefaultFactory() = default;
};

}  // namespace probewiz
