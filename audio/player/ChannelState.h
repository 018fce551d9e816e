#pragma once
// The musical state of one pattern channel, advanced once per tick by the sequencer.
#include <cstdint>

#include "audio/xm/XmModule.h"

namespace pilezo2::audio {

enum UpdateFlags : std::uint8_t {
  FreqChanged = 1,
  VolChanged = 2,
  PanChanged = 4,
  Trigger = 8,
  ResetPosition = 0x20,
  CutNote = 0x40,  // the triggered note stops at once (sample offset past its end)
};

// One envelope's running state (volume or panning).
struct EnvelopeState {
  std::uint32_t tick = 0;
  std::uint32_t point = 0;   // index of the next point
  std::int32_t fixed = 0;    // 16.16 value
  std::int32_t step = 0;     // 16.16 increment per tick
  std::int32_t value = 0;    // output 0..64
  bool done = false;
};

struct ChannelState {
  std::uint8_t lastNote = 0;
  std::uint8_t updateFlags = 0;
  int voice = 0;  // index into the voice table
  XmSample* sample = nullptr;
  // The instrument of the note that last started: its envelopes, fade-out and auto-vibrato
  // go on driving the channel until another note starts, as in FastTracker 2, even when
  // a row names a different instrument without a note. None: the blank instrument.
  const XmInstrument* noteInstrument = nullptr;
  std::int32_t period = 0;
  std::int32_t volume = 0;
  std::int32_t pan = 0;
  std::int32_t volumeDelta = 0;
  std::int32_t periodDelta = 0;
  EnvelopeState volEnv;
  EnvelopeState panEnv;
  std::int32_t fadeVolume = 0;
  std::uint32_t autoVibPos = 0;
  std::uint32_t autoVibSweepCount = 0;
  bool keyReleased = false;
  std::uint8_t instrumentIndex = 0;
  std::uint8_t realNote = 0;
  std::int32_t notePeriod = 0;
  std::uint8_t lastEffect = 0;
  std::uint32_t offsetMemory = 0;
  std::uint8_t portaUpMemory = 0, portaDownMemory = 0;
  std::uint8_t extraFineUpMemory = 0, extraFineDownMemory = 0;
  std::uint8_t volSlideMemory = 0;
  std::uint8_t panSlideMemory = 0;
  std::uint8_t retrigVolCode = 0, retrigInterval = 0;
  std::int32_t portaTarget = 0;
  std::uint8_t portaSpeed = 0;
  std::int8_t vibPos = 0;
  std::uint8_t vibSpeed = 0, vibDepth = 0;
  std::int8_t tremPos = 0;
  std::uint8_t tremSpeed = 0, tremDepth = 0;
  // FastTracker 2's tremor: tremorCount holds the phase (bit 7 set: heard) and the ticks
  // left in it; tremorOn and tremorOff the parameter's nibbles. A tremor that stops in
  // its silent phase keeps the note silent until a volume command sets the volume again.
  std::uint8_t tremorCount = 0, tremorOn = 0, tremorOff = 0;
  bool tremorSilenced = false;
  std::uint32_t loopRow = 0, loopCount = 0;
  std::uint8_t waveControl = 0;
  std::uint8_t fineVolUpMemory = 0, fineVolDownMemory = 0;
  std::uint8_t finePortaUpMemory = 0, finePortaDownMemory = 0;
};

}  // namespace pilezo2::audio
