/*
 * Reduces a true-colour picture to an indexed one. histogram sorts the pixels, with the top byte
 * masked off, into distinct colours with counts; when they fit within maxColours, exactPalette
 * keeps them unchanged. Otherwise medianCut keeps splitting the box with the largest weighted
 * error until there are maxColours boxes or none can split. The box means become the palette, and
 * refine moves those entries by k-means. Each pixel, shifted by an ordered-dither offset, is then
 * matched to the nearest byte-rounded entry.
 */
#include "tools/gif/Quantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace pilezo2::gif {
namespace {

// The eye tells greens apart best and blues worst; weighting the channels that way spends
// the palette where differences show.
constexpr std::array<double, 3> kChannelWeight = {3.0, 4.0, 2.0};

// One distinct colour and the number of pixels that have it, kept as a double for the weighted
// sums.
struct ColourCount {
  std::array<int, 3> rgb;
  double count;
};

std::array<int, 3> channels(std::uint32_t p) {
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}

// Sorting groups equal colours into runs, so each run becomes one entry; the result is ordered by
// packed value.
std::vector<ColourCount> histogram(const Picture& picture) {
  std::vector<std::uint32_t> sorted(picture.pixels);
  for (auto& p : sorted) p &= 0xFFFFFF;
  std::sort(sorted.begin(), sorted.end());
  std::vector<ColourCount> out;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    out.push_back({channels(sorted[i]), static_cast<double>(j - i)});
    i = j;
  }
  return out;
}

// A box of the median cut: a run [begin, end) of the histogram.
struct Box {
  std::size_t begin;
  std::size_t end;
  double error;  // weighted sum of squared distances to the box mean
  int axis;      // channel of the largest weighted spread
};

// The error comes from count-weighted sums, because sumSq - sum*sum/n equals n times the channel's
// variance. A run of fewer than two colours gets error 0, so medianCut never picks it for a split.
Box measure(const std::vector<ColourCount>& colours, std::size_t begin, std::size_t end) {
  std::array<double, 3> sum{}, sumSq{};
  double n = 0;
  for (std::size_t i = begin; i < end; ++i) {
    for (int c = 0; c < 3; ++c) {
      sum[c] += colours[i].count * colours[i].rgb[c];
      sumSq[c] += colours[i].count * colours[i].rgb[c] * colours[i].rgb[c];
    }
    n += colours[i].count;
  }
  Box box{begin, end, 0.0, 0};
  double widest = -1;
  for (int c = 0; c < 3; ++c) {
    const double spread = kChannelWeight[c] * (sumSq[c] - sum[c] * sum[c] / n);
    box.error += spread;
    if (spread > widest) {
      widest = spread;
      box.axis = c;
    }
  }
  if (end - begin < 2) box.error = 0;
  return box;
}

// Splits a box along its axis where the two halves' squared error along it is smallest.
std::pair<Box, Box> split(std::vector<ColourCount>& colours, const Box& box) {
  // Sorting only [begin, end) leaves every other box valid, because the boxes are disjoint runs
  // that together cover the histogram.
  const int axis = box.axis;
  std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
            colours.begin() + static_cast<std::ptrdiff_t>(box.end),
            [axis](const ColourCount& a, const ColourCount& b) { return a.rgb[axis] < b.rgb[axis]; });
  double totalN = 0, totalS = 0, totalQ = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    const double v = colours[i].rgb[axis];
    totalN += colours[i].count;
    totalS += colours[i].count * v;
    totalQ += colours[i].count * v * v;
  }
  double n = 0, s = 0, q = 0;
  double bestError = std::numeric_limits<double>::max();
  std::size_t bestCut = box.begin + 1;
  // Prefix sums give each cut's unweighted error along the axis in one pass, and cuts run from
  // begin+1 to end-1, so both halves are nonempty. Example with values 0, 10, 200, 200 at one
  // pixel each: cutting after 10 costs 50, while cutting after 0 costs about 24067, so the 200s
  // stay together.
  for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
    const double v = colours[i].rgb[axis];
    n += colours[i].count;
    s += colours[i].count * v;
    q += colours[i].count * v * v;
    const double rn = totalN - n, rs = totalS - s, rq = totalQ - q;
    const double error = (q - s * s / n) + (rq - rs * rs / rn);
    if (error < bestError) {
      bestError = error;
      bestCut = i + 1;
    }
  }
  return {measure(colours, box.begin, bestCut), measure(colours, bestCut, box.end)};
}

std::vector<std::array<double, 3>> medianCut(std::vector<ColourCount>& colours, int maxColours) {
  std::vector<Box> boxes{measure(colours, 0, colours.size())};
  while (static_cast<int>(boxes.size()) < maxColours) {
    auto worst = std::max_element(boxes.begin(), boxes.end(),
                                  [](const Box& a, const Box& b) { return a.error < b.error; });
    // The loop stops early once every box is a single colour, which leaves fewer entries than
    // maxColours.
    if (worst->error <= 0) break;
    const auto [a, b] = split(colours, *worst);
    *worst = a;
    boxes.push_back(b);
  }
  std::vector<std::array<double, 3>> means;
  for (const Box& box : boxes) {
    std::array<double, 3> sum{};
    double n = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += colours[i].count * colours[i].rgb[c];
      n += colours[i].count;
    }
    means.push_back({sum[0] / n, sum[1] / n, sum[2] / n});
  }
  return means;
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  double d = 0;
  for (int c = 0; c < 3; ++c) d += kChannelWeight[c] * (a[c] - b[c]) * (a[c] - b[c]);
  return d;
}

