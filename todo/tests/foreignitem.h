// An item of another package, as the list collects it: it cannot be edited,
// deleted or shown, and counts the commands that still reach it.
#pragma once

#include <utility>

#include "platform/hostkit/addins/todointf.h"

namespace tasknotes::testing_todo {

using rtl::Integer;
using rtl::String;

class TForeignItem : public rtl::TInterfaced<hostkit::IWJEToDoItem> {
 public:
  // Only the text is required; by default the item is open, has priority 0 and has no owner.
  explicit TForeignItem(String AText, Integer APriority = 0, String AOwner = {}, bool AChecked = false)
      : text(std::move(AText)), priority(APriority), owner(std::move(AOwner)), checked(AChecked) {}
  bool CanDelete() override { return false; }
  bool CanEdit() override { return false; }
  bool CanShow() override { return false; }
  void Delete() override { ++commands; }
  // Drawing is not a command, so it leaves the count alone.
  void DrawImage(pantil::TCanvas*, const pantil::TRect&) override {}
  void DoubleClicked() override { ++commands; }
  void Edit() override { ++commands; }
  String GetText() override { return text; }
  Integer GetPriority() override { return priority; }
  // Category, module name and kind are fixed, so two of these items can differ only in the four
  // values given to the constructor.
  String GetCategory() override { return u"Core"; }
  bool GetChecked() override { return checked; }
  String GetModuleName() override { return u"a.pas"; }
  String GetKind() override { return u"Other"; }
  Integer GetData() override { return 0; }
  String GetOwner() override { return owner; }
  bool IsValid() override { return true; }
  // Counts the call but leaves the checked field as it was, so GetChecked still returns the old
  // state.
  void SetChecked(bool) override { ++commands; }
  void Show() override { ++commands; }

  String text;
  Integer priority;
  String owner;
  bool checked;
  // One total for Delete, DoubleClicked, Edit, SetChecked and Show; it does not tell which of them
  // was called.
  int commands = 0;
};

}  // namespace tasknotes::testing_todo
