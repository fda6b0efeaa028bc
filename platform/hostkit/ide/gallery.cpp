/*
 * Keeps the running host's gallery: categories, the items that make something new, and the wizards
 * packages add. All three live in one object made on first use, which is replaced by an empty one
 * when a host ends. Items are found by id without regard to letter case, while wizards are
 * addressed by a slot index that must stay valid, so removing one empties its slot and leaves the
 * rest in place.
 */
#include "platform/hostkit/ide/gallery.h"

#include <algorithm>

#include "platform/hostkit/core/host.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

class TCategoryManager : public rtl::TInterfaced<IWQEGalleryCategoryManager> {
 public:
  TGalleryCategory* AddCategory(const String& IdString, const String& DisplayName, TGalleryCategory* Parent) override {
    // The first registration wins: for a known id the new display name and parent are ignored.
    if (TGalleryCategory* found = FindCategory(IdString)) return found;
    categories_.push_back(std::make_unique<TGalleryCategory>(IdString, DisplayName, Parent));
    return categories_.back().get();
  }
  TGalleryCategory* FindCategory(const String& IdString) override {
    for (const auto& category : categories_)
      if (rtl::SameText(category->IdString, IdString)) return category.get();
    return nullptr;
  }

 private:
  // Held by pointer, so the addresses handed out, which gallery items keep, survive growth of the
  // vector.
  std::vector<std::unique_ptr<TGalleryCategory>> categories_;
};

struct TGallery {
  rtl::ComPtr<TCategoryManager> Categories = rtl::MakeInterfaced<TCategoryManager>();
  std::vector<TGalleryItem> Items;
  std::vector<rtl::ComPtr<IWQEWizard>> Wizards;
};

TGallery& Gallery() {
  static TGallery gallery;
  // The gallery is the running host's: every host that ends forgets it.
  [[maybe_unused]] static const bool forgottenWithTheHost = (AtHostEnd(ResetGallery), true);
  return gallery;
}

}  // namespace

rtl::ComPtr<IWQEGalleryCategoryManager> GalleryCategoryManager() {
  return RunningHost() ? rtl::ComPtr<IWQEGalleryCategoryManager>(Gallery().Categories) : nullptr;
}

void RegisterNewHandler(TGalleryCategory* Category, const String& Caption, const String& IconName,
                        const String& IdString, TNewTemplateClass ItemClass, bool Flag) {
  // An id is held once. Registering it again moves the item to the end of the list.
  std::erase_if(Gallery().Items, [&](const TGalleryItem& Item) { return rtl::SameText(Item.IdString, IdString); });
  Gallery().Items.push_back({Category, Caption, IconName, IdString, std::move(ItemClass), Flag});
}

void UnregisterNewHandler(const String& IdString) {
  std::erase_if(Gallery().Items, [&](const TGalleryItem& Item) { return rtl::SameText(Item.IdString, IdString); });
}

const std::vector<TGalleryItem>& GalleryItems() {
  return Gallery().Items;
}

bool ExecuteGalleryItem(const String& IdString) {
  for (const TGalleryItem& item : Gallery().Items)
    if (rtl::SameText(item.IdString, IdString)) {
      item.ItemClass()->Execute();
      // True means the item was found and run, not that it produced anything.
      return true;
    }
  return false;
}

Integer RegisterPackageWizard(const rtl::ComPtr<IWQEWizard>& Wizard) {
  Gallery().Wizards.push_back(Wizard);
  // The slot index, which RemoveWizard takes.
  return static_cast<Integer>(Gallery().Wizards.size()) - 1;
}

void RemoveWizard(Integer Index) {
  if (Index < 0 || Index >= static_cast<Integer>(Gallery().Wizards.size()))
    throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  // Emptied, not erased: with wizards 0, 1 and 2, removing 1 leaves 2 where it is, and the next
  // one registered gets 3.
  Gallery().Wizards[static_cast<std::size_t>(Index)] = nullptr;
}

void UnregisterWizard(const String& IdString) {
  // Empties every slot with this id; here letter case counts.
  for (auto& wizard : Gallery().Wizards)
    if (wizard && wizard->GetIDString() == IdString) wizard = nullptr;
}

std::vector<rtl::ComPtr<IWQEWizard>> Wizards() {
  std::vector<rtl::ComPtr<IWQEWizard>> present;
  // Empty slots are left out, so a position in this result is not an index for RemoveWizard.
  std::copy_if(Gallery().Wizards.begin(), Gallery().Wizards.end(), std::back_inserter(present),
               [](const auto& W) { return static_cast<bool>(W); });
  return present;
}

void ResetGallery() {
  // Wizard indexes start again at 0, so those given out earlier no longer hold.
  Gallery() = TGallery();
}

}  // namespace hostkit
