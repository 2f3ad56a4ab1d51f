#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

namespace sel::synth {
namespace {

using Mono = std::vector<float>;

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDt = 1.0 / kSampleRate;

// ---------------------------------------------------------------------------------------------
// Building blocks

double hz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

long toFrames(double seconds) { return std::lround(seconds * kSampleRate); }

double smoothStep(double x) { return x * x * (3.0 - 2.0 * x); }

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// xorshift32: the same numbers on every compiler and standard library, which the <random>
// distributions do not promise, so every rebuild makes the same sounds.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

  // Uniform in [-1, 1).
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

class LowPass {
 public:
  explicit LowPass(double cutoffHz) : a_(1.0 - std::exp(-kTwoPi * cutoffHz * kDt)) {}
  float operator()(float x) {
    y_ += a_ * (x - y_);
    return static_cast<float>(y_);
  }

 private:
  double a_;
  double y_ = 0.0;
};

class HighPass {
 public:
  explicit HighPass(double cutoffHz) : low_(cutoffHz) {}
  float operator()(float x) { return x - low_(x); }

 private:
  LowPass low_;
};

void lowPass(Mono& signal, double cutoffHz) {
  LowPass filter(cutoffHz);
  for (float& s : signal) s = filter(s);
}

// A filter on a loop must not start from rest at sample 0, or the join would show. One lap
// round the circle first lets the filter's state settle to what the end of the loop leaves.
void circularLowPass(Mono& signal, double cutoffHz) {
  LowPass filter(cutoffHz);
  for (float s : signal) filter(s);
  for (float& s : signal) s = filter(s);
}

// A sine made by turning a unit phasor a fixed angle each sample: one complex multiply in
// place of a sin() call, which matters for pads and bars that run for hundreds of thousands
// of samples per partial. Over a few seconds the rounding drift stays far below audibility.
class Sine {
 public:
  explicit Sine(double frequency, double phase = 0.0)
      : re_(std::cos(phase)),
        im_(std::sin(phase)),
        turnRe_(std::cos(kTwoPi * frequency * kDt)),
        turnIm_(std::sin(kTwoPi * frequency * kDt)) {}

  double next() {
    const double out = im_;
    const double re = re_ * turnRe_ - im_ * turnIm_;
    im_ = re_ * turnIm_ + im_ * turnRe_;
    re_ = re;
    return out;
  }

 private:
  double re_, im_;
  double turnRe_, turnIm_;
};

// Attack, an exponential fall towards the sustain level, and a raised-cosine release that
// lands exactly on zero, so no note ever ends on a step.
struct Envelope {
  double attack = 0.005;
  double decay = 1.0;  // time constant of the fall to sustain, in seconds
  double sustain = 0.0;
  double release = 0.2;

  [[nodiscard]] double length(double held) const { return held + release; }

  [[nodiscard]] double at(double t, double held) const {
    const double rise = t < attack ? smoothStep(t / attack) : 1.0;
    const double body = sustain + (1.0 - sustain) * std::exp(-t / decay);
    double fall = 1.0;
    if (t >= held + release) {
      fall = 0.0;
    } else if (t > held) {
      fall = 0.5 * (1.0 + std::cos(kPi * (t - held) / release));
    }
    return rise * body * fall;
  }
};

// Samples voice(t) for t = 0, 1/rate, ... over the given length.
template <typename Voice>
Mono render(double seconds, Voice voice) {
  Mono out(static_cast<size_t>(toFrames(seconds)));
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(voice(i * kDt));
  return out;
}

// Sounds that decay on their own (marimba, shaker, the click) are cut after a fixed time; a
// short fade over the last few milliseconds makes that cut silent.
void fadeTail(Mono& signal, double seconds) {
  const size_t n = std::min(signal.size(), static_cast<size_t>(toFrames(seconds)));
  for (size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i + 1) / static_cast<double>(n + 1);
    signal[signal.size() - 1 - i] *= static_cast<float>(smoothStep(x));
  }
}

// ---------------------------------------------------------------------------------------------
// Instruments

// Electric piano: a 1:1 FM pair whose brightness falls quickly after the hammer, plus a faint
// high "tine" on the attack. Low-passed so the chords stay warm rather than glassy.
Mono electricPiano(int note, double held) {
  const double f = hz(note);
  const Envelope env{.attack = 0.004, .decay = 1.3, .sustain = 0.3, .release = 0.4};
  Mono out = render(env.length(held), [&](double t) {
    const double index = 0.25 + 1.2 * std::exp(-t / 0.3);
    const double body = std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * f * t));
    const double tine = 0.06 * std::exp(-t / 0.025) * std::sin(kTwoPi * 7.0 * f * t);
    return env.at(t, held) * (body + tine);
  });
  lowPass(out, 3000.0);
  return out;
}

