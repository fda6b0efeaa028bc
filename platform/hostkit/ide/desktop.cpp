/*
 * Keeps the registry of dockable tool windows, saves and restores their state, and holds the
 * settings store. One manager object holds the registered classes, form variables, default
 * sections and open windows; names in it are compared without regard to case. A window joins the
 * open list on construction and learns its section in FormCreate, which has to happen before its
 * state is loaded or saved. LoadDesktop creates missing windows through their factories and then
 * loads them, while SaveDesktop writes the open ones and erases the sections of registered classes
 * that have none.
 */
#include "platform/hostkit/ide/desktop.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

struct TDesktopFormClass {
  // Points at the object typeid yields, which lives until the program ends, so nothing here owns
  // it.
  const std::type_info* Class;
  TDockableFormFactory Factory;
  String Section;
  String InstanceName;
};

struct TFieldAddress {
  String Name;
  // The address of the package's own variable: it is written when a desktop creates the window and
  // must stay valid until unregistered.
  pantil::TCustomForm** Address;
};

struct TDesktopManager {
  std::vector<TDesktopFormClass> Classes;
  std::vector<TFieldAddress> Fields;
  std::vector<String> DefaultForms;
  // Not owned; windows enter and remove themselves.
  std::vector<TDockableForm*> Open;
};

TDesktopManager& Manager() {
  static TDesktopManager manager;
  return manager;
}

// Of picks the name out of an item, so one search serves classes, fields and plain strings. A miss
// gives the list's end iterator.
template <class List, class Key>
auto FindByName(List& Items, const String& Name, Key Of) {
  return std::find_if(Items.begin(), Items.end(), [&](const auto& item) { return rtl::SameText(Of(item), Name); });
}

auto FindClass(const String& Section) {
  return FindByName(Manager().Classes, Section, [](const TDesktopFormClass& c) -> const String& { return c.Section; });
}

TDockableForm* FindOpen(const String& Section) {
  for (TDockableForm* form : Manager().Open)
    if (rtl::SameText(form->DeskSection(), Section)) return form;
  return nullptr;
}

// A form variable is registered under the window's instance name or under
// its class's name, the instance name with a leading "T".
bool IsFieldOf(const String& FieldName, const String& InstanceName) {
  // For the instance name "ToolForm", both "toolform" and "TToolForm" match.
  return rtl::SameText(FieldName, InstanceName) || rtl::SameText(FieldName, u"T" + InstanceName);
}

std::unique_ptr<rtl::TMemIniFile>& Settings() {
  static std::unique_ptr<rtl::TMemIniFile> settings = std::make_unique<rtl::TMemIniFile>(String());
  return settings;
}

}  // namespace

// The action list is made in the initializer list because MakeCommand attaches each command to it.
TDockableForm::TDockableForm(rtl::TComponent* AOwner)
    : pantil::TForm(AOwner), commands_(new pantil::TActionList(this)) {
  stayOnTopCmd_ = MakeCommand(u"StayOnTopCmd", u"总在最前(&T)", [this] {
    SetFormStyle(FormStyle() == pantil::fsStayOnTop ? pantil::fsNormal : pantil::fsStayOnTop);
  });
  dockableCmd_ = MakeCommand(u"DockableCmd", u"可停靠(&D)", [this] { dockable_ = !dockable_; });
  localMenuCmd_ = MakeCommand(u"LocalMenuCmd", u"工具栏(&L)", [this] { localMenu_ = !localMenu_; });
  zoomWindowCmd_ = MakeCommand(u"ZoomWindowCmd", u"缩放窗口(&Z)", [this] {
    // Any state but maximized, minimized included, becomes maximized.
    SetWindowState(WindowState() == pantil::wsMaximized ? pantil::wsNormal : pantil::wsMaximized);
  });
  Manager().Open.push_back(this);
}

TDockableForm::~TDockableForm() {
  auto& open = Manager().Open;
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  // Clears each registered variable that still points here, so a package is not left with a
  // dangling pointer. Variables pointing at another window stay as they are.
  for (TFieldAddress& field : Manager().Fields)
    if (*field.Address == this) *field.Address = nullptr;
}

