// The host's gallery of new items and its wizards. Packages add categories
// (found again by identifier), register new-item handlers in them, and
// register wizards; the host runs an item's Execute when the user picks it.
// Items stay registered while the host runs; wizards are removed by the
// index their registration answered.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/interfaces.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;

class TGalleryCategory {
 public:
  TGalleryCategory(const String& AIdString, const String& ADisplayName, TGalleryCategory* AParent)
      : IdString(AIdString), DisplayName(ADisplayName), Parent(AParent) {}
  const String IdString;
  const String DisplayName;
  TGalleryCategory* const Parent;
};

struct IWQEGalleryCategoryManager : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{8A5C3E71-2F94-4D06-B1E8-7C0D9A2B4F63}");
  using Inherited = rtl::IInterface;
  // Slot 4: the category IdString, made under Parent (null for the top) when
  // missing; an existing one keeps its name.
  virtual TGalleryCategory* AddCategory(const String& IdString, const String& DisplayName,
                                        TGalleryCategory* Parent) = 0;
  virtual TGalleryCategory* FindCategory(const String& IdString) = 0;

 protected:
  ~IWQEGalleryCategoryManager() = default;
};

// The base of a gallery item: the host makes one when the user picks the
// item and runs Execute.
class TNewTemplate : public rtl::TObject {
 public:
  virtual void Execute() = 0;
};

using TNewTemplateClass = std::function<std::unique_ptr<TNewTemplate>()>;

template <typename T>
TNewTemplateClass NewTemplateClass() {
  return [] { return std::unique_ptr<TNewTemplate>(new T()); };
}

struct TGalleryItem {
  TGalleryCategory* Category;
  String Caption;
  String IconName;
  String IdString;
  TNewTemplateClass ItemClass;
  bool Flag;
};

// A wizard a package registers (File|New, help and other menus).
struct IWQEWizard : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{B75C0CE0-EEA6-11D1-9504-00608CCBF153}");
  using Inherited = rtl::IInterface;
  virtual String GetIDString() = 0;
  virtual String GetName() = 0;
  virtual void Execute() = 0;

 protected:
  ~IWQEWizard() = default;
};

// The running host's category manager; null outside the host.
rtl::ComPtr<IWQEGalleryCategoryManager> GalleryCategoryManager();
// Adds an item to the gallery; an item of the same identifier is replaced.
void RegisterNewHandler(TGalleryCategory* Category, const String& Caption, const String& IconName,
                        const String& IdString, TNewTemplateClass ItemClass, bool Flag);
// Takes the item IdString out of the gallery (a package that unloads takes
// its items with it); nothing when there is none.
void UnregisterNewHandler(const String& IdString);
// The gallery's items, in the order registered.
const std::vector<TGalleryItem>& GalleryItems();
// Runs the item IdString as the host does when the user picks it; false when
// there is none.
bool ExecuteGalleryItem(const String& IdString);

// Registers a wizard; answers its index.
Integer RegisterPackageWizard(const rtl::ComPtr<IWQEWizard>& Wizard);
void RemoveWizard(Integer Index);
// Removes every wizard registered under the identifier IdString.
void UnregisterWizard(const String& IdString);
// The wizards registered and not removed.
std::vector<rtl::ComPtr<IWQEWizard>> Wizards();

// Forgets every category, item and wizard, as a host that starts anew; every
// host that ends does.
void ResetGallery();

}  // namespace hostkit
