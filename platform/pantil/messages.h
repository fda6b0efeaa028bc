// Window handles and messages. A handle is an integer issued by Application's
// message queue when a control first needs one; messages posted or sent to it
// reach the control's WndProc. A handle that is no longer registered (its
// control was freed) swallows whatever is sent or posted to it.
#pragma once

#include <cstdint>

#include "platform/win/windows.h"

namespace pantil {

using win::UINT;
using HWND = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// Window messages, with the Windows values.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// Mouse-message key flags in WParam.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// The class library's own control messages.
inline constexpr UINT CM_BASE = 0xB000;
inline constexpr UINT CM_ACTIVATE = CM_BASE + 0;
inline constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
// Sent to every control of a form for an unhandled Return or Escape (WParam
// the key); the control that acts on it sets Result to 1.
inline constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
inline constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
inline constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
inline constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
inline constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
// The mouse moved onto or off the control.
inline constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
inline constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
inline constexpr UINT CM_RELEASE = CM_BASE + 33;
// Sent to the control a hint is about to show for; LParam points to the
// THintInfo (controls.h) the handler may change, and a Result other than 0
// refuses the hint.
inline constexpr UINT CM_HINTSHOW = CM_BASE + 48;

// Notifications a control's window sends its parent come back to the
// control itself as these (CN_COMMAND: WM_COMMAND, the notification code in
// the high word of WParam).
inline constexpr UINT CN_BASE = 0xBC00;
inline constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;

// Scroll bars, and the requests of WM_HSCROLL and WM_VSCROLL (low word of
// WParam; the high word holds the thumb position).
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr WPARAM SB_LINEUP = 0;
inline constexpr WPARAM SB_LINELEFT = 0;
inline constexpr WPARAM SB_LINEDOWN = 1;
inline constexpr WPARAM SB_LINERIGHT = 1;
inline constexpr WPARAM SB_PAGEUP = 2;
inline constexpr WPARAM SB_PAGELEFT = 2;
inline constexpr WPARAM SB_PAGEDOWN = 3;
inline constexpr WPARAM SB_PAGERIGHT = 3;
inline constexpr WPARAM SB_THUMBPOSITION = 4;
inline constexpr WPARAM SB_THUMBTRACK = 5;
inline constexpr WPARAM SB_TOP = 6;
inline constexpr WPARAM SB_LEFT = 6;
inline constexpr WPARAM SB_BOTTOM = 7;
inline constexpr WPARAM SB_RIGHT = 7;
inline constexpr WPARAM SB_ENDSCROLL = 8;

// Messages and notifications of the standard controls.
inline constexpr UINT EM_SETREADONLY = 0x00CF;
// The line (from 0) of the character at WParam, and the character index at
// which line WParam starts (-1 beyond the last line); WParam -1 means the
// line of the selection's start.
inline constexpr UINT EM_LINEINDEX = 0x00BB;
inline constexpr UINT EM_LINEFROMCHAR = 0x00C9;
inline constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
inline constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
inline constexpr int CBN_DROPDOWN = 7;
inline constexpr int CBN_CLOSEUP = 8;
// Sent by an edit to its parent in the high word of a WM_COMMAND's WParam when
// its text changed.
inline constexpr int EN_CHANGE = 0x0300;

// Packs two 16-bit values into an LPARAM, as mouse messages carry X and Y.
constexpr LPARAM MakeLParam(int Low, int High) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(Low)) |
                             (static_cast<std::uint32_t>(static_cast<std::uint16_t>(High)) << 16));
}
// Packs two 16-bit values into a WPARAM, as notifications carry an
// identifier and a code.
constexpr WPARAM MakeWParam(int Low, int High) {
  return static_cast<WPARAM>(MakeLParam(Low, High)) & 0xFFFFFFFFu;
}
// The unsigned low and high 16-bit halves of a WPARAM.
constexpr int LoWord(WPARAM W) {
  return static_cast<int>(W & 0xFFFF);
}
constexpr int HiWord(WPARAM W) {
  return static_cast<int>((W >> 16) & 0xFFFF);
}
// The signed low and high 16-bit halves of an LPARAM.
constexpr int LParamLoSigned(LPARAM L) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(L & 0xFFFF));
}
constexpr int LParamHiSigned(LPARAM L) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((L >> 16) & 0xFFFF));
}

// Queues the message for Handle; delivered by Application.ProcessMessages or
// HandleMessage, in the order posted. Handle 0 is the program's own queue
// (WM_QUIT ends the run; other messages there are dropped). Returns false
// for a handle no window holds, or when the class library is not started.
bool PostMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);
// Delivers the message to Handle's window procedure at once and returns its
// result; 0 for a handle no window holds. An exception in the procedure goes
// to Application.HandleException.
LRESULT SendMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);
// Whether Handle belongs to a live control.
bool IsWindow(HWND Handle);

}  // namespace pantil
