// OLE drag and drop: the data object a drag carries, the drop targets the
// mouse passes over (each window's, as registered) and the drop source that
// started it, and the drag loop.
// The loop takes what the user does from a drag input (the mouse moving over
// a target, the button released, Escape), so that a drag runs to its end
// without a mouse; tests drive it one step at a time.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/rtl/interfaces.h"
#include "platform/win/windows.h"

namespace win {

using rtl::HResult;
using CLIPFORMAT = WORD;

inline constexpr DWORD DROPEFFECT_NONE = 0;
inline constexpr DWORD DROPEFFECT_COPY = 1;
inline constexpr DWORD DROPEFFECT_MOVE = 2;
inline constexpr DWORD DROPEFFECT_LINK = 4;

// Buttons and keys held, as drops are told of them.
inline constexpr DWORD MK_LBUTTON = 1;
inline constexpr DWORD MK_RBUTTON = 2;
inline constexpr DWORD MK_SHIFT = 4;
inline constexpr DWORD MK_CONTROL = 8;

inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD TYMED_ISTREAM = 4;

// A list of file names.
inline constexpr CLIPFORMAT CF_HDROP = 15;

inline constexpr HResult E_UNEXPECTED = static_cast<HResult>(0x8000FFFFu);
inline constexpr HResult E_INVALIDARG = static_cast<HResult>(0x80070057u);
inline constexpr HResult DV_E_FORMATETC = static_cast<HResult>(0x80040064u);
inline constexpr HResult DRAGDROP_S_DROP = 0x00040100;
inline constexpr HResult DRAGDROP_S_CANCEL = 0x00040101;
inline constexpr HResult DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
inline constexpr HResult DRAGDROP_E_NOTREGISTERED = static_cast<HResult>(0x80040100u);
inline constexpr HResult DRAGDROP_E_ALREADYREGISTERED = static_cast<HResult>(0x80040101u);

// A window, by its handle.
using HWND = std::uintptr_t;

struct POINTL {
  LONG x = 0;
  LONG y = 0;
};

struct FORMATETC {
  CLIPFORMAT cfFormat = 0;
  void* ptd = nullptr;
  DWORD dwAspect = DVASPECT_CONTENT;
  LONG lindex = -1;
  DWORD tymed = TYMED_HGLOBAL;
};

// A storage medium; here always a global memory block, held as its bytes.
struct STGMEDIUM {
  DWORD tymed = 0;
  std::vector<BYTE> hGlobal;
};

// A zero-terminated global block of the text: Unicode text as UTF-16LE
// code units, any other as its bytes.
std::vector<BYTE> GlobalBlockOfText(rtl::StringView Text);
std::vector<BYTE> GlobalBlockOfBytes(std::string_view Bytes);
// The text of a block up to its terminating zero.
rtl::String TextOfGlobalBlock(const std::vector<BYTE>& Block);
std::string_view BytesOfGlobalBlock(const std::vector<BYTE>& Block);

struct IDataObject : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{0000010E-0000-0000-C000-000000000046}");
  using Inherited = rtl::IInterface;
  // S_OK with the medium filled, else DV_E_FORMATETC.
  virtual HResult GetData(const FORMATETC& Format, STGMEDIUM& Medium) = 0;
  // S_OK when GetData would give the format, else S_FALSE or DV_E_FORMATETC.
  virtual HResult QueryGetData(const FORMATETC& Format) = 0;

 protected:
  ~IDataObject() = default;
};

struct IDropSource : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{00000121-0000-0000-C000-000000000046}");
  using Inherited = rtl::IInterface;
  // S_OK to go on, DRAGDROP_S_DROP to drop, DRAGDROP_S_CANCEL to give up.
  virtual HResult QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) = 0;
  // Shows the effect the target under the mouse offers (the cursor).
  virtual HResult GiveFeedback(DWORD Effect) = 0;

 protected:
  ~IDropSource() = default;
};

