// The common font dialog. Execute runs the dialog's window, a
// TFontDialogForm, modally through the answering hook: an answerer picks a
// font by changing the form's Font and answering mrOk (see
// SetModalAnswerer); a run nobody answers is cancelled.
#pragma once

#include <memory>

#include "platform/pantil/forms.h"
#include "platform/pantil/graphics.h"

namespace pantil {

enum TFontDialogOption {
  fdAnsiOnly,
  fdTrueTypeOnly,
  // Underline, strike-out and colour can be chosen.
  fdEffects,
  fdFixedPitchOnly,
  fdForceFontExist,
  fdNoFaceSel,
  fdNoOEMFonts,
  fdNoSimulations,
  fdNoSizeSel,
  fdNoStyleSel,
  fdNoVectorFonts,
  fdShowHelp,
  fdWysiwyg,
  // Only sizes from MinFontSize to MaxFontSize can be chosen.
  fdLimitSize,
  fdScalableOnly,
  fdApplyButton
};
using TFontDialogOptions = rtl::Set<TFontDialogOption, 16>;

class TFontDialog;

// The window of a running font dialog, captioned "Font"; WM_SETTEXT (LParam:
// a NUL-terminated text) recaptions it. Its Font starts as the dialog's and
// is the font the user picks.
class TFontDialogForm : public TForm {
 public:
  TFontDialogForm(TComponent* AOwner, TFontDialog& Dialog);

  TFontDialog& Dialog() const { return dialog_; }

  String ModalQuestion() const override;

 protected:
  void WndProc(TMessage& Message) override;

 private:
  TFontDialog& dialog_;
};

class TFontDialog : public TComponent {
 public:
  explicit TFontDialog(TComponent* AOwner);

  // Starts as the class library's default font; SetFont copies Value.
  TFont* Font() const { return font_.get(); }
  void SetFont(const TFont* Value);
  // [fdEffects] by default.
  TFontDialogOptions Options() const { return options_; }
  void SetOptions(TFontDialogOptions Value) { options_ = Value; }
  // Points; 0 sets no bound.
  Integer MinFontSize() const { return minFontSize_; }
  void SetMinFontSize(Integer Value) { minFontSize_ = Value; }
  Integer MaxFontSize() const { return maxFontSize_; }
  void SetMaxFontSize(Integer Value) { maxFontSize_ = Value; }

  // The dialog window's handle while it runs (OnShow may caption it through
  // WM_SETTEXT); 0 otherwise.
  HWND Handle() const { return handle_; }

  // Shows the dialog (OnShow fires with the dialog as sender once its window
  // exists). On OK Font takes the chosen font and the result is true:
  // without fdEffects the underline, strike-out and colour stay Font's own;
  // with fdLimitSize the size is brought within MinFontSize..MaxFontSize.
  // Cancel leaves Font alone and returns false.
  bool Execute();

  TNotifyEvent OnShow;

 private:
  // The chosen font as the dialog's options let it be chosen.
  void TakeChosenFont(const TFont& Chosen);

  std::unique_ptr<TFont> font_;
  TFontDialogOptions options_{fdEffects};
  Integer minFontSize_ = 0;
  Integer maxFontSize_ = 0;
  HWND handle_ = 0;
};

}  // namespace pantil
