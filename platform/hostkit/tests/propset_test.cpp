/*
 * Checks typed option fields and the set that loads and saves them under one registry key. Each
 * field has a value name, a default and its own rules for valid values. Loading replaces the
 * current value with the stored one, or with the default if that is missing or unusable, while
 * setting an invalid value by code raises EPropertyError. Further tests cover the text forms,
 * change reports, lookup and the lifetime of fields and sets.
 */
#include "platform/hostkit/core/propset.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace hostkit {
namespace {

const String kOptionsKey = u"\\Software\\Test\\Options";

// A set of one field of each kind under kOptionsKey, on the test's own (empty)
// registry.
class PropSetTest : public ::testing::Test {
 protected:
  PropSetTest() {
    set->SetName(u"Options");
    set->SetKeyPath(kOptionsKey);
    flag = Add<TBooleanPropField>(u"Flag");
    flag->SetDefault(true);
    size = Add<TIntegerPropField>(u"Size");
    size->SetRange(2, 128);
    size->SetDefault(8);
    editor = Add<TStringPropField>(u"Editor");
    editor->SetDefault(u"notepad.exe");
    action = Add<TEnumPropField>(u"Action");
    action->SetValues({u"Skip=0", u"Add=1", u"ForceAdd=2", u"Replace=3", u"Selection=4"});
    action->SetDefault(4);
  }

  // The owner frees the field, so tests delete one only to see how the set reacts. Fields keep the
  // order in which they are added here.
  template <class T>
  T* Add(const String& valueName) {
    auto* field = new T(owner.get());
    field->SetValueName(valueName);
    field->SetPropSet(set);
    return field;
  }

  // Stores values behind the back of the set, creating the key if needed. The registry object is
  // local, so it is gone before the test loads.
  static void Write(const std::function<void(win::TRegistry&)>& write) {
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kOptionsKey, true));
    write(registry);
  }

  std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
  TRegistryPropSet* set = new TRegistryPropSet(owner.get());
  TBooleanPropField* flag;
  TIntegerPropField* size;
  TStringPropField* editor;
  TEnumPropField* action;
};

TEST_F(PropSetTest, ValuesRoundTripThroughTheRegistryWithTheirDefaults) {
  // Moves the flag away from its default, so that the load has something to put back.
  flag->SetValue(false);
  set->LoadPropValues();
  EXPECT_TRUE(flag->Value());
  EXPECT_EQ(size->Value(), 8);
  EXPECT_EQ(editor->Value(), u"notepad.exe");
  EXPECT_EQ(action->Value(), 4);
  // Loading from a missing key must not create it.
  EXPECT_FALSE(win::TRegistry().KeyExists(kOptionsKey));

  flag->SetValue(false);
  size->SetValue(128);
  editor->SetValue(u"编辑器.exe");
  action->SetValue(1);
  set->SavePropValues();
  // With the fields back at their defaults, the values checked below can only come from the
  // registry.
  for (TPropField* field : std::vector<TPropField*>{flag, size, editor, action}) field->SetToDefault();
  set->LoadPropValues();
  EXPECT_FALSE(flag->Value());
  EXPECT_EQ(size->Value(), 128);
  EXPECT_EQ(editor->Value(), u"编辑器.exe");
  EXPECT_EQ(action->Value(), 1);

  win::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kOptionsKey));
  // A boolean is stored as an integer, 0 for false, and an enumeration as its number, not its
  // name.
  EXPECT_EQ(registry.GetDataType(u"Flag"), win::TRegDataType::rdInteger);
  EXPECT_EQ(registry.ReadInteger(u"Flag"), 0);
  EXPECT_EQ(registry.ReadInteger(u"Size"), 128);
  EXPECT_EQ(registry.ReadString(u"Editor"), u"编辑器.exe");
  EXPECT_EQ(registry.ReadInteger(u"Action"), 1);
}

