/*
 * Lists a fixed set of fonts and derives a font's metrics by measuring sample letters in the face
 * that is found.
 */
#include "platform/pantil/fonttable.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace pantil {

const std::vector<TInstalledFont>& InstalledFonts() {
  static const std::vector<TInstalledFont> fonts = {
      {u"Arial", true},    {u"Courier New", true}, {u"Microsoft YaHei", true}, {u"MS Sans Serif", false},
      {u"Segoe UI", true}, {u"SimSun", true},      {u"Tahoma", true},          {u"Times New Roman", true}};
  return fonts;
}

TTextMetric GetTextMetrics(const TFontData& Font) {
  const auto& fonts = InstalledFonts();
  auto it = std::find_if(fonts.begin(), fonts.end(),
                         [&](const TInstalledFont& F) { return rtl::SameText(F.Name, Font.Name); });
  // The fallback is dereferenced unchecked below, so Arial must stay in the list.
  if (it == fonts.end())
    it = std::find_if(fonts.begin(), fonts.end(), [](const TInstalledFont& F) { return F.Name == u"Arial"; });
  // Only the name is replaced in the copy; the size and style asked for still shape the
  // measurements.
  TFontData set = Font;
  set.Name = it->Name;
  TTextMetric metric;
  metric.tmHeight = MeasureText(set, u"X").cy;
  metric.tmAveCharWidth = MeasureText(set, u"x").cx;
  metric.tmPitchAndFamily = it->TrueType ? TMPF_TRUETYPE : 0;
  return metric;
}

}  // namespace pantil
