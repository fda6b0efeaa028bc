// The form translator, its file type and the unit's start-up and shutdown.
#include "translation/forms/uvomfmform.h"

#include "platform/rtl/format.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"
#include "translation/forms/uvoformtype.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/forms/uvomfmmgr.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvostrs.h"

namespace mfm160 {

using namespace uvobase;

namespace {

// Creates the package's one translator at start-up, destroys it at shutdown, and gives the form
// file type its columns, project-source lines and file statistics. Initialize reads the option
// flags first and then builds the translator, whose constructor registers the file type. The
// editor form is made when GetForm is first called, and Finalize takes it back to settle how the
// file type gets unregistered.
const String sCRLF = u"\r\n";

std::unique_ptr<TUVOMFMTranslator> Translator;

// S without its first character (the class prefix letter).
String WithoutFirst(const String& S) {
  // TButton becomes Button; the test is needed because substr(1) throws on an empty string.
  return S.empty() ? S : S.substr(1);
}

// Reads the Boolean Name into Value when the value exists.
void ReadFlag(win::TRegistry& Reg, const String& Name, bool& Value) {
  if (Reg.ValueExists(Name)) Value = Reg.ReadBool(Name);
}

}  // namespace

TUVOMFMTranslator* MFMTranslator() {
  return Translator.get();
}

TUVOMFMTranslator::TUVOMFMTranslator() {
  FTranslatorSubKey = sFormSubKey;
  FUVOFileType = ComPtr<IUVOFileType>(new TUVOFormFileType(this));
  RegisterUVOFileType(FUVOFileType);
}

TUVOMFMTranslator::~TUVOMFMTranslator() = default;

TUVOTranslatorMgrClass TUVOMFMTranslator::GetMgrClass() {
  return TranslatorMgrClass<TMFMMgr>();
}

TUVOTranslatorForm* TUVOMFMTranslator::GetForm() {
  // FForm is set only after CreateForm returns, so code run while the form is being created must
  // not call GetForm, or a second form would be made.
  if (!FForm) FForm.reset(pantil::CreateForm<TUVOMFMForm>(nullptr));
  return FForm.get();
}

std::unique_ptr<TUVOTranslatorForm> TUVOMFMTranslator::TakeForm() {
  // The move leaves FForm null, so the caller alone owns the form.
  return std::move(FForm);
}

TUVOFormFileType::TUVOFormFileType(TUVOMFMTranslator* ATranslator)
    : TUVOBaseFileType(u"MFMFileType", UVOFormTypes->GetExts(), SFiles, ATranslator,
                       win::GetModuleHandle(u"mfm160.qpl"), Updater) {}

Integer TUVOFormFileType::GetColumnCount() {
  return static_cast<Integer>(UVOColInfo.size());
}

TColInfo TUVOFormFileType::GetColumnInfo(TUVOAllColId Column) {
  // The environment's search walks every id up to the invalid one.
  if (Column >= GetColumnCount()) return {};
  return UVOColInfo[static_cast<std::size_t>(Column)];
}

String TUVOFormFileType::FormatItem(const String& S, TObject* AObject) {
  const bool pascal = InMarosk();
  // The cast gives null both for a nil object and for one of another class; either way the short
  // line without names is written.
  const auto* info = dynamic_cast<const TFormInfo*>(AObject);
  String result;
  if (info == nullptr) {
    result = Format(pascal ? u"{$R '%s'}" : u"USEFORMRES(\"%s\", TForm);", {S});
  } else {
    // Pascal keeps the full class name, C++ drops its first letter. In Pascal, object Form1 of
    // class TForm1 with ancestor TBase is written as Form1:TForm1(Base).
    const String designClass = pascal ? info->DesignClass : WithoutFirst(info->DesignClass);
    if (!info->Ancestor.empty())
      result = Format(pascal ? u"{$R '%s' %s:%s(%s)}" : u"USEFORMRES(\"%s\", %s, %s); /* %s: DesignClass */",
                      {S, info->ObjectName, designClass, WithoutFirst(info->Ancestor)});
    else
      result = Format(pascal ? u"{$R '%s' %s:%s%s}" : u"USEFORMRES(\"%s\", %s, %s); /* %s: DesignClass */",
                      {S, info->ObjectName, designClass, pascal ? String() : info->DesignClass});
  }
  result += sCRLF;
  if (!pascal) result += Format(u"#pragma resource \"%s\"", {S}) + sCRLF;
  return result;
}

TFileStats TUVOFormFileType::GetStats(const String& AFileName, bool PerformCheck) {
  // The namespace is needed: the bare name would find this method itself.
  return mfm160::GetStats(AFileName, PerformCheck);
}

namespace uvomfmform {

void Initialize() {
  {
    win::TRegistry reg;
    // Without the key, or without one of its values, the flags keep the values they had.
    if (reg.OpenKeyReadOnly(UVOBaseRegKey() + sFormSubKey)) {
      ReadFlag(reg, u"FormAsText", bFormAsText);
      ReadFlag(reg, u"KeepFormTimeStamp", bKeepFormTimeStamp);
      ReadFlag(reg, u"ShowAllProperties", bShowAllProperties);
    }
  }
  Translator = std::make_unique<TUVOMFMTranslator>();
}

void Finalize() {
  // Makes a second call, or one without Initialize, do nothing.
  if (Translator == nullptr) return;
  // The editor's destruction unregisters the file type; without an editor
  // it is unregistered here, so that no entry of an unloaded package stays.
  std::unique_ptr<TUVOTranslatorForm> form = Translator->TakeForm();
  if (form) {
    // The editor must go while Translator is still set, because its destructor builds its registry
    // key through MFMTranslator.
    form.reset();
  } else {
    const ComPtr<IUVOFileType>& fileType = Translator->UVOFileType();
    // The list may be gone already, or no longer hold the type; in both cases there is nothing to
    // unregister.
    if (UVOFileTypes && UVOFileTypes->IndexOf(fileType) >= 0) UnRegisterUVOFileType(fileType);
  }
  Translator.reset();
}

}  // namespace uvomfmform
}  // namespace mfm160
