/*
 * Describes the library's component classes to the class registry, so that their properties can be
 * read and set by name and their objects created from a class description. Small templates turn
 * accessor pairs into property records, and one long function registers the classes from the roots
 * down, since a class needs its parent's record. This happens once, on the first call of a public
 * function below; the stored record of TControl doubles as the mark that it has been done.
 */
#include "platform/pantil/stdclasses.h"

#include <utility>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/appevnts.h"
#include "platform/pantil/buttons.h"
#include "platform/pantil/checklst.h"
#include "platform/pantil/classes_registry.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/comctrls_progressbar.h"
#include "platform/pantil/comctrls_updown.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/dialogs_font.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/forms_scrollbox.h"
#include "platform/pantil/grids_stringgrid.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/menus.h"
#include "platform/pantil/stdctrls.h"
#include "platform/pantil/stdctrls_lists.h"
#include "platform/pantil/stdctrls_memo.h"
#include "platform/pantil/typinfo.h"
#include "platform/rtl/sysutils.h"

namespace pantil {

namespace {

// The position of a name is its ordinal: a bool cast to an integer gives 0 for "False" and 1 for
// "True".
const std::vector<std::string> kBoolean = {"False", "True"};

// An integer, enumeration or Boolean property read and written through the
// accessors of class T.
template <class T, class V, class S>
TPropInfo Ordinal(std::string Name, V (T::*Get)() const, void (S::*Set)(V), TTypeKind Kind = tkInteger,
                  std::string TypeName = {}, std::vector<std::string> Names = {}) {
  // Getter and setter have separate class parameters because the type of a member pointer names
  // the class that declares the method, and the two may be declared at different levels of the
  // hierarchy.
  TPropInfo prop;
  prop.Name = std::move(Name);
  prop.Kind = Kind;
  prop.TypeName = std::move(TypeName);
  prop.EnumNames = std::move(Names);
  // A bool accessor gets these names whatever the caller passed, which is why Boolean below hands
  // over none.
  if (std::is_same_v<V, bool>) prop.EnumNames = kBoolean;
  // The closures hold just the member pointer and receive the object on each call. The cast is
  // unchecked, so Obj must really be of the class the property was published for.
  prop.Get = [Get](TPersistent& Obj) {
    // Integers, enumerations, colors and Booleans all travel as varInt64; the setter casts the
    // number back to the accessor's own type.
    return Variant::OfInteger(varInt64, static_cast<Int64>((static_cast<T&>(Obj).*Get)()));
  };
  prop.Set = [Set](TPersistent& Obj, const Variant& Value) {
    (static_cast<S&>(Obj).*Set)(static_cast<V>(Value.AsInt64()));
  };
  return prop;
}

template <class T, class V>
TPropInfo Boolean(std::string Name, V (T::*Get)() const, void (T::*Set)(V)) {
  return Ordinal(std::move(Name), Get, Set, tkEnumeration);
}

template <class T, class S>
TPropInfo Text(std::string Name, const String& (T::*Get)() const, void (S::*Set)(const String&)) {
  TPropInfo prop;
  prop.Name = std::move(Name);
  prop.Kind = tkString;
  prop.Get = [Get](TPersistent& Obj) { return Variant((static_cast<T&>(Obj).*Get)()); };
  prop.Set = [Set](TPersistent& Obj, const Variant& Value) { (static_cast<S&>(Obj).*Set)(Value.AsString()); };
  return prop;
}

template <class T>
std::function<TComponent*(TComponent*)> Factory() {
  return [](TComponent* Owner) -> TComponent* { return new T(Owner); };
}

struct TCursorName {
  TCursor Cursor;
  const char16_t* Name;
};

// Serves both directions of the TCursor conversion below, so a cursor added here can be read and
// written by name at once.
constexpr TCursorName kCursorNames[] = {
    {crDefault, u"crDefault"},     {crNone, u"crNone"},           {crArrow, u"crArrow"},
    {crCross, u"crCross"},         {crIBeam, u"crIBeam"},         {crSizeNESW, u"crSizeNESW"},
    {crSizeNS, u"crSizeNS"},       {crSizeNWSE, u"crSizeNWSE"},   {crSizeWE, u"crSizeWE"},
    {crUpArrow, u"crUpArrow"},     {crHourGlass, u"crHourGlass"}, {crDrag, u"crDrag"},
    {crNoDrop, u"crNoDrop"},       {crHSplit, u"crHSplit"},       {crVSplit, u"crVSplit"},
    {crMultiDrag, u"crMultiDrag"}, {crSQLWait, u"crSQLWait"},     {crNo, u"crNo"},
    {crAppStart, u"crAppStart"},   {crHelp, u"crHelp"},           {crHandPoint, u"crHandPoint"},
    {crSizeAll, u"crSizeAll"}};

// The two type names are the ones that the Color and Cursor properties carry as their TypeName,
// and the spellings must stay the same. A converter returns false for a name or number it does not
// know; the cursor ones then leave the output argument untouched.
void RegisterConverters() {
  RegisterIntegerConsts(
      "TColor", [](StringView Ident, Integer& Value) { return IdentToColor(Ident, Value); },
      [](Integer Value, String& Ident) { return ColorToIdent(Value, Ident); });
  RegisterIntegerConsts(
      "TCursor",
      [](StringView Ident, Integer& Value) {
        for (const TCursorName& entry : kCursorNames)
          if (SameText(entry.Name, Ident)) {
            Value = entry.Cursor;
            return true;
          }
        return false;
      },
      [](Integer Value, String& Ident) {
        for (const TCursorName& entry : kCursorNames)
          if (entry.Cursor == Value) {
            Ident = entry.Name;
            return true;
          }
        return false;
      });
}

// The font is handed out as an object, with no getter or setter for a value. Its name, height,
// color and charset are reached through the properties published for TFont itself.
TPropInfo FontProp() {
  TPropInfo prop;
  prop.Name = "Font";
  prop.Kind = tkClass;
  prop.TypeName = "TFont";
  prop.GetObject = [](TPersistent& Obj) -> TPersistent* { return static_cast<TControl&>(Obj).Font(); };
  return prop;
}

// Publishes T with its own properties below Parent.
template <class T>
const TClassInfo& Publish(const char* Name, const TClassInfo* Parent, std::vector<TPropInfo> Props = {}) {
  std::function<TComponent*(TComponent*)> create;
  // The test must be made at compile time: the factory's "new T(Owner)" would not compile for an
  // abstract class or for one without a constructor taking an owner. Such a class is still
  // registered, but with an empty create function.
  if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TComponent*>) create = Factory<T>();
  // Callers pass the address of the returned record on as the Parent of further classes, so a
  // record has to stay where it is once registered.
  return RegisterClassInfo(typeid(T), {Name, Parent, std::move(Props), std::move(create)});
}

// The record of TControl, null until PublishAll has registered that class.
const TClassInfo* controlGroup = nullptr;

void PublishAll() {
  RegisterConverters();
  Publish<TFont>("TFont", nullptr,
                 {Text("Name", &TFont::Name, &TFont::SetName), Ordinal("Height", &TFont::Height, &TFont::SetHeight),
                  Ordinal("Color", &TFont::Color, &TFont::SetColor, tkInteger, "TColor"),
                  Ordinal("Charset", &TFont::Charset, &TFont::SetCharset)});

  const TClassInfo& component =
      Publish<TComponent>("TComponent", nullptr, {Ordinal("Tag", &TComponent::Tag, &TComponent::SetTag)});
  // Caption and Text are not listed for TControl, although their accessors belong to it. Each
  // class below that should publish one adds it to its own list: TButton takes Caption, TEdit
  // takes Text and TListBox neither.
  TPropInfo caption = Text("Caption", &TControl::Caption, &TControl::SetCaption);
  TPropInfo text = Text("Text", &TControl::Text, &TControl::SetText);
  // In the lists of enumeration names the position is the ordinal, as with the Booleans:
  // "alClient" is at index 5 and names the value 5. A list must therefore keep the order of its
  // enumeration, without gaps.
  const TClassInfo& control = Publish<TControl>(
      "TControl", &component,
      {Ordinal("Left", &TControl::Left, &TControl::SetLeft), Ordinal("Top", &TControl::Top, &TControl::SetTop),
       Ordinal("Width", &TControl::Width, &TControl::SetWidth),
       Ordinal("Height", &TControl::Height, &TControl::SetHeight),
       Ordinal("Align", &TControl::Align, &TControl::SetAlign, tkEnumeration, "TAlign",
               {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}),
       Boolean("Visible", &TControl::Visible, &TControl::SetVisible),
       Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled),
       Ordinal("Color", &TControl::Color, &TControl::SetColor, tkInteger, "TColor"),
       Ordinal("Cursor", &TControl::Cursor, &TControl::SetCursor, tkInteger, "TCursor"),
       Text("Hint", &TControl::Hint, &TControl::SetHint),
       Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint),
       Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint),
       Ordinal("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext), FontProp()});
  controlGroup = &control;
  StartClassGroup(control);
  const TClassInfo& win = Publish<TWinControl>("TWinControl", &control,
                                               {Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)});

