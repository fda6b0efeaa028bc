/*
 * Evaluates and assigns binding expressions in a single pass, without building a tree: TLexer
 * hands out one token at a time and TEvaluator computes values while it parses. Precedence comes
 * from the call chain Comparison, Sum, Product, Factor, so 2 + 3 * 4 is 14. PathFrom and
 * FindMember resolve a member path into a TMember, which ReadMember then reads or WriteMember
 * writes. Errors detected here are raised as EEvaluatorError. The lexer only moves forward, so an
 * evaluator serves for one text and one run.
 */
#include "platform/skarrow/bindeval.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "platform/pantil/classes_published.h"
#include "platform/rtl/sysutils.h"
#include "platform/skarrow/bindengine.h"
#include "platform/skarrow/bindscope.h"

namespace skarrow {

namespace {

using pantil::TPropInfo;

String PositionText(std::size_t Position) {
  return u" at position " + IntToStr(static_cast<Integer>(Position + 1));
}

// A Boolean is recognised by its shape: an enumeration whose names are exactly False, then True.
// The order matters, as ReadMember and ToPropValue take 0 for false and 1 for true.
bool IsBooleanProp(const TPropInfo& Prop) {
  return Prop.Kind == pantil::tkEnumeration && Prop.EnumNames.size() == 2 && Prop.EnumNames[0] == "False" &&
         Prop.EnumNames[1] == "True";
}

String ClassNameOf(TPersistent& Object) {
  const pantil::TClassInfo* info = pantil::GetClassInfo(Object);
  return info ? Utf8ToString(info->ClassName) : String(u"an unpublished class");
}

// A scope offers its component's members; a chain of scopes that leads
// back to one of its own is a circular binding.
TPersistent* ThroughScopes(TPersistent* Object) {
  // Scopes passed so far: when A leads to B and B back to A, the second insert of A fails and the
  // error is raised instead of looping forever.
  std::set<TPersistent*> passed;
  while (auto* scope = dynamic_cast<TCustomBindScope*>(Object)) {
    if (!passed.insert(scope).second)
      throw EEvaluatorError(u"Circular binding: scope '" + scope->Name() + u"' leads back to itself");
    Object = scope->Component();
  }
  return Object;
}

// What a member path reaches: an object (possibly null) or, at a scalar
// property, the property of its object.
struct TMember {
  TPersistent* Object = nullptr;
  // Set only for a scalar, so a null Holder means the path reached an object. Holder with a null
  // Prop stands for a component's Name, which FindMember answers without property info.
  TPersistent* Holder = nullptr;
  const TPropInfo* Prop = nullptr;
  String Path;
};

// Follows one step of a path; Path is the part followed already, empty for the first name.
// Published properties are tried first, then Owner, Name and the components FindComponent knows,
// so a published property hides a child component of the same name.
TMember FindMember(TPersistent* Object, const String& Name, const String& Path, std::size_t Position) {
  // A null object may end a path and fails only when a further name follows: Owner resolves here
  // even if null, Owner.Name then raises.
  if (!Object) throw EEvaluatorError(u"'" + Path + u"' is nil" + PositionText(Position));
  Object = ThroughScopes(Object);
  if (!Object)
    throw EEvaluatorError(u"Unknown member '" + Name + u"': the scope has no component" + PositionText(Position));
  const String path = Path.empty() ? Name : Path + u"." + Name;
  if (const pantil::TClassInfo* info = pantil::GetClassInfo(*Object))
    if (const TPropInfo* prop = pantil::GetPropInfo(*info, StringToUtf8(Name))) {
      if (prop->Kind == pantil::tkClass) return {prop->GetObject(*Object), nullptr, nullptr, path};
      return {nullptr, Object, prop, path};
    }
  if (auto* component = dynamic_cast<TComponent*>(Object)) {
    if (SameText(Name, u"Owner")) return {component->Owner(), nullptr, nullptr, path};
    if (SameText(Name, u"Name")) return {nullptr, component, nullptr, path};
    if (TComponent* child = component->FindComponent(Name)) return {child, nullptr, nullptr, path};
  }
  throw EEvaluatorError(u"Unknown member '" + Name + u"' of " + ClassNameOf(*Object) + PositionText(Position));
}

TValue ReadMember(const TMember& Member) {
  // FindMember leaves Prop null beside a Holder only for a component's Name, so the static cast
  // holds. Callers must check Holder first, as an object member has none.
  if (!Member.Prop) return TValue::From(static_cast<TComponent*>(Member.Holder)->Name());
  const TPropInfo& prop = *Member.Prop;
  const Variant value = prop.Get(*Member.Holder);
  switch (prop.Kind) {
    case pantil::tkString:
    case pantil::tkWString:
      return TValue::From(value.AsString());
    case pantil::tkFloat:
      return TValue::From(value.AsDouble());
    case pantil::tkEnumeration:
      if (IsBooleanProp(prop)) return TValue::From(value.AsInt64() != 0);
      return TValue::From(Utf8ToString(prop.EnumNames.at(static_cast<std::size_t>(value.AsInt64()))));
    case pantil::tkInteger:
    case pantil::tkInt64:
    case pantil::tkChar:
      return TValue::From(static_cast<Integer>(value.AsInt64()));
    default:
      throw EEvaluatorError(u"'" + Member.Path + u"' has no value an expression can read");
  }
}

// The property's own type: what a value must be to be written to it.
String TargetTypeName(const TPropInfo& Prop) {
  switch (Prop.Kind) {
    case pantil::tkString:
    case pantil::tkWString:
      return u"string";
    case pantil::tkFloat:
      return u"Double";
    case pantil::tkEnumeration:
      return IsBooleanProp(Prop) ? u"Boolean" : u"string";
    default:
      return u"Integer";
  }
}

// The property's value for Value, or false when Value is not of its kind.
bool ToPropValue(const TPropInfo& Prop, const TValue& Value, Variant& Result) {
  String text;
  Integer whole = 0;
  double number = 0;
  bool truth = false;
  // Result is set only on a true return, so WriteMember can try one candidate after another with
  // the same variable.
  switch (Prop.Kind) {
    case pantil::tkString:
    case pantil::tkWString:
      if (!Value.TryAsString(text)) return false;
      Result = Variant(text);
      return true;
    case pantil::tkFloat:
      if (!Value.TryAsExtended(number)) return false;
      Result = Variant::OfFloat(varDouble, number);
      return true;
    case pantil::tkEnumeration:
      if (IsBooleanProp(Prop)) {
        if (!Value.TryAsBoolean(truth)) return false;
        Result = Variant(static_cast<Integer>(truth));
        return true;
      }
      if (!Value.TryAsString(text)) return false;
      // The name is matched without regard to letter case and its index is written: with the names
      // Left and Right, the text "right" gives 1.
      for (std::size_t i = 0; i < Prop.EnumNames.size(); ++i)
        if (SameText(Utf8ToString(Prop.EnumNames[i]), text)) {
          Result = Variant(static_cast<Integer>(i));
          return true;
        }
      return false;
    case pantil::tkInteger:
    case pantil::tkInt64:
    case pantil::tkChar:
      if (!Value.TryAsInteger(whole)) return false;
      Result = Variant(whole);
      return true;
    default:
      return false;
  }
}

const TBindArtifacts* MethodsOf(TCustomBindingsList* List) {
  return List ? &List->Methods() : nullptr;
}

const TBindArtifacts* ConvertersOf(TCustomBindingsList* List) {
  return List ? &List->OutputConverters() : nullptr;
}

// Value written to Member's property: as it is when of the property's kind,
// else as the first enabled output converter that makes it so.
TValue WriteMember(const TMember& Member, const TValue& Value, TCustomBindingsList* List) {
  if (!Member.Prop || !Member.Prop->Writable())
    throw EEvaluatorError(u"'" + Member.Path + u"' cannot be assigned: it is read-only");
  const TPropInfo& prop = *Member.Prop;
  Variant written;
  TValue converted = Value;
  bool fits = ToPropValue(prop, Value, written);
  const String target = TargetTypeName(prop);
  // Converters are tried in registration order until one fits, and none is called when Value fits
  // as it is. Each gets the original Value, not the output of the one before. The loop runs over a
  // copy of the list, so a change to the registry meanwhile does not disturb it.
  for (const TConverterDescription& converter : TValueRefConverterFactory::GetConverterDescriptions()) {
    if (fits) break;
    if (!converter.Convert || !IsArtifactEnabled(ConvertersOf(List), converter)) continue;
    TValue result;
    // A converter's true is not enough: its result must itself pass ToPropValue, else the next
    // converter is tried.
    if (converter.Convert(Value, target, result) && ToPropValue(prop, result, written)) {
      converted = result;
      fits = true;
    }
  }
  if (!fits)
    throw EEvaluatorError(u"Cannot convert " + (Value.IsEmpty() ? String(u"an empty value") : Value.TypeName()) +
                          u" to " + target + u" for '" + Member.Path + u"'");
  prop.Set(*Member.Holder, written);
  // The value after conversion, not what the property holds once its setter has run.
  return converted;
}

enum class TTokenKind { End, Identifier, String, Integer, Float, Symbol };

struct TToken {
  TTokenKind Kind = TTokenKind::End;
  String Text;
  std::size_t Position = 0;
};

bool IsIdentStart(char16_t C) {
  return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C == u'_';
}

bool IsDigit(char16_t C) {
  return C >= u'0' && C <= u'9';
}

class TLexer {
 public:
  // Reads the first token at once, so a bad first character raises from the constructor. Only a
  // reference is kept: Text must outlive the lexer.
  explicit TLexer(const String& Text) : text_(Text) { Next(); }
  const TToken& Current() const { return current_; }
  // The kind is compared too, since a string literal holding just a parenthesis has the same text
  // as the symbol.
  bool IsSymbol(const char16_t* Symbol) const { return current_.Kind == TTokenKind::Symbol && current_.Text == Symbol; }
  [[noreturn]] void Fail(const String& What) const {
    throw EEvaluatorError(u"Syntax error" + PositionText(current_.Position) + u": " + What);
  }
  void Expect(const char16_t* Symbol) {
    if (!IsSymbol(Symbol)) Fail(u"'" + String(Symbol) + u"' expected");
    Next();
  }
  void Next();

