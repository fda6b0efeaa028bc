/*
 * Keeps the formatter's settings as typed fields of one registry set and offers the two case
 * settings as the writer's TNameCase. The host creates the module; the constructor builds the set,
 * attaches the fields and loads it. From then on the options page changes the fields in memory,
 * and the values reach the registry when SaveOptions runs.
 */
#include "html/designer/options/htmlformatteroptions.h"

namespace markdesk {

THTMLFormatterAddInOptions* HTMLFormatterAddInOptions = nullptr;

namespace {

// The page's case lists select by position, so their items must keep this order.
const std::vector<String> kCaseValues = {u"Lower=0", u"Upper=1"};

TNameCase CaseOf(const hostkit::TEnumPropField& Field) {
  return Field.Value() != 0 ? ncUpper : ncLower;
}

}  // namespace

THTMLFormatterAddInOptions::THTMLFormatterAddInOptions(TComponent* AOwner)
    : TDesignerAddInOptions(AOwner, kHTMLFormatterOptionsPageClass) {
  // The set comes first, since the field makers take the fields' owner from it.
  FormatterOptions = NewPropSet(this, u"FormatterOptions", u"Editor\\HTML\\Formatter");
  FormatterOptionsUseTabIndent = NewBooleanField(FormatterOptions, u"UseTabIndent", false, u"UseTabIndent");
  FormatterOptionsIndentSize = NewIntegerField(FormatterOptions, u"IndentSize", 2, u"IndentSize");
  FormatterOptionsFormatAsXHTML = NewBooleanField(FormatterOptions, u"FormatAsXHTML", false, u"FormatAsXHTML");
  FormatterOptionsShowWarnings = NewBooleanField(FormatterOptions, u"ShowWarnings", false, u"ShowWarnings");
  FormatterOptionsEndTagsOnSameLine =
      NewBooleanField(FormatterOptions, u"EndTagsOnSameLine", false, u"EndTagsOnSameLine");
  HTMLAttributeCase = NewEnumField(FormatterOptions, u"HTMLAttributeCase", kCaseValues, 0, u"HTMLAttributeCase");
  HTMLTagCase = NewEnumField(FormatterOptions, u"HTMLTagCase", kCaseValues, 0, u"HTMLTagCase");
  FormatterOptionsWrapMargin = NewIntegerField(FormatterOptions, u"WrapMargin", 250, u"WrapMargin");
  FormatterOptionsAttributeAlignment =
      NewEnumField(FormatterOptions, u"AttributeAlignment",
                   {u"None=0", u"Indented=1", u"Indented Extra=2", u"Aligned=3"}, 1, u"AttributeAlignment");
  FormatterOptionsWrapAttributes = NewBooleanField(FormatterOptions, u"WrapAttributes", true, u"WrapAttributes");
  // Runs last, when the fields and their defaults are in place: a value the registry lacks, such
  // as IndentSize for a new user, then reads as its default, here 2.
  FormatterOptions->LoadPropValues();
}

void THTMLFormatterAddInOptions::SaveOptions() {
  TDesignerAddInOptions::SaveOptions();
  FormatterOptions->SavePropValues();
}

TNameCase THTMLFormatterAddInOptions::TagCase() const {
  return CaseOf(*HTMLTagCase);
}

TNameCase THTMLFormatterAddInOptions::AttrCase() const {
  return CaseOf(*HTMLAttributeCase);
}

namespace htmlformatteroptions {

void Initialize() {
  // Passes the address of the global pointer, because the host makes the instance; the options
  // page dereferences that pointer.
  hostkit::EnvironmentOptions().RegisterAddInOptions(&HTMLFormatterAddInOptions);
}

void Finalize() {
  hostkit::EnvironmentOptions().UnregisterAddInOptions<THTMLFormatterAddInOptions>();
}

}  // namespace htmlformatteroptions

}  // namespace markdesk