std::size_t nearest(const std::vector<std::array<double, 3>>& palette, const std::array<double, 3>& v) {
  std::size_t best = 0;
  double bestD = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const double d = distance(palette[i], v);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

// Each pass assigns every histogram colour to its nearest entry and moves each entry to the
// count-weighted mean of the colours it got. An entry that got nothing stays where it is, so the
// palette size never changes.
void refine(const std::vector<ColourCount>& colours, std::vector<std::array<double, 3>>& palette,
            int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    std::vector<std::array<double, 4>> acc(palette.size(), {0, 0, 0, 0});
    for (const ColourCount& cc : colours) {
      const std::array<double, 3> v = {double(cc.rgb[0]), double(cc.rgb[1]), double(cc.rgb[2])};
      auto& a = acc[nearest(palette, v)];
      for (int c = 0; c < 3; ++c) a[c] += cc.count * v[c];
      a[3] += cc.count;
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
      if (acc[i][3] > 0) palette[i] = {acc[i][0] / acc[i][3], acc[i][1] / acc[i][3], acc[i][2] / acc[i][3]};
    }
  }
}

std::uint8_t toByte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Bayer 8x8 threshold, 0..63, in a stable spread order.
int bayer(int x, int y) {
  // Interleaves the low three bits of x^y and y, with the lowest coordinate bit going into the
  // highest result bits, so the pattern repeats every 8 pixels. For example, the top-left 2x2 cell
  // reads 0, 32 / 48, 16.
  int v = 0;
  for (int bit = 2; bit >= 0; --bit) {
    const int xb = (x >> (2 - bit)) & 1;
    const int yb = (y >> (2 - bit)) & 1;
    v |= ((xb ^ yb) << (2 * bit + 1)) | (yb << (2 * bit));
  }
  return v;
}

// The palette keeps the histogram's order, and each pixel's index is looked up by its colour with
// the top byte masked off, just as histogram counted it.
IndexedPicture exactPalette(const Picture& picture, const std::vector<ColourCount>& colours) {
  IndexedPicture out{picture.width, picture.height, {}, {}};
  std::unordered_map<std::uint32_t, std::uint8_t> lookup;
  for (const ColourCount& cc : colours) {
    const Rgb c{std::uint8_t(cc.rgb[0]), std::uint8_t(cc.rgb[1]), std::uint8_t(cc.rgb[2])};
    lookup[packPixel(c)] = static_cast<std::uint8_t>(out.palette.size());
    out.palette.push_back(c);
  }
  out.indices.reserve(picture.pixels.size());
  for (std::uint32_t p : picture.pixels) out.indices.push_back(lookup.at(p & 0xFFFFFF));
  return out;
}

}  // namespace

IndexedPicture quantize(const Picture& picture, const QuantizeOptions& options) {
  std::vector<ColourCount> colours = histogram(picture);
  const int maxColours = std::clamp(options.maxColours, 1, 256);
  // An empty picture has no colours, so it comes back with an empty palette.
  if (static_cast<int>(colours.size()) <= maxColours) return exactPalette(picture, colours);

  std::vector<std::array<double, 3>> palette = medianCut(colours, maxColours);
  refine(colours, palette, options.refinePasses);

  IndexedPicture out{picture.width, picture.height, {}, {}};
  for (const auto& p : palette) out.palette.push_back({toByte(p[0]), toByte(p[1]), toByte(p[2])});
  // Matching uses the byte-rounded entries, which are the colours the palette will actually hold,
  // rather than the double means.
  std::vector<std::array<double, 3>> rounded;
  for (const Rgb& c : out.palette) rounded.push_back({double(c.red), double(c.green), double(c.blue)});

  std::unordered_map<std::uint32_t, std::uint8_t> cache;
  out.indices.resize(picture.pixels.size());
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const auto rgb = channels(picture.at(x, y));
      // The same offset is added to all three channels and stays just inside ±ditherLevels/2. With
      // 4 levels, threshold 0 gives -1.97 and threshold 63 gives +1.97.
      const double offset = options.ditherLevels * ((bayer(x, y) + 0.5) / 64.0 - 0.5);
      std::array<double, 3> v{};
      std::uint32_t key = 0;
      for (int c = 0; c < 3; ++c) {
        v[c] = std::clamp(rgb[c] + offset, 0.0, 255.0);
        // The key is the dithered colour rounded to bytes, so all pixels that land on the same key
        // share one nearest search through the cache.
        key = (key << 8) | toByte(v[c]);
      }
      auto it = cache.find(key);
      if (it == cache.end()) {
        const std::array<double, 3> kv = {double((key >> 16) & 0xFF), double((key >> 8) & 0xFF), double(key & 0xFF)};
        it = cache.emplace(key, static_cast<std::uint8_t>(nearest(rounded, kv))).first;
      }
      out.indices[static_cast<std::size_t>(y) * picture.width + x] = it->second;
    }
  }
  return out;
}

Picture expand(const IndexedPicture& picture) {
  Picture out(picture.width, picture.height);
  for (std::size_t i = 0; i < picture.indices.size(); ++i) {
    // palette.at throws std::out_of_range for an index beyond the palette.
    out.pixels[i] = packPixel(picture.palette.at(picture.indices[i]));
  }
  return out;
}

}  // namespace pilezo2::gif