  // TForm gets its own Width and Height beside those of TControl, so that the Stored conditions
  // set on them apply to forms alone.
  TPropInfo width = Ordinal("Width", &TControl::Width, &TControl::SetWidth);
  TPropInfo height = Ordinal("Height", &TControl::Height, &TControl::SetHeight);
  TPropInfo clientWidth = Ordinal("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth);
  TPropInfo clientHeight = Ordinal("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight);
  const auto scrolls = [](TPersistent& Obj) { return static_cast<TCustomForm&>(Obj).AutoScroll(); };
  // One pair of sizes is stored at a time, depending on the form asked: with AutoScroll on it is
  // Width and Height, with AutoScroll off ClientWidth and ClientHeight.
  width.Stored = height.Stored = scrolls;
  clientWidth.Stored = clientHeight.Stored = [scrolls](TPersistent& Obj) { return !scrolls(Obj); };
  // The parent given is a published class, not always the direct C++ base. TCustomForm has no
  // record of its own here, so its properties are listed under TForm, which hangs directly below
  // TWinControl.
  Publish<TForm>(
      "TForm", &win,
      {caption, width, height, clientWidth, clientHeight,
       Ordinal("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, tkEnumeration,
               "TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}),
       Ordinal("Position", &TCustomForm::Position, &TCustomForm::SetPosition, tkEnumeration, "TPosition",
               {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter",
                "poMainFormCenter", "poOwnerFormCenter"}),
       Ordinal("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, tkEnumeration, "TFormStyle",
               {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}),
       Boolean("AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll),
       Boolean("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview)});

  // Placed below TControl and not TWinControl, so a label has no TabStop property; the same goes
  // for the speed button, bevel, image, paint box, splitter and tool button further down.
  Publish<TLabel>("TLabel", &control,
                  {caption, Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize),
                   Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap),
                   Ordinal("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, tkEnumeration, "TAlignment",
                           {"taLeftJustify", "taRightJustify", "taCenter"})});
  Publish<TButton>("TButton", &win,
                   {caption, Boolean("Default", &TButton::Default, &TButton::SetDefault),
                    Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel),
                    Ordinal("ModalResult", &TButton::ModalResult, &TButton::SetModalResult)});
  Publish<TCheckBox>("TCheckBox", &win, {caption, Boolean("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked)});
  Publish<TRadioButton>("TRadioButton", &win,
                        {caption, Boolean("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked)});
  Publish<TEdit>("TEdit", &win, {text});
  Publish<TMemo>("TMemo", &win, {text});
  Publish<TComboBox>("TComboBox", &win, {text});
  // Without a property list a class offers what its parents publish, here everything from
  // TWinControl up to the Tag of TComponent.
  Publish<TListBox>("TListBox", &win);
  Publish<TCheckListBox>("TCheckListBox", &win);
  // The record is kept because TRadioGroup hangs below it and gets its Caption that way.
  const TClassInfo& groupBox = Publish<TGroupBox>("TGroupBox", &win, {caption});
  Publish<TRadioGroup>("TRadioGroup", &groupBox);
  Publish<TPanel>("TPanel", &win, {caption});
  Publish<TScrollBox>("TScrollBox", &win);
  Publish<TSpeedButton>("TSpeedButton", &control, {caption});
  Publish<TBevel>("TBevel", &control);
  Publish<TImage>("TImage", &control);
  Publish<TPaintBox>("TPaintBox", &control);
  Publish<TSplitter>("TSplitter", &control);
  const TClassInfo& drawGrid = Publish<TDrawGrid>("TDrawGrid", &win);
  Publish<TStringGrid>("TStringGrid", &drawGrid);
  Publish<TPageControl>("TPageControl", &win);
  Publish<TTabSheet>("TTabSheet", &win, {caption});
  Publish<TProgressBar>("TProgressBar", &win);
  Publish<TUpDown>("TUpDown", &win);
  Publish<TListView>("TListView", &win);
  Publish<TTreeView>("TTreeView", &win);
  Publish<TStatusBar>("TStatusBar", &win);
  Publish<TToolBar>("TToolBar", &win, {caption});
  Publish<TToolButton>("TToolButton", &control, {caption});
  Publish<TPageScroller>("TPageScroller", &win);

  // From here on the classes are not controls: their parent is TComponent, so they have its Tag
  // but no position, size, color or font.
  Publish<TTimer>("TTimer", &component);
  Publish<TMainMenu>("TMainMenu", &component);
  Publish<TPopupMenu>("TPopupMenu", &component);
  Publish<TMenuItem>("TMenuItem", &component);
  Publish<TActionList>("TActionList", &component);
  Publish<TAction>("TAction", &component);
  Publish<TApplicationEvents>("TApplicationEvents", &component);
  Publish<TImageList>("TImageList", &component);
  const TClassInfo& openDialog = Publish<TOpenDialog>("TOpenDialog", &component);
  Publish<TSaveDialog>("TSaveDialog", &openDialog);
  Publish<TFontDialog>("TFontDialog", &component);
}

}  // namespace

// Can be called any number of times; later calls find the record of TControl set and do nothing.
void PublishStandardClasses() {
  if (!controlGroup) PublishAll();
}

const TClassInfo& StandardClassInfo(const std::type_info& Type) {
  // Publishing first makes the lookup independent of whether anything else has used the registry
  // yet.
  PublishStandardClasses();
  const TClassInfo* info = GetClassInfo(Type);
  // Reached for a type that nobody registered. The message shows the compiler's own name for the
  // type, which may differ from the name in the source.
  if (!info) throw EClassNotFound(Format(u"Class %s not found", {Utf8ToString(Type.name())}));
  return *info;
}

const TClassInfo& ControlClassGroup() {
  PublishStandardClasses();
  // The pointer cannot be null here, since the call above has set it if it was not set before.
  return *controlGroup;
}

}  // namespace pantil
