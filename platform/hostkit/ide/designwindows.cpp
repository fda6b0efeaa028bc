/*
 * Tracks the open design windows, passes reports on to them, and moves components to and from the
 * clipboard. Windows add and remove themselves in constructor and destructor, and
 * TellDesignWindows calls those still present. The toolbar window refreshes its actions when idle
 * and again before a shortcut runs one, so both paths see current states. CopyComponents and
 * GetClipboardStream share one clipboard format, the first filling it and the second reading it
 * back.
 */
#include "platform/hostkit/ide/designwindows.h"

#include <algorithm>

#include "platform/pantil/appevnts.h"
#include "platform/pantil/classes_writer.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/menus_shortcut.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

std::vector<TDesignWindow*>& OpenDesignWindows() {
  static std::vector<TDesignWindow*> windows;
  return windows;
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
    // The writer buffers its output, so its block has to end before the stream's memory is read
    // below.
    pantil::TWriter writer(stream, 4096);
    // Items that are not components are passed over; with none left, only the list end is written.
    for (TPersistent* item : Components)
      if (auto* component = dynamic_cast<TComponent*>(item)) {
        writer.WriteSignature();
        writer.WriteComponent(*component);
      }
    writer.WriteListEnd();
  }
  const auto* bytes = static_cast<const rtl::Byte*>(stream.Memory());
  pantil::Clipboard().SetAsBuffer(pantil::CF_COMPONENTS,
                                  std::vector<rtl::Byte>(bytes, bytes + static_cast<std::size_t>(stream.Size())));
}

void SetFreeName(TComponent& Window, const String& Name) {
  String free = Name;
  // With Name "Editor" and an owner that already has Editor and Editor_1, the loop tries both and
  // stops at Editor_2. A window without an owner takes Name at once.
  for (Integer n = 1; Window.Owner() && Window.Owner()->FindComponent(free); ++n) free = Name + u"_" + rtl::IntToStr(n);
  Window.SetName(free);
}

const std::vector<TDesignWindow*>& DesignWindows() {
  return OpenDesignWindows();
}

void TellDesignWindows(const std::function<void(TDesignWindow&)>& Tell) {
  // Walks a copy, because Tell may open or close windows; ones opened meanwhile are not told.
  const std::vector<TDesignWindow*> windows = OpenDesignWindows();
  for (TDesignWindow* window : windows)
    if (std::find(OpenDesignWindows().begin(), OpenDesignWindows().end(), window) != OpenDesignWindows().end())
      Tell(*window);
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
  PopupMenu2 = new pantil::TPopupMenu(this);
  PopupMenu2->SetName(u"PopupMenu2");
  ActionList1 = new pantil::TActionList(this);
  ActionList1->SetName(u"ActionList1");
  SetPopupMenu(PopupMenu1);
  // As the host does for its windows when it has nothing else to do, the
  // actions update themselves, and with them the buttons and menu items
  // linked to them.
  auto* idle = new pantil::TApplicationEvents(this);
  // The events object is owned by the window, so the captured pointer does not outlive it.
  idle->OnIdle = [this](TObject*, bool&) {
    if (!Visible()) return;
    for (rtl::Integer i = 0; i < ActionList1->ActionCount(); ++i) ActionList1->Actions(i)->Update();
  };
}

void TToolbarDesignWindow::KeyDown(rtl::Word& Key, pantil::TShiftState Shift) {
  TDesignWindow::KeyDown(Key, Shift);
  // Zero means the inherited handler has already used the key.
  if (Key == 0) return;
  const pantil::TShortCut wanted = pantil::ShortCut(Key, Shift);
  for (rtl::Integer i = 0; i < ActionList1->ActionCount(); ++i) {
    auto* action = dynamic_cast<pantil::TCustomAction*>(ActionList1->Actions(i));
    if (!action || action->ShortCut() != wanted) continue;
    // The last idle pass may be out of date, so the action updates before its enabled state is
    // read.
    action->Update();
    // A disabled match does not end the search: a later action with the same shortcut can still
    // run.
    if (!action->Enabled()) continue;
    // Only an action that reports success consumes the key, but the search ends either way.
    if (action->Execute()) Key = 0;
    return;
  }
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
  if (!bytes.empty()) stream->Write(bytes.data(), static_cast<Integer>(bytes.size()));
  // Writing leaves the position at the end; readers need it at the start.
  stream->SetPosition(0);
  return stream;
}

}  // namespace hostkit
