// The clipboard and drag-and-drop layout "HTML Format": UTF-8 markup behind a
// header of "Name:value" lines that give the byte offsets of the whole page
// (StartHTML, EndHTML) and of the fragment copied (StartFragment,
// EndFragment), the fragment also marked by the comments
// "<!--StartFragment-->" and "<!--EndFragment-->".
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/system.h"

namespace pantil {

inline const rtl::String sHTMLFormatName = u"HTML Format";

// The block for Fragment (UTF-8 markup), wrapped in a page.
std::string MakeHTMLFormat(std::string_view Fragment);
// The markup a block carries, up to its first NUL: the fragment its
// StartFragment and EndFragment offsets name, else the part StartHTML and
// EndHTML name, else all behind the header; a block without header whole.
std::string_view HTMLFormatFragment(std::string_view Block);

}  // namespace pantil