 private:
  // Past the end this answers a null character, which is neither digit, letter nor sign, so Next
  // can look two characters ahead without checking the length.
  char16_t At(std::size_t I) const { return I < text_.size() ? text_[I] : u'\0'; }
  const String& text_;
  std::size_t pos_ = 0;
  TToken current_;
};

void TLexer::Next() {
  while (pos_ < text_.size() &&
         (text_[pos_] == u' ' || text_[pos_] == u'\t' || text_[pos_] == u'\r' || text_[pos_] == u'\n'))
    ++pos_;
  // Serves as the token for the end of the text, and gives Fail its position when the characters
  // ahead turn out to be malformed.
  current_ = {TTokenKind::End, String(), pos_};
  if (pos_ >= text_.size()) return;
  const std::size_t start = pos_;
  const char16_t c = text_[pos_];
  if (IsIdentStart(c)) {
    while (IsIdentStart(At(pos_)) || IsDigit(At(pos_))) ++pos_;
    current_ = {TTokenKind::Identifier, text_.substr(start, pos_ - start), start};
  } else if (IsDigit(c)) {
    bool fraction = false;
    while (IsDigit(At(pos_))) ++pos_;
    // A point belongs to the number only with a digit after it: 1.5 is one Float token, while 1.
    // gives the Integer 1 and then a point symbol.
    if (At(pos_) == u'.' && IsDigit(At(pos_ + 1))) {
      fraction = true;
      for (++pos_; IsDigit(At(pos_));) ++pos_;
    }
    // An exponent needs a digit after its optional sign. In 2e+5 the step of two passes e and +,
    // in 2e10 it passes e and 1, and the loop takes the remaining digits. 2em has no exponent: it
    // gives the Integer 2 and the identifier em.
    if ((At(pos_) == u'e' || At(pos_) == u'E') &&
        (IsDigit(At(pos_ + 1)) || ((At(pos_ + 1) == u'+' || At(pos_ + 1) == u'-') && IsDigit(At(pos_ + 2))))) {
      fraction = true;
      for (pos_ += 2; IsDigit(At(pos_));) ++pos_;
    }
    current_ = {fraction ? TTokenKind::Float : TTokenKind::Integer, text_.substr(start, pos_ - start), start};
  } else if (c == u'\'') {
    String value;
    for (++pos_;; ++pos_) {
      if (pos_ >= text_.size()) {
        current_.Position = start;
        Fail(u"unterminated string");
      }
      if (text_[pos_] == u'\'') {
        // A doubled quote stands for one, so 'it''s' yields it's; a single quote ends the literal.
        if (At(pos_ + 1) != u'\'') break;
        ++pos_;
      }
      value += text_[pos_];
    }
    ++pos_;
    current_ = {TTokenKind::String, value, start};
  } else {
    // Two-character symbols come before the single characters they start with; otherwise <= would
    // be read as < and then =.
    static const char16_t* const symbols[] = {u"<>", u"<=", u">=", u"<", u">", u"=", u"+",
                                              u"-",  u"*",  u"/",  u"(", u")", u",", u"."};
    for (const char16_t* symbol : symbols) {
      const String s(symbol);
      if (text_.substr(pos_, s.size()) == s) {
        pos_ += s.size();
        current_ = {TTokenKind::Symbol, s, start};
        return;
      }
    }
    Fail(u"unexpected character '" + String(1, c) + u"'");
  }
}

// Holds references to the text, through the lexer, and to the context, so both must outlive it.
// Each parsing method returns with Current at the first token it did not use, which is where its
// caller goes on.
class TEvaluator {
 public:
  TEvaluator(const String& Text, const TBindScopeContext& Context) : lexer_(Text), context_(Context) {}