TEST_F(PropSetTest, StoredTextIsReadAndUnusableValuesTakeTheDefaults) {
  // Store writes one raw value and Expect looks at the field after a load.
  struct Case {
    std::function<void(win::TRegistry&)> Store;
    std::function<bool()> Expect;
  };
  // Text is converted where possible: $10 is hexadecimal and gives 16, and replace is found as a
  // name and gives 3. Any conversion must also end in a permitted value, so 129 is above the range
  // and gives the default 8, and 9 is no listed action and gives 4. For the flag, 7 counts as
  // true. Binary data cannot become text, so the editor falls back to its default.
  const std::vector<Case> cases = {
      {[](win::TRegistry& r) { r.WriteString(u"Flag", u"no"); }, [&] { return !flag->Value(); }},
      {[](win::TRegistry& r) { r.WriteInteger(u"Flag", 7); }, [&] { return flag->Value(); }},
      {[](win::TRegistry& r) { r.WriteString(u"Size", u"$10"); }, [&] { return size->Value() == 16; }},
      {[](win::TRegistry& r) { r.WriteInteger(u"Size", 129); }, [&] { return size->Value() == 8; }},
      {[](win::TRegistry& r) { r.WriteString(u"Size", u"many"); }, [&] { return size->Value() == 8; }},
      {[](win::TRegistry& r) { r.WriteInteger(u"Editor", 12); }, [&] { return editor->Value() == u"12"; }},
      {[](win::TRegistry& r) { r.WriteBinaryData(u"Editor", "x", 1); },
       [&] { return editor->Value() == u"notepad.exe"; }},
      {[](win::TRegistry& r) { r.WriteString(u"Action", u"replace"); }, [&] { return action->Value() == 3; }},
      {[](win::TRegistry& r) { r.WriteInteger(u"Action", 9); }, [&] { return action->Value() == 4; }},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // Removes the value of the previous case, so each load sees exactly one stored value.
    win::TRegistry().DeleteKey(kOptionsKey);
    Write(cases[i].Store);
    set->LoadPropValues();
    EXPECT_TRUE(cases[i].Expect()) << "case " << i;
  }
}

TEST_F(PropSetTest, TextFormsOfTheFieldKinds) {
  struct Case {
    TPropField* Field;
    const char16_t* Text;
    const char16_t* Reads;  // null: refused
  };
  // Reads is the text the field gives back, in its own spelling: YES and 1 become True, and 3
  // becomes Replace. The limits 2 and 128 are themselves valid, while 1 and 129 are refused. The
  // action 5 is a number without a name and is refused too.
  const Case cases[] = {
      {flag, u"YES", u"True"},    {flag, u"1", u"True"},     {flag, u"false", u"False"},
      {flag, u"No", u"False"},    {flag, u"maybe", nullptr}, {size, u"2", u"2"},
      {size, u"128", u"128"},     {size, u"1", nullptr},     {size, u"129", nullptr},
      {size, u"8x", nullptr},     {editor, u"", u""},        {action, u"forceadd", u"ForceAdd"},
      {action, u"3", u"Replace"}, {action, u"5", nullptr},   {action, u"Never", nullptr},
  };
  for (const Case& c : cases) {
    // Remembered to show that a refused text leaves the value as it was.
    const String before = c.Field->AsString();
    if (c.Reads) {
      c.Field->SetAsString(c.Text);
      EXPECT_EQ(c.Field->AsString(), c.Reads) << rtl::StringToUtf8(c.Text);
    } else {
      EXPECT_THROW(c.Field->SetAsString(c.Text), EPropertyError) << rtl::StringToUtf8(c.Text);
      EXPECT_EQ(c.Field->AsString(), before);
    }
  }
  // Without a range every number is taken.
  size->SetRange(0, 0);
  size->SetValue(-5000);
  EXPECT_EQ(size->Value(), -5000);
}

