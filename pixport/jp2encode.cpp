#include "pixport/jp2encode.h"

#include <openjpeg.h>

#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include "pixport/bytes.h"

namespace pixport {

namespace {

constexpr const rtl::Char* kJp2Damaged = u"The JPEG-2000 stream is damaged";
constexpr std::size_t kSignatureBoxSize = 12;
constexpr std::size_t kBoxHeaderSize = 8;

// Channels 0 to 2 are colours 1 to 3 (red, green, blue); channel 3 (type 1)
// is the opacity of the whole image (association 0). The channel-0 entry
// comes first, then the opacity, then channels 1 and 2.
// clang-format off
constexpr std::array<rtl::Byte, 34> kChannelDefinitionBox{
    0, 0, 0, 0x22, 'c', 'd', 'e', 'f', 0, 4,  // length, type, 4 entries
    0, 0, 0, 0, 0, 1,                         // channel, type, association
    0, 3, 0, 1, 0, 0,
    0, 1, 0, 0, 0, 2,
    0, 2, 0, 0, 0, 3};
// clang-format on

// Bit offsets in a pixel word of the red, green, blue and opacity components.
constexpr std::array<int, 4> kComponentShifts{16, 8, 0, 24};

using Jp2Reader = rtl::TBoundedReader<EInvalidImage>;

struct TBox {
  std::size_t Start;
  std::size_t Length;
};

// The box of that type among those laid end to end from From to To; empty
// when it is not there or a box before it does not fit.
std::optional<TBox> FindBox(const Jp2Reader& in, std::size_t from, std::size_t to, std::string_view type) {
  for (std::size_t at = from; at + kBoxHeaderSize <= to;) {
    const std::size_t length = ReadBE32(in, at);
    if (length < kBoxHeaderSize || length > to - at) return std::nullopt;
    if (AsText(in.Bytes(at + 4, 4)) == type) return TBox{at, length};
    at += length;
  }
  return std::nullopt;
}

// A growable, seekable memory stream for the encoder to write into.
struct TMemoryStream {
  std::vector<rtl::Byte> Bytes;
  std::size_t Position = 0;

  static OPJ_SIZE_T Write(void* buffer, OPJ_SIZE_T count, void* data) {
    auto& self = *static_cast<TMemoryStream*>(data);
    if (self.Bytes.size() < self.Position + count) self.Bytes.resize(self.Position + count);
    std::memcpy(self.Bytes.data() + self.Position, buffer, count);
    self.Position += count;
    return count;
  }
  static OPJ_OFF_T Skip(OPJ_OFF_T count, void* data) {
    return Seek(static_cast<OPJ_OFF_T>(static_cast<TMemoryStream*>(data)->Position) + count, data) ? count : -1;
  }
  static OPJ_BOOL Seek(OPJ_OFF_T offset, void* data) {
    if (offset < 0) return OPJ_FALSE;
    static_cast<TMemoryStream*>(data)->Position = static_cast<std::size_t>(offset);
    return OPJ_TRUE;
  }
};

struct TImageFree {
  void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct TCodecFree {
  void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct TStreamFree {
  void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};

std::unique_ptr<opj_image_t, TImageFree> CreateImage(const TRawBitmap& image) {
  std::array<opj_image_cmptparm_t, 4> components{};
  for (opj_image_cmptparm_t& component : components) {
    component.dx = component.dy = 1;
    component.w = static_cast<OPJ_UINT32>(image.Width);
    component.h = static_cast<OPJ_UINT32>(image.Height);
    component.prec = 8;
  }
  std::unique_ptr<opj_image_t, TImageFree> result(
      opj_image_create(static_cast<OPJ_UINT32>(components.size()), components.data(), OPJ_CLRSPC_UNKNOWN));
  if (!result) return result;
  result->color_space = OPJ_CLRSPC_SRGB;
  result->x1 = static_cast<OPJ_UINT32>(image.Width);
  result->y1 = static_cast<OPJ_UINT32>(image.Height);
  for (std::size_t c = 0; c < components.size(); ++c) {
    OPJ_INT32* samples = result->comps[c].data;
    for (const rtl::Cardinal pixel : image.Pixels)
      *samples++ = static_cast<OPJ_INT32>((pixel >> kComponentShifts[c]) & 0xFF);
  }
  return result;
}

}  // namespace

std::optional<std::vector<rtl::Byte>> EncodeJp2(const TRawBitmap& image) {
  const auto picture = CreateImage(image);
  if (!picture) return std::nullopt;
  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.tcp_numlayers = 1;  // one layer at rate 0: lossless
  parameters.tcp_rates[0] = 0;
  parameters.cp_disto_alloc = 1;
  parameters.tcp_mct = 1;  // the reversible colour transform over red, green and blue
  const std::unique_ptr<opj_codec_t, TCodecFree> codec(opj_create_compress(OPJ_CODEC_JP2));
  TMemoryStream memory;
  const std::unique_ptr<opj_stream_t, TStreamFree> stream(opj_stream_default_create(OPJ_FALSE));
  if (!codec || !stream || !opj_setup_encoder(codec.get(), &parameters, picture.get())) return std::nullopt;
  opj_stream_set_user_data(stream.get(), &memory, nullptr);
  opj_stream_set_write_function(stream.get(), &TMemoryStream::Write);
  opj_stream_set_skip_function(stream.get(), &TMemoryStream::Skip);
  opj_stream_set_seek_function(stream.get(), &TMemoryStream::Seek);
  if (!opj_start_compress(codec.get(), picture.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
      !opj_end_compress(codec.get(), stream.get()))
    return std::nullopt;
  InsertChannelDefinitionBox(memory.Bytes);
  return std::move(memory.Bytes);
}

void InsertChannelDefinitionBox(std::vector<rtl::Byte>& stream) {
  const Jp2Reader in(stream, kJp2Damaged);
  const auto header = FindBox(in, kSignatureBoxSize, stream.size(), "jp2h");
  if (!header) return;
  const std::size_t contents = header->Start + kBoxHeaderSize;
  const auto colour = FindBox(in, contents, header->Start + header->Length, "colr");
  const std::size_t insertAt = colour ? colour->Start + colour->Length : contents;
  std::vector<rtl::Byte> length;
  PutBE32(length, static_cast<rtl::Cardinal>(header->Length + kChannelDefinitionBox.size()));
  std::ranges::copy(length, stream.begin() + static_cast<std::ptrdiff_t>(header->Start));
  stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(insertAt), kChannelDefinitionBox.begin(),
                kChannelDefinitionBox.end());
}

}  // namespace pixport