  TValue Whole() {
    if (lexer_.Current().Kind == TTokenKind::End) lexer_.Fail(u"expression expected");
    TValue value = Comparison();
    // Whatever is left over is an error: in 1 2 the 2 is reported, and in 1 < 2 < 3 the second <,
    // as Comparison takes one operator at most.
    if (lexer_.Current().Kind != TTokenKind::End) lexer_.Fail(u"unexpected '" + lexer_.Current().Text + u"'");
    return value;
  }

  // The member a path of the whole text names, for an assignment.
  TMember TargetPath() {
    // A copy is needed, because Next overwrites the token Current refers to.
    const TToken first = lexer_.Current();
    if (first.Kind != TTokenKind::Identifier) lexer_.Fail(u"member path expected");
    lexer_.Next();
    TMember member = PathFrom(first);
    if (lexer_.Current().Kind != TTokenKind::End) lexer_.Fail(u"only a member path can be assigned");
    return member;
  }

 private:
  TValue Comparison();
  TValue Sum();
  TValue Product();
  TValue Factor();
  TValue Call(const TToken& Name);
  // The member of the path that starts with First (read already).
  TMember PathFrom(const TToken& First);
  [[noreturn]] void Mismatch(const TToken& Operator, const TValue& A, const TValue& B) const;
  // A op B for + - * / on numbers: integer while both are integers and the
  // result fits, a quotient always floating.
  TValue Arithmetic(const TToken& Op, const TValue& A, const TValue& B) const;

