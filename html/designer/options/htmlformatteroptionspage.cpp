/*
 * Lays out the formatter's options page and ties its controls to the settings module. The indent
 * size, the end tag check box and the case lists are bound to the property set by value name, so
 * their edits go into it directly. The two radio buttons have no such binding: PropertySheetCreate
 * sets them from UseTabIndent, and their click handlers write it back. The settings module must
 * exist before a page is made.
 */
#include "html/designer/options/htmlformatteroptionspage.h"

#include "platform/pantil/controls_place.h"

namespace markdesk {

using pantil::Bounds;
using pantil::Place;

namespace {

// Item order matters, as the list maps positions to the field's values: the lower case item is 0
// for Lower=0, the upper case item 1 for Upper=1. The items go in before the binding, so that the
// item to select exists when the field's value is shown.
TPropEnumComboBox* NewCaseList(TComponent* Owner, pantil::TWinControl* Parent, const String& Name,
                               hostkit::TRegistryPropSet* Set, const String& ValueName, const pantil::TRect& Rect) {
  auto* list = pantil::Place<TPropEnumComboBox>(Owner, Parent, Name, Rect);
  list->Items().Add(u"小写");
  list->Items().Add(u"大写");
  list->SetPropSet(Set);
  list->SetPropName(ValueName);
  return list;
}

}  // namespace

THTMLFormatterOptionsPage::THTMLFormatterOptionsPage(TComponent* AOwner)
    : TDesignerOptionsPage(AOwner, HTMLFormatterAddInOptions->FormatterOptions) {
  SetCaption(u"HTML 格式的 Options.HTML");
  SetMinimumSize(400, 225);
  gbIndent = Place<pantil::TGroupBox>(this, this, u"gbIndent", u"缩进", Bounds(8, 8, 384, 80));
  rbSpaces = Place<pantil::TRadioButton>(this, gbIndent, u"rbSpaces", u"使用空格(&S)", Bounds(12, 20, 180, 17));
  // Checked before OnClick is attached, so this starting state does not write UseTabIndent.
  rbSpaces->SetChecked(true);
  rbSpaces->OnClick = {this, &THTMLFormatterOptionsPage::rbSpacesClick};
  rbTabs = Place<pantil::TRadioButton>(this, gbIndent, u"rbTabs", u"使用 Tabs (&U)", Bounds(12, 44, 180, 17));
  rbTabs->OnClick = {this, &THTMLFormatterOptionsPage::rbTabsClick};
  lblIndentSize = Place<pantil::TLabel>(this, gbIndent, u"lblIndentSize", u"尺寸(&Z):", Bounds(210, 22, 60, 13));
  edIndentSize = Place<hostkit::TPropEdit>(this, gbIndent, u"edIndentSize", Bounds(280, 18, 60, 21));
  edIndentSize->SetPropSet(FPropSet);
  edIndentSize->SetPropName(u"IndentSize");
  lblIndentSize->SetFocusControl(edIndentSize);
  gbTagFormatting = Place<pantil::TGroupBox>(this, this, u"gbTagFormatting", u"标记格式化", Bounds(8, 96, 384, 120));
  cbEndTagsOnSameLine = Place<hostkit::TPropCheckBox>(this, gbTagFormatting, u"cbEndTagsOnSameLine",
                                                      u"在同一行上的地方放置结束标记(&P)", Bounds(12, 20, 360, 17));
  cbEndTagsOnSameLine->SetPropSet(FPropSet);
  cbEndTagsOnSameLine->SetPropName(u"EndTagsOnSameLine");
  lblCase = Place<pantil::TLabel>(this, gbTagFormatting, u"lblCase", u"大小写:", Bounds(12, 46, 60, 13));
  lblTagCase = Place<pantil::TLabel>(this, gbTagFormatting, u"lblTagCase", u"&Tags:", Bounds(24, 66, 60, 13));
  cbTagCase = NewCaseList(this, gbTagFormatting, u"cbTagCase", FPropSet, u"HTMLTagCase", Bounds(90, 62, 120, 21));
  lblTagCase->SetFocusControl(cbTagCase);
  lblAttrCase = Place<pantil::TLabel>(this, gbTagFormatting, u"lblAttrCase", u"属性(&A):", Bounds(24, 92, 60, 13));
  cbAttrCase =
      NewCaseList(this, gbTagFormatting, u"cbAttrCase", FPropSet, u"HTMLAttributeCase", Bounds(90, 88, 120, 21));
  lblAttrCase->SetFocusControl(cbAttrCase);
}

// The click handlers are attached by now; a click set off by these checks would just write back
// the value read here.
void THTMLFormatterOptionsPage::PropertySheetCreate(TObject*) {
  if (HTMLFormatterAddInOptions->FormatterOptionsUseTabIndent->Value()) {
    rbTabs->SetChecked(true);
  } else {
    rbSpaces->SetChecked(true);
  }
}

// Changes the setting in memory at once; after a Cancel the base page reloads the set, which
// undoes it.
void THTMLFormatterOptionsPage::rbSpacesClick(TObject*) {
  HTMLFormatterAddInOptions->FormatterOptionsUseTabIndent->SetValue(false);
}

void THTMLFormatterOptionsPage::rbTabsClick(TObject*) {
  HTMLFormatterAddInOptions->FormatterOptionsUseTabIndent->SetValue(true);
}

namespace htmlformatteroptionspage {

void Initialize() {
  // The name must equal the one the settings module adds to the dialog in CustomizeDialog, or the
  // two do not meet.
  hostkit::RegisterPropertySheetClass<THTMLFormatterOptionsPage>(kHTMLFormatterOptionsPageClass);
}

void Finalize() {
  hostkit::UnregisterPropertySheetClass(kHTMLFormatterOptionsPageClass);
}

}  // namespace htmlformatteroptionspage

}  // namespace markdesk
