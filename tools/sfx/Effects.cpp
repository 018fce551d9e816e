#include "tools/sfx/Effects.h"

#include "tools/sfx/Tone.h"

namespace pilezo2::sfx {
namespace {

// Peaks stay well under full scale: the effects sit on top of the music.
constexpr double kSoftPeak = 0.5;
constexpr double kBrightPeak = 0.55;

// Mellow timbres: few, quickly falling harmonics keep the effects from sounding harsh.
const std::vector<double> kMallet{1.0, 0.0, 0.18, 0.0, 0.05};
const std::vector<double> kBrass{1.0, 0.45, 0.25, 0.12, 0.06};
const std::vector<double> kReed{1.0, 0.3, 0.14, 0.05};

ToneSpec noteTone(int midiNote, double amplitude, double decaySeconds,
                  const std::vector<double>& partials) {
  ToneSpec spec;
  spec.startHz = spec.endHz = noteFrequency(midiNote);
  spec.amplitude = amplitude;
  spec.decaySeconds = decaySeconds;
  spec.partials = partials;
  return spec;
}

}  // namespace

std::vector<std::int16_t> synthesizeLock() {
  Signal s;
  ToneSpec thud;
  thud.startHz = 160.0;
  thud.endHz = 70.0;
  thud.amplitude = 0.8;
  thud.attackSeconds = 0.001;
  thud.decaySeconds = 0.035;
  thud.partials = {1.0, 0.25};
  addTone(s, 0.0, 0.12, thud);
  addNoise(s, 0.0, 0.03, 0.25, 0.008, 0.15, 0x5EED01u);
  return toPcm16(s, kSoftPeak);
}

std::vector<std::int16_t> synthesizeLine() {
  Signal s;
  addTone(s, 0.0, 0.22, noteTone(76, 0.6, 0.09, kMallet));   // E5
  addTone(s, 0.07, 0.26, noteTone(83, 0.6, 0.11, kMallet));  // B5
  addTone(s, 0.07, 0.26, noteTone(88, 0.15, 0.08, kMallet)); // E6, a light sparkle
  return toPcm16(s, kBrightPeak);
}

std::vector<std::int16_t> synthesizeTetris() {
  Signal s;
  constexpr int kArpeggio[] = {72, 76, 79, 84, 88};  // C major, rising two octaves
  constexpr double kNoteGap = 0.06;
  double start = 0.0;
  for (int note : kArpeggio) {
    addTone(s, start, 0.4, noteTone(note, 0.5, 0.16, kMallet));
    start += kNoteGap;
  }
  ToneSpec chord = noteTone(84, 0.35, 0.3, kMallet);
  chord.vibratoHz = 6.0;
  chord.vibratoCents = 8.0;
  addTone(s, start, 0.45, chord);
  addTone(s, start, 0.45, noteTone(79, 0.25, 0.3, kMallet));
  return toPcm16(s, kBrightPeak);
}

std::vector<std::int16_t> synthesizeLevel() {
  Signal s;
  constexpr int kFanfare[] = {67, 72, 76};  // G4 C5 E5, then a held G5
  constexpr double kNoteGap = 0.11;
  double start = 0.0;
  for (int note : kFanfare) {
    addTone(s, start, 0.14, noteTone(note, 0.45, 0.12, kBrass));
    start += kNoteGap;
  }
  ToneSpec top = noteTone(79, 0.5, 0.35, kBrass);
  top.vibratoHz = 5.5;
  top.vibratoCents = 12.0;
  addTone(s, start, 0.5, top);
  addTone(s, start, 0.5, noteTone(76, 0.3, 0.35, kBrass));
  return toPcm16(s, kSoftPeak);
}

std::vector<std::int16_t> synthesizeLost() {
  Signal s;
  constexpr int kFall[] = {67, 66, 65};  // G4 F#4 F4, sliding down by semitones
  constexpr double kNoteGap = 0.24;
  double start = 0.0;
  for (int note : kFall) {
    addTone(s, start, 0.26, noteTone(note, 0.5, 0.25, kReed));
    start += kNoteGap;
  }
  ToneSpec last = noteTone(64, 0.55, 0.45, kReed);  // E4, held and sagging
  last.endHz = noteFrequency(63) * 1.02;
  last.vibratoHz = 5.0;
  last.vibratoCents = 20.0;
  addTone(s, start, 0.75, last);
  return toPcm16(s, kSoftPeak);
}

}  // namespace pilezo2::sfx
