// The classes a designer form reads: the standard classes registered
// outside the host, and the adapters put in their place when the system's
// default code page differs from the thread's.
#include <optional>
#include <utility>

#include "platform/hostkit/core/categories.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/appevnts.h"
#include "platform/pantil/buttons.h"
#include "platform/pantil/checklst.h"
#include "platform/pantil/classes_registry.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/comctrls_progressbar.h"
#include "platform/pantil/comctrls_updown.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/pantil/dialogs_font.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms_scrollbox.h"
#include "platform/pantil/grids_stringgrid.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/stdclasses.h"
#include "platform/pantil/stdctrls_memo.h"
#include "platform/win/syssettings.h"
#include "translation/forms/uvomfmformtype.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvostrs.h"

namespace mfm160 {

namespace {

using pantil::StandardClass;

// The one instance, from start-up to shutdown.
ComPtr<IUVOFormType> FormType;

// Ties a class name as a form file spells it to the type of its adapter. Objects from typeid last
// as long as the program, so holding a reference is enough.
struct TSubstitution {
  const char* ClassName;
  const std::type_info& Adapter;
};

// Read by FindDesignerClass to pick an adapter and by Finalize to unregister them. An adapter
// published below but left out here would be neither used nor unregistered.
const TSubstitution kSubstitutions[] = {
    {"TButton", typeid(THackButton)},           {"TCheckBox", typeid(THackCheckBox)},
    {"TRadioButton", typeid(THackRadioButton)}, {"TComboBox", typeid(THackComboBox)},
    {"TListBox", typeid(THackListBox)},         {"TRadioGroup", typeid(THackRadioGroup)},
    {"TMainMenu", typeid(THackMainMenu)},       {"TMenuItem", typeid(THackMenuItem)}};

// Describes Adapter as a class called Name that descends from the class info of Base, with a
// factory that creates it for the given owner.
template <class Adapter, class Base>
void PublishAdapter(const char* Name) {
  // The entry is keyed by the C++ type, which is how FindDesignerClass fetches it and Finalize
  // removes it.
  pantil::RegisterClassInfo(typeid(Adapter), {Name, &StandardClass<Base>(), {}, [](TComponent* Owner) -> TComponent* {
                                                return new Adapter(Owner);
                                              }});
}

// The pairs must agree with kSubstitutions: each adapter descends from the class whose name it
// answers to there.
void PublishAdapters() {
  PublishAdapter<THackButton, pantil::TButton>("THackButton");
  PublishAdapter<THackCheckBox, pantil::TCheckBox>("THackCheckBox");
  PublishAdapter<THackRadioButton, pantil::TRadioButton>("THackRadioButton");
  PublishAdapter<THackComboBox, pantil::TComboBox>("THackComboBox");
  PublishAdapter<THackListBox, pantil::TListBox>("THackListBox");
  PublishAdapter<THackRadioGroup, pantil::TRadioGroup>("THackRadioGroup");
  PublishAdapter<THackMainMenu, pantil::TMainMenu>("THackMainMenu");
  PublishAdapter<THackMenuItem, pantil::TMenuItem>("THackMenuItem");
}

// The classes the platform has of the standard ones the host would
// register, in the host's groups: dialogs, system, standard, additional,
// common controls, their parts and the docking forms; the others have no
// stand-in here.
void RegisterStandardClasses() {
  // Registration is what lets GetClass find a class by name. One that is missing from these lists
  // and not registered elsewhere resolves to null in FindDesignerClass.
  pantil::RegisterClasses({&StandardClass<pantil::TOpenDialog>(), &StandardClass<pantil::TSaveDialog>(),
                           &StandardClass<pantil::TFontDialog>()});
  pantil::RegisterClasses({&StandardClass<pantil::TTimer>(), &StandardClass<pantil::TPaintBox>()});
  pantil::RegisterClasses(
      {&StandardClass<pantil::TMainMenu>(), &StandardClass<pantil::TPopupMenu>(), &StandardClass<pantil::TLabel>(),
       &StandardClass<pantil::TEdit>(), &StandardClass<pantil::TMemo>(), &StandardClass<pantil::TButton>(),
       &StandardClass<pantil::TCheckBox>(), &StandardClass<pantil::TRadioButton>(), &StandardClass<pantil::TListBox>(),
       &StandardClass<pantil::TComboBox>(), &StandardClass<pantil::TGroupBox>(), &StandardClass<pantil::TRadioGroup>(),
       &StandardClass<pantil::TPanel>(), &StandardClass<pantil::TActionList>()});
  pantil::RegisterClasses({&StandardClass<pantil::TSpeedButton>(), &StandardClass<pantil::TStringGrid>(),
                           &StandardClass<pantil::TDrawGrid>(), &StandardClass<pantil::TImage>(),
                           &StandardClass<pantil::TBevel>(), &StandardClass<pantil::TScrollBox>(),
                           &StandardClass<pantil::TCheckListBox>(), &StandardClass<pantil::TSplitter>(),
                           &StandardClass<pantil::TApplicationEvents>()});
  pantil::RegisterClasses({&StandardClass<pantil::TPageControl>(), &StandardClass<pantil::TImageList>(),
                           &StandardClass<pantil::TProgressBar>(), &StandardClass<pantil::TUpDown>(),
                           &StandardClass<pantil::TTreeView>(), &StandardClass<pantil::TListView>(),
                           &StandardClass<pantil::TStatusBar>(), &StandardClass<pantil::TToolBar>(),
                           &StandardClass<pantil::TPageScroller>()});
  // Tab sheets, tool buttons and actions appear in a form file as components of their own inside
  // their containers, so they need registering as well.
  pantil::RegisterClasses(
      {&StandardClass<pantil::TTabSheet>(), &StandardClass<pantil::TToolButton>(), &StandardClass<pantil::TAction>()});
}

}  // namespace

// With differing code pages, "TButton" yields the class info of THackButton; with equal ones, that
// of TButton. A name that is not registered yields null in both cases.
void FindDesignerClass(pantil::TReader&, const String& ClassName, const pantil::TClassInfo*& ComponentClass) {
  const std::string name = StringToUtf8(ClassName);
  // A form names only classes registered for reading.
  ComponentClass = pantil::GetClass(name);
  // The null test comes first, so an adapter never stands in for a class that is not registered.
  // Code pages are compared rather than locale ids, so two languages that share a code page need
  // no adapters.
  if (!ComponentClass ||
      uvobase::LCIDToCodePage(win::GetSystemDefaultLCID()) == uvobase::LCIDToCodePage(win::GetThreadLocale()))
    return;
  // Only the listed names match, without regard to case; a class derived from one of them under
  // another name keeps its own class info. The names are distinct, so at most one entry applies.
  for (const TSubstitution& entry : kSubstitutions)
    if (SameText(Utf8ToString(entry.ClassName), ClassName)) ComponentClass = pantil::GetClassInfo(entry.Adapter);
}

namespace uvomfmformtype {
namespace {

// The host's hidden-category hooks as start-up found them when it installed
// its own (outside the host): shutdown puts them back.
struct THiddenCategoryHooks {
  decltype(hostkit::HiddenCategoriesReader) Reader;
  decltype(hostkit::HiddenCategoriesWriter) Writer;
};
// Stays empty inside the host, which tells Finalize that there is nothing to put back.
std::optional<THiddenCategoryHooks> FoundHooks;

}  // namespace

void Initialize() {
  FormType = MakeInterfaced<TUVOFormType>();
  // The same pointer is kept in FormType, because Finalize has to pass it again to unregister.
  UVOFormTypes->RegisterFormType(FormType);
  pantil::PublishStandardClasses();
  PublishAdapters();
  // Inside the host the standard classes are left to the host and its category hooks stay
  // untouched.
  if (uvobase::InIDE) return;
  RegisterStandardClasses();
  // Each exchange installs the replacement and hands back the hook it found. Until shutdown the
  // reader gives an empty text and the writer drops what it is given.
  FoundHooks = THiddenCategoryHooks{std::exchange(hostkit::HiddenCategoriesReader, [] { return String(); }),
                                    std::exchange(hostkit::HiddenCategoriesWriter, [](const String&) {})};
}

// Undoes Initialize: hooks first, then class infos, then the form type.
void Finalize() {
  if (FoundHooks) {
    hostkit::HiddenCategoriesReader = std::move(FoundHooks->Reader);
    hostkit::HiddenCategoriesWriter = std::move(FoundHooks->Writer);
    // Emptied so that a second call does not put moved-from hooks in place.
    FoundHooks.reset();
  }
  // The package's classes go with its code.
  for (const TSubstitution& entry : kSubstitutions) pantil::UnregisterClassInfo(entry.Adapter);
  // This class is not in the substitution table, so the loop above does not cover it.
  pantil::UnregisterClassInfo(typeid(THackForm));
  // The registry may already be gone at shutdown. FormType is cleared only afterwards, since it
  // identifies what to unregister.
  if (UVOFormTypes) UVOFormTypes->UnregisterFormType(FormType);
  FormType = nullptr;
}

}  // namespace uvomfmformtype
}  // namespace mfm160
