/*
 * Passes what happens in a form designer on to the open design windows. A TFormDesigner changes
 * its own state first, then calls TellDesignWindows, which goes through the list that window
 * constructors and destructors keep. Lost components arrive by another route: a TWatcher owned by
 * the root hears the notification and calls ComponentRemoved. The clipboard functions and the
 * choice of component editors by class stand apart from this and use no designer state.
 */
#include "platform/hostkit/ide/designer.h"

#include <algorithm>

#include "platform/pantil/classes_writer.h"
#include "platform/pantil/clipbrd.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

std::vector<TDesignWindow*>& OpenDesignWindows() {
  static std::vector<TDesignWindow*> windows;
  return windows;
}

// Tells every design window open now; one that a report closes and frees
// hears no more.
template <class Report>
void TellDesignWindows(const Report& Tell) {
  // Loops over a copy, since a window's answer may open or close windows and change the live list;
  // a window opened during the round is not told.
  const std::vector<TDesignWindow*> windows = OpenDesignWindows();
  for (TDesignWindow* window : windows)
    if (std::find(OpenDesignWindows().begin(), OpenDesignWindows().end(), window) != OpenDesignWindows().end())
      Tell(*window);
}

struct TEditorEntry {
  const pantil::TClassInfo* ComponentClass;
  TComponentEditorFactory Factory;
};

std::vector<TEditorEntry>& ComponentEditors() {
  static std::vector<TEditorEntry> editors;
  return editors;
}

// How far Class is from Base along its bases; -1 when it does not descend.
int Distance(const pantil::TClassInfo* Class, const pantil::TClassInfo* Base) {
  // A class is 0 from itself, 1 from its parent and 2 from the parent's parent; a null Class gives
  // -1 at once.
  int distance = 0;
  for (; Class; Class = Class->Parent, ++distance)
    if (Class == Base) return distance;
  return -1;
}

}  // namespace

// --- Design windows ---

TDesignWindow::TDesignWindow(TComponent* AOwner) : pantil::TForm(AOwner) {
  OpenDesignWindows().push_back(this);
}

TDesignWindow::~TDesignWindow() {
  std::erase(OpenDesignWindows(), this);
}

String TDesignWindow::UniqueName(TComponent* Component) {
  return designer_ ? designer_->UniqueName(Component->ClassName()) : String();
}

void TDesignWindow::Activate() {
  pantil::TForm::Activate();
  Activated();
}

void TDesignWindow::CopyComponents(const TDesignerSelections& Components) {
  rtl::TMemoryStream stream;
  {
    pantil::TWriter writer(stream, 4096);
    for (TPersistent* item : Components)
      if (auto* component = dynamic_cast<TComponent*>(item)) {
        // Each component gets a signature of its own; the one list end after the loop closes them
        // all, and is written even when no item was a component.
        writer.WriteSignature();
        writer.WriteComponent(*component);
      }
    writer.WriteListEnd();
  }
  const auto* bytes = static_cast<const rtl::Byte*>(stream.Memory());
  pantil::Clipboard().SetAsBuffer(pantil::CF_COMPONENTS,
                                  std::vector<rtl::Byte>(bytes, bytes + static_cast<std::size_t>(stream.Size())));
}

const std::vector<TDesignWindow*>& DesignWindows() {
  return OpenDesignWindows();
}

TToolbarDesignWindow::TToolbarDesignWindow(TComponent* AOwner) : TDesignWindow(AOwner) {
  ToolBar1 = new pantil::TToolBar(this);
  ToolBar1->SetName(u"ToolBar1");
  ToolBar1->SetParent(this);
  Splitter1 = new pantil::TSplitter(this);
  Splitter1->SetName(u"Splitter1");
  Splitter1->SetAlign(pantil::alTop);
  Splitter1->SetParent(this);
  PopupMenu1 = new pantil::TPopupMenu(this);
  PopupMenu1->SetName(u"PopupMenu1");
  ActionList1 = new pantil::TActionList(this);
  ActionList1->SetName(u"ActionList1");
  SetPopupMenu(PopupMenu1);
}

void TToolbarDesignWindow::SetLargeButtons(bool Value) {
  largeButtons_ = Value;
  ToolBar1->SetButtonWidth(Value ? 39 : 23);
  ToolBar1->SetButtonHeight(Value ? 38 : 22);
}

// --- The clipboard of components ---

bool ClipboardComponents() {
  return pantil::Clipboard().HasFormat(pantil::CF_COMPONENTS);
}

std::unique_ptr<rtl::TMemoryStream> GetClipboardStream() {
  auto stream = std::make_unique<rtl::TMemoryStream>();
  const std::vector<rtl::Byte> bytes = pantil::Clipboard().AsBuffer(pantil::CF_COMPONENTS);
  // An empty vector is not written, as its data pointer may be null; the position goes back to 0
  // so that a reader starts at the first byte.
  if (!bytes.empty()) stream->Write(bytes.data(), static_cast<Integer>(bytes.size()));
  stream->SetPosition(0);
  return stream;
}

