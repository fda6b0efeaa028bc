#include "platform/hostkit/core/messageview.h"

namespace hostkit {

void TMessageServices::AddTitleMessage(const String& Text) {
  title_ = Text;
  lines_.push_back({String(), Text});
}

void TMessageServices::AddToolMessage(const String& Text) {
  lines_.push_back({title_, Text});
}

rtl::Integer TMessageServices::AddMessageGroup(const String& GroupName) {
  groups_.push_back(GroupName);
  return static_cast<rtl::Integer>(groups_.size() - 1);
}

void TMessageServices::AddGroupMessage(rtl::Integer Group, const String& Text) {
  if (Group < 0 || Group >= static_cast<rtl::Integer>(groups_.size()))
    throw rtl::EListError(u"List index out of bounds (%d)", {Group});
  lines_.push_back({groups_[static_cast<std::size_t>(Group)], Text});
}

std::vector<String> TMessageServices::LinesOf(const String& Group) const {
  std::vector<String> texts;
  for (const TLine& line : lines_)
    if (line.Group == Group) texts.push_back(line.Text);
  return texts;
}

void TMessageServices::Clear() {
  lines_.clear();
  groups_.clear();
  title_.clear();
}

}  // namespace hostkit
