// The host's form designer as design windows and editors see it: the
// designer of one root (a form or data module) with its selection, its
// modified notice, unique names, the settings key of its windows and the
// active class group; the design windows it keeps informed of deleted
// components, modifications and its own closing; component editors by
// class; and the clipboard of components a design window copies.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/classes_published.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/streams.h"

namespace hostkit {

using rtl::ComPtr;
using rtl::Integer;
using rtl::String;
using rtl::TComponent;
using rtl::TPersistent;

// The host's messages about inherited forms and its name of the category
// of what has none.
inline const String SCantDeleteAncestor = u"选定内容包含从祖先窗体引入的组件，不能删除。";
inline const String SCantAddToAncestor = u"无法向从祖先窗体引入的组件添加内容。";
inline const String SActionCategoryNone = u"(无分类)";

// What the designer has selected, in order (CreateSelectionList).
using TDesignerSelections = std::vector<TPersistent*>;

struct IDesigner : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3A1E5C70-94B2-4D6F-8E21-7C0B5D9A4F13}");
  using Inherited = rtl::IInterface;
  // The design changed: every design window hears ItemsModified.
  virtual void Modified() = 0;
  // Makes this designer the one the object inspector follows.
  virtual void Activate() = 0;
  // The registry key (below HKEY_CURRENT_USER) the design windows keep
  // their settings under.
  virtual String GetBaseRegKey() = 0;
  virtual void SelectComponent(TPersistent* Instance) = 0;
  virtual void SetSelections(const TDesignerSelections& List) = 0;
  virtual void GetSelections(TDesignerSelections& List) = 0;
  // BaseName without a leading "T" followed by the lowest number from 1 that
  // no component of the root is named.
  virtual String UniqueName(const String& BaseName) = 0;
  virtual TComponent* GetRoot() = 0;
  virtual Integer GetActiveClassGroup() = 0;
  // Hands a typed character (#0: none) to the object inspector's editor,
  // which gives the focus back to ReturnWindow when done.
  virtual void ModalEdit(rtl::Char EditKey, pantil::TCustomForm* ReturnWindow) = 0;
  // Whether the component comes from the ancestor of an inherited form,
  // which the descendant may neither delete nor add to.
  virtual bool IsAncestorComponent(TComponent* Component) = 0;

 protected:
  ~IDesigner() = default;
};

enum TEditStateItem { esCanCut, esCanCopy, esCanPaste, esCanDelete, esCanSelectAll };
using TEditState = rtl::Set<TEditStateItem, 8>;
enum TEditAction { eaUndo, eaRedo, eaCut, eaCopy, eaPaste, eaDelete, eaSelectAll };

// A window of a designer (a collection or list editor). Every open design
// window hears what any designer reports; each tells by the designer
// whether the report concerns it.
class TDesignWindow : public pantil::TForm {
 public:
  explicit TDesignWindow(TComponent* AOwner);
  ~TDesignWindow() override;

  const ComPtr<IDesigner>& Designer() const { return designer_; }
  void SetDesigner(const ComPtr<IDesigner>& Value) { designer_ = Value; }

  virtual String UniqueName(TComponent* Component);
  virtual TEditState GetEditState() { return {}; }
  // True when the window carried the action out.
  virtual bool EditAction(TEditAction) { return false; }
  virtual void ItemDeleted(IDesigner*, TPersistent*) {}
  virtual void SelectionChanged(IDesigner*, const TDesignerSelections&) {}
  virtual void DesignerClosed(IDesigner*, bool) {}
  virtual void ItemsModified(IDesigner*) {}
  // The window became the active one.
  virtual void Activated() {}

 protected:
  void Activate() override;
  // The components on the clipboard as the designer copies them (those of
  // the list that are components).
  void CopyComponents(const TDesignerSelections& Components);

 private:
  ComPtr<IDesigner> designer_;
};

// A design window with a tool bar at the top, a splitter below it, a pop-up
// menu and an action list.
class TToolbarDesignWindow : public TDesignWindow {
 public:
  explicit TToolbarDesignWindow(TComponent* AOwner);

