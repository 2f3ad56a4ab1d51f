// One core frame on a screen of long wrapped texts, with the layout cache warm and cold.
#include <benchmark/benchmark.h>

#include "script/session.h"

namespace sel {
namespace {

// A page of long texts, like the description and info pages: eight paragraphs wrapped at 1850.
class LongTextPage final : public Element {
 public:
  LongTextPage() : Element("LongTextPage") {
    for (int k = 0; k < 8; ++k) {
      text_ += "\r\nSeseorang dengan kepribadian ini senang merencanakan segala sesuatu dengan "
               "teliti, menimbang pilihan dengan tenang, dan menepati janji kepada orang lain. ";
    }
  }
  void drawMain(Canvas& c) const override {
    c.text(960, 60, text_, {FontId::Arti, kBlack, HAlign::Center, VAlign::Top, 1850, 60});
    c.text(960, 40, "Pernyataan 12", {FontId::Soal, kBlack, HAlign::Center, VAlign::Middle});
  }

 private:
  std::string text_;
};

Session& pageSession() {
  static Session* s = [] {
    auto* session = new Session;
    session->start({{"page", {{[] { return std::make_unique<LongTextPage>(); }, 0, 0}}}});
    return session;
  }();
  return *s;
}

void BM_FrameWarmLayout(benchmark::State& state) {
  Session& s = pageSession();
  s.frame();
  for (auto _ : state) {
    s.frame();
    benchmark::DoNotOptimize(s.rt.drawList().data());
  }
}
BENCHMARK(BM_FrameWarmLayout);

void BM_FrameColdLayout(benchmark::State& state) {
  Session& s = pageSession();
  for (auto _ : state) {
    s.rt.layouts().clear();
    s.frame();
    benchmark::DoNotOptimize(s.rt.drawList().data());
  }
}
BENCHMARK(BM_FrameColdLayout);

// The real menu: seven buttons, the title and the wrapped description.
void BM_MenuFrame(benchmark::State& state) {
  static Session s;
  while (s.rt.currentScreen() != "menu") s.frame();
  for (auto _ : state) s.frame();
}
BENCHMARK(BM_MenuFrame);

}  // namespace
}  // namespace sel

BENCHMARK_MAIN();
