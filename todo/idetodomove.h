// Moving a to-do file when its project is renamed. A rename cannot cross
// file systems, so the file is then copied and the old one deleted; a journal
// beside the new file names the old one until the move is done, so that a
// move cut short (the host killed between the copy and the delete) is
// finished or rolled back the next time either name is used.
#pragma once

#include "platform/rtl/system.h"

namespace tasknotes {

using rtl::String;

// The journal of a move to To.
String MoveJournalName(const String& To);
// Moves From to To (host paths as on this system); false, with From kept,
// when that fails.
bool MoveToDoFile(const String& From, const String& To);
// Completes what a move to To that was cut short left: with the copy in
// place and the old file unchanged beside it the old file goes; without the
// copy the move is forgotten (the old file is whole). Two files that differ
// by now are both kept. The old file's name when the move was finished,
// else empty.
String CompleteToDoFileMove(const String& To);

}  // namespace tasknotes
