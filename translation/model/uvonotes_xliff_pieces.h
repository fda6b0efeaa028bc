// Reading an XLIFF file in pieces, for a reader that wants its items and no
// document: the file is read a block at a time and split where its markup
// says, without parsing it whole. What lies outside the bodies of its file
// elements (the XML declaration, the root, the file elements and their
// headers) is kept as a small document of its own, the skeleton; the
// children of each file's first body are parsed a batch at a time, each
// batch the children of one element, and let go before the next. The
// memory it takes is that of a batch, whatever the size of the file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/streams.h"
#include "platform/xml/xmldom.h"

namespace uvobase::xliff {

using rtl::TViewStream;

struct TPieceSizes {
  // Bytes read from the stream at a time.
  std::size_t Read = std::size_t(1) << 20;
  // Bytes of body children gathered before they are parsed as one batch.
  std::size_t Batch = std::size_t(1) << 20;
};

// Offered each child element of a file's first body before it is gathered
// into a batch, the text from its start tag on: answers the element's
// length when it read the element itself, 0 when it leaves it to the batch,
// kNeedMore when it needs more of the text to tell. An element left to the
// batch is parsed with it as soon as it ends, so that the elements are read
// in document order.
using TElementReader = std::function<std::size_t(std::string_view Text)>;
constexpr std::size_t kNeedMore = std::string_view::npos;

// Where the children of the first bodies lie, for a reader that comes back
// for some of them later: offsets in bytes from where the read started.
struct TBodyPlaces {
  // Each child element of a file's first body, from the first byte of its
  // start tag to just after its end tag: told once the element is split,
  // before it is parsed with its batch.
  std::function<void(std::size_t Start, std::size_t End)> OnChild;
  // The first bodies met.
  std::size_t Bodies = 0;
};

// Reads Stream from its position to its end. Skeleton, when given, receives
// the text of the file without the children of each file's first body, in
// which the body stays, empty; OnBatch, when given, receives, for each batch
// in document order, an element whose children are the batch's. Without
// OnBatch the body is only split, not parsed. False when the file is not
// one this reader takes, with OnBatch perhaps called for batches before that
// place: a file in an encoding other than UTF-8, markup cut short, or a
// batch that does not parse. The whole document, parsed at once, then says
// what is wrong, or holds what this reader could not split. OnElement, when
// given with OnBatch, is offered the body's child elements first. Places,
// when given, is told where the body's children lie.
bool ReadInPieces(rtl::TStream& Stream, std::string* Skeleton,
                  const std::function<void(const xml::TXMLElement& Batch)>& OnBatch, TPieceSizes Sizes = {},
                  const TElementReader& OnElement = {}, TBodyPlaces* Places = nullptr);

}  // namespace uvobase::xliff
