#include "restools/compiler/rescomp_texts.h"

#include <string_view>
#include <vector>

#include "platform/rtl/utf8.h"
#include "platform/win/modules.h"
#include "platform/win/resources.h"

namespace rescomp {

namespace {

constexpr std::size_t kMaxText = 255;

// Only these texts of the core's catalogue are known to the bridge; the rest
// of the catalogue belongs with the core, and a number without a text is
// reported with an empty one.
std::vector<win::StringTableEntry> Catalogue() {
  return {
      {20001, u"不能分配内存"},
      {20005, u"不能打开文件"},
      {21001, u"正在编译 %s"},
      {sUnknownFatalError, u"未知的致命错误"},
      {sCannotLoadCore, u"无法加载 TESSEL.DLL"},
      {sNoFileHooks, u"找不到资源编译器用于文件 I/O 的钩子函数。"},
  };
}

class TModuleTexts {
 public:
  TModuleTexts() {
    win::RegisterLoadedModule(kModuleName);
    module_ = win::GetModuleHandle(kModuleName);
    win::RegisterStringTable(module_, Catalogue());
  }
  ~TModuleTexts() {
    win::UnregisterModuleResources(module_);
    win::UnregisterLoadedModule(kModuleName);
  }
  TModuleTexts(const TModuleTexts&) = delete;
  TModuleTexts& operator=(const TModuleTexts&) = delete;

  win::HMODULE Module() const { return module_; }

 private:
  win::HMODULE module_ = 0;
};

}  // namespace

win::HMODULE BridgeModule() {
  static const TModuleTexts texts;
  return texts.Module();
}

std::string LoadText(int number) {
  std::string text = rtl::StringToUtf8(win::LoadModuleString(BridgeModule(), static_cast<win::UINT>(number)));
  if (text.size() <= kMaxText) return text;
  std::size_t end = kMaxText;
  while (end > 0 && rtl::IsUtf8Continuation(static_cast<unsigned char>(text[end]))) --end;
  text.resize(end);
  return text;
}

}  // namespace rescomp