struct IDropTarget : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{00000122-0000-0000-C000-000000000046}");
  using Inherited = rtl::IInterface;
  // Effect comes in as the effects the source allows and goes out as the
  // one the target offers. Points are screen points.
  virtual HResult DragEnter(IDataObject* DataObject, DWORD KeyState, POINTL Point, DWORD& Effect) = 0;
  virtual HResult DragOver(DWORD KeyState, POINTL Point, DWORD& Effect) = 0;
  virtual HResult DragLeave() = 0;
  virtual HResult Drop(IDataObject* DataObject, DWORD KeyState, POINTL Point, DWORD& Effect) = 0;

 protected:
  ~IDropTarget() = default;
};

// The drop target of a window: the drags the mouse takes over the window go
// to it. DRAGDROP_E_ALREADYREGISTERED when the window has one; a window
// takes its target back before it goes (DRAGDROP_E_NOTREGISTERED when it
// had none). The registration holds the target alive.
HResult RegisterDragDrop(HWND Window, IDropTarget* DropTarget);
HResult RevokeDragDrop(HWND Window);
// The target registered for the window; null when none is.
IDropTarget* RegisteredDropTarget(HWND Window);

// One thing the user does during a drag.
struct TDragStep {
  enum class TAction { Move, Release, Escape };
  TAction Action = TAction::Move;
  // Move: the target under the mouse at Point (null: none takes drops there);
  // Release: the point where the button is let go.
  IDropTarget* Target = nullptr;
  POINTL Point;
  // The buttons and keys held (the left button is let go on Release).
  DWORD KeyState = MK_LBUTTON;
};

// The drag loop of one drag: each step goes to the drop source and then to
// the targets the mouse leaves, enters, passes over or drops on.
class TDragLoop {
 public:
  // DropSource may be null: a drag from outside the program, which drops
  // when the button is released and gives up on Escape.
  TDragLoop(IDataObject* DataObject, IDropSource* DropSource, DWORD OkEffects);
  ~TDragLoop();
  TDragLoop(const TDragLoop&) = delete;
  TDragLoop& operator=(const TDragLoop&) = delete;

  // Does nothing once the loop has ended.
  void Step(const TDragStep& Step);
  void MoveTo(IDropTarget* Target, LONG X, LONG Y, DWORD KeyState = MK_LBUTTON);
  void Release();
  void Escape();

  bool Ended() const { return result_ != rtl::S_OK; }
  // DRAGDROP_S_DROP or DRAGDROP_S_CANCEL once ended.
  HResult Result() const { return result_; }
  // The effect the target under the mouse offers; once dropped, the effect
  // of the drop.
  DWORD Effect() const { return effect_; }
  // What the target's Drop answered; S_OK before a drop.
  HResult DropResult() const { return dropResult_; }

 private:
  void Leave();

  rtl::ComPtr<IDataObject> data_;
  rtl::ComPtr<IDropSource> source_;
  DWORD ok_;
  rtl::ComPtr<IDropTarget> target_;
  POINTL point_;
  DWORD effect_ = DROPEFFECT_NONE;
  HResult result_ = rtl::S_OK;
  HResult dropResult_ = rtl::S_OK;
};

// What the user does while DoDragDrop runs, one step each call.
using TDragInput = std::function<TDragStep()>;
// Installs the drag input; answers the one before. Without one a drag gives
// up at once.
TDragInput SetDragInput(TDragInput Input);
// An input that plays the steps in order, then presses Escape.
TDragInput DragSteps(std::vector<TDragStep> Steps);

// Runs the drag loop until the data is dropped or the drag given up: the
// loop's Result, Effect the effect of the drop (DROPEFFECT_NONE when given up).
HResult DoDragDrop(IDataObject* DataObject, IDropSource* DropSource, DWORD OkEffects, DWORD& Effect);

}  // namespace win
