// The dialogs on their own: what closes them, when answers arrive, and the integer prompt.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/dialogs.h"

namespace sel {
namespace {

using Button = Dialogs::Button;

// Touches a button of the dialog on screen: down and up on the middle of its rect.
bool touch(Dialogs& d, Button b) {
  for (const auto& r : d.buttons()) {
    if (r.button != b) continue;
    d.pointerDown(r.rect.x + r.rect.w / 2, r.rect.y + r.rect.h / 2);
    d.pointerUp(r.rect.x + r.rect.w / 2, r.rect.y + r.rect.h / 2);
    return true;
  }
  return false;
}

std::pair<float, float> middleOf(const Dialogs& d, Button b) {
  for (const auto& r : d.buttons()) {
    if (r.button == b) return {r.rect.x + r.rect.w / 2, r.rect.y + r.rect.h / 2};
  }
  ADD_FAILURE() << "no button " << static_cast<int>(b);
  return {-1, -1};
}

TEST(DialogsMessage, ClosesWithOkAndNeverHoldsFrames) {
  Dialogs d;
  d.showMessage("HASIL TERSIMPAN");
  ASSERT_TRUE(d.shown());
  EXPECT_EQ(d.kind(), Dialogs::Kind::Message);
  EXPECT_EQ(*d.text(), "HASIL TERSIMPAN");
  EXPECT_EQ(d.entry(), nullptr);
  EXPECT_FALSE(d.holdsFrames());

  std::string why;
  EXPECT_FALSE(d.answer(Button::Yes, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(d.shown());

  EXPECT_TRUE(d.answer(Button::Ok));
  EXPECT_FALSE(d.shown());
  EXPECT_FALSE(d.holdsFrames());
  d.deliver();
  EXPECT_FALSE(d.shown());
  EXPECT_FALSE(d.answer(Button::Ok, &why));
  EXPECT_FALSE(why.empty());
}

TEST(DialogsMessage, OkByTouch) {
  Dialogs d;
  d.showMessage("HALO");
  ASSERT_EQ(d.buttons().size(), 1u);
  EXPECT_TRUE(touch(d, Button::Ok));
  EXPECT_FALSE(d.shown());
}

TEST(DialogsQuestion, TheAnswerArrivesOnlyAtTheNextDelivery) {
  struct Case {
    const char* what;
    std::function<void(Dialogs&)> act;
    QuestionAnswer expected;
  };
  const std::vector<Case> cases{
      {"answer yes", [](Dialogs& d) { EXPECT_TRUE(d.answer(Button::Yes)); }, QuestionAnswer::Yes},
      {"answer no", [](Dialogs& d) { EXPECT_TRUE(d.answer(Button::No)); }, QuestionAnswer::No},
      {"answer cancel", [](Dialogs& d) { EXPECT_TRUE(d.answer(Button::Cancel)); },
       QuestionAnswer::None},
      {"Back key", [](Dialogs& d) { d.keyDown(Key::Back); }, QuestionAnswer::None},
      {"Escape key", [](Dialogs& d) { d.keyDown(Key::Escape); }, QuestionAnswer::None},
      {"Enter key: the focus starts on TIDAK", [](Dialogs& d) { d.keyDown(Key::Enter); }, QuestionAnswer::No},
      {"touch YA", [](Dialogs& d) { EXPECT_TRUE(touch(d, Button::Yes)); }, QuestionAnswer::Yes},
      {"touch TIDAK", [](Dialogs& d) { EXPECT_TRUE(touch(d, Button::No)); }, QuestionAnswer::No},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dialogs d;
    std::vector<QuestionAnswer> got;
    d.askQuestion("BACK TO MENU ?", [&](QuestionAnswer a) { got.push_back(a); });
    EXPECT_EQ(d.kind(), Dialogs::Kind::Question);
    EXPECT_FALSE(d.holdsFrames());
    c.act(d);
    EXPECT_FALSE(d.shown());
    EXPECT_TRUE(got.empty()) << "answered at once";
    d.deliver();
    EXPECT_EQ(got, std::vector<QuestionAnswer>{c.expected});
    d.deliver();
    EXPECT_EQ(got.size(), 1u) << "answered twice";
  }
}

TEST(DialogsQuestion, KeysAndAnswersThatDoNotFitLeaveItOpen) {
  Dialogs d;
  int answers = 0;
  d.askQuestion("YAKIN ?", [&](QuestionAnswer) { ++answers; });
  EXPECT_FALSE(d.answer(Button::Ok));
  d.keyDown(Key::Space);
  d.keyDown(Key::Digit1);
  d.keyDown(Key::Minus);
  d.deliver();
  EXPECT_TRUE(d.shown());
  EXPECT_EQ(answers, 0);
}

TEST(DialogsTouch, DownOnOneButtonAndUpOnAnotherPressesNothing) {
  Dialogs d;
  int answers = 0;
  d.askQuestion("YAKIN ?", [&](QuestionAnswer) { ++answers; });
  const auto [yesX, yesY] = middleOf(d, Button::Yes);
  const auto [noX, noY] = middleOf(d, Button::No);
  d.pointerDown(yesX, yesY);
  d.pointerUp(noX, noY);
  d.pointerDown(0, 0);  // outside every button
  d.pointerUp(yesX, yesY);
  d.deliver();
  EXPECT_TRUE(d.shown());
  EXPECT_EQ(answers, 0);

  d.pointerDown(noX, noY);
  d.pointerUp(noX, noY);
  d.deliver();
  EXPECT_EQ(answers, 1);
}

// --- the integer prompt -----------------------------------------------------------------------

TEST(DialogsPrompt, TheDefaultIsReadWhenThePromptComesUp) {
  Dialogs d;
  int value = 5;
  auto ask = [&](const char* text) {
    d.promptInteger(text, [&] { return value; }, [&](int v) { value = v; });
  };
  ask("PERTAMA");
  ask("KEDUA");
  ASSERT_NE(d.entry(), nullptr);
  EXPECT_EQ(*d.entry(), "5");
  EXPECT_TRUE(d.holdsFrames());

  value = 6;  // the first read its default already
  EXPECT_TRUE(d.enter("8"));
  EXPECT_TRUE(d.holdsFrames()) << "the frame the prompt closed in is held";
  EXPECT_EQ(value, 6);
  d.deliver();
  EXPECT_EQ(value, 8);
  ASSERT_EQ(*d.text(), "KEDUA");
  EXPECT_EQ(*d.entry(), "8") << "the second prompt shows the value after the first answer";

  EXPECT_TRUE(d.answer(Button::Ok));
  d.deliver();
  EXPECT_EQ(value, 8);
  EXPECT_FALSE(d.shown());
  EXPECT_FALSE(d.holdsFrames());
}

TEST(DialogsPrompt, TypingEditsTheEntry) {
  struct Case {
    std::vector<Button> presses;  // touched one after another
    std::string entry;
  };
  using B = Button;
  const std::vector<Case> cases{
      {{}, "5"},
      {{B::D1, B::D2}, "12"},  // the selected default is replaced
      {{B::D0}, "0"},
      {{B::D1, B::D2, B::Minus}, "-12"},
      {{B::D1, B::D2, B::Minus, B::Minus}, "12"},
      {{B::Minus}, "-"},
      {{B::Minus, B::D3}, "-3"},
      {{B::D1, B::D2, B::Erase}, "1"},
      {{B::D1, B::Erase, B::Erase}, ""},
      {{B::Erase}, ""},
      {{B::Erase, B::D7}, "7"},
      {std::vector<B>(14, B::D9), "999999999999"},  // no longer than twelve
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "expecting \"" << c.entry << '"');
    Dialogs d;
    d.promptInteger("BERAPA ?", [] { return 5; }, [](int) {});
    for (const Button b : c.presses) touch(d, b);
    ASSERT_TRUE(d.shown());
    EXPECT_EQ(*d.entry(), c.entry);
  }
}

TEST(DialogsPrompt, TheKeyboardTypesErasesAndConfirms) {
  Dialogs d;
  std::optional<int> got;
  d.promptInteger("BERAPA ?", [] { return 5; }, [&](int v) { got = v; });
  for (const Key k : {Key::Digit4, Key::Digit2, Key::Digit7, Key::Minus}) d.keyDown(k);
  EXPECT_EQ(*d.entry(), "-427");
  d.keyDown(Key::Back);  // Backspace on a typed entry erases
  EXPECT_EQ(*d.entry(), "-42");
  d.keyDown(Key::Enter);
  EXPECT_FALSE(d.shown());
  EXPECT_FALSE(got.has_value());
  d.deliver();
  EXPECT_EQ(got, -42);
}

TEST(DialogsPrompt, OkTakesTheEntryOrTheDefaultWhenItIsNoInteger) {
  struct Case {
    std::string typed;
    int expected;
  };
  const std::vector<Case> cases{
      {"", 5}, {"abc", 5}, {"99999999999", 5}, {" 12 ", 12}, {"-7", -7}, {"12abc", 5}, {"-", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE('"' + c.typed + '"');
    Dialogs d;
    std::optional<int> got;
    d.promptInteger("BERAPA ?", [] { return 5; }, [&](int v) { got = v; });
    EXPECT_TRUE(d.enter(c.typed));
    d.deliver();
    EXPECT_EQ(got, c.expected);
  }
}

TEST(DialogsPrompt, CancelKeepsTheDefault) {
  struct Case {
    const char* what;
    std::function<void(Dialogs&)> cancel;
  };
  const std::vector<Case> cases{
      {"answer cancel", [](Dialogs& d) { EXPECT_TRUE(d.answer(Button::Cancel)); }},
      {"touch BATAL", [](Dialogs& d) { EXPECT_TRUE(touch(d, Button::Cancel)); }},
      {"Escape key", [](Dialogs& d) { d.keyDown(Key::Escape); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Dialogs d;
    std::optional<int> got;
    d.promptInteger("BERAPA ?", [] { return 5; }, [&](int v) { got = v; });
    touch(d, Button::D9);
    c.cancel(d);
    EXPECT_FALSE(d.shown());
    d.deliver();
    EXPECT_EQ(got, 5);
  }
  // Back on the untouched default is the phone's Back: it cancels too.
  Dialogs d;
  std::optional<int> got;
  d.promptInteger("BERAPA ?", [] { return 5; }, [&](int v) { got = v; });
  d.keyDown(Key::Back);
  d.deliver();
  EXPECT_EQ(got, 5);
}

TEST(DialogsPrompt, OkWithTheUntouchedDefaultGivesTheDefault) {
  Dialogs d;
  std::optional<int> got;
  d.promptInteger("BERAPA ?", [] { return -3; }, [&](int v) { got = v; });
  EXPECT_EQ(*d.entry(), "-3");
  EXPECT_TRUE(touch(d, Button::Ok));
  d.deliver();
  EXPECT_EQ(got, -3);
}

TEST(DialogsParse, IntegersWithOneOptionalSign) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  const std::vector<Case> cases{
      {"0", 0},
      {"42", 42},
      {"+5", 5},
      {"-0", 0},
      {"-17", -17},
      {"007", 7},
      {" 12 ", 12},
      {"\t-3\t", -3},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999", std::nullopt},
      {"1e3", std::nullopt},
      {"1.5", std::nullopt},
      {"12abc", std::nullopt},
      {"abc", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"- 5", std::nullopt},
      {"+ 5", std::nullopt},
      {"1 2", std::nullopt},
      {"++5", std::nullopt},
      {"--5", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Dialogs::parseInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

// Two signs are no integer: "+-5" must not come out as -5, so OK on it gives the default.
TEST(DialogsParse, TwoSignsAreNoInteger) {
  EXPECT_EQ(Dialogs::parseInteger("+-5"), std::nullopt);
}

}  // namespace
}  // namespace sel