TEST_F(PropSetTest, EnumerationValuesAreNamedNumbers) {
  EXPECT_EQ(action->ValueCount(), 5);
  EXPECT_EQ(action->ValueNames(2), u"ForceAdd");
  action->SetValues({u"Untranslated=0", u"Translated=1", u"NewlyTranslated=4", u"Hold=5"});
  // An index is a position in the list, not a value: position 2 is NewlyTranslated, whose number
  // is 4.
  action->SetValueIndex(2);
  EXPECT_EQ(action->Value(), 4);
  EXPECT_EQ(action->ValueIndex(), 2);
  // Four names give the indexes 0 to 3.
  EXPECT_THROW(action->SetValueIndex(4), EPropertyError);
  // A list is taken whole or not at all. Good=1 is valid, but the entry after it has no number, so
  // the earlier four names stay in place, as the count at the end shows.
  EXPECT_THROW(action->SetValues({u"Good=1", u"Bad"}), EPropertyError);
  EXPECT_THROW(action->SetValues({u"=1"}), EPropertyError);
  EXPECT_THROW(action->SetValues({u"Bad=one"}), EPropertyError);
  EXPECT_EQ(action->ValueCount(), 4);
}

TEST_F(PropSetTest, OnChangeReportsChangesByCodeButNotLoads) {
  int changes = 0;
  size->OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, size);
    ++changes;
  };
  // An observer hears of loads as well, which a control needs to stay up to date, whereas OnChange
  // is silent about them.
  struct Observer final : IPropFieldObserver {
    void FieldChanged(TPropField&) override { ++seen; }
    int seen = 0;
  } observer;
  size->AddObserver(&observer);
  size->SetValue(20);
  // Setting the same value again is no change and is reported to nobody.
  size->SetValue(20);
  EXPECT_THROW(size->SetValue(500), EPropertyError);
  Write([](win::TRegistry& r) { r.WriteInteger(u"Size", 64); });
  set->LoadPropValues();
  EXPECT_EQ(size->Value(), 64);
  // Only the change to 20 reached OnChange. The observer saw that one and the load of 64.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(observer.seen, 2);
  // The observer is a local object and the field outlives it, so it has to be removed before the
  // test ends.
  size->RemoveObserver(&observer);
  // Going from 64 back to 8 is a change by code, so OnChange runs a second time.
  size->SetToDefault();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(observer.seen, 2);
}

TEST_F(PropSetTest, FieldsAreFoundByValueNameAndLeaveTheirSet) {
  EXPECT_EQ(set->FieldCount(), 4);
  EXPECT_EQ(set->Fields(2), editor);
  EXPECT_EQ(set->FindField(u"SIZE"), size);
  EXPECT_EQ(set->FindField(u"Width"), nullptr);
  EXPECT_THROW(set->FieldByName(u"Width"), EPropertyError);
  EXPECT_THROW(set->Fields(4), rtl::EListError);
  // A destroyed field takes itself out of the set.
  delete editor;
  EXPECT_EQ(set->FieldCount(), 3);
  // The fields belong to the owner and not to the set, so they survive it and only lose their
  // link.
  delete set;
  EXPECT_EQ(flag->PropSet(), nullptr);
}

TEST_F(PropSetTest, OtherValuesOfTheKeyGoThroughTheSetsOwnAccess) {
  // Without permission to create the key, a missing one gives false and the callback is not run.
  EXPECT_FALSE(set->AccessKey(false, [](win::TRegistry&) { ADD_FAILURE(); }));
  // True allows the key to be created, after which the read below finds it without that
  // permission.
  EXPECT_TRUE(set->AccessKey(true, [](win::TRegistry& r) { r.WriteString(u"CommentString", u"备注"); }));
  String comment;
  EXPECT_TRUE(set->AccessKey(false, [&](win::TRegistry& r) { comment = r.ReadString(u"CommentString"); }));
  EXPECT_EQ(comment, u"备注");
}

}  // namespace
}  // namespace hostkit
