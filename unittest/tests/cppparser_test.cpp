/*
 * Drives the unit parser from GetCppUnitParser against declaration trees built in memory, so no
 * real C++ source is read. A test first creates a ScopedFakeParser, which registers the fake
 * factory for one file name, then hangs declarations under its Global node, parses and reads the
 * result back through the unit's class and method collections. The parser object must stay alive
 * while this happens, since its destructor clears the registration. The helpers at the top carry
 * out the reading steps, so that the tests compare plain lists of names and numbers.
 */
#include "unittest/cppparser.h"

#include <gtest/gtest.h>

#include "platform/rtl/utf8.h"
#include "unittest/tests/fakeparser.h"

namespace probewiz {
namespace {

using fakeparser::ScopedFakeParser;
using fakeparser::TFakeDecl;

// The fake factory delivers a file for exactly this name, so tests that expect a unit must parse
// this constant.
const String kFile = u"/src/unit.hpp";

// S_OK is demanded even where no unit comes out: a file that is not delivered counts as success
// with a null unit. A test that expects an error status has to call ParseUnit itself.
ComPtr<IUnitTestUnit> Parse(const String& FileName) {
  ComPtr<IUnitTestUnit> unit;
  EXPECT_EQ(GetCppUnitParser()->ParseUnit(FileName, unit), rtl::S_OK);
  return unit;
}

ComPtr<IClassDeclCollection> ClassesOf(const ComPtr<IUnitTestUnit>& Unit) {
  ComPtr<IClassDeclCollection> classes;
  EXPECT_EQ(Unit->Get_Classes(classes), rtl::S_OK);
  return classes;
}

// Queries ITestableCodeObject from whatever it is given, so the same helper serves class and
// method declarations.
String NameOf(const ComPtr<rtl::IInterface>& Object) {
  String name;
  OleCheck(Object.As<ITestableCodeObject>()->Get_Name(name));
  return name;
}

// "Name:Enabled" of each class, in list order.
std::vector<std::string> ClassList(const ComPtr<IClassDeclCollection>& Classes) {
  Integer count = 0;
  OleCheck(Classes->Get_Count(count));
  std::vector<std::string> names;
  for (Integer i = 0; i < count; ++i) {
    ComPtr<IClassDecl> item;
    OleCheck(Classes->Get_Item(i, item));
    WordBool enabled = 0;
    OleCheck(item.As<ITestableCodeObject>()->Get_Enabled(enabled));
    names.push_back(rtl::StringToUtf8(NameOf(item)) + (enabled ? ":on" : ":off"));
  }
  return names;
}

// ClassIndex is the zero-based position in the flattened pre-order list, not among the children of
// one scope.
ComPtr<IMethodDeclCollection> MethodsOf(const ComPtr<IUnitTestUnit>& Unit, Integer ClassIndex) {
  ComPtr<IClassDecl> item;
  OleCheck(ClassesOf(Unit)->Get_Item(ClassIndex, item));
  ComPtr<IMethodDeclCollection> methods;
  OleCheck(item->Get_Methods(methods));
  return methods;
}

TEST(CppUnitParserTest, AFileTheHostDoesNotDeliverGivesNoUnit) {
  ScopedFakeParser parser(kFile);
  EXPECT_FALSE(Parse(u"/src/other.hpp"));
}

// Deliberately creates no ScopedFakeParser. When other tests ran before it in the same process, it
// relies on their destructors having cleared the registered factory.
TEST(CppUnitParserTest, WithoutTheHostParserParsingFails) {
  ComPtr<IUnitTestUnit> unit;
  EXPECT_EQ(GetCppUnitParser()->ParseUnit(kFile, unit), hostkit::REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(unit);
}

// A class is listed before the classes inside it, hence C before D. The classes expected as
// enabled, A and C, are those given a method; the ones without start disabled.
TEST(CppUnitParserTest, ClassesAreListedInPreOrderAsTheirFlagsSay) {
  ScopedFakeParser parser(kFile);
  parser.Global->Add(u"A", kDeclClass)->AddMethod(u"Run");
  parser.Global->Add(u"N", kDeclScope)->Add(u"B", kDeclStruct);
  const auto c = parser.Global->Add(u"C", kDeclClass | kDeclScope);
  c->AddMethod(u"Go");
  c->Add(u"D", kDeclClass);
  // A skipped declaration takes its whole subtree with it, so E is missing too. X below is merely
  // not listed: it is left out itself, but its nested F still appears.
  parser.Global->Add(u"Hidden", kDeclSkipped | kDeclScope)->Add(u"E", kDeclClass);
  parser.Global->Add(u"X", kDeclClass | kDeclNotListed | kDeclScope)->Add(u"F", kDeclStruct);
  parser.Global->Add(u"G", kDeclClass);

  EXPECT_EQ(ClassList(ClassesOf(Parse(kFile))),
            (std::vector<std::string>{"A:on", "B:off", "C:on", "D:off", "F:off", "G:off"}));
}

// A name that occurs once gets 0, a repeated one counts from 1. Run, Stop, Run, Run, run therefore
// gives 1, 0, 2, 3, 0: the first Run is 1 only because others follow it, and run is a different
// name.
TEST(CppUnitParserTest, OverloadsAreNumberedInDeclarationOrderAndNamesKeepTheirCase) {
  ScopedFakeParser parser(kFile);
  const auto cls = parser.Global->Add(u"T", kDeclClass);
  for (const char16_t* name : {u"Run", u"Stop", u"Run", u"Run", u"run"}) cls->AddMethod(name);
  // Not marked as a method, so it must not pass the method filter; were it listed, a sixth number
  // would show up in the result.
  cls->Add(u"Field", 0);

  const auto methods = MethodsOf(Parse(kFile), 0);
  Integer count = 0;
  ASSERT_EQ(methods->Get_Count(count), rtl::S_OK);
  std::vector<Integer> overloads;
  for (Integer i = 0; i < count; ++i) {
    ComPtr<IMethodDecl> method;
    OleCheck(methods->Get_Item(i, method));
    // The new element is passed by reference as the out parameter, so each call fills the slot
    // just appended.
    OleCheck(method->Get_OverloadIndex(overloads.emplace_back()));
  }
  EXPECT_EQ(overloads, (std::vector<Integer>{1, 0, 2, 3, 0}));
}

TEST(CppUnitParserTest, SignatureIsReturnTypeBlankNameAndTheTextAfterIt) {
  ScopedFakeParser parser(kFile);
  parser.Global->Add(u"T", kDeclClass)->AddMethod(u"Sum", u"int", u"(int a, int b) const");
  ComPtr<IMethodDecl> method;
  const auto methods = MethodsOf(Parse(kFile), 0);
  OleCheck(methods->Get_Item(0, method));
  String signature, returnType;
  OleCheck(method->Get_Signature(signature));
  OleCheck(method->Get_ReturnType(returnType));
  EXPECT_EQ(signature, u"int Sum(int a, int b) const");
  EXPECT_EQ(returnType, u"int");
  EXPECT_EQ(method.As<ICppMethodDecl>()->GetName(), u"Sum");
  ComPtr<rtl::IInterface> parameters;
  // Parameters are answered with success and a null object; callers get the parameter text from
  // the signature only.
  EXPECT_EQ(method->Get_Parameters(parameters), rtl::S_OK);
  EXPECT_FALSE(parameters);
}

// Neither collection is asked for its count first, so Get_Item has to fill the collection by
// itself.
TEST(CppUnitParserTest, ItemsCanBeAskedForBeforeTheCount) {
  ScopedFakeParser parser(kFile);
  parser.Global->Add(u"T", kDeclClass)->AddMethod(u"Run");
  const auto unit = Parse(kFile);
  ComPtr<IClassDecl> item;
  ASSERT_EQ(ClassesOf(unit)->Get_Item(0, item), rtl::S_OK);
  EXPECT_EQ(NameOf(item), u"T");
  ComPtr<IMethodDeclCollection> methods;
  OleCheck(item->Get_Methods(methods));
  ComPtr<IMethodDecl> method;
  ASSERT_EQ(methods->Get_Item(0, method), rtl::S_OK);
  EXPECT_EQ(NameOf(method), u"Run");
  // Index 1 is one past the single method. The variable still holds Run from the call before, so
  // the check after this one proves that a failed Get_Item clears its output.
  EXPECT_EQ(methods->Get_Item(1, method), rtl::E_FAIL);
  EXPECT_FALSE(method);
}

TEST(CppUnitParserTest, AFailedWalkIsWalkedAgainRatherThanAnsweredAsComplete) {
  ScopedFakeParser parser(kFile);
  parser.Global->Add(u"A", kDeclClass);
  // The first GetFlags on B fails and later ones succeed, which breaks off the first walk with A
  // already passed.
  parser.Global->Add(u"B", kDeclClass)->FailFlagsOnce = 1;
  const auto classes = ClassesOf(Parse(kFile));
  // Starts at -1 so that the 0 expected below shows the failing call really wrote the output.
  Integer count = -1;
  EXPECT_EQ(classes->Get_Count(count), rtl::E_FAIL);
  EXPECT_EQ(count, 0);
  // The second walk has to start from nothing: keeping A from the broken one would list it twice,
  // and treating that walk as finished would lose B.
  EXPECT_EQ(ClassList(classes), (std::vector<std::string>{"A:off", "B:off"}));
}

TEST(CppUnitParserTest, ClassesOfDeeplyNestedScopesAreFoundInDeclarationOrder) {
  ScopedFakeParser parser(kFile);
  // 50,000 scopes one inside the other, a class at the bottom and one after.
  std::vector<ComPtr<fakeparser::TFakeDecl>> chain{parser.Global};
  // Deep enough that a walk using one call frame per scope could exhaust the stack. The chain also
  // keeps its own reference to every level, so clearing a parent's children at the end frees no
  // node that still has children.
  for (int i = 0; i < 50000; ++i) chain.push_back(chain.back()->Add(u"N", kDeclScope));
  chain.back()->Add(u"Deep", kDeclClass);
  parser.Global->Add(u"After", kDeclClass);
  EXPECT_EQ(ClassList(ClassesOf(Parse(kFile))), (std::vector<std::string>{"Deep:off", "After:off"}));
  // Taken apart from the bottom, so that freeing the fake does not recurse.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Children.clear();
}

TEST(CppUnitParserTest, ImportsAreEmptyAndDispatchIsNotOffered) {
  ScopedFakeParser parser(kFile);
  parser.Global->Add(u"T", kDeclClass)->AddMethod(u"Run");
  const auto unit = Parse(kFile);
  ComPtr<INamespaceImportCollection> imports;
  OleCheck(unit->Get_Imports(imports));
  Integer count = -1;
  EXPECT_EQ(imports->Get_Count(count), rtl::S_OK);
  EXPECT_EQ(count, 0);
  ComPtr<rtl::IInterface> import;
  // Even index 0 of the empty list is answered with S_OK, unlike the method collection, which
  // fails past its end.
  EXPECT_EQ(imports->Get_Item(0, import), rtl::S_OK);

  ComPtr<IClassDecl> item;
  OleCheck(ClassesOf(unit)->Get_Item(0, item));
  ComPtr<IMethodDecl> method;
  OleCheck(MethodsOf(unit, 0)->Get_Item(0, method));
  for (const ComPtr<win::IDispatch>& object :
       {ComPtr<win::IDispatch>(unit.As<win::IDispatch>()), item.As<win::IDispatch>(), method.As<win::IDispatch>()}) {
    win::UINT n = 0;
    EXPECT_EQ(object->GetTypeInfoCount(&n), rtl::E_NOTIMPL);
    EXPECT_EQ(object->Invoke(0, rtl::IInterface::IID, 0, 0, nullptr, nullptr, nullptr, nullptr), rtl::E_NOTIMPL);
  }
}

TEST(CppUnitParserTest, TickingAndNamespaceOfAClass) {
  ScopedFakeParser parser(kFile);
  const auto decl = parser.Global->Add(u"T", kDeclClass);
  // Add returns the node that sits in the tree, so setting it afterwards still reaches the parser.
  decl->Namespace = u"app::core";
  ComPtr<IClassDecl> item;
  OleCheck(ClassesOf(Parse(kFile))->Get_Item(0, item));
  String ns;
  OleCheck(item->Get_ClassNamespace(ns));
  EXPECT_EQ(ns, u"app::core");
  const auto tick = item.As<ITestableCodeObject>();
  // Any nonzero value counts as true and must read back as -1, the COM form of true, not as the 7
  // that was stored.
  OleCheck(tick->Set_Enabled(7));
  WordBool enabled = 0;
  OleCheck(tick->Get_Enabled(enabled));
  EXPECT_EQ(enabled, -1);
}

}  // namespace
}  // namespace probewiz
