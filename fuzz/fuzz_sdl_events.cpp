// The SDL window fed with SDL events made from arbitrary bytes: mouse buttons and motion (also
// the mouse SDL makes from touches) at any coordinates, fingers at any normalised position,
// keys by any keycode with or without the repeat flag, window events of every kind, the app
// sent to the background and back, resizes, and taps on the interstitial's close control. One
// window and app live through the whole run (as in fuzz_script, a crash may need the inputs
// before it). After every frame nothing may be held that the events have let go.
#include <fuzzer/FuzzedDataProvider.h>

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/assembly.h"
#include "app/assets.h"
#include "monkey/invariants.h"
#include "platform/recording/recording.h"
#include "platform/sdl/sdl_window.h"

namespace {

struct KeyMap {
  SDL_Keycode code;
  sel::Key key;
};
constexpr std::array<KeyMap, 10> kKeys{{{SDLK_BACKSPACE, sel::Key::Back}, {SDLK_AC_BACK, sel::Key::Back},
                                         {SDLK_SPACE, sel::Key::Space}, {SDLK_LCTRL, sel::Key::Ctrl},
                                         {SDLK_RCTRL, sel::Key::Ctrl}, {SDLK_RETURN, sel::Key::Enter},
                                         {SDLK_ESCAPE, sel::Key::Escape}, {SDLK_MINUS, sel::Key::Minus},
                                         {SDLK_0, sel::Key::Digit0}, {SDLK_KP_5, sel::Key::Digit5}}};

struct Harness {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<sel::FontSet> fonts;
  std::unique_ptr<sel::WindowedApp> app;
  sel::RecordingBrowser links;
  std::unique_ptr<sel::AdTap> tap;
  std::unique_ptr<sel::AppAssembly> assembly;
  // What the events so far hold down.
  std::set<SDL_Keycode> keys;
  std::set<SDL_FingerID> fingers;
  bool mouse = false;
};

Harness* gH = nullptr;

void push(SDL_Event& e) { SDL_PushEvent(&e); }

void mouseButton(FuzzedDataProvider& in) {
  SDL_Event e{};
  e.type = in.ConsumeBool() ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = in.ConsumeIntegralInRange<Uint8>(1, 3);
  e.button.which = in.ConsumeBool() ? SDL_TOUCH_MOUSEID : 0;
  e.button.x = in.ConsumeIntegral<Sint32>();
  e.button.y = in.ConsumeIntegral<Sint32>();
  if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) gH->mouse = e.type == SDL_MOUSEBUTTONDOWN;
  push(e);
}

// A point over the design, for the fuzzer to find the buttons by.
SDL_Point designPoint(FuzzedDataProvider& in) {
  int w = 0, h = 0;
  SDL_GetWindowSize(gH->window, &w, &h);
  const sel::Letterbox l = gH->assembly->runtime().letterbox(static_cast<float>(w), static_cast<float>(h));
  const float x = in.ConsumeFloatingPointInRange<float>(0, sel::kDesignWidth);
  const float y = in.ConsumeFloatingPointInRange<float>(0, sel::kDesignHeight);
  return {static_cast<int>(x * l.scale + l.offX), static_cast<int>(y * l.scale + l.offY)};
}

void click(SDL_Point p) {
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = p.x;
    e.button.y = p.y;
    push(e);
  }
  gH->mouse = false;
}

void finger(FuzzedDataProvider& in) {
  SDL_Event e{};
  constexpr std::array<Uint32, 3> types{SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION};
  e.type = types[in.ConsumeIntegralInRange<std::size_t>(0, 2)];
  e.tfinger.touchId = in.ConsumeBool() ? SDL_MOUSE_TOUCHID : in.ConsumeIntegralInRange<SDL_TouchID>(0, 2);
  e.tfinger.fingerId = in.ConsumeIntegralInRange<SDL_FingerID>(0, 3);
  e.tfinger.x = in.ConsumeBool() ? in.ConsumeFloatingPointInRange<float>(0, 1) : in.ConsumeFloatingPoint<float>();
  e.tfinger.y = in.ConsumeBool() ? in.ConsumeFloatingPointInRange<float>(0, 1) : in.ConsumeFloatingPoint<float>();
  if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
    if (e.type == SDL_FINGERDOWN) gH->fingers.insert(e.tfinger.fingerId);
    if (e.type == SDL_FINGERUP) gH->fingers.erase(e.tfinger.fingerId);
  }
  push(e);
}

void key(FuzzedDataProvider& in) {
  SDL_Event e{};
  e.type = in.ConsumeBool() ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = e.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = in.ConsumeBool() ? kKeys[in.ConsumeIntegralInRange<std::size_t>(0, kKeys.size() - 1)].code
                                      : in.ConsumeIntegral<SDL_Keycode>();
  // SDL marks repeats on key downs only; a repeat never presses a key.
  e.key.repeat = e.type == SDL_KEYDOWN && in.ConsumeBool() ? 1 : 0;
  if (e.type == SDL_KEYUP) gH->keys.erase(e.key.keysym.sym);
  else if (!e.key.repeat) gH->keys.insert(e.key.keysym.sym);
  push(e);
}

