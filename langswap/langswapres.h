// The switcher's resources: its string table and the data it carries (the
// two command scripts, the information text and the visual style), declared
// as the program's own module resources when it starts.
#pragma once

#include <vector>

#include "platform/win/resources.h"

namespace langswap {

using rtl::String;

// String table ids.
enum : win::UINT {
  sHostRelease = 0,
  sBuildDate = 1,
  sTitle = 2,
  sIdle = 3,
  sHostVersion = 4,
  sHostKey = 5,
  sHostRunning = 6,
  sHostNotInstalled = 7,
  sHostVersionDiffers = 8,
  sSwitchDone = 9,
  sTranslatedInUse = 10,
  sEnglishInUse = 11,
  sSwitchRunning = 12,
};

inline const String sCreatePipeFailed = u"创建管道失败！";
inline const String sCreateProcessFailed = u"创建进程失败！";

// Names of the carried data.
inline const String kSwitchScript = u"CHSDemo";
inline const String kRestoreScript = u"ENDemo";
inline const String kInformation = u"ThkDemo";
inline const String kStyleType = u"PANTILSTYLE";
inline const String kStyleName = u"GRANITEDUSK";
// The code page the carried texts are written in.
inline constexpr win::UINT kCarriedCodePage = 936;
// What a script echoes last when it did its work.
inline const String kSuccessMarker = u"已完成";

struct TCarriedResource {
  win::ResourceId Type;
  String Name;
  const win::BYTE* Data;
  std::size_t Size;
};
// Generated at build time from langswap/res/.
const std::vector<TCarriedResource>& CarriedResources();

// The module the resources belong to: the program itself.
inline constexpr win::HMODULE HInstance = 0;

// Declares the string table and the carried data for HInstance.
void RegisterResources();
// A string of the table.
String LoadStr(win::UINT Id);
// A resource's bytes; EResNotFound when the program carries none of that name.
std::vector<win::BYTE> ResourceBytes(const win::ResourceId& Type, const String& Name);

}  // namespace langswap
