/*
 * Guards the catalogue's message texts against damage in two ways. Selected texts are compared
 * with literals, picked for what is easily lost: quotes, line breaks, trailing blanks,
 * accelerators. Texts with placeholders are then run through rtl::Format, first to see that the
 * arguments fit and no percent sign remains, then with distinct arguments whose places in the
 * result are checked. A text that gains a placeholder needs another argument in its row of the
 * second table.
 */
#include "translation/model/uvoconst.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/format.h"

namespace uvobase {
namespace {

using rtl::String;

TEST(UvoconstTest, TextsAreKeptExactly) {
  struct Case {
    const char* name;
    const String& text;
    String expected;
  };
  const Case cases[] = {
      {"quotes and line breaks", sErrorInFile, u"错误:\"%s\"\r\n文件:\"%s\"\r\n数据:\"%s\""},
      {"leading quote", SOverwriteConfW32, u"\"%s\"将覆盖资源 DLL 工程中的所有文件。\r\n您仍然要使用\"%s\"模式吗？"},
      {"blank lines and indents", sMQCFileNotFoundW32, u"找不到MQC文件:\r\n  %s\r\n工程: \r\n  %s。"},
      {"longest", sRecompileProjectW32,
       u"%s: \r\n\r\nMQC 文件未找到。重新编译并生成工程吗？\r\n\r\n -是：编译工程并运行程序\r\n -无： "
       u"不会编译该工程且不运行程序\r\n -取消： 运行程序并跳过丢失的MQC文件。"},
      {"indexed", sPathMustDescendFromRootF, u"%0:s: 语言\"%2:s\"的目录\"%1:s\"必须在工程\"%3:s\"的根目录下。"},
      {"hexadecimal", sFinishOutputRemove, u"%d.%d） 删除 %s 语言 （区域ID：$%08x)"},
      {"single quotes", SStringNotFound, u"搜索的字符串'%s'没找到"},
      {"a lone percent sign", SStatPercentDone, u"% 完成"},
      {"trailing blank", sLap, u"Lap "},
      {"inner blanks", sTotal, u"总计 = "},
      {"single character", SStatusNull, u"?"},
      {"accelerator", sNext, u"下一步(&N) >"},
      {"shared text", sSrcFileUnknown, u"<未知>"},
      {"shared text", sUnknown, u"<未知>"},
      {"first", sErrorInFile, sErrorInFile},
      {"last", sInformation, u"信息"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text, c.expected);
  }
}

// Format with the arguments of a vector; the catalogue's texts take at most
// seven.
String FormatVector(const String& text, const std::vector<rtl::TVarRec>& a) {
  // Format is handed a braced list, whose length is fixed where it is written, so each argument
  // count gets a call of its own. Counts 0, 5 and 6 have none: the failure is recorded and the
  // text comes back unformatted. A text with five placeholders would need a new case here.
  switch (a.size()) {
    case 1:
      return rtl::Format(text, {a[0]});
    case 2:
      return rtl::Format(text, {a[0], a[1]});
    case 3:
      return rtl::Format(text, {a[0], a[1], a[2]});
    case 4:
      return rtl::Format(text, {a[0], a[1], a[2], a[3]});
    case 7:
      return rtl::Format(text, {a[0], a[1], a[2], a[3], a[4], a[5], a[6]});
  }
  ADD_FAILURE() << "no case for " << a.size() << " arguments";
  return text;
}

// Every format string of the catalogue, with arguments of the kinds its
// placeholders take, so that a damaged placeholder shows as a format error
// or as a leftover "%".
TEST(UvoconstTest, FormatStringsTakeTheirArguments) {
  struct Case {
    const String& text;
    std::vector<rtl::TVarRec> args;
  };
  // The sample holds no percent sign, so one found in a result can only come from the text itself.
  const String s = u"名";
  const Case cases[] = {
      {sErrorInFile, {s, s, s}},
      {sErrorInParsingFile, {s}},
      {sPgmNotFound, {s}},
      {sCannotFindPgmName, {s}},
      {sNotAForm, {s}},
      {sLoadingFile, {s}},
      {sFileDateChanged, {s}},
      {sPathMustDescendFromRootF, {s, s, s, s}},
      {SPreviousLang, {s}},
      {sDupLang1, {s}},
      {sDupLang2, {s}},
      {sFileNotFound, {s}},
      {sUnableToDelLangFromProj, {s, s}},
      {sSearchingFor, {s, s}},
      {sFileSearchingFor, {s}},
      {sMatchingResults, {3}},
      {sSelectDirectoryFor, {s}},
      {sSelectRootDirectoryFor, {s}},
      {SAtLeastOneFieldChecked, {s}},
      {SStringNotFound, {s}},
      {SValidateFormatSpecifierError, {s}},
      {SValidateCharPos, {s}},
      {sRecompileProjectW32, {s}},
      {sCompileProjectW32, {s}},
      {sExeResourceProblem, {s}},
      {sNoResources, {s}},
      {sNeedToSelectLang, {s}},
      {sDirNotExists, {s}},
      {sUnableToActivateProject, {s}},
      {sUnableToCompileProject, {s}},
      {sMQCFileNotFoundW32, {s, s}},
      {SOverwriteConfW32, {s, s}},
      {sQryCloseExpert, {s}},
      {sUVOSetActiveLangDesc, {s}},
      {sSetActiveLangCaption, {s}},
      {sFinishProject, {1, s}},
      {sProgressOutput, {s, s}},
      {sFinishOutputW32, {1, 2, s, s, 0x804u, s, s}},
      {sFinishOutputRemove, {1, 2, s, 0x804u}},
      {sProgressOutputRemove, {s}},
      {sNoOptions, {s}},
      {SUserCanceledAndAddedToRepStatus, {1, 2, 3, 4}},
      {SUserCanceledAndPulledFromRepStatus, {1, 2}},
      {SAddedToRepStatus, {1, 2, 3, 4}},
      {SPulledFromRepStatus, {1, 2}},
      {SCountStatus, {s, 5}},
      {SRowOfRows, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.text));
    String result;
    // An exception ends the whole test, as there is no result to inspect; a leftover percent sign
    // only marks its row and the loop goes on.
    ASSERT_NO_THROW(result = FormatVector(c.text, c.args));
    // SStatPercentDone, whose percent sign is no placeholder, is for this reason not in the table.
    EXPECT_EQ(result.find(u'%'), String::npos) << rtl::StringToUtf8(result);
  }
}

TEST(UvoconstTest, ArgumentsLandWhereThePlaceholdersSay) {
  // The language, %2, stands before the directory, %1, in this text, so C comes out ahead of B;
  // taking the arguments in order would swap them.
  EXPECT_EQ(rtl::Format(sPathMustDescendFromRootF, {u"A", u"B", u"C", u"D"}),
            u"A: 语言\"C\"的目录\"B\"必须在工程\"D\"的根目录下。");
  EXPECT_EQ(rtl::Format(sSearchingFor, {u"词", u"文件"}), u"正在文件中搜索词");
  // The locale identifier is "$" and eight hexadecimal digits.
  EXPECT_EQ(rtl::Format(sFinishOutputRemove, {1, 2, u"中文", 0x804u}), u"1.2） 删除 中文 语言 （区域ID：$00000804)");
  // Here the locale fills all eight digits: 0x12340804 appears whole, where 0x804 above was padded
  // with five zeros.
  EXPECT_EQ(rtl::Format(sFinishOutputW32, {1, 2, u"a", u"中文", 0x12340804u, u"CHS", u"/p"}),
            u"1.2) a 中文 语言 （区域ID：$12340804) 扩展名\"CHS\"在目录\"/p\"中");
}

}  // namespace
}  // namespace uvobase
