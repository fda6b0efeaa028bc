/*
 * Holds the form types as plain interfaces in one list and queries an entry back to IUVOFormType
 * when it is read. Both extension searches walk the list from index 0, so registration order
 * decides between types that share an extension. The global registry exists between Initialize and
 * Finalize; outside that span the pointer is null.
 */
#include "translation/forms/uvoformtype.h"

#include "platform/rtl/fileutils.h"

namespace mfm160 {

std::unique_ptr<TUVOFormTypes> UVOFormTypes;

TUVOFormTypes::TUVOFormTypes() : FFormTypes(MakeInterfaced<TInterfaceList>()) {}

ComPtr<IUVOFormType> TUVOFormTypes::Get(Integer Index) {
  ComPtr<IUVOFormType> formType;
  Supports(FFormTypes->Get(Index), &formType);
  return formType;
}

Integer TUVOFormTypes::GetCount() {
  return FFormTypes->GetCount();
}

String TUVOFormTypes::GetExts() {
  String exts;
  for (Integer i = 0; i < GetCount(); ++i) exts += (i > 0 ? u";" : u"") + Get(i)->GetFileExt();
  return exts;
}

ComPtr<IUVOFormType> TUVOFormTypes::IndexOfExt(const String& Ext) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (ComPtr<IUVOFormType> formType = Get(i); SameFileName(formType->GetFileExt(), Ext)) return formType;
  return nullptr;
}

ComPtr<IUVOFormType> TUVOFormTypes::IndexOfNotesExt(const String& NotesExt) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (ComPtr<IUVOFormType> formType = Get(i); SameFileName(formType->GetNotesExt(), NotesExt)) return formType;
  return nullptr;
}

// Dropping nil here matters to GetExts and both IndexOf searches, which call through what Get
// returns without testing it.
void TUVOFormTypes::RegisterFormType(const ComPtr<IUVOFormType>& FormType) {
  if (FormType) FFormTypes->Add(ComPtr<IInterface>(FormType));
}

void TUVOFormTypes::UnregisterFormType(const ComPtr<IUVOFormType>& FormType) {
  FFormTypes->Remove(ComPtr<IInterface>(FormType));
}

namespace uvoformtype {

void Initialize() {
  UVOFormTypes = std::make_unique<TUVOFormTypes>();
}

void Finalize() {
  UVOFormTypes.reset();
}

}  // namespace uvoformtype
}  // namespace mfm160