// --- The designer ---

// Owned by the root, so it hears every component the root loses (an owner
// passes each notification on to all it owns).
class TFormDesigner::TWatcher : public TComponent {
 public:
  TWatcher(TComponent* Root, TFormDesigner& Designer) : TComponent(Root), designer_(&Designer) {}
  ~TWatcher() override {
    // When the root frees the watcher first, this keeps the designer's destructor from touching it
    // again.
    if (designer_) designer_->watcher_ = nullptr;
  }
  void Forget() { designer_ = nullptr; }

 protected:
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (designer_ && Operation == rtl::opRemove && AComponent != this) designer_->ComponentRemoved(AComponent);
  }

 private:
  TFormDesigner* designer_;
};

TFormDesigner::TFormDesigner(TComponent* Root, String BaseRegKey, Integer ActiveClassGroup)
    : root_(Root), baseRegKey_(std::move(BaseRegKey)), activeClassGroup_(ActiveClassGroup) {
  if (Root) watcher_ = new TWatcher(Root, *this);
}

TFormDesigner::~TFormDesigner() {
  if (watcher_) {
    // Forget comes first, so that deleting the watcher calls nothing back in this designer. A root
    // already being destroyed frees the watcher itself, and deleting it here as well would free it
    // twice.
    watcher_->Forget();
    if (!root_->ComponentState().Contains(rtl::csDestroying)) delete watcher_;
  }
}

void TFormDesigner::ComponentRemoved(TComponent* Component) {
  // The component leaves the selection before the windows are told, so a window that asks for the
  // selection no longer finds it.
  std::erase(selection_, Component);
  ancestors_.erase(Component);
  TellDesignWindows([this, Component](TDesignWindow& Window) { Window.ItemDeleted(this, Component); });
}

void TFormDesigner::Modified() {
  ++modifiedCount_;
  TellDesignWindows([this](TDesignWindow& Window) { Window.ItemsModified(this); });
}

void TFormDesigner::SelectComponent(TPersistent* Instance) {
  SetSelections(Instance ? TDesignerSelections{Instance} : TDesignerSelections{});
}

void TFormDesigner::SetSelections(const TDesignerSelections& List) {
  selection_ = List;
  // Windows get the member itself, so if one sets a new selection while being told, those after it
  // receive the newer list.
  TellDesignWindows([this](TDesignWindow& Window) { Window.SelectionChanged(this, selection_); });
}

String TFormDesigner::UniqueName(const String& BaseName) {
  String base = BaseName;
  // One leading T or t goes unless it is the whole name: TButton gives Button, T stays T.
  if (base.size() > 1 && (base[0] == u'T' || base[0] == u't')) base.erase(0, 1);
  std::set<String> taken;
  for (Integer i = 0; root_ && i < root_->ComponentCount(); ++i)
    taken.insert(rtl::UpperCase(root_->Components(i)->Name()));
  // Names are compared in upper case: with Button1 and BUTTON2 taken, Button3 is answered; with
  // Button2 alone, Button1. Without a root nothing is taken and 1 is used.
  for (Integer n = 1;; ++n) {
    const String name = base + rtl::IntToStr(n);
    if (!taken.contains(rtl::UpperCase(name))) return name;
  }
}

void TFormDesigner::ModalEdit(rtl::Char EditKey, pantil::TCustomForm*) {
  modalEdits_.push_back(EditKey);
}

void TFormDesigner::Close(bool GoingDormant) {
  TellDesignWindows([this, GoingDormant](TDesignWindow& Window) { Window.DesignerClosed(this, GoingDormant); });
}

// --- Component editors ---

void RegisterComponentEditor(const pantil::TClassInfo* ComponentClass, TComponentEditorFactory Factory) {
  ComponentEditors().push_back({ComponentClass, std::move(Factory)});
}

void UnRegisterComponentEditor(const pantil::TClassInfo* ComponentClass) {
  std::erase_if(ComponentEditors(),
                [ComponentClass](const TEditorEntry& Entry) { return Entry.ComponentClass == ComponentClass; });
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, const ComPtr<IDesigner>& Designer) {
  const pantil::TClassInfo* info = Component ? pantil::GetClassInfo(*Component) : nullptr;
  const TEditorEntry* best = nullptr;
  int bestDistance = -1;
  for (const TEditorEntry& entry : ComponentEditors()) {
    const int distance = Distance(info, entry.ComponentClass);
    // A later entry at the same distance replaces the earlier one: distances 2, 0, 0 in list order
    // pick the third.
    if (distance >= 0 && (!best || distance <= bestDistance)) {
      best = &entry;
      bestDistance = distance;
    }
  }
  if (best) return best->Factory(Component, Designer);
  // Also reached for a null Component, whose distance to every class is -1.
  return std::make_unique<TComponentEditor>(Component, Designer);
}

}  // namespace hostkit