pantil::TAction* TDockableForm::MakeCommand(const String& Name, const String& Caption,
                                            const std::function<void()>& Execute) {
  auto* action = new pantil::TAction(this);
  action->SetName(Name);
  action->SetCaption(Caption);
  action->SetActionList(commands_);
  action->OnExecute = [Execute](rtl::TObject*) { Execute(); };
  // One handler serves the four commands: it finds which one is asking and sets its check mark
  // from the window's state, so the mark follows changes made by other means, such as
  // LoadWindowState.
  action->OnUpdate = [this](rtl::TObject* Sender) {
    auto* command = static_cast<pantil::TAction*>(Sender);
    if (command == stayOnTopCmd_) command->SetChecked(FormStyle() == pantil::fsStayOnTop);
    if (command == dockableCmd_) command->SetChecked(dockable_);
    if (command == localMenuCmd_) command->SetChecked(localMenu_);
    if (command == zoomWindowCmd_) command->SetChecked(WindowState() == pantil::wsMaximized);
  };
  return action;
}

void TDockableForm::AddDockCommands(pantil::TMenuItem& Menu) {
  for (pantil::TAction* command : {stayOnTopCmd_, dockableCmd_, localMenuCmd_, zoomWindowCmd_}) {
    // The item belongs to the menu's owner, while the action stays with this window; every menu
    // shares the same four actions.
    auto* item = new pantil::TMenuItem(Menu.Owner());
    item->SetAction(command);
    Menu.Add(item);
  }
}

void TDockableForm::FormCreate(rtl::TObject*) {
  // A section set beforehand wins over the registered one.
  if (!deskSection_.empty()) return;
  // The match is on the exact dynamic type, so a class derived from a registered one is not found
  // and keeps an empty section. If a class is registered under several sections, the last one
  // counts.
  for (const TDesktopFormClass& c : Manager().Classes)
    if (*c.Class == typeid(*this)) deskSection_ = c.Section;
}

