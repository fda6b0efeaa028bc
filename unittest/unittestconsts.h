// The package's user-visible texts.
#pragma once

#include "platform/rtl/system.h"

namespace probewiz {

inline const rtl::String sCase = u"实例";
inline const rtl::String sProject = u"工程";
inline const rtl::String sNone = u"<无>";
// The arguments are the kind, the page and the page count, in that order. With sProject, 1 and 2
// it gives 测试工程向导 - 第1步，共2步.
inline const rtl::String sWizardCaption = u"测试%s向导 - 第%d步，共%d步";
inline const rtl::String sConfirmClose = u"是否关闭向导？";
// CreateUnitTestProject fills in the folder and the project name, without the file extension.
inline const rtl::String SProjectExists = u"工程\"%s\"已存在,请选择一个不同的名称。";
inline const rtl::String SNoTestFramework = u"风格\"%s\"没有测试框架,请选择另一种风格。";
inline const rtl::String sGalleryCategoryUnitTest = u"单元测试";
inline const rtl::String sNewTestCase = u"测试实例";
inline const rtl::String sNewTestProject = u"测试工程";
inline const rtl::String sNewTestCaseIcon = u"TESTCASE";
inline const rtl::String sNewTestProjectIcon = u"TESTPROJECT";
inline const rtl::String sCppSourceFiles = u"(*.h, *.hpp)|*.h;*.hpp|所有文件(*.*)|*.*";

}  // namespace probewiz
