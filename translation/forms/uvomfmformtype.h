// The package's built-in form type: form files ".mfm" with their notes
// ".mqn", registered at start-up and unregistered at shutdown.
#pragma once

#include "translation/forms/uvoformtype.h"
#include "translation/model/uvoutils_registry.h"

namespace mfm160 {

class TUVOFormType : public uvobase::TUVOStubIDispatch<IUVOFormType> {
 public:
  // Live forms come with the form designer; until it is there a designer
  // form is an abstract operation.
  ComPtr<IUVODesignerForm> CreateDesignerForm(bool DesignMode) override;
  String GetFileExt() override;
  String GetNotesExt() override;
  // Every property of a class that no loaded design package registered is
  // localizable.
  bool IsLocalizable(const String& ClassName, const String& PropName, const String& PropPath) override;
};

namespace uvomfmformtype {
void Initialize();
void Finalize();
}  // namespace uvomfmformtype

}  // namespace mfm160