  // Buttons of 39 x 38 pixels instead of 23 x 22.
  bool LargeButtons() const { return largeButtons_; }
  void SetLargeButtons(bool Value);

  pantil::TToolBar* ToolBar1;
  pantil::TSplitter* Splitter1;
  pantil::TPopupMenu* PopupMenu1;
  pantil::TActionList* ActionList1;

 private:
  bool largeButtons_ = false;
};

// The open design windows, in the order they were made.
const std::vector<TDesignWindow*>& DesignWindows();

// Whether the clipboard holds components, and the stream of them (empty
// when it does not).
bool ClipboardComponents();
std::unique_ptr<rtl::TMemoryStream> GetClipboardStream();

// The host's designer of one root. Components the root loses are reported to
// the design windows (ItemDeleted) and leave the selection.
class TFormDesigner : public rtl::TImplements<rtl::TInterfacedObject, IDesigner> {
 public:
  TFormDesigner(TComponent* Root, String BaseRegKey, Integer ActiveClassGroup = 0);
  ~TFormDesigner() override;

  void Modified() override;
  void Activate() override { ++activations_; }
  String GetBaseRegKey() override { return baseRegKey_; }
  void SelectComponent(TPersistent* Instance) override;
  void SetSelections(const TDesignerSelections& List) override;
  void GetSelections(TDesignerSelections& List) override { List = selection_; }
  String UniqueName(const String& BaseName) override;
  TComponent* GetRoot() override { return root_; }
  Integer GetActiveClassGroup() override { return activeClassGroup_; }
  void ModalEdit(rtl::Char EditKey, pantil::TCustomForm* ReturnWindow) override;
  bool IsAncestorComponent(TComponent* Component) override { return ancestors_.contains(Component); }

  // The component came from the ancestor form.
  void SetAncestorComponent(TComponent* Component) { ancestors_.insert(Component); }
  // The designer's form closes: every design window hears DesignerClosed.
  void Close(bool GoingDormant = false);

  Integer ModifiedCount() const { return modifiedCount_; }
  Integer Activations() const { return activations_; }
  // The characters handed to the object inspector, in order.
  const std::vector<rtl::Char>& ModalEdits() const { return modalEdits_; }

 private:
  class TWatcher;
  void ComponentRemoved(TComponent* Component);

  TComponent* root_;
  String baseRegKey_;
  Integer activeClassGroup_;
  TDesignerSelections selection_;
  std::set<TComponent*> ancestors_;
  TWatcher* watcher_ = nullptr;
  Integer modifiedCount_ = 0;
  Integer activations_ = 0;
  std::vector<rtl::Char> modalEdits_;
};

// The host's editor of a component at design time.
class TComponentEditor : public rtl::TObject {
 public:
  TComponentEditor(TComponent* AComponent, ComPtr<IDesigner> ADesigner)
      : component_(AComponent), designer_(std::move(ADesigner)) {}
  TComponent* Component() const { return component_; }
  const ComPtr<IDesigner>& Designer() const { return designer_; }
  // The default action (a double click on the component).
  virtual void Edit() {}
  // Whether the component comes from an ancestor form.
  bool IsInheritedFromAncestor() const { return designer_ && designer_->IsAncestorComponent(component_); }

 private:
  TComponent* component_;
  ComPtr<IDesigner> designer_;
};

using TComponentEditorFactory =
    std::function<std::unique_ptr<TComponentEditor>(TComponent* Component, const ComPtr<IDesigner>& Designer)>;
// The editor registered latest for the component's class or its nearest
// base wins; without one, a plain TComponentEditor.
void RegisterComponentEditor(const pantil::TClassInfo* ComponentClass, TComponentEditorFactory Factory);
void UnRegisterComponentEditor(const pantil::TClassInfo* ComponentClass);
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, const ComPtr<IDesigner>& Designer);

}  // namespace hostkit
