/*
 * Runs the options dialog from two registries, page factories kept by class name and add-in
 * modules kept by type, and also stores plain option values by name. The modules supply page
 * names, the dialog turns those into pages through the factories, and after OK the pages hear the
 * command before the modules save. Modules belong to the environment options and outlive a dialog
 * run, while pages belong to the dialog and go with it. Names are matched without regard to letter
 * case throughout.
 */
#include "platform/hostkit/ide/envoptions.h"

#include <algorithm>
#include <map>
#include <typeindex>

#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

// The page classes by name; names compare ignoring letter case.
struct TCaseInsensitiveLess {
  // Keys that differ only in case compare as equal, so registering "tpage" after "TPage" replaces
  // that factory instead of adding a second one.
  bool operator()(const String& A, const String& B) const { return rtl::CompareText(A, B) < 0; }
};
std::map<String, TPropertySheetFactory, TCaseInsensitiveLess>& PageClasses() {
  static std::map<String, TPropertySheetFactory, TCaseInsensitiveLess> classes;
  return classes;
}

// The OK button's command, as the dialog broadcasts it to its pages.
constexpr pantil::WPARAM kIdOk = 1;

}  // namespace

// --- Pages ---

TPropertySheet::TPropertySheet(rtl::TComponent* AOwner) : pantil::TForm(AOwner) {}

void TPropertySheet::SetMinimumSize(Integer Width, Integer Height) {
  minimumWidth_ = Width;
  minimumHeight_ = Height;
}

// The steps do nothing here, so a page overrides only the ones it needs.
void TPropertySheet::PropertySheetCreate(TObject*) {}
void TPropertySheet::PropertySheetBroadcast(TObject*, pantil::TMessage&) {}
void TPropertySheet::PropertySheetShow(TObject*) {}
void TPropertySheet::PropertySheetDestroy(TObject*) {}

void RegisterPropertySheetClass(const String& ClassName, TPropertySheetFactory Factory) {
  PageClasses()[ClassName] = std::move(Factory);
}

void UnregisterPropertySheetClass(const String& ClassName) {
  PageClasses().erase(ClassName);
}

bool IsPropertySheetClassRegistered(const String& ClassName) {
  return PageClasses().contains(ClassName);
}

// --- Add-in modules ---

TAddInOptionsEx::TAddInOptionsEx(rtl::TComponent* AOwner) : pantil::TDataModule(AOwner) {}

void TAddInOptionsEx::CustomizeDialog(rtl::TStrings&, TEnvironmentOptionsDialog&) {}

void TAddInOptionsEx::SaveOptions() {
  modified_ = false;
}

void TAddInOptionsEx::OptionChanged(TObject*) {
  modified_ = true;
}

// Entries live on the heap, so a reference to one stays good when the vector grows.
struct TEnvironmentOptions::TEntry {
  std::type_index Class;
  TAddInOptionsSetter SetInstance;
  // Null once the module told it is gone.
  TAddInOptionsEx* AddIn;
};

TEnvironmentOptions::TEnvironmentOptions() = default;

TEnvironmentOptions::~TEnvironmentOptions() {
  while (!entries_.empty()) UnregisterAddInOptions(entries_.back()->Class);
}

void TEnvironmentOptions::RegisterAddInOptions(std::type_index Class, TAddInOptionsFactory Factory,
                                               TAddInOptionsSetter SetInstance) {
  // Keeps at most one entry per class: an earlier module is freed before its replacement is made.
  UnregisterAddInOptions(Class);
  entries_.push_back(std::make_unique<TEntry>(TEntry{Class, std::move(SetInstance), nullptr}));
  TEntry& entry = *entries_.back();
  // The entry is already listed while the factory runs, with a null module that AddIns passes
  // over. The package's variable is set only once the module is fully made.
  entry.AddIn = Factory();
  entry.SetInstance(entry.AddIn);
}

void TEnvironmentOptions::UnregisterAddInOptions(std::type_index Class) {
  const auto it = std::ranges::find_if(entries_, [&](const auto& Each) { return Each->Class == Class; });
  if (it == entries_.end()) return;
  std::unique_ptr<TEntry> entry = std::move(*it);
  // Taken off the list before the module is deleted, so an AddInDestroyed call from the module's
  // destructor finds nothing to change. The variable is cleared first too, so nobody reads a dying
  // module through it. If the module had already gone, the delete acts on null and does nothing.
  entries_.erase(it);
  entry->SetInstance(nullptr);
  delete entry->AddIn;
}

