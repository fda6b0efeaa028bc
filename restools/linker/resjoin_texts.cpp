// The linker's message texts by number.
#include <algorithm>
#include <array>
#include <utility>

#include "restools/linker/resjoin_messages.h"

namespace resjoin {

namespace {

using TText = std::pair<int, rtl::StringView>;

// Entries must stay in ascending order of number, because MessageText searches by halves; a new
// text goes in at its place, not at the end. Each number should appear once, since only the first
// of two equal ones would be found. When a text is reworded, its placeholders must keep their
// kinds and order: nothing here checks them against the arguments.
constexpr std::array kTexts = {
    TText{7200, u"资源链接器 RESJOIN 2.1 版"},
    TText{7201, u"输入资源文件 #%d: \"%s\""},
    TText{7202, u"资源已链接."},
    TText{7204, u"正在读取资源文件."},
    TText{7205, u"正在写入资源文件."},
    TText{7206, u"RESOURCE LIST"},
    TText{7207, u"关键： 语言、 数据版本、 版本和特征的属性是"},
    TText{7208, u"十六进制显示。它们只在非零时出现。*可丢弃的资源。"},
    TText{7209, u"类型 ID"},
    TText{7210, u"名称 ID"},
    TText{7211, u"文件"},
    TText{7212, u"  尺寸"},
    TText{7213, u" "},
    TText{7214, u"语言"},
    TText{7215, u"数据版本"},
    TText{7216, u" 0 (错误)"},
    TText{7217, u" 1 (光标)"},
    TText{7218, u" 2 (位图)"},
    TText{7219, u" 3 (图标)"},
    TText{7220, u" 4 (菜单)"},
    TText{7221, u" 5 (对话框)"},
    TText{7222, u" 6 (字符串表)"},
    TText{7223, u" 7 (字体目录)"},
    TText{7224, u" 8 (字体)"},
    TText{7225, u" 9 (快捷键)"},
    TText{7226, u"10 (RC数据)"},
    TText{7227, u"12 (光标组)"},
    TText{7228, u"14 (图标组)"},
    TText{7229, u"16 (版本信息)"},
    TText{7230, u"8192 (新资源)"},
    TText{7231, u"8194 (新位图)"},
    TText{7232, u"8196 (新菜单)"},
    TText{7233, u"8197 (新对话框)"},
    TText{7234, u"32767 (错误)"},
    TText{7235, u"%d (用户定义)"},
    TText{7239, u"    版本 %s, 特征 %s"},
    TText{7360, u"重复的资源:  类型 %s, ID %s; 文件 %s 的资源保留; 文件 %s 的资源丢弃."},
    TText{7361, u"没有资源."},
    TText{7362, u"重复的资源:  ID %u; 文件 %s 的字符串保留: \"%s\"; 文件 %s 的资源丢弃: \"%s\"."},
    TText{7441, u"内部软件错误!"},
    TText{7445, u"文件不支持16位资源"},
    TText{7552, u"RESJOIN: %s"},
    TText{7553, u"RESJOIN: %s \"%s\""},
    TText{7554, u"打开文件错误"},
    TText{7557, u"删除文件错误"},
    TText{7558, u"重命名文件错误"},
    TText{7559, u"文件中寻找点错误"},
    TText{7560, u"读取文件错误"},
    TText{7561, u"写入文件错误"},
    TText{7562, u"获取文件尺寸错误"},
    TText{7563, u"不能验证可执行文件格式"},
    TText{7564, u"不能修改已签名的可执行文件"},
    TText{7565, u"不能验证文件中的资源格式"},
    TText{7566, u"内存溢出!"},
    TText{7567, u"文件名太长"},
    TText{7568, u"需要处理的资源太多."},
    TText{7569, u"不能移动可执行文件中的节"},
    TText{7570, u"图标目录中的错误，不能找到图标。"},
    TText{7571, u"光标目录中的错误，不能找到光标。"},
    TText{7572, u"要处理的字体目录太长。"},
};

// Stops the build when an entry is out of order, where the search would otherwise miss texts
// silently.
static_assert(std::ranges::is_sorted(kTexts, {}, &TText::first));

}  // namespace

// Gives an empty view for an unknown number. For 7203 the search stops at 7204, which does not
// match; for 7573 it reaches the end, which must be tested before the entry is read. The views
// refer to literals, so they stay valid for the whole run.
rtl::StringView MessageText(int number) {
  const auto found = std::ranges::lower_bound(kTexts, number, {}, &TText::first);
  return found != kTexts.end() && found->first == number ? found->second : rtl::StringView();
}

}  // namespace resjoin
