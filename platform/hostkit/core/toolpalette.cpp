/*
 * Keeps the palette's contexts, group tree and notifiers in memory. Contexts and group identifiers
 * are compared ignoring case, and group searches go down the tree recursively. Notifiers are known
 * by their slot index, and nested updates end in a single update.
 */
#include "platform/hostkit/core/toolpalette.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace hostkit {

void TToolPaletteServices::AddToolPaletteContext(const rtl::String& Context) {
  if (!HasToolPaletteContext(Context)) contexts_.push_back(Context);
}

void TToolPaletteServices::RemoveToolPaletteContext(const rtl::String& Context) {
  std::erase_if(contexts_, [&](const rtl::String& C) { return rtl::SameText(C, Context); });
}

bool TToolPaletteServices::HasToolPaletteContext(const rtl::String& Context) {
  return std::any_of(contexts_.begin(), contexts_.end(),
                     [&](const rtl::String& C) { return rtl::SameText(C, Context); });
}

TPaletteGroup& TPaletteGroup::AddGroup(const rtl::String& Caption, const rtl::String& IDString) {
  // Each group is allocated separately, so the reference returned stays valid when groups_ grows;
  // removing the group ends it.
  groups_.push_back(std::make_unique<TPaletteGroup>(Caption, IDString));
  return *groups_.back();
}

// Depth first: a group is tested before those under it, and the first match wins when identifiers
// repeat.
TPaletteGroup* TPaletteGroup::FindGroup(const rtl::String& IDString) {
  if (rtl::SameText(id_, IDString)) return this;
  for (const auto& group : groups_) {
    if (TPaletteGroup* found = group->FindGroup(IDString)) return found;
  }
  return nullptr;
}

bool TPaletteGroup::RemoveGroup(const rtl::String& IDString) {
  for (auto it = groups_.begin(); it != groups_.end(); ++it) {
    if (rtl::SameText((*it)->IDString(), IDString)) {
      groups_.erase(it);
      return true;
    }
    if ((*it)->RemoveGroup(IDString)) return true;
  }
  return false;
}

rtl::Integer TToolPaletteServices::AddPaletteNotifier(const rtl::ComPtr<IWJEPaletteNotifier>& Notifier) {
  notifiers_.push_back(Notifier);
  return static_cast<rtl::Integer>(notifiers_.size()) - 1;
}

void TToolPaletteServices::RemovePaletteNotifier(rtl::Integer Index) {
  if (Index < 0 || Index >= static_cast<rtl::Integer>(notifiers_.size()))
    throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  // The slot is emptied, not erased, so later indexes keep their meaning: after removing 1 of 0, 1
  // and 2, the next notifier gets 3.
  notifiers_[static_cast<std::size_t>(Index)] = nullptr;
}

rtl::Integer TToolPaletteServices::PaletteNotifierCount() const {
  return static_cast<rtl::Integer>(
      std::count_if(notifiers_.begin(), notifiers_.end(), [](const auto& N) { return static_cast<bool>(N); }));
}

void TToolPaletteServices::EndUpdate() {
  // Only the outermost end updates: two begins take the depth to 2, and the second end brings it
  // to 0. An end without a begin is ignored.
  if (updateDepth_ > 0 && --updateDepth_ == 0) Update();
}

}  // namespace hostkit
