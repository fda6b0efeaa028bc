// A select: the tags a browser drops or ignores in one, the options and
// groups its tags end, and the controls that end it.
#include "html/designer/markup/mldombuilder.h"
#include "html/designer/markup/mldombuilder_shared.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

bool TMLDOMBuilder::ReadingSelect() const {
  static constexpr std::u16string_view kSelect[] = {u"select"};
  static constexpr std::u16string_view kTemplate[] = {u"template"};
  static const builder::TNameHashes kSelectHashes(kSelect);
  static const builder::TNameHashes kTemplateHashes(kTemplate);
  IDOMNode* select = InnermostOpen(kSelectHashes);
  if (!select) return false;
  // A template's content is read apart from the select around it.
  IDOMNode* content = InnermostOpen(kTemplateHashes);
  return !content || content->Get_Level() < select->Get_Level();
}

bool TMLDOMBuilder::IgnoredInSelect() const {
  // A browser reading a select takes its own end tag, its options' and
  // groups', and a template's; in a table the end tags of the table's parts
  // end the select, as the table's rules have it. It ignores all others,
  // which close nothing around the select ("</div>", "</p>", "</b>"). In a
  // script in the select an end tag is the script's text, or its end.
  static constexpr std::u16string_view kTakenInSelect[] = {u"select", u"option", u"optgroup", u"template", u"table"};
  static constexpr std::u16string_view kSelectsOwn[] = {u"select", u"option", u"optgroup"};
  return ReadingSelect() && builder::IsNameIn(currentNode_->Get_Name(), kSelectsOwn) &&
         !builder::IsNameIn(tagName_, kTakenInSelect) && !builder::IsTablePart(tagName_);
}

bool TMLDOMBuilder::DroppedInSelect(IDOMNode* Parent) const {
  // In a select a browser takes options, their groups and scripts alone (a
  // control's tag ends the select first), and drops the tags of anything
  // else, keeping its content. The parts of a table are left to the table's
  // rules: around a table they end the select.
  static constexpr std::u16string_view kTakenInSelect[] = {u"option", u"optgroup", u"script",  u"template",
                                                           u"select", u"input",    u"keygen", u"textarea"};
  return Parent && ReadingSelect() && !builder::IsNameIn(tagName_, kTakenInSelect) && !builder::IsTablePart(tagName_);
}

void TMLDOMBuilder::EndOptionBeforeOption() {
  const bool group = SameName(tagName_, u"optgroup");
  if ((!group && !SameName(tagName_, u"option")) || !ReadingSelect()) return;
  // Only what is open right around the tag: an option holds no group to a
  // browser, which the schema would let the builder nest in it.
  if (SameName(currentNode_->Get_Name(), u"option")) EndOpenElement(currentNode_.get());
  if (group && SameName(currentNode_->Get_Name(), u"optgroup")) EndOpenElement(currentNode_.get());
}

bool TMLDOMBuilder::EndSelectBeforeControl() {
  static constexpr std::u16string_view kEndingSelect[] = {u"select", u"input", u"keygen", u"textarea"};
  static constexpr std::u16string_view kSelect[] = {u"select"};
  static const builder::TNameHashes kSelectHashes(kSelect);
  if (!builder::IsNameIn(tagName_, kEndingSelect)) return false;
  IDOMNode* select = InnermostOpen(kSelectHashes);
  if (!select) return false;
  // Where the page writes none and a select's tag goes to it as written.
  EndForTheBrowserOnly(select);
  return true;
}

}  // namespace markdesk
