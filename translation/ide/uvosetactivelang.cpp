/*
 * Shows the active project's start language in a wizard's caption and stores the one picked there.
 * Execute opens the wizard with DoAction as its completion handler. DoAction writes the selected
 * language into the project's options and has the resource-DLL update command refresh its menus.
 */
#include "translation/ide/uvosetactivelang.h"

#include "platform/rtl/format.h"
#include "translation/ide/uvoopts.h"
#include "translation/ide/uvoproject.h"
#include "translation/model/uvoconst.h"

namespace uvohost {

void TUVOSetActiveLangExpert::Execute() {
  // Null when there is no options list, in which case the caption shows sNone.
  TUVOOptions* options = UVOOptionsList ? UVOOptionsList->GetUVOOptions(ActiveProjectName()) : nullptr;
  const String caption =
      Format(uvobase::sUVOSetActiveLangDesc, {options ? options->GetActiveLangName() : uvobase::sNone});
  ResDLLWizardExec({pgSetActiveLang}, caption, rdmSetActiveLang,
                   TNotifyEvent(this, &TUVOSetActiveLangExpert::DoAction));
}

void TUVOSetActiveLangExpert::DoAction(TObject* Sender) {
  auto& wizard = dynamic_cast<TfrmLocalizedProjectWizard&>(*Sender);
  TProj* proj = wizard.ActiveProj();
  if (proj == nullptr) return;
  for (Integer i = 0; i < proj->FLangList.Count(); ++i) {
    const TLang& lang = *static_cast<TLang*>(proj->FLangList.Items(i));
    if (!lang.FSelected) continue;
    if (TUVOOptions* options = UVOOptionsList ? UVOOptionsList->GetUVOOptions(ActiveProjectName()) : nullptr) {
      options->SetActiveLang(lang.FExt);
      if (const auto expert = UVOUpdateResDLLExpert()) expert->UpdateMenus();
    }
    // Only the first selected language counts, and the search ends here even when no options were
    // found.
    return;
  }
}

}  // namespace uvohost
