// The designer's command form as the designer's own units reach it: what
// they tell it (the selection or the caret moved, the module changed, the
// views switched, the focus rectangle, a frame binding its page or going),
// what they ask of it (the current element, the selection manager, the
// tag-editing switch) and the shared parts a Design view binds to. The form
// implements it; the units name this header, not the form's, so that the
// form stands above them rather than among them.
#pragma once

#include <vector>

#include "platform/browser/behaviors.h"
#include "platform/rtl/interfaces.h"

namespace pantil {
class TComboBoxEx;
class TCustomAction;
class TMainMenu;
class TPopupMenu;
class TToolBar;
}  // namespace pantil

namespace hostkit {
struct IWQEPropInspServices;
}  // namespace hostkit

namespace browser {
class THTMLDragDropDesigner;
class THTMLEditHost;
class THTMLRegionDesigner;
class TWebBrowserCommandUpdater;
class TWebBrowserZOrderAction;
}  // namespace browser

namespace markdesk {

using rtl::ComPtr;

// Hands the property inspector the designer's selection object.
struct IHTMLSelectionManager : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{D0E8F524-1779-40F6-B8B1-4DDC10235277}");
  using Inherited = rtl::IInterface;

  virtual bool GetAllowUpdates() = 0;
  virtual void SetAllowUpdates(bool Value) = 0;
  // Hands Services the selection object (made on the first update); nothing
  // while updates are off or without Services.
  virtual void UpdatePropertyInspector(const ComPtr<hostkit::IWQEPropInspServices>& Services) = 0;
  // Hands Services an empty selection; nothing without Services.
  virtual void ClearPropertyInspector(const ComPtr<hostkit::IWQEPropInspServices>& Services) = 0;

 protected:
  ~IHTMLSelectionManager() = default;
};

// The form's parts a designer frame binds its page to while its view shows
// it, and those the Design view puts into the host's menus.
struct THTMLCommandParts {
  browser::TWebBrowserCommandUpdater& CommandUpdater;
  browser::THTMLEditHost& EditHost;
  browser::THTMLDragDropDesigner& DragDropDesigner;
  browser::THTMLRegionDesigner& RegionDesigner;
  browser::TWebBrowserZOrderAction& BringToFront;
  browser::TWebBrowserZOrderAction& SendToBack;
  pantil::TMainMenu& MainMenu;
  // The items the form puts into the host's View menu.
  pantil::TPopupMenu& ViewMenuItems;
  pantil::TCustomAction& SelectAllControls;
  pantil::TCustomAction& InsertUserControl;
};

// The entries of the Design view's local menu the form fills: none where
// the action has nothing to act on.
struct THTMLLocalMenuActions {
  // The properties of the innermost kind of element at hand.
  pantil::TCustomAction* Properties = nullptr;
  pantil::TCustomAction* ShowMarkupEditor = nullptr;
  pantil::TCustomAction* ViewInBrowser = nullptr;
  pantil::TCustomAction* BrowseWith = nullptr;
  pantil::TCustomAction* AddToRepository = nullptr;
};

class IHTMLCommandForm {
 public:
  // The selection and the code editor's caret: bursts of changes reach the
  // inspector and the tag editor once, a timer's interval after the last.
  virtual void StartSelectionTimer() = 0;
  virtual void StopSelectionTimer() = 0;
  // The host's view events for a page; Sender is the code editor's view
  // when that is what they are about.
  virtual void ModuleChanged(rtl::TObject* Sender, const rtl::String& ModuleName) = 0;
  virtual void EditorCaretPosChange(rtl::TObject* Sender) = 0;
  virtual void SwitchViews(rtl::TObject* Sender) = 0;
  // The element at the bound browser's selection once its page is
  // complete; none.
  virtual browser::Element* GetCurrentElement() const = 0;
  virtual ComPtr<IHTMLSelectionManager> GetHTMLSelectionManager() = 0;
  virtual void SetHTMLSelectionManager(const ComPtr<IHTMLSelectionManager>& Value) = 0;
  virtual const ComPtr<hostkit::IWQEPropInspServices>& PropInspServices() const = 0;
  virtual bool AllowTagEditing() const = 0;

  // The edit focus rectangle around an element being edited.
  virtual void DisplayEditFocusRect(browser::Element& Element) = 0;
  virtual void HideEditFocusRect() = 0;
  // Tells the tool palette whether the designer is read-only.
  virtual void UpdateHTMLPalette() = 0;
  // The TrueType or the other font image beside each font of the font-name
  // box, or beside its selected font only.
  virtual void SetFontImages(pantil::TComboBoxEx& Combo, bool SelectedOnly) = 0;

  // A frame's page. The form's behaviours are made through the factory of
  // the frame shown; a frame that goes takes back its factory and its
  // design-message source.
  virtual void SetElementBehaviorFactory(browser::TElementBehaviorFactory* Factory) = 0;
  virtual void ForgetElementBehaviorFactory(const browser::TElementBehaviorFactory* Factory) = 0;
  virtual void ClearDesignMsgHandler() = 0;
  // A page that cannot be designed: no grid, the frame's message instead.
  virtual void ShowDesignMessage(browser::TWebBrowserEx& Browser,
                                 const browser::TGetDesignMsgInfoEvent& GetDesignMsgInfoEvent) = 0;
  // A page being designed: the grid, snapping and glyphs as the user set
  // them, and the form's designers at work on the bound browser.
  virtual void DesignPage() = 0;
  virtual THTMLCommandParts Parts() = 0;

  // The Design view's own copies of the form's toolbars, owned by Owner.
  virtual std::vector<pantil::TToolBar*> CopyToolbars(rtl::TComponent* Owner) = 0;
  // The action of that component name (the host's align and size commands
  // name theirs); none.
  virtual pantil::TCustomAction* FindAction(const rtl::String& Name) = 0;
  // Updates the local menu's actions and says which of them apply.
  virtual THTMLLocalMenuActions LocalMenuActions() = 0;

 protected:
  ~IHTMLCommandForm() = default;
};

// The command form; none before the host's main form exists.
IHTMLCommandForm* HTMLCommandForm();

}  // namespace markdesk
