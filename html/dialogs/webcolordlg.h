// The web colour dialog: the named web colours, each with its swatch, or a
// colour typed as "#rrggbb". The table dialog's "..." buttons choose their
// colours with it, and so do the HTML designer's options.
#pragma once

#include "platform/pantil/forms.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/stdctrls.h"
#include "platform/pantil/stdctrls_lists.h"

namespace markpanels {

using namespace rtl;

inline const String sNoWebColor = u"\"%s\"不是有效的颜色。请选择一种命名颜色或输入 #rrggbb 形式的值。";

// Fills Images (16 x 16) with one swatch per named web colour, in table
// order: a black frame one pixel in, the colour two pixels in.
void AddWebColorSwatches(pantil::TCustomImageList& Images);

class TWebColorDlg : public pantil::TForm {
 public:
  explicit TWebColorDlg(TComponent* AOwner);

  // The chosen colour as text: a colour's name (without "clWeb") or a value
  // with "#" (always "#rrggbb" when names are not allowed); the text the
  // dialog starts with before it is shown.
  String GetSelectedColor() const;
  bool AllowColorNames = true;
  void SetSelectedColor(const String& Value);

  // Raised when the dialog closes with OK.
  TNotifyEvent OnAccept;

  pantil::TListBox* ColorList;
  pantil::TEdit* ColorEdit;
  pantil::TButton* OKButton;
  pantil::TButton* CancelButton;
  pantil::TImageList* Swatches;

 private:
  void ColorListClick(TObject* Sender);
  // Only a colour the text names (or "#rrggbb") closes the dialog.
  void OKButtonClick(TObject* Sender);
};

}  // namespace markpanels
