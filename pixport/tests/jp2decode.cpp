/*
 * Turns a JPEG-2000 stream into plain pixels for the tests, passing it through a temporary file to
 * OpenJPEG. Size, colour space and alpha flags are copied for any decoded image, pixels when it
 * has at least four components. A stream that fails to decode fails the running test, yet the
 * caller still gets a result, with zeros and empty vectors.
 */
#include "pixport/tests/jp2decode.h"

#include <gtest/gtest.h>
#include <openjpeg.h>

#include "platform/rtl/atomicfile.h"
#include "testing/tempdir.h"

namespace pixport {

TDecodedJp2 DecodeJp2(std::string_view stream) {
  testing::ScopedTempDir dir;
  const rtl::String file = dir.File(u"image.jp2");
  rtl::WriteFileAtomically(file, stream);
  TDecodedJp2 result;
  opj_stream_t* input = opj_stream_create_default_file_stream(rtl::StringToUtf8(file).c_str(), OPJ_TRUE);
  opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  opj_image_t* image = nullptr;
  // The chain stops at the first step that fails. By then the header step may have set the image,
  // so the releases below test each pointer by itself.
  const bool decoded = input && codec && opj_setup_decoder(codec, &parameters) &&
                       opj_read_header(input, codec, &image) && opj_decode(codec, input, image) &&
                       opj_end_decompress(codec, input);
  EXPECT_TRUE(decoded) << "OpenJPEG cannot decode the stream";
  if (decoded) {
    result.Components = static_cast<int>(image->numcomps);
    result.Width = static_cast<rtl::Integer>(image->comps[0].w);
    result.Height = static_cast<rtl::Integer>(image->comps[0].h);
    result.SRgb = image->color_space == OPJ_CLRSPC_SRGB;
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c) result.AlphaFlags.push_back(image->comps[c].alpha);
    if (image->numcomps >= 4) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(result.Width) * result.Height; ++i) {
        // The samples are signed ints, so each is made unsigned before its shift: 255 << 24 does
        // not fit a signed int.
        result.Pixels.push_back(static_cast<rtl::Cardinal>(image->comps[3].data[i]) << 24 |
                                static_cast<rtl::Cardinal>(image->comps[0].data[i]) << 16 |
                                static_cast<rtl::Cardinal>(image->comps[1].data[i]) << 8 |
                                static_cast<rtl::Cardinal>(image->comps[2].data[i]));
      }
    }
  }
  if (image) opj_image_destroy(image);
  if (codec) opj_destroy_codec(codec);
  if (input) opj_stream_destroy(input);
  return result;
}

}  // namespace pixport