void TEnvironmentOptions::AddInDestroyed(TAddInOptionsEx* AddIn) {
  for (const auto& entry : entries_) {
    if (entry->AddIn != AddIn) continue;
    // Only forgets the pointer, as the module is being destroyed by someone else. The entry itself
    // stays until the class is unregistered.
    entry->AddIn = nullptr;
    entry->SetInstance(nullptr);
  }
}

std::vector<TAddInOptionsEx*> TEnvironmentOptions::AddIns() const {
  std::vector<TAddInOptionsEx*> result;
  for (const auto& entry : entries_)
    if (entry->AddIn) result.push_back(entry->AddIn);
  return result;
}

TEnvironmentOptions& EnvironmentOptions() {
  static TEnvironmentOptions options;
  return options;
}

namespace {

// Upper-cased names.
std::map<String, String>& OptionValues() {
  static std::map<String, String> values;
  return values;
}

}  // namespace

String EnvironmentOptionValue(const String& Name) {
  const auto it = OptionValues().find(rtl::UpperCase(Name));
  return it == OptionValues().end() ? String() : it->second;
}

void SetEnvironmentOptionValue(const String& Name, const String& Value) {
  // An empty value and a missing name read the same, so nothing is stored for it. "Abc" and "ABC"
  // share the key "ABC".
  if (Value.empty())
    OptionValues().erase(rtl::UpperCase(Name));
  else
    OptionValues()[rtl::UpperCase(Name)] = Value;
}

// --- The dialog ---

TEnvironmentOptionsDialog::TEnvironmentOptionsDialog(rtl::TComponent* AOwner) : pantil::TForm(AOwner) {
  SetBorderStyle(pantil::bsDialog);
  SetPosition(pantil::poScreenCenter);
}

TEnvironmentOptionsDialog::~TEnvironmentOptionsDialog() {
  // Pages are made without an owner, so the dialog has to free them itself. Each hears its destroy
  // step while it is still whole.
  for (TPropertySheet* page : pages_) {
    page->PropertySheetDestroy(page);
    delete page;
  }
}

TPropertySheet* TEnvironmentOptionsDialog::FindPage(const String& ClassName) const {
  // The two vectors run in parallel, so index i is the same page in both. If a class was named
  // twice, the first page is answered.
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (rtl::SameText(pageClasses_[i], ClassName)) return pages_[i];
  return nullptr;
}

pantil::TModalResult TEnvironmentOptionsDialog::Execute() {
  const std::vector<TAddInOptionsEx*> addIns = EnvironmentOptions().AddIns();
  rtl::TStringList names;
  for (TAddInOptionsEx* addIn : addIns) addIn->CustomizeDialog(names, *this);
  for (Integer i = 0; i < names.Count(); ++i) {
    const auto found = PageClasses().find(names.Strings(i));
    if (found == PageClasses().end()) continue;
    TPropertySheet* page = found->second(nullptr);
    // Stored before its create step, so the destructor frees the page even if that step throws.
    pages_.push_back(page);
    pageClasses_.push_back(names.Strings(i));
    page->PropertySheetCreate(page);
  }
  // A separate pass, so every page has been created before the first one is shown.
  for (TPropertySheet* page : pages_) page->PropertySheetShow(page);
  const pantil::TModalResult result = ShowModal();
  if (result != pantil::mrOk) return result;
  for (TPropertySheet* page : pages_) {
    // Built afresh for each page, so changes one page makes to the message do not reach the next.
    pantil::TMessage ok{pantil::WM_COMMAND, kIdOk, 0, 0};
    page->PropertySheetBroadcast(this, ok);
  }
  // Asked for again instead of reusing the earlier list, because a module may have gone while the
  // dialog was open.
  for (TAddInOptionsEx* addIn : EnvironmentOptions().AddIns()) addIn->SaveOptions();
  return result;
}

pantil::TModalResult ShowEnvironmentOptions() {
  // A new dialog for each run, since Execute only appends to the page list.
  std::unique_ptr<TEnvironmentOptionsDialog> dialog(new TEnvironmentOptionsDialog(nullptr));
  return dialog->Execute();
}

}  // namespace hostkit