void windowEvent(FuzzedDataProvider& in) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(gH->window);
  e.window.event = in.ConsumeIntegralInRange<Uint8>(0, SDL_WINDOWEVENT_DISPLAY_CHANGED + 1);
  e.window.data1 = in.ConsumeIntegral<Sint32>();
  e.window.data2 = in.ConsumeIntegral<Sint32>();
  push(e);
}

void appEvent(FuzzedDataProvider& in) {
  constexpr std::array<Uint32, 6> types{SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND,
                                        SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND,
                                        SDL_APP_LOWMEMORY, SDL_APP_TERMINATING};
  SDL_Event e{};
  e.type = types[in.ConsumeIntegralInRange<std::size_t>(0, types.size() - 1)];
  push(e);
}

// The close control of the interstitial, wherever the service draws it.
void closeInterstitial() {
  sel::DrawList list;
  sel::Canvas c(list, gH->assembly->runtime().layouts());
  gH->app->simulatedAds().draw(c);
  for (const sel::DrawCmd& d : list) {
    if (d.kind == sel::DrawCmd::Kind::Text && d.text.text == "TUTUP" && !d.text.lines.empty()) {
      const sel::PlacedLine& l = d.text.lines.front();
      click({static_cast<int>(l.x + l.width / 2), static_cast<int>(l.baseline - 4)});
    }
  }
}

void checkHeld() {
  std::array<bool, sel::kKeyCount> held{};
  for (const KeyMap& m : kKeys) {
    if (gH->keys.contains(m.code)) held[static_cast<std::size_t>(m.key)] = true;
  }
  // The keypad's and the top row's digits, Enter and Minus map alike; a key that no entry of
  // kKeys names cannot be told here, so those count as held whenever their Key is.
  for (const SDL_Keycode k : gH->keys) {
    if ((k >= SDLK_1 && k <= SDLK_9) || (k >= SDLK_KP_1 && k <= SDLK_KP_9) || k == SDLK_KP_0 ||
        k == SDLK_KP_ENTER || k == SDLK_KP_MINUS) {
      held.fill(true);
    }
  }
  const std::string why = sel::checkNothingHeldBeyond(gH->assembly->runtime(), held, gH->mouse || !gH->fingers.empty());
  if (!why.empty()) {
    std::fprintf(stderr, "%s\n", why.c_str());
    __builtin_trap();
  }
}

// A tap on Bagikan saves a real card: into a folder of the run's own, let go of at the end, never
// the user's pictures.
std::string gCards;

void keepCardsApart() {
  std::string dir = (std::filesystem::temp_directory_path() / "selvarin-fuzz-cards-XXXXXX").string();
  if (!mkdtemp(dir.data())) __builtin_trap();
  gCards = dir;
  setenv("XDG_PICTURES_DIR", gCards.c_str(), 1);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(gCards, ec);
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  keepCardsApart();
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) __builtin_trap();
  gH = new Harness;
  gH->window = SDL_CreateWindow("SELVARIN", 0, 0, 640, 360, SDL_WINDOW_RESIZABLE);
  gH->renderer = gH->window ? SDL_CreateRenderer(gH->window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!gH->renderer) __builtin_trap();
  gH->fonts = std::make_unique<sel::FontSet>(sel::assetDir() / "fonts");
  sel::SimulatedAdOptions quick;
  quick.loadDelay = 0.1;
  gH->app = std::make_unique<sel::WindowedApp>(gH->window, gH->renderer, *gH->fonts,
                                               sel::SdlAssets{sel::assetDir() / "sprites", sel::soundDir()}, true, quick);
  gH->tap = std::make_unique<sel::AdTap>(gH->app->adService());
  const sel::Services window = gH->app->services();
  gH->assembly = std::make_unique<sel::AppAssembly>(sel::Services{window.audio, gH->links, window.device, window.sharing}, *gH->tap, *gH->fonts);
  gH->app->attach(gH->assembly->runtime());
  gH->assembly->start();
  gH->app->frames(100);  // past the splash
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  for (int steps = 0; in.remaining_bytes() > 0 && steps < 256; ++steps) {
    switch (in.ConsumeIntegralInRange<int>(0, 9)) {
      case 0: mouseButton(in); break;
      case 1: click(designPoint(in)); break;
      case 2: finger(in); break;
      case 3: key(in); break;
      case 4: windowEvent(in); break;
      case 5: appEvent(in); break;
      case 6:
        SDL_SetWindowSize(gH->window, in.ConsumeIntegralInRange<int>(1, 2000), in.ConsumeIntegralInRange<int>(1, 1200));
        break;
      case 7: closeInterstitial(); break;
      default: {
        gH->app->pumpEvents();
        for (int n = in.ConsumeIntegralInRange<int>(1, 8); n > 0 && !gH->app->paused(); --n) {
          gH->app->frames(1);
          checkHeld();
        }
      }
    }
  }
  gH->app->pumpEvents();
  if (!gH->app->paused()) {
    gH->app->frames(1);
    checkHeld();
  }
  return 0;
}
