#include "translation/forms/uvomfmformtype.h"

#include "platform/rtl/exceptions.h"

namespace mfm160 {

namespace {

// The one instance, from start-up to shutdown.
ComPtr<IUVOFormType> FormType;

}  // namespace

ComPtr<IUVODesignerForm> TUVOFormType::CreateDesignerForm(bool) {
  AbstractError();
}

String TUVOFormType::GetFileExt() {
  return u".mfm";
}

String TUVOFormType::GetNotesExt() {
  return u".mqn";
}

bool TUVOFormType::IsLocalizable(const String&, const String&, const String&) {
  // Only the classes of design packages are asked about their categories,
  // and no design package is loaded here.
  return true;
}

namespace uvomfmformtype {

void Initialize() {
  FormType = MakeInterfaced<TUVOFormType>();
  UVOFormTypes->RegisterFormType(FormType);
}

void Finalize() {
  if (UVOFormTypes) UVOFormTypes->UnregisterFormType(FormType);
  FormType = nullptr;
}

}  // namespace uvomfmformtype
}  // namespace mfm160