// One voice of the pad: a few soft harmonics, slowly swelling. Two of these a few cents apart,
// one per side, beat slowly against each other and give the pad its width and movement.
Mono padVoice(int note, double held, double cents, double cutoffHz) {
  const double f = hz(note) * std::pow(2.0, cents / 1200.0);
  const Envelope env{.attack = 0.9, .decay = 2.5, .sustain = 0.75, .release = 1.6};
  std::array<Sine, 5> harmonics{Sine(f, 1.0), Sine(2 * f, 2.0), Sine(3 * f, 3.0), Sine(4 * f, 4.0),
                                Sine(5 * f, 5.0)};
  Mono out = render(env.length(held), [&](double t) {
    double sum = 0.0;
    for (size_t h = 0; h < harmonics.size(); ++h)
      sum += harmonics[h].next() / static_cast<double>((h + 1) * (h + 1));
    return env.at(t, held) * sum;
  });
  lowPass(out, cutoffHz);
  return out;
}

// Round bass: mostly sine, with a little 2nd and 3rd harmonic so that phone speakers, which
// cannot play the fundamental, still carry the line.
Mono softBass(int note, double held) {
  const double f = hz(note);
  const Envelope env{.attack = 0.012, .decay = 0.6, .sustain = 0.55, .release = 0.15};
  return render(env.length(held), [&](double t) {
    const double p = kTwoPi * f * t;
    return env.at(t, held) * (std::sin(p) + 0.4 * std::sin(2.0 * p) + 0.15 * std::sin(3.0 * p));
  });
}

// Soft flute-like lead: a sine with two weak overtones, and a vibrato that only comes in once
// the note has settled, as a player would do it.
Mono softLead(int note, double held) {
  const double f = hz(note);
  const Envelope env{.attack = 0.045, .decay = 0.7, .sustain = 0.7, .release = 0.25};
  double phase = 0.0;
  Mono out = render(env.length(held), [&](double t) {
    const double depth = 0.004 * smoothStep(std::clamp((t - 0.2) / 0.4, 0.0, 1.0));
    const double y = std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase);
    phase += kTwoPi * f * (1.0 + depth * std::sin(kTwoPi * 5.0 * t)) * kDt;
    return env.at(t, held) * y;
  });
  lowPass(out, 4500.0);
  return out;
}

// Marimba: a tuned bar's modes sit near 1, 4 and 10 times the pitch. The high ones die within
// tens of milliseconds, which is the mallet's knock; the fundamental rings on. Harder hits
// bring out more of the high modes.
Mono marimba(int note, double velocity) {
  struct Mode {
    Sine wave;
    double level;
    double fade;  // per-sample decay factor
  };
  const double f = hz(note);
  const double ring = 0.5 * std::sqrt(std::min(1.0, 260.0 / f));
  auto mode = [&](double ratio, double level, double decay) {
    return Mode{Sine(f * ratio), f * ratio < 15000.0 ? level : 0.0, std::exp(-kDt / decay)};
  };
  std::array<Mode, 3> modes{mode(1.0, 1.0, ring), mode(3.93, 0.28 * velocity, 0.07),
                            mode(9.6, 0.07 * velocity, 0.018)};
  Mono out = render(1.4, [&](double t) {
    double sum = 0.0;
    for (Mode& m : modes) {
      sum += m.level * m.wave.next();
      m.level *= m.fade;
    }
    return smoothStep(std::min(1.0, t / 0.0015)) * velocity * sum;
  });
  fadeTail(out, 0.05);
  return out;
}

// Soft vibraphone for the test music's tune: a 1:2 FM pair, bright only at the strike, with the
// slow tremolo of the instrument's spinning discs.
Mono vibes(int note, double held) {
  const double f = hz(note);
  const Envelope env{.attack = 0.006, .decay = 0.9, .sustain = 0.35, .release = 0.35};
  Mono out = render(env.length(held), [&](double t) {
    const double index = 0.3 + 0.9 * std::exp(-t / 0.12);
    const double tone = std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * 2.0 * f * t));
    const double tremolo = 1.0 - 0.18 * (0.5 - 0.5 * std::cos(kTwoPi * 5.5 * t));
    return env.at(t, held) * tremolo * tone;
  });
  lowPass(out, 5000.0);
  return out;
}

