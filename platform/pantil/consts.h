// The class library's own texts: dialog captions, button captions and error
// messages. They are the platform's, in English, whatever language the
// system around them speaks.
#pragma once

#include "platform/rtl/system.h"

namespace pantil {

inline const rtl::String SMsgDlgWarning = u"Warning";
inline const rtl::String SMsgDlgError = u"Error";
inline const rtl::String SMsgDlgInformation = u"Information";
inline const rtl::String SMsgDlgConfirm = u"Confirm";
// In the button captions an & marks the letter after it as the access key, as Windows captions do;
// it is not part of the visible text.
inline const rtl::String SMsgDlgYes = u"&Yes";
inline const rtl::String SMsgDlgNo = u"&No";
inline const rtl::String SMsgDlgOK = u"OK";
inline const rtl::String SMsgDlgCancel = u"Cancel";
inline const rtl::String SMsgDlgHelp = u"&Help";
inline const rtl::String SMsgDlgAbort = u"&Abort";
inline const rtl::String SMsgDlgRetry = u"&Retry";
inline const rtl::String SMsgDlgIgnore = u"&Ignore";
inline const rtl::String SMsgDlgAll = u"&All";
// The key is the o here, so it does not clash with the N of SMsgDlgNo in the same dialog.
inline const rtl::String SMsgDlgNoToAll = u"N&o to All";
inline const rtl::String SMsgDlgYesToAll = u"Yes to &All";
inline const rtl::String SMsgDlgClose = u"&Close";

inline const rtl::String SCannotFocus = u"Cannot focus a disabled or invisible window";
inline const rtl::String SCannotShowModal = u"Cannot make a visible window modal";
// SetParent raises this also for a parent anywhere below the control, not just for the control
// itself.
inline const rtl::String SControlParentSetToSelf = u"A control cannot have itself as its parent";
inline const rtl::String SListIndexError = u"List index out of bounds (%d)";
inline const rtl::String SNotStarted = u"The class library is not started";
// The arguments must come in this order: the text for %s, then the whole number for %d.
inline const rtl::String SModalRefused = u"%s refused to close after %d answers";
inline const rtl::String SNoButtons = u"A message dialog needs at least one button";

}  // namespace pantil