void TDockableForm::FormDestroy(rtl::TObject*) {
  auto& open = Manager().Open;
  // The destructor removes the window again, which then finds nothing to do.
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void TDockableForm::LoadWindowState(rtl::TCustomIniFile& Desktop) {
  const String& s = deskSection_;
  // Each value read falls back to the present one, so a missing key changes nothing: with no Left
  // stored, a window at 40 stays at 40.
  SetBounds(Desktop.ReadInteger(s, u"Left", Left()), Desktop.ReadInteger(s, u"Top", Top()),
            Desktop.ReadInteger(s, u"Width", Width()), Desktop.ReadInteger(s, u"Height", Height()));
  SetFormStyle(Desktop.ReadBool(s, u"StayOnTop", FormStyle() == pantil::fsStayOnTop) ? pantil::fsStayOnTop
                                                                                     : pantil::fsNormal);
  dockable_ = Desktop.ReadBool(s, u"Dockable", dockable_);
  localMenu_ = Desktop.ReadBool(s, u"LocalMenu", localMenu_);
  // Comes last, so the window appears already in place. A stored false does not hide a window that
  // is visible.
  if (Desktop.ReadBool(s, u"Visible", Visible())) Show();
}

void TDockableForm::SaveWindowState(rtl::TCustomIniFile& Desktop, bool) {
  const String& s = deskSection_;
  Desktop.WriteInteger(s, u"Left", Left());
  Desktop.WriteInteger(s, u"Top", Top());
  Desktop.WriteInteger(s, u"Width", Width());
  Desktop.WriteInteger(s, u"Height", Height());
  Desktop.WriteBool(s, u"Visible", Visible());
  Desktop.WriteBool(s, u"StayOnTop", FormStyle() == pantil::fsStayOnTop);
  Desktop.WriteBool(s, u"Dockable", dockable_);
  Desktop.WriteBool(s, u"LocalMenu", localMenu_);
}

void RegisterDesktopFormClass(const std::type_info& Class, TDockableFormFactory Factory, const String& Section,
                              const String& InstanceName) {
  // Removing the old entry first keeps sections unique, which FindClass relies on; the new entry
  // goes to the end of the list.
  UnregisterDesktopFormClass(Section);
  Manager().Classes.push_back({&Class, std::move(Factory), Section, InstanceName});
}

void UnregisterDesktopFormClass(const String& Section) {
  auto& classes = Manager().Classes;
  if (auto it = FindClass(Section); it != classes.end()) classes.erase(it);
}

bool IsDesktopFormClassRegistered(const String& Section) {
  return FindClass(Section) != Manager().Classes.end();
}

void RegisterFieldAddress(const String& Name, pantil::TCustomForm** Address) {
  UnregisterFieldAddress(Name);
  Manager().Fields.push_back({Name, Address});
}

void UnregisterFieldAddress(const String& Name) {
  auto& fields = Manager().Fields;
  if (auto it = FindByName(fields, Name, [](const TFieldAddress& f) -> const String& { return f.Name; });
      it != fields.end())
    fields.erase(it);
}

void RegisterDefaultForm(const String& Section) {
  // The check keeps each section in the list once, so a single unregistration removes it.
  if (!IsDefaultForm(Section)) Manager().DefaultForms.push_back(Section);
}

void UnregisterDefaultForm(const String& Section) {
  auto& forms = Manager().DefaultForms;
  if (auto it = FindByName(forms, Section, [](const String& s) -> const String& { return s; }); it != forms.end())
    forms.erase(it);
}

bool IsDefaultForm(const String& Section) {
  auto& forms = Manager().DefaultForms;
  return FindByName(forms, Section, [](const String& s) -> const String& { return s; }) != forms.end();
}

void SaveDesktop(rtl::TCustomIniFile& Desktop, bool IsProject) {
  // Without this, a window closed since the last save would come back on the next load. Sections
  // that belong to no registered class are left alone.
  for (const TDesktopFormClass& c : Manager().Classes)
    if (!FindOpen(c.Section)) Desktop.EraseSection(c.Section);
  // SaveWindowState is virtual, so the loop walks a copy in case an override changes the open
  // list.
  for (TDockableForm* form : std::vector<TDockableForm*>(Manager().Open)) form->SaveWindowState(Desktop, IsProject);
}

void LoadDesktop(rtl::TCustomIniFile& Desktop) {
  std::vector<TDockableForm*> created;
  // A copy again, since a factory runs package code that might register or unregister classes.
  for (const TDesktopFormClass& c : std::vector<TDesktopFormClass>(Manager().Classes)) {
    // An open window is neither created twice nor reloaded; its present state stands.
    if (FindOpen(c.Section) || !Desktop.SectionExists(c.Section)) continue;
    TDockableForm* form = c.Factory(pantil::Application);
    form->SetName(c.InstanceName);
    // Fills the form variable before any state is loaded, so code run by LoadWindowState can
    // already reach the window through it.
    for (TFieldAddress& field : Manager().Fields)
      if (IsFieldOf(field.Name, c.InstanceName)) *field.Address = form;
    created.push_back(form);
  }
  // A second pass, so that every window of this desktop exists before the first one loads its
  // state.
  for (TDockableForm* form : created) form->LoadWindowState(Desktop);
}

void FocusWindow(pantil::TCustomForm* Form) {
  if (!Form) return;
  // Show comes first because a hidden window cannot take the focus.
  Form->Show();
  Form->BringToFront();
  Form->SetFocus();
}

rtl::TCustomIniFile& AppIniFile() {
  return *Settings();
}

void SetAppIniFileName(const String& FileName) {
  // Replaces the whole store: values held only in memory are not carried over, and a reference
  // obtained earlier from AppIniFile is no longer valid.
  Settings() = std::make_unique<rtl::TMemIniFile>(FileName);
}

}  // namespace hostkit
