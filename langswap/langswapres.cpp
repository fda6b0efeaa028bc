/*
 * Declares the program's strings and carried data as resources of its own module, and reads them
 * back by id or by type and name. RegisterResources has to run first, as the readers look up what
 * it declared.
 */
#include "langswap/langswapres.h"

#include "platform/pantil/graphics_images.h"

namespace langswap {

void RegisterResources() {
  // The title starts with a space because it follows the release in the window's caption, "TQ7
  // langswap - 2012.08.08".
  win::RegisterStringTable(HInstance,
                           {
                               {sHostRelease, u"TQ7"},
                               {sBuildDate, u"2012.08.08"},
                               {sTitle, u" langswap"},
                               {sIdle, u"就绪"},
                               {sHostVersion, u"16.0.4504.48759"},
                               {sHostKey, u"Software\\Ondrelle\\KVW\\9.0\\"},
                               {sHostRunning, u"%s 正在运行中，请先关闭再试！"},
                               {sHostNotInstalled, u"经检测您的电脑中尚未安装有 %s - %s 版本的系统,请安装后再试！"},
                               {sHostVersionDiffers, u"当前系统中 %s 版本(%s)与中文版的版本(%s)不一致错误！"},
                               {sSwitchDone, u"%s已完成，谢谢合作！"},
                               {sTranslatedInUse, u"当前使用的是汉化版，请还原英文版再切换！"},
                               {sEnglishInUse, u"当前使用的是英文版！"},
                               {sSwitchRunning, u"正在%s,请稍候......"},
                           });
  for (const TCarriedResource& resource : CarriedResources())
    win::RegisterModuleResource(HInstance, resource.Type, resource.Name,
                                std::vector<win::BYTE>(resource.Data, resource.Data + resource.Size));
}

String LoadStr(win::UINT Id) {
  return win::LoadModuleString(HInstance, Id);
}

std::vector<win::BYTE> ResourceBytes(const win::ResourceId& Type, const String& Name) {
  // FindResourceW takes the name before the type, the reverse of this function's own order.
  const win::HRSRC found = win::FindResourceW(HInstance, Name, Type);
  if (found == 0) throw pantil::EResNotFound(u"Resource " + Name + u" not found");
  const auto* data = static_cast<const win::BYTE*>(win::LockResource(win::LoadResource(HInstance, found)));
  // The length comes from the resource entry, not from a terminator, so zero bytes inside
  // compressed data are kept.
  return std::vector<win::BYTE>(data, data + win::SizeofResource(HInstance, found));
}

}  // namespace langswap
