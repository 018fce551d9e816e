/*
 * Defines the instruments the songs use, each made of one sample. Pitched instruments loop a whole
 * waveform from Waveforms and shape it with a volume envelope, a fadeout and sometimes vibrato;
 * drums carry a one-shot sample with no envelope. Mix carries each song's volume and panning for a
 * sample, so the same instrument can sit differently in each song.
 */
#include "tools/compose/Instruments.h"

#include <string>
#include <utility>

#include "tools/compose/Waveforms.h"

namespace pilezo2::compose {
namespace {

using xmwrite::Envelope;
using xmwrite::Instrument;
using xmwrite::Sample;

// Envelope x values are ticks: at speed 6 one row is 6 ticks.
Envelope envelope(std::vector<xmwrite::EnvelopePoint> points, int sustainPoint) {
  // A negative sustainPoint leaves sustain off.
  Envelope e;
  e.points = std::move(points);
  e.on = true;
  if (sustainPoint >= 0) {
    e.sustainOn = true;
    e.sustain = static_cast<std::uint8_t>(sustainPoint);
  }
  return e;
}

// The whole waveform loops forward from its first sample.
Sample loopedSample(const std::string& name, Pcm pcm, Mix mix) {
  Sample s;
  s.name = name;
  s.loop = xmwrite::Loop::Forward;
  s.loopStart = 0;
  // The length is taken before pcm is moved into the sample, since the moved-from vector is no
  // longer read.
  s.loopLength = static_cast<std::uint32_t>(pcm.size());
  s.pcm = std::move(pcm);
  s.volume = mix.volume;
  s.panning = mix.panning;
  s.relativeNote = kPitchedRelativeNote;
  return s;
}

// Loop fields keep their Sample defaults, and the drum relative note is used in place of the
// pitched one.
Sample drumSample(const std::string& name, Pcm pcm, Mix mix) {
  Sample s;
  s.name = name;
  s.pcm = std::move(pcm);
  s.volume = mix.volume;
  s.panning = mix.panning;
  s.relativeNote = kDrumRelativeNote;
  return s;
}

Instrument withSample(const std::string& name, Sample sample) {
  Instrument ins;
  ins.name = name;
  ins.samples.push_back(std::move(sample));
  return ins;
}

}  // namespace

Instrument pulseLead(Mix mix) {
  Instrument ins = withSample("Pulse lead", loopedSample("pulse 25%", singleCycle(pulseHarmonics(0.25, 14, 0.82), 0.9), mix));
  // Sustain point 2 is the third point, {12, 48}: a held note stays at 48 from tick 12, or two
  // rows in at speed 6.
  ins.volumeEnvelope = envelope({{0, 24}, {3, 64}, {12, 48}, {60, 40}, {90, 0}}, 2);
  ins.fadeout = 1200;
  ins.vibratoType = 0;
  ins.vibratoSweep = 30;  // the vibrato grows in over half a second of a held note
  ins.vibratoDepth = 4;
  ins.vibratoRate = 20;
  return ins;
}

Instrument fluteLead(Mix mix) {
  Instrument ins = withSample("Flute", loopedSample("flute", singleCycle({1.0, 0.18, 0.06, 0.02}, 0.9), mix));
  // A slower attack than the pulse lead, reaching 56 at tick 8.
  ins.volumeEnvelope = envelope({{0, 10}, {8, 56}, {20, 48}, {120, 40}, {160, 0}}, 2);
  ins.fadeout = 500;
  ins.vibratoType = 0;
  ins.vibratoSweep = 40;
  ins.vibratoDepth = 5;
  ins.vibratoRate = 16;
  return ins;
}

Instrument roundBass(Mix mix) {
  Instrument ins = withSample("Bass", loopedSample("bass", singleCycle(sawHarmonics(8, 0.6), 0.95), mix));
  // Starts at full volume and holds at 42 from tick 24.
  ins.volumeEnvelope = envelope({{0, 64}, {6, 50}, {24, 42}, {60, 0}}, 2);
  ins.fadeout = 2400;
  return ins;
}

Instrument warmPad(Mix mix) {
  constexpr int kChorusCycles = 160;  // +-11 cents between the copies
  Instrument ins = withSample("Pad", loopedSample("pad", chorusLoop(sawHarmonics(10, 0.7), kChorusCycles, 0.9), mix));
  ins.volumeEnvelope = envelope({{0, 16}, {18, 56}, {60, 48}, {120, 0}}, 2);
  ins.fadeout = 400;
  return ins;
}

Instrument bell(Mix mix) {
  Instrument ins = withSample("Bell", loopedSample("bell", singleCycle({1.0, 0.0, 0.3, 0.0, 0.08, 0.0, 0.02}, 0.9), mix));
  // With no sustain, even a held note dies out by tick 40, under seven rows.
  ins.volumeEnvelope = envelope({{0, 64}, {3, 44}, {14, 18}, {40, 0}}, -1);
  ins.fadeout = 3000;
  return ins;
}

Instrument kick(Mix mix) { return withSample("Kick", drumSample("kick", kickDrum(), mix)); }
Instrument snare(Mix mix) { return withSample("Snare", drumSample("snare", snareDrum(), mix)); }
// The two hats differ in their first argument and in their seed.
Instrument closedHat(Mix mix) { return withSample("Closed hat", drumSample("hat", hiHat(0.025, 0x4A7001u), mix)); }
Instrument openHat(Mix mix) { return withSample("Open hat", drumSample("open hat", hiHat(0.12, 0x4A7002u), mix)); }

}  // namespace pilezo2::compose