  TLexer lexer_;
  const TBindScopeContext& context_;
};

void TEvaluator::Mismatch(const TToken& Operator, const TValue& A, const TValue& B) const {
  const auto name = [](const TValue& V) { return V.IsEmpty() ? String(u"an empty value") : V.TypeName(); };
  throw EEvaluatorError(u"Operator '" + Operator.Text + u"' cannot combine " + name(A) + u" and " + name(B) +
                        PositionText(Operator.Position));
}

TValue TEvaluator::Comparison() {
  TValue left = Sum();
  static const char16_t* const comparisons[] = {u"=", u"<>", u"<", u"<=", u">", u">="};
  // IsSymbol compares whole tokens, so the order of this list does not matter.
  for (const char16_t* symbol : comparisons) {
    if (!lexer_.IsSymbol(symbol)) continue;
    const TToken op = lexer_.Current();
    lexer_.Next();
    const TValue right = Sum();
    int order = 0;
    String a, b;
    double x = 0, y = 0;
    bool p = false, q = false;
    // Strings are tried first, then numbers, then Booleans, and the first reading that both sides
    // allow decides. The Boolean reading serves only = and <>; its order of 1 just means unequal.
    if (left.TryAsString(a) && right.TryAsString(b))
      order = a < b ? -1 : b < a ? 1 : 0;
    else if (left.TryAsExtended(x) && right.TryAsExtended(y))
      order = x < y ? -1 : y < x ? 1 : 0;
    else if (left.TryAsBoolean(p) && right.TryAsBoolean(q) && (op.Text == u"=" || op.Text == u"<>"))
      order = p == q ? 0 : 1;
    else
      Mismatch(op, left, right);
    const String& s = op.Text;
    const bool result = s == u"="    ? order == 0
                        : s == u"<>" ? order != 0
                        : s == u"<"  ? order < 0
                        : s == u"<=" ? order <= 0
                        : s == u">"  ? order > 0
                                     : order >= 0;
    return TValue::From(result);
  }
  return left;
}

TValue TEvaluator::Arithmetic(const TToken& Op, const TValue& A, const TValue& B) const {
  Integer i = 0, j = 0;
  double x = 0, y = 0;
  const char16_t o = Op.Text[0];
  if (o == u'/') {
    // Division uses floating numbers even for two integers: 7 / 2 is 3.5.
    if (!A.TryAsExtended(x) || !B.TryAsExtended(y)) Mismatch(Op, A, B);
    if (y == 0) throw EEvaluatorError(u"Division by zero" + PositionText(Op.Position));
    return TValue::From(x / y);
  }
  if (A.TryAsInteger(i) && B.TryAsInteger(j)) {
    // Int64 holds any sum, difference or product of two Integers, so the range check sees the true
    // result: 2147483647 + 1 gives 2147483648 and raises instead of wrapping.
    const Int64 r = o == u'+' ? Int64{i} + j : o == u'-' ? Int64{i} - j : Int64{i} * j;
    if (r < std::numeric_limits<Integer>::min() || r > std::numeric_limits<Integer>::max())
      throw EEvaluatorError(u"Integer overflow" + PositionText(Op.Position));
    return TValue::From(static_cast<Integer>(r));
  }
  if (!A.TryAsExtended(x) || !B.TryAsExtended(y)) Mismatch(Op, A, B);
  return TValue::From(o == u'+' ? x + y : o == u'-' ? x - y : x * y);
}

TValue TEvaluator::Sum() {
  TValue value = Product();
  // The loop groups to the left: 10 - 3 - 2 is (10 - 3) - 2, which is 5.
  while (lexer_.IsSymbol(u"+") || lexer_.IsSymbol(u"-")) {
    const TToken op = lexer_.Current();
    lexer_.Next();
    const TValue right = Product();
    String a, b;
    if (op.Text == u"+" && value.TryAsString(a) && right.TryAsString(b)) {
      value = TValue::From(a + b);
      continue;
    }
    value = Arithmetic(op, value, right);
  }
  return value;
}

TValue TEvaluator::Product() {
  TValue value = Factor();
  while (lexer_.IsSymbol(u"*") || lexer_.IsSymbol(u"/")) {
    const TToken op = lexer_.Current();
    lexer_.Next();
    const TValue right = Factor();
    value = Arithmetic(op, value, right);
  }
  return value;
}

TValue TEvaluator::Factor() {
  const TToken token = lexer_.Current();
  switch (token.Kind) {
    case TTokenKind::String:
      lexer_.Next();
      return TValue::From(token.Text);
    case TTokenKind::Integer: {
      lexer_.Next();
      Integer value = 0;
      if (!TryStrToInt(token.Text, value)) throw EEvaluatorError(u"Integer too large" + PositionText(token.Position));
      return TValue::From(value);
    }
    case TTokenKind::Float: {
      lexer_.Next();
      const double value = std::strtod(StringToUtf8(token.Text).c_str(), nullptr);
      if (!std::isfinite(value)) throw EEvaluatorError(u"Number too large" + PositionText(token.Position));
      return TValue::From(value);
    }
    case TTokenKind::Identifier:
      // Tested before calls and members, so a path cannot start with a member named True or False.
      if (SameText(token.Text, u"True") || SameText(token.Text, u"False")) {
        lexer_.Next();
        return TValue::From(SameText(token.Text, u"True"));
      }
      lexer_.Next();
      if (lexer_.IsSymbol(u"(")) return Call(token);
      {
        const TMember member = PathFrom(token);
        if (!member.Holder) throw EEvaluatorError(u"'" + member.Path + u"' is an object, not a value");
        return ReadMember(member);
      }
    case TTokenKind::Symbol:
      if (token.Text == u"(") {
        lexer_.Next();
        TValue value = Comparison();
        lexer_.Expect(u")");
        return value;
      }
      if (token.Text == u"-") {
        lexer_.Next();
        // Recursing into Factor makes the minus bind tighter than * and /, and lets it be
        // repeated: -2 * 3 is (-2) * 3.
        const TValue operand = Factor();
        Integer i = 0;
        double x = 0;
        if (operand.TryAsInteger(i)) {
          // The negative range reaches one further than the positive, so the negation of
          // -2147483648 does not fit an Integer.
          if (i == std::numeric_limits<Integer>::min())
            throw EEvaluatorError(u"Integer overflow" + PositionText(token.Position));
          return TValue::From(-i);
        }
        if (operand.TryAsExtended(x)) return TValue::From(-x);
        throw EEvaluatorError(u"Operator '-' cannot negate " + operand.TypeName() + PositionText(token.Position));
      }
      lexer_.Fail(u"unexpected '" + token.Text + u"'");
    case TTokenKind::End:
      lexer_.Fail(u"operand expected");
  }
  return TValue();
}

TMember TEvaluator::PathFrom(const TToken& First) {
  if (!context_.Scope)
    throw EEvaluatorError(u"Unknown member '" + First.Text + u"': the expression has no scope" +
                          PositionText(First.Position));
  // The empty Path marks the first name, looked up in the scope itself. For Panel.Caption, Panel
  // gives an object and the loop then looks Caption up in it.
  TMember member = FindMember(context_.Scope, First.Text, String(), First.Position);
  while (lexer_.IsSymbol(u".")) {
    lexer_.Next();
    const TToken name = lexer_.Current();
    if (name.Kind != TTokenKind::Identifier) lexer_.Fail(u"member name expected");
    if (member.Holder) throw EEvaluatorError(u"'" + member.Path + u"' has no members" + PositionText(name.Position));
    lexer_.Next();
    member = FindMember(member.Object, name.Text, member.Path, name.Position);
  }
  return member;
}

// Entered with the opening parenthesis as the current token. Arguments are evaluated left to right
// before the method is looked up, so an error in an argument is raised ahead of one about an
// unknown method.
TValue TEvaluator::Call(const TToken& Name) {
  lexer_.Next();
  std::vector<TValue> args;
  if (!lexer_.IsSymbol(u")"))
    for (;;) {
      args.push_back(Comparison());
      if (!lexer_.IsSymbol(u",")) break;
      lexer_.Next();
    }
  lexer_.Expect(u")");
  for (const TMethodDescription& method : TBindingMethodsFactory::GetRegisteredMethods()) {
    // A disabled method is passed over like one with another identifier, so calling it raises the
    // unknown method error.
    if (!SameText(method.ID, Name.Text) || !IsArtifactEnabled(MethodsOf(context_.BindingsList), method)) continue;
    if (!method.Invoke)
      throw EEvaluatorError(u"Method '" + Name.Text + u"' cannot be called" + PositionText(Name.Position));
    return method.Invoke(args);
  }
  throw EEvaluatorError(u"Unknown method '" + Name.Text + u"'" + PositionText(Name.Position));
}

}  // namespace

TValue EvaluateBindExpression(const String& Expression, const TBindScopeContext& Context) {
  return TEvaluator(Expression, Context).Whole();
}

TValue AssignBindExpression(const String& Target, const TBindScopeContext& Context, const TValue& Value) {
  return WriteMember(TEvaluator(Target, Context).TargetPath(), Value, Context.BindingsList);
}

}  // namespace skarrow
