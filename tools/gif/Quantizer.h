#pragma once
// Reduces a true-colour picture to at most 256 colours for a GIF.
#include "tools/gif/Picture.h"

namespace pilezo2::gif {

struct QuantizeOptions {
  int maxColours = 256;
  // Amplitude, in 0..255 levels, of the ordered (Bayer 8x8) dither added before each pixel
  // is matched to the palette; 0 matches plainly. Smooth dark gradients need a little.
  double ditherLevels = 0.0;
  int refinePasses = 4;  // k-means passes after the median cut
};

// A picture of at most maxColours distinct colours keeps them exactly; otherwise the
// palette comes from a variance-driven median cut refined by k-means.
IndexedPicture quantize(const Picture& picture, const QuantizeOptions& options = {});

// The picture an indexed picture shows, for previews and for checking a round trip.
Picture expand(const IndexedPicture& picture);

}  // namespace pilezo2::gif