// Plucked bass by Karplus-Strong: a burst of soft noise circulating in a delay line one period
// long, averaged on every lap so that the highs die first, as on a real string.
Mono pluckBass(int note, double held, uint32_t seed) {
  const double period = kSampleRate / hz(note);
  // The two-point average adds half a sample of delay to the loop.
  const auto length = static_cast<size_t>(std::max(2L, std::lround(period - 0.5)));
  const double loss = std::exp(std::log(0.001) / (hz(note) * 2.5));  // -60 dB after 2.5 s

  // Noise darkened twice over: a fingered, round pluck rather than a bright pick.
  Mono line(length);
  Noise noise(seed);
  LowPass soft(700.0), softer(700.0);
  for (float& s : line) s = softer(soft(noise.next()));
  const double mean = [&] {
    double sum = 0.0;
    for (float s : line) sum += s;
    return sum / static_cast<double>(length);
  }();
  for (float& s : line) s -= static_cast<float>(mean);

  const Envelope env{.attack = 0.004, .decay = 1e9, .sustain = 1.0, .release = 0.09};
  Mono out(static_cast<size_t>(toFrames(env.length(held))));
  for (size_t i = 0; i < out.size(); ++i) {
    const size_t at = i % length;
    const float next = line[(i + 1) % length];
    out[i] = static_cast<float>(env.at(i * kDt, held) * line[at]);
    line[at] = static_cast<float>(loss * 0.5 * (line[at] + next));
  }
  lowPass(out, 1600.0);
  lowPass(out, 1600.0);
  return out;
}

