// The translator of a translator package: it names the package's manager
// class and its one editor form, holds the file type made for it and the
// registry sub key under which its editor keeps its settings.
#pragma once

#include "platform/rtl/interfaces.h"
#include "platform/rtl/tobject.h"
#include "translation/model/uvotranslatormgr.h"
#include "translation/model/uvowqe.h"

namespace uvobase {

class TUVOTranslatorForm;

class TUVOTranslator : public TObject {
 public:
  TUVOTranslator() = default;

  virtual TUVOTranslatorMgrClass GetMgrClass() = 0;
  // Made on the first request; the same form afterwards.
  virtual TUVOTranslatorForm* GetForm() = 0;

  const ComPtr<IUVOFileType>& UVOFileType() const { return FUVOFileType; }
  void SetUVOFileType(const ComPtr<IUVOFileType>& Value) { FUVOFileType = Value; }
  const String& TranslatorSubKey() const { return FTranslatorSubKey; }
  void SetTranslatorSubKey(const String& Value) { FTranslatorSubKey = Value; }

 protected:
  ComPtr<IUVOFileType> FUVOFileType;
  String FTranslatorSubKey;
};

}  // namespace uvobase
