// A message box whose one line of text is made of runs in different fonts
// (file names or the parts of a specifier set off in another font or
// colour): the runs come as a string list whose entries carry their fonts,
// as BuildStringFont makes them. The box sizes itself to the text, never
// wraps it, and shows the system icon of its message type.
#pragma once

#include <memory>

#include "platform/pantil/dialogs.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/graphics.h"
#include "platform/pantil/stdctrls.h"

namespace uvobase {

using namespace rtl;

inline const String sUVOMessageFormOK = u"确定";
inline const String sUVOMessageFormInformation = u"信息";
inline const String sUVOMessageFormError = u"错误";

// The system's stock icons, with the Windows values.
inline constexpr Word IDI_HAND = 32513;
inline constexpr Word IDI_QUESTION = 32514;
inline constexpr Word IDI_EXCLAMATION = 32515;
inline constexpr Word IDI_ASTERISK = 32516;

class TUVOMessageForm : public pantil::TForm {
 public:
  explicit TUVOMessageForm(TComponent* AOwner);

  // Keeps SL (not owned: each entry's object is the run's font) and the
  // type, takes the caption and shows the form modally.
  pantil::TModalResult Execute(TStrings* SL, const String& ACaption, pantil::TMsgDlgType AMsgDlgType);

  // Paints the runs (nothing before a run list is set), widening the form
  // to the text; the form paints as it shows.
  void FormPaint(TObject* Sender);
  // What the last painting drew.
  pantil::TCanvas* Canvas() { return &FCanvas; }
  // The stock icon of the type (IDI_...); 0 for a custom message.
  Word StockIcon() const;

  String ModalQuestion() const override;

  pantil::TButton* Button1;

 protected:
  void DoShow() override;

 private:
  pantil::TMsgDlgType FMsgDlgType = pantil::mtCustom;
  TStrings* FSL = nullptr;
  std::unique_ptr<pantil::TIcon> FIcon;
  pantil::TCanvas FCanvas;
};

// The box with the runs of SL, captioned "信息" and of the information type,
// or "错误" and of the error type.
void UVOShowInformation(TStrings* SL);
void UVOShowError(TStrings* SL);

}  // namespace uvobase
