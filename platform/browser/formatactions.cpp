/*
 * Gives the formatting actions their Chinese captions, hints and Ctrl shortcuts from one table,
 * searched by command id when an action is constructed. The link action also has its own Run,
 * which has the command prompt for the address.
 */
#include "platform/browser/formatactions.h"

#include "platform/pantil/menus_shortcut.h"

namespace browser {

namespace {

struct FormatTexts {
  rtl::Cardinal CmdID;
  const char16_t* Caption;
  const char16_t* Hint;
  rtl::Word CtrlKey;  // 0: no shortcut
};
// Each command id stands here once, so the constructor sets the texts at most once; an id without
// an entry gets none from it.
constexpr FormatTexts kFormatTexts[] = {
    {IDM_BOLD, u"粗体", u"粗体", 'B'},
    {IDM_ITALIC, u"斜体", u"斜体", 'I'},
    {IDM_UNDERLINE, u"下划线", u"下划线", 'U'},
    {IDM_JUSTIFYLEFT, u"左", u"左对齐", 0},
    {IDM_JUSTIFYRIGHT, u"右", u"右对齐", 0},
    {IDM_JUSTIFYCENTER, u"居中", u"居中", 0},
    {IDM_JUSTIFYFULL, u"合适", u"合适", 0},
    {IDM_INDENT, u"增加缩进", u"增加缩进", 0},
    {IDM_OUTDENT, u"减少缩进量", u"减少缩进量", 0},
    {IDM_ORDERLIST, u"已排序列表", u"已排序列表", 0},
    {IDM_UNORDERLIST, u"项目符号列表", u"未排序列表", 0},
    {IDM_SUPERSCRIPT, u"上标", u"上标", 0},
    {IDM_SUBSCRIPT, u"下标", u"下标", 0},
    {IDM_HYPERLINK, u"插入超链接...", u"创建链接", 0},
    {IDM_UNLINK, u"删除链接", u"删除 URL", 0},
};

}  // namespace

TWebBrowserFormatAction::TWebBrowserFormatAction(rtl::TComponent* AOwner, rtl::Cardinal CmdID)
    : TWebBrowserCommandAction(AOwner, CmdID) {
  for (const FormatTexts& t : kFormatTexts) {
    if (t.CmdID != CmdID) continue;
    // 'B' becomes Ctrl+B; a key of 0 passes 0 on without building a shortcut.
    SetTexts(t.Caption, t.Hint, t.CtrlKey != 0 ? pantil::ShortCut(t.CtrlKey, {pantil::ssCtrl}) : 0);
  }
}

void TWebBrowserCreateURL::Run(TWebBrowserEx& Browser, Document&) {
  Browser.CommandTarget().Exec(IDM_HYPERLINK, OLECMDEXECOPT_PROMPTUSER);
}

}  // namespace browser
