// The icon converter on an icon of every size it knows (16 to 512 pixels,
// 32-bit images with soft edges, as icons are drawn): converting it to an
// Apple icon file and to an icon file, and the JPEG-2000 encoding of the 256-
// and 512-pixel images alone. Each run reports the process's peak resident
// memory so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bench/benchfolder.h"
#include "pixport/jp2encode.h"
#include "pixport/pixport.h"
#include "pixport/pixportsizes.h"
#include "pixport/rawbitmap.h"
#include "platform/rtl/fileutils.h"

namespace {

using namespace pixport;

// A shaded disc on a transparent ground, its edge anti-aliased.
TRawBitmap Disc(rtl::Integer size) {
  TRawBitmap image{size, size, {}};
  const double centre = size / 2.0;
  for (rtl::Integer y = 0; y < size; ++y) {
    for (rtl::Integer x = 0; x < size; ++x) {
      const double dx = (x + 0.5 - centre) / centre;
      const double dy = (y + 0.5 - centre) / centre;
      const double coverage = std::clamp((0.9 - std::hypot(dx, dy)) * centre + 0.5, 0.0, 1.0);
      const auto alpha = static_cast<rtl::Cardinal>(std::lround(coverage * 255));
      const auto red = static_cast<rtl::Cardinal>(std::lround(127.5 * (1 - dx)));
      const auto green = static_cast<rtl::Cardinal>(std::lround(127.5 * (1 - dy)));
      const auto blue = static_cast<rtl::Cardinal>(std::lround(255 * std::fabs(dx * dy)));
      image.Pixels.push_back(alpha == 0 ? 0 : alpha << 24 | red << 16 | green << 8 | blue);
    }
  }
  return image;
}

// The input icon and the outputs, in a folder of their own removed at the end.
class TBenchEnvironment {
 public:
  TBenchEnvironment() : quiet_(std::fopen("/dev/null", "w")) {
    std::vector<TRawBitmap> images;
    for (const TSizeSwitch& row : SizeSwitches) images.push_back(Disc(row.Size));
    if (!WriteIcoFile(rtl::Utf8ToString(File("all.ico")), images)) throw std::runtime_error("cannot write the input");
  }
  ~TBenchEnvironment() { std::fclose(quiet_); }

  std::string File(const std::string& name) const { return folder_.Path(name); }
  std::FILE* Quiet() const { return quiet_; }

 private:
  TBenchFolder folder_{"pixport_bench"};
  std::FILE* quiet_;
};

TBenchEnvironment& Environment() {
  static TBenchEnvironment environment;
  return environment;
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;  // reported in KiB
}

void Convert(benchmark::State& state, const std::string& output) {
  const std::vector<std::string> arguments{Environment().File("all.ico"), Environment().File(output)};
  for (auto _ : state) {
    if (Run(arguments, Environment().Quiet()) != esSuccess) state.SkipWithError("the conversion failed");
  }
  ReportPeakMemory(state);
}

void BM_ConvertToAppleIconFile(benchmark::State& state) {
  Convert(state, "all.icns");
}
BENCHMARK(BM_ConvertToAppleIconFile)->Unit(benchmark::kMillisecond);

void BM_ConvertToIconFile(benchmark::State& state) {
  Convert(state, "all-again.ico");
}
BENCHMARK(BM_ConvertToIconFile)->Unit(benchmark::kMillisecond);

// Compare with OpenJPEG's opj_compress on the same disc, given as raw planar
// samples: opj_compress -i disc.raw -F <size>,<size>,4,8,u -o disc.jp2
void BM_EncodeJp2(benchmark::State& state) {
  const TRawBitmap image = Disc(static_cast<rtl::Integer>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto stream = EncodeJp2(image);
    if (!stream) state.SkipWithError("the encoding failed");
    bytes = stream ? stream->size() : 0;
  }
  state.counters["stream_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
  ReportPeakMemory(state);
}
BENCHMARK(BM_EncodeJp2)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
