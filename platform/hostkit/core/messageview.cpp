/*
 * Keeps all lines in one list in order of arrival, each tagged with the name of the title or group
 * it stands under. A group's number is its index in two parallel lists, the names and the removed
 * flags; removal only sets the flag, so the other groups keep their numbers. A message about a
 * place in a file is stored twice, as a line of its group and as a record with its position.
 */
#include "platform/hostkit/core/messageview.h"

#include <algorithm>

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
  removed_.push_back(false);
  const auto group = static_cast<rtl::Integer>(groups_.size() - 1);
  // Walks a copy, so a notifier may add or remove notifiers while it is being told; such changes
  // count from the next announcement.
  for (const auto notifiers = notifiers_; const auto& notifier : notifiers)
    if (notifier) notifier->MessageGroupAdded(group);
  return group;
}

void TMessageServices::AddGroupMessage(rtl::Integer Group, const String& Text) {
  if (!HasMessageGroup(Group)) throw rtl::EListError(u"List index out of bounds (%d)", {Group});
  lines_.push_back({groups_[static_cast<std::size_t>(Group)], Text});
}

void TMessageServices::AddToolMessage(const String& FileName, const String& MessageStr, const String& PrefixStr,
                                      rtl::Integer LineNumber, rtl::Integer ColumnNumber, rtl::Integer Group) {
  // Comes first because it throws for a group that is not there, before any record is made.
  AddGroupMessage(Group, MessageStr);
  fileMessages_.push_back({Group, FileName, PrefixStr, MessageStr, LineNumber, ColumnNumber});
}

bool TMessageServices::HasMessageGroup(rtl::Integer Group) const {
  // The range is tested before the flag is read, as the number comes from the caller.
  return Group >= 0 && Group < static_cast<rtl::Integer>(groups_.size()) && !removed_[static_cast<std::size_t>(Group)];
}

void TMessageServices::ClearMessageGroup(rtl::Integer Group) {
  if (!HasMessageGroup(Group)) return;
  const String& name = groups_[static_cast<std::size_t>(Group)];
  std::erase_if(lines_, [&](const TLine& L) { return L.Group == name; });
  std::erase_if(fileMessages_, [&](const TFileMessage& M) { return M.Group == Group; });
}

void TMessageServices::RemoveMessageGroup(rtl::Integer Group) {
  if (!HasMessageGroup(Group)) return;
  // Must run before the flag is set, since clearing does nothing for a removed group.
  ClearMessageGroup(Group);
  removed_[static_cast<std::size_t>(Group)] = true;
  if (shownGroup_ == Group) shownGroup_ = -1;
  for (const auto notifiers = notifiers_; const auto& notifier : notifiers)
    if (notifier) notifier->MessageGroupDeleted(Group);
}

rtl::Integer TMessageServices::AddMessageNotifier(const rtl::ComPtr<IWQEMessageNotifier>& Notifier) {
  notifiers_.push_back(Notifier);
  return static_cast<rtl::Integer>(notifiers_.size() - 1);
}

void TMessageServices::RemoveMessageNotifier(rtl::Integer Index) {
  // The slot is emptied, not erased, so that indexes already handed out stay right; the loops and
  // the count therefore skip nulls.
  if (Index >= 0 && Index < static_cast<rtl::Integer>(notifiers_.size()))
    notifiers_[static_cast<std::size_t>(Index)] = nullptr;
}

rtl::Integer TMessageServices::MessageNotifierCount() const {
  return static_cast<rtl::Integer>(
      std::count_if(notifiers_.begin(), notifiers_.end(), [](const auto& N) { return N; }));
}

std::vector<String> TMessageServices::LinesOf(const String& Group) const {
  std::vector<String> texts;
  for (const TLine& line : lines_)
    if (line.Group == Group) texts.push_back(line.Text);
  return texts;
}

// Group numbers start again from 0 afterwards; the notifiers stay registered and are not told.
void TMessageServices::Clear() {
  lines_.clear();
  groups_.clear();
  removed_.clear();
  title_.clear();
  fileMessages_.clear();
  shownGroup_ = -1;
}

}  // namespace hostkit
