// The busy cursor of a long operation, optionally with a small always-on-top
// window that shows a progress bar (with an optional stop button) or a list
// of steps with the current one highlighted.
#pragma once

#include <cstdint>

#include "platform/pantil/controls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/system.h"
#include "platform/rtl/tobject.h"

namespace uvobase {

// Created at the start of the operation and freed at its end; nested ones
// are freed in reverse order, each restoring the cursor it found.
class TWaitCursor : public rtl::TObject {
 public:
  // Shows the hourglass; with CreateWaitWindow builds the hidden window.
  // Raises EInvalidOperation when the class library is not started.
  explicit TWaitCursor(bool CreateWaitWindow);
  // Closes the window and restores the cursor found at creation.
  ~TWaitCursor() override;
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

  // Shows the bar from AMin to AMax at APosition (AMax and APosition raised
  // to AMin), with the stop button when WithCancel. Updates of the position
  // come at most every AProgressDelay milliseconds. Nothing without window.
  void ProgressBar(rtl::Integer AMin, rtl::Integer AMax, rtl::Integer APosition, bool WithCancel,
                   bool UpdateCaptionWithProgress, const rtl::String& ACaption, std::int64_t AProgressDelay);
  void SetProgress(rtl::Integer Value);
  // Moves the bar to its end and turns the button into the done button;
  // with WaitForButtonPress waits for stop or done. A bar shown without the
  // stop button never waits.
  void ProgressDone(bool WaitForButtonPress);
  // Shows the texts of SL as the list of steps, none highlighted.
  void BulletMess(const rtl::TStrings& SL, const rtl::String& ACaption);
  void SetCurrBullet(rtl::Integer Index);
  // Adds a marker label and a message label in row Index; answers the
  // message label (null without window).
  pantil::TLabel* CreateLabel(rtl::Integer Index, rtl::TAlignment Alignment);
  // Sizes the client area (a third of the screen high when Height does not
  // fit), centres and shows the window.
  void ResizeForm(rtl::Integer Width, rtl::Integer Height);
  void CloseDialog();
  void FormDeactivate(rtl::TObject* Sender);
  void CancelButtonClick1(rtl::TObject* Sender);
  void CancelButtonClick2(rtl::TObject* Sender);

  bool Cancelled() const { return FCancelled; }
  rtl::Integer CurrBullet() const { return FCurrBullet; }
  rtl::Integer Progress() const { return FProgress; }
  // The window; null when none was asked for or after CloseDialog.
  pantil::TForm* Form() const { return FForm; }

 private:
  // The window's control of that name.
  template <typename T>
  T& Control(const rtl::String& Name) const;
  void RemoveLabels();

  bool FCancelled = false;
  bool FDone = false;
  rtl::Integer FCurrBullet = 0;
  rtl::Integer FProgress = 0;
  bool FUpdateCaptionWithProgress = false;
  pantil::TCursor FSaveCursor = pantil::crDefault;
  std::int64_t FProgressDelay = 0;
  std::int64_t FTickCtr = 0;
  pantil::TForm* FForm = nullptr;
};

// v at the screen's pixels per inch for a size given at 96.
rtl::Integer ScaleToScreen(rtl::Integer v);

}  // namespace uvobase
