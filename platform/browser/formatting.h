// The formatting commands of the browser's command target: character
// formats, paragraph alignment, indent, lists, block formats, fonts, colours
// and links. Character formats act on the selected text, or on the word the
// caret stands in; paragraph commands on every paragraph the selection
// touches (text directly in the body or a cell first becomes a paragraph).
// None applies while objects are selected, except links, which wrap them.
#pragma once

#include "platform/browser/dom.h"
#include "platform/rtl/variants.h"

namespace browser {

bool IsFormattingCommand(rtl::Cardinal CmdID);
// The enabled and latched bits of the command for the selection.
rtl::Cardinal FormattingState(Document& Doc, rtl::Cardinal CmdID);
// Carries out an enabled command as one undo unit: a character format or
// list that is on is switched off, any other switched on; a font, colour,
// block format or link takes In (a text, or a number for the font size).
// Without In the font name, font size and block format answer what stands
// at the caret, the block formats' list answers their names, and the other
// value commands change nothing.
rtl::Variant RunFormatting(Document& Doc, rtl::Cardinal CmdID, const rtl::Variant& In);

}  // namespace browser
