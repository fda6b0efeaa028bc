// The converter's string table. Every text is a printf format (see Say in
// pixport.cpp); the comments give each text's number in the table.
#pragma once

#include "platform/rtl/system.h"

namespace pixport {

// The usage texts hold no percent sign, so each is a complete format that needs no arguments; a
// literal percent sign added to one would have to be written twice.
inline const rtl::String sUsage = u"用法:";                                                            // 2
inline const rtl::String sUsageConvert = u"pixport.ico output.icns";                                   // 3
inline const rtl::String sUsageConvertHelp = u"Input.ico 转换为 output.icns";                          // 4
inline const rtl::String sUsageSizes = u"pixport input.ico output.icns [-16|-32|-48|-128|-256|-512]";  // 5
inline const rtl::String sUsageSizesHelp = u"与以上相同，但要求大小为 (16x16|32x32|etc)";              // 6
inline const rtl::String sUsageInfo = u"pixport <filename>.[ico|icns]";                                // 7
inline const rtl::String sUsageInfoHelp = u"显示有关该图标文件的信息";                                 // 8
inline const rtl::String sTitle = u"Ondrelle PIXPORT, Version %d.%d";                                  // 9
inline const rtl::String sCopyright = u"版权所有 (C) Ondrelle。保留所有权利。";                        // 10

// Takes a text and then an integer. The arguments must keep this order, since printf formats match
// them by position.
inline const rtl::String sReadError = u"读取错误 '%s' - 错误码: %d\n";  // 100
inline const rtl::String sNoValidSize = u"有效图像大小的图片未找到\n";  // 101
inline const rtl::String sCannotLoad = u"无法加载 %s\n";                // 102

inline const rtl::String sImageCount = u"图像数目: %d\n";                                // 201
// Takes six integers. The width is padded on the right and the height on the left, so 16 by 16
// prints as (16  x  16) and the columns stay aligned up to three digits.
inline const rtl::String sEntryInfo = u"%d: (%-3d x %3d) Bpp:%-2d 颜色:%-2d 大小:%d\n";  // 202
// The type goes in as four separate characters, so it needs no terminating null.
inline const rtl::String sChunkInfo = u"类型:'%c%c%c%c', 大小: %d\n";                    // 203
inline const rtl::String sIconSize = u"图标大小: '%d x %d'\n";                           // 204
inline const rtl::String sImageRead = u"读取图像: '%d x %d'\n";                          // 205
// Ends without a line break, so the sFailed or sDone text printed after it finishes the same line.
inline const rtl::String sWriting = u"正写入 '%s'... ";                                  // 206
inline const rtl::String sFailed = u"失败？\n";                                          // 207
inline const rtl::String sDone = u"完成了！\n";                                          // 208

}  // namespace pixport