// A soft shaker: high-passed noise with a quick swell and decay.
Mono shaker(uint32_t seed) {
  Noise noise(seed);
  HighPass airy(5000.0);
  LowPass tame(11000.0);
  Mono out = render(0.09, [&](double t) {
    const double env = smoothStep(std::min(1.0, t / 0.004)) * std::exp(-t / 0.02);
    return env * tame(airy(noise.next()));
  });
  fadeTail(out, 0.01);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Mixing

class Mix {
 public:
  // A looping mix wraps whatever runs past the end back to the start.
  Mix(long frames, bool loop)
      : left_(static_cast<size_t>(frames)), right_(left_.size()), loop_(loop) {}

  // Constant-power pan: -1 is hard left, +1 hard right.
  void add(long start, const Mono& voice, double gain, double pan) {
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    add(start, voice, voice, gain * std::cos(angle), gain * std::sin(angle));
  }

  void add(long start, const Mono& left, const Mono& right, double leftGain, double rightGain) {
    addTo(left_, start, left, leftGain);
    addTo(right_, start, right, rightGain);
  }

  // A room made of many scattered echoes of random sign, different on each side. Echoes that
  // fall past the end wrap round, so the tail of the last bar sounds over the first. It is a
  // finite set of taps, not a feedback reverb, so the loop stays exactly periodic.
  void addRoom(const Mix& send, double gain, uint32_t seed) {
    Noise noise(seed);
    Mix wet(frames(), loop_);
    for (int tap = 0; tap < 96; ++tap) {
      const double delay = 0.012 + 0.45 * (0.5 + 0.5 * noise.next());
      const double level = gain * std::exp(-delay / 0.2) * (noise.next() < 0.0f ? -1.0 : 1.0);
      const bool toLeft = tap % 2 == 0;
      // Crossed sides widen the room.
      if (toLeft) {
        wet.addTo(wet.left_, toFrames(delay), send.right_, level);
      } else {
        wet.addTo(wet.right_, toFrames(delay), send.left_, level);
      }
    }
    circularLowPass(wet.left_, 3500.0);
    circularLowPass(wet.right_, 3500.0);
    mixIn(wet);
  }

  // A ping-pong echo: each repeat crosses to the other side and is quieter by `feedback`.
  void addEcho(const Mix& send, long delay, double feedback, int repeats) {
    double level = 1.0;
    for (int k = 1; k <= repeats; ++k) {
      level *= feedback;
      const bool crossed = k % 2 == 1;
      add(delay * k, crossed ? send.right_ : send.left_, crossed ? send.left_ : send.right_, level,
          level);
    }
  }

  [[nodiscard]] long frames() const { return static_cast<long>(left_.size()); }

  // A loop must not carry DC: a constant offset is a step when playback starts and stops.
  void removeDc() {
    for (Mono* side : {&left_, &right_}) {
      double sum = 0.0;
      for (float s : *side) sum += s;
      const auto mean = static_cast<float>(sum / static_cast<double>(side->size()));
      for (float& s : *side) s -= mean;
    }
  }

  // Scales the mix so its highest peak sits at peakDb, and interleaves it as 16-bit PCM.
  [[nodiscard]] Samples toPcm(double peakDb) const {
    float peak = 0.0f;
    for (const Mono* side : {&left_, &right_}) {
      for (float s : *side) peak = std::max(peak, std::abs(s));
    }
    const double gain = peak > 0.0f ? dbToGain(peakDb) * 32767.0 / peak : 0.0;
    Samples out(left_.size() * kChannels);
    for (size_t i = 0; i < left_.size(); ++i) {
      out[2 * i] = static_cast<int16_t>(std::lround(gain * left_[i]));
      out[2 * i + 1] = static_cast<int16_t>(std::lround(gain * right_[i]));
    }
    return out;
  }

 private:
  // Adds voice into one side from frame `start` on. A loop takes it in runs, each run going
  // up to the end of the circle before starting again at frame 0; a one-shot mix drops what
  // falls outside.
  void addTo(Mono& side, long start, const Mono& voice, double gain) {
    const long n = frames();
    const auto g = static_cast<float>(gain);
    long from = 0;  // index into voice
    long at = start;
    if (loop_) {
      at = ((at % n) + n) % n;
    } else if (at < 0) {
      from = -at;
      at = 0;
    }
    while (from < static_cast<long>(voice.size()) && at < n) {
      const long run = std::min(static_cast<long>(voice.size()) - from, n - at);
      for (long i = 0; i < run; ++i)
        side[static_cast<size_t>(at + i)] += g * voice[static_cast<size_t>(from + i)];
      from += run;
      at = loop_ ? 0 : n;
    }
  }

  void mixIn(const Mix& other) {
    for (size_t i = 0; i < left_.size(); ++i) {
      left_[i] += other.left_[i];
      right_[i] += other.right_[i];
    }
  }

  Mono left_, right_;
  bool loop_;
};

// ---------------------------------------------------------------------------------------------
// Scores

constexpr int kStepsPerBar = 16;  // sixteenth notes in 4/4

// Tempos are picked so that a sixteenth note is a whole number of samples: then every bar, and
// so the loop, has an exact length and no rounding drifts across the circle.
struct Grid {
  int bpm;
  int bars;

  [[nodiscard]] long step() const { return 60L * kSampleRate / (4L * bpm); }
  [[nodiscard]] long frames() const { return step() * kStepsPerBar * bars; }
  [[nodiscard]] long at(int bar, int stepInBar) const {
    return (bar * kStepsPerBar + stepInBar) * step();
  }
  [[nodiscard]] double seconds(int steps) const {
    return static_cast<double>(steps * step()) / kSampleRate;
  }
};

// Runs of bars that hold the same chord, for parts such as the pad that sustain through them.
struct Span {
  int bar;
  int bars;
};

template <typename Bars>
std::vector<Span> chordSpans(const Bars& bars) {
  std::vector<Span> spans;
  for (int bar = 0; bar < static_cast<int>(bars.size()); ++bar) {
    const auto& tones = bars[static_cast<size_t>(bar)].tones;
    if (!spans.empty() && bars[static_cast<size_t>(spans.back().bar)].tones == tones) {
      ++spans.back().bars;
    } else {
      spans.push_back({bar, 1});
    }
  }
  return spans;
}

// A note on the grid: bar, sixteenth within the bar, length in sixteenths, MIDI pitch.
struct Note {
  int bar;
  int step;
  int length;
  int pitch;
};

// Tiny timing and loudness wobbles so parts do not sound machine-stamped; seeded, so every
// build makes the same wobbles.
class Humanizer {
 public:
  explicit Humanizer(uint32_t seed) : noise_(seed) {}
  long nudge(long frame, double maxSeconds) { return frame + toFrames(maxSeconds * noise_.next()); }
  double vary(double level, double amount) { return level * (1.0 + amount * noise_.next()); }

 private:
  Noise noise_;
};

// ---------------------------------------------------------------------------------------------
// "Where we started": the menu. F major, 84 BPM, 8 bars (about 22.9 s).
// Fmaj7 | Fmaj7 | Am7 | Am7 | Bbmaj7 | Bbmaj7 | C9sus4 | C7, and back home to F.
// Voicings move by step so the chords glide; the bass climbs F-A-Bb-C.

constexpr Grid kMenuGrid{84, 8};
static_assert(60 * kSampleRate % (4 * 84) == 0, "menu sixteenth must be whole samples");

struct MenuBar {
  std::array<int, 4> tones;
  int root;
  int fifth;
};

constexpr std::array<MenuBar, 8> kMenuBars{{
    {{53, 57, 60, 64}, 41, 48},  // Fmaj7: F A C E
    {{53, 57, 60, 64}, 41, 48},
    {{52, 55, 57, 60}, 45, 52},  // Am7: E G A C
    {{52, 55, 57, 60}, 45, 52},
    {{50, 53, 57, 60}, 46, 53},  // Bbmaj7 (over Bb): D F A C
    {{50, 53, 57, 60}, 46, 53},
    {{53, 55, 58, 62}, 48, 55},  // C9sus4: F G Bb D
    {{52, 55, 58, 60}, 48, 55},  // C7: E G Bb C, leading home
}};

// A light tune, mostly chord tones, one phrase per chord; the last G rises to the A that opens
// the next lap.
constexpr auto kMenuMelody = std::to_array<Note>({
    {0, 4, 2, 69},  {0, 6, 2, 72},  {0, 8, 6, 76},  {0, 14, 2, 74},  // A C E - D
    {1, 0, 8, 72},  {1, 10, 2, 69}, {1, 12, 4, 72},                  // C - A C
    {2, 2, 4, 76},  {2, 6, 2, 79},  {2, 8, 4, 76},  {2, 12, 4, 74},  // E G E D
    {3, 0, 12, 72}, {3, 12, 2, 67}, {3, 14, 2, 69},                  // C - G A
    {4, 4, 2, 74},  {4, 6, 2, 77},  {4, 8, 6, 81},  {4, 14, 2, 79},  // D F A - G
    {5, 0, 8, 77},  {5, 8, 4, 74},  {5, 12, 4, 72},                  // F - D C
    {6, 2, 2, 72},  {6, 4, 4, 74},  {6, 8, 6, 77},  {6, 14, 2, 74},  // C D F - D
    {7, 0, 6, 76},  {7, 6, 2, 74},  {7, 8, 4, 72},  {7, 12, 4, 67},  // E D C G
});

void menuPad(Mix& dry, Mix& send) {
  // An octave above the piano, dark and quiet: it fills the space between the chords.
  for (const Span& span : chordSpans(kMenuBars)) {
    const double held = kMenuGrid.seconds(span.bars * kStepsPerBar) - 0.3;
    for (int note : kMenuBars[static_cast<size_t>(span.bar)].tones) {
      const Mono left = padVoice(note + 12, held, -4.0, 1300.0);
      const Mono right = padVoice(note + 12, held, 4.0, 1300.0);
      const long start = kMenuGrid.at(span.bar, 0);
      dry.add(start, left, right, 0.07, 0.07);
      send.add(start, left, right, 0.05, 0.05);
    }
  }
}

void menuPiano(Mix& dry, Mix& send) {
  // Chords on the one and a softer push on the "and" of two; the second bar of each pair
  // lands on the one and answers late in the bar, so the comping rocks gently.
  struct Hit {
    int step, length;
    double level;
  };
  constexpr std::array<Hit, 2> first{{{0, 6, 1.0}, {6, 10, 0.7}}};
  constexpr std::array<Hit, 2> second{{{0, 10, 0.9}, {10, 6, 0.65}}};
  Humanizer human(11);
  for (int bar = 0; bar < kMenuGrid.bars; ++bar) {
    const auto& hits = bar % 2 == 0 ? first : second;
    const auto& chord = kMenuBars[static_cast<size_t>(bar)].tones;
    for (const Hit& hit : hits) {
      for (size_t voice = 0; voice < chord.size(); ++voice) {
        // A slight upward roll of a few milliseconds, as fingers do.
        const long start =
            human.nudge(kMenuGrid.at(bar, hit.step) + toFrames(0.007 * voice), 0.003);
        const Mono tone = electricPiano(chord[voice], kMenuGrid.seconds(hit.length) - 0.05);
        const double pan = -0.25 + 0.12 * static_cast<double>(voice);
        const double level = human.vary(0.16 * hit.level, 0.08);
        dry.add(start, tone, level, pan);
        send.add(start, tone, 0.4 * level, pan);
      }
    }
  }
}

void menuBass(Mix& dry) {
  for (int bar = 0; bar < kMenuGrid.bars; ++bar) {
    const MenuBar& b = kMenuBars[static_cast<size_t>(bar)];
    const std::array<Note, 2> notes =
        bar % 2 == 0 ? std::array<Note, 2>{{{bar, 0, 10, b.root}, {bar, 10, 6, b.fifth}}}
                     : std::array<Note, 2>{{{bar, 0, 6, b.root}, {bar, 8, 8, b.root}}};
    for (const Note& n : notes) {
      dry.add(kMenuGrid.at(n.bar, n.step), softBass(n.pitch, kMenuGrid.seconds(n.length) - 0.04),
              0.3, 0.0);
    }
  }
}

void menuMelody(Mix& dry, Mix& room, Mix& echo) {
  Humanizer human(23);
  for (const Note& n : kMenuMelody) {
    const long start = human.nudge(kMenuGrid.at(n.bar, n.step), 0.004);
    const Mono tone = softLead(n.pitch, kMenuGrid.seconds(n.length) - 0.03);
    const double level = human.vary(0.28, 0.06);
    dry.add(start, tone, level, 0.15);
    room.add(start, tone, 0.5 * level, 0.15);
    echo.add(start, tone, 0.6 * level, 0.15);
  }
}

// ---------------------------------------------------------------------------------------------
// "Legendary": the test. A minor, 105 BPM, 16 bars (about 36.6 s): a marimba in running
// sixteenths over a plucked bass, with a vibraphone tune in the second half.
// Am9 | Am9 | Fmaj7#11 | Fmaj7#11 | Cmaj7 | Cmaj7 | G6 | G6 |
// Am9 | Am9 | Fmaj7#11 | Fmaj7#11 | Cmaj7 | Cmaj7 | E7sus4 | E7
// The raised fourth over F and the E7 at the very end keep the loop asking questions: the
// G# pulls hard into the A minor that opens the next lap.

constexpr Grid kTestGrid{105, 16};
static_assert(60 * kSampleRate % (4 * 105) == 0, "test sixteenth must be whole samples");

struct TestChord {
  std::array<int, 5> tones;  // low to high, for the arpeggio
  int root;
  int fifth;
};

constexpr TestChord kAm9{{57, 64, 67, 71, 72}, 45, 52};
constexpr TestChord kFmaj7s11{{53, 60, 64, 69, 71}, 41, 48};
constexpr TestChord kCmaj7{{55, 60, 64, 67, 71}, 48, 43};
constexpr TestChord kG6{{55, 62, 64, 67, 71}, 43, 50};
constexpr TestChord kE7sus4{{59, 64, 69, 71, 74}, 40, 47};
constexpr TestChord kE7{{59, 64, 68, 71, 74}, 40, 47};

constexpr std::array<TestChord, 16> kTestBars{
    kAm9, kAm9, kFmaj7s11, kFmaj7s11, kCmaj7, kCmaj7, kG6,     kG6,  //
    kAm9, kAm9, kFmaj7s11, kFmaj7s11, kCmaj7, kCmaj7, kE7sus4, kE7,  //
};

// Which chord tone each sixteenth plays. The first bar climbs, the second turns back down,
// so each two-bar chord makes one wave.
constexpr std::array<int, 16> kRising{0, 2, 3, 4, 1, 3, 4, 2, 0, 2, 3, 4, 3, 2, 4, 3};
constexpr std::array<int, 16> kFalling{4, 3, 2, 4, 3, 1, 2, 3, 0, 2, 1, 3, 2, 4, 3, 1};

// The tune: answering figures in the first half, the full line in the second.
constexpr auto kTestMelody = std::to_array<Note>({
    {0, 0, 8, 81},                                                       // A
    {1, 10, 2, 76},  {1, 12, 4, 79},                                     // E G
    {3, 10, 2, 81},  {3, 12, 4, 83},                                     // A B
    {5, 10, 2, 79},  {5, 12, 4, 76},                                     // G E
    {7, 8, 2, 83},   {7, 10, 2, 81},  {7, 12, 4, 79},                    // B A G
    {8, 2, 2, 76},   {8, 4, 4, 81},   {8, 8, 2, 83},   {8, 10, 6, 84},   // E A B C
    {9, 0, 4, 83},   {9, 4, 2, 81},   {9, 6, 6, 76},   {9, 12, 4, 79},   // B A E G
    {10, 0, 6, 81},  {10, 6, 2, 83},  {10, 8, 4, 84},  {10, 12, 4, 81},  // A B C A
    {11, 0, 8, 79},  {11, 10, 2, 76}, {11, 12, 4, 77},                   // G E F
    {12, 0, 4, 79},  {12, 4, 2, 76},  {12, 6, 2, 79},  {12, 8, 6, 84},   // G E G C
    {12, 14, 2, 83}, {13, 0, 10, 79}, {13, 12, 4, 76},                   // B G E
    {14, 0, 4, 81},  {14, 4, 4, 83},  {14, 8, 8, 76},                    // A B E
    {15, 0, 6, 80},  {15, 6, 2, 83},  {15, 8, 4, 86},  {15, 12, 4, 80},  // G# B D G#
});

double marimbaAccent(int step) {
  if (step == 0) return 1.0;
  if (step % 4 == 0) return 0.82;
  return step % 2 == 0 ? 0.68 : 0.56;
}

void testMarimba(Mix& dry, Mix& send) {
  Humanizer human(37);
  for (int bar = 0; bar < kTestGrid.bars; ++bar) {
    const auto& pattern = bar % 2 == 0 ? kRising : kFalling;
    const TestChord& chord = kTestBars[static_cast<size_t>(bar)];
    for (int step = 0; step < kStepsPerBar; ++step) {
      const int pitch = chord.tones[static_cast<size_t>(pattern[static_cast<size_t>(step)])];
      const double velocity = human.vary(marimbaAccent(step), 0.07);
      const Mono tone = marimba(pitch, velocity);
      const long start = human.nudge(kTestGrid.at(bar, step), 0.002);
      const double pan = -0.45 + 0.6 * (pitch - 53) / 21.0;  // low bars left, high bars right
      dry.add(start, tone, 0.3, pan);
      send.add(start, tone, 0.1, pan);
    }
  }
}

void testBass(Mix& dry) {
  // Root, a ghosted repeat, then the fifth: a light, forward-leaning pulse.
  struct Hit {
    int step, length;
    bool fifth;
    double level;
  };
  constexpr std::array<Hit, 3> hits{{{0, 5, false, 1.0}, {6, 2, false, 0.6}, {10, 4, true, 0.85}}};
  uint32_t seed = 101;
  for (int bar = 0; bar < kTestGrid.bars; ++bar) {
    const TestChord& chord = kTestBars[static_cast<size_t>(bar)];
    for (const Hit& hit : hits) {
      const int pitch = hit.fifth ? chord.fifth : chord.root;
      const Mono tone = pluckBass(pitch, kTestGrid.seconds(hit.length) - 0.02, seed++);
      dry.add(kTestGrid.at(bar, hit.step), tone, 4.0 * hit.level, 0.05);
    }
  }
}

void testPad(Mix& dry, Mix& send) {
  // Just the lower four chord tones, very quiet and dark: glue under the marimba, not a part.
  for (const Span& span : chordSpans(kTestBars)) {
    const TestChord& chord = kTestBars[static_cast<size_t>(span.bar)];
    const double held = kTestGrid.seconds(span.bars * kStepsPerBar) - 0.4;
    const long start = kTestGrid.at(span.bar, 0);
    for (size_t i = 0; i < 4; ++i) {
      const Mono left = padVoice(chord.tones[i], held, -5.0, 900.0);
      const Mono right = padVoice(chord.tones[i], held, 5.0, 900.0);
      dry.add(start, left, right, 0.045, 0.045);
      send.add(start, left, right, 0.04, 0.04);
    }
  }
}

void testShaker(Mix& dry) {
  Humanizer human(53);
  uint32_t seed = 7;
  for (int bar = 0; bar < kTestGrid.bars; ++bar) {
    for (int step = 0; step < kStepsPerBar; step += 2) {
      const double level = human.vary(step % 4 == 2 ? 0.45 : 0.22, 0.15);
      dry.add(human.nudge(kTestGrid.at(bar, step), 0.003), shaker(seed++), level, 0.35);
    }
  }
}

void testMelody(Mix& dry, Mix& room, Mix& echo) {
  Humanizer human(71);
  for (const Note& n : kTestMelody) {
    const long start = human.nudge(kTestGrid.at(n.bar, n.step), 0.003);
    const Mono tone = vibes(n.pitch, kTestGrid.seconds(n.length) - 0.03);
    const double level = human.vary(n.bar < 8 ? 0.14 : 0.19, 0.06);
    dry.add(start, tone, level, 0.2);
    room.add(start, tone, 0.5 * level, 0.2);
    echo.add(start, tone, 0.7 * level, 0.2);
  }
}

// ---------------------------------------------------------------------------------------------
// WAV

void putLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Written byte by byte in little-endian, so the file is the same whatever machine builds it.
std::string wavBytes(const Samples& samples) {
  constexpr uint32_t kBytesPerSample = 2;
  const uint64_t dataBytes = samples.size() * kBytesPerSample;
  if (dataBytes > std::numeric_limits<uint32_t>::max() - 36)
    throw std::invalid_argument("WAV too large");
  const auto data = static_cast<uint32_t>(dataBytes);
  std::string out = "RIFF";
  putLe(out, 36 + data, 4);
  out += "WAVEfmt ";
  putLe(out, 16, 4);  // size of the PCM format block
  putLe(out, 1, 2);   // PCM
  putLe(out, kChannels, 2);
  putLe(out, kSampleRate, 4);
  putLe(out, kSampleRate * kChannels * kBytesPerSample, 4);  // bytes per second
  putLe(out, kChannels * kBytesPerSample, 2);                // bytes per frame
  putLe(out, 8 * kBytesPerSample, 2);                        // bits per sample
  out += "data";
  putLe(out, data, 4);
  out.reserve(out.size() + data);
  for (int16_t s : samples) putLe(out, static_cast<uint16_t>(s), 2);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

Samples buttonClick() {
  // A soft wooden tok: a sine that drops from about 1.1 kHz to 750 Hz in a few milliseconds
  // with a faint woody overtone, over a tiny burst of band-passed noise for the contact.
  // The attack is rounded over a millisecond so it never snaps.
  constexpr double kSeconds = 0.06;
  Noise noise(5);
  HighPass noiseLow(1500.0);
  LowPass noiseHigh(6000.0);
  double phase = 0.0;
  Mono click = render(kSeconds, [&](double t) {
    const double f = 750.0 + 350.0 * std::exp(-t / 0.006);
    const double tok = std::exp(-t / 0.012) *
                       (std::sin(phase) + 0.2 * std::exp(-t / 0.004) * std::sin(2.4 * phase));
    phase += kTwoPi * f * kDt;
    const double contact = 0.35 * std::exp(-t / 0.003) * noiseHigh(noiseLow(noise.next()));
    return smoothStep(std::min(1.0, t / 0.001)) * (tok + contact);
  });
  fadeTail(click, 0.015);
  Mix mix(static_cast<long>(click.size()), false);
  mix.add(0, click, 1.0, 0.0);
  return mix.toPcm(-6.0);
}

Samples whereWeStarted() {
  Mix dry(kMenuGrid.frames(), true);
  Mix room(kMenuGrid.frames(), true);
  Mix echo(kMenuGrid.frames(), true);
  menuPad(dry, room);
  menuPiano(dry, room);
  menuBass(dry);
  menuMelody(dry, room, echo);
  dry.addEcho(echo, 3 * kMenuGrid.step(), 0.32, 3);  // dotted-eighth repeats of the lead
  dry.addRoom(room, 0.1, 1);
  dry.removeDc();
  return dry.toPcm(-4.0);
}

Samples legendary() {
  Mix dry(kTestGrid.frames(), true);
  Mix room(kTestGrid.frames(), true);
  Mix echo(kTestGrid.frames(), true);
  testPad(dry, room);
  testMarimba(dry, room);
  testBass(dry);
  testShaker(dry);
  testMelody(dry, room, echo);
  dry.addEcho(echo, 3 * kTestGrid.step(), 0.28, 3);  // dotted-eighth repeats of the tune
  dry.addRoom(room, 0.09, 2);
  dry.removeDc();
  return dry.toPcm(-4.0);
}

void writeWav(const std::filesystem::path& path, const Samples& samples) {
  if (samples.size() % kChannels != 0)
    throw std::invalid_argument("WAV samples must be whole stereo frames");
  const std::string bytes = wavBytes(samples);
  // Written beside the target and renamed into place, so a failed run never leaves a
  // half-written sound that looks newer than its source.
  std::filesystem::path temporary = path;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw std::runtime_error("cannot write " + path.string());
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw std::runtime_error("cannot write " + path.string() + ": " + error.message());
  }
}

}  // namespace sel::synth
