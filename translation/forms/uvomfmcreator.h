// The translated-form builder: writes the translated form file of one
// language from the form's notes, as form text converted by the class
// library, in the storage form asked for.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/streams.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/model/uvointf.h"

namespace mfm160 {

// "ObjectTextToResource failed: <message> - file saved: <failure file>".
inline const String sObjectTextToResourceFailed = u"ObjectTextToResource 失败: %s\r\n - 文件已保存: %s";

class TUVOCreator : public TInterfaced<uvobase::IUVOTranslatorCreator> {
 public:
  // Opens the notes file ANotesName and builds from it; an error while
  // opening raises.
  bool Execute(const String& ANotesName, const String& AXlatName, Cardinal ALCID, Pointer Data) override;
  // Builds AXlatName from ANotesFile, which it leaves as it is: the items
  // with no place in the form or no longer used are left out of the form,
  // not out of the notes, and the notes keep their order. Data is a
  // TUVOFormCreatorData or nil (the translations, as formatted text). True
  // when the file was written from a text the class library took; a target
  // that exists is replaced only then. A text the class library refuses is
  // kept beside the target with the extension ".ERR_MFM" and shown; any
  // other failure is shown too, and kept in LastError. An existing target
  // that cannot be written raises when the form's date is to be kept. The
  // form has its date (the request's FileDate, else the kept one) from the
  // moment it replaces the target.
  bool Execute(const ComPtr<uvobase::IUVONotesFile>& ANotesFile, const String& AXlatName, Cardinal ALCID,
               Pointer Data) override;
  // As above, from the form text Text already written (as NewFormTextOutput
  // writes it) instead of the notes' items; Text is used up.
  bool ExecuteText(TMemoryStream& Text, const String& AXlatName, Cardinal ALCID, Pointer Data);

  bool ShowErrors() const { return FShowErrors; }
  void SetShowErrors(bool Value) { FShowErrors = Value; }
  // The message of the last failed build, until the next build starts.
  const String& LastError() const { return FLastError; }

 private:
  // The build from TextStream; the text is first written into it from the
  // items of Notes when they are given.
  bool Build(uvobase::IUVONotesFile* Notes, TMemoryStream& TextStream, const String& AXlatName, Cardinal ALCID,
             Pointer Data);

  bool FShowErrors = false;
  String FLastError;
};

// The form text of items handed one at a time, in their order, with their
// originals or their translations, written to a stream.
class TFormTextOutput {
 public:
  virtual ~TFormTextOutput() = default;
  virtual void Item(uvobase::IUVOFormNotesItem& Item) = 0;
  // After the last item: what is still open is closed.
  virtual void Finish() = 0;
};
std::unique_ptr<TFormTextOutput> NewFormTextOutput(bool Original, TStream& Output);

// Writes the form text of Items to Output, in their order, with their
// originals or their translations: what the builder hands to the class
// library.
void WriteFormText(const std::vector<ComPtr<uvobase::IUVOFormNotesItem>>& Items, bool Original, TStream& Output);

namespace uvomfmcreator {
void Initialize();
void Finalize();
}  // namespace uvomfmcreator

}  // namespace mfm160
