/*
 * Drives the conversation script reader and player. Each script is written as a UTF-16LE file
 * under the temporary folder's conv directory and read into gConversation.actions. The helpers
 * Stand, Text and Act build script blocks with CRLF line ends. ConversationTest feeds one shared
 * input array to StepConversation a frame at a time, and draws through the headless backend. The
 * tests check key parsing and value mapping, how figures carry from one action to the next,
 * truncated scripts, word wrap, the timing of transitions and typing, where portraits are drawn
 * and how they slide, and how huge numbers and counts are held to their bounds. TearDown ends any
 * conversation and clears the actions, so no textures or actions reach the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input.h"
#include "presentation/conversation.h"
#include "presentation_fixture.h"
#include "support/script_bytes.h"

namespace {

// A stand block from key lines.
std::wstring Stand(const std::vector<std::wstring>& lines) {
  // For example, Stand({L"uid\t= 1"}) gives "<stand>\r\nuid\t= 1\r\n</stand>\r\n".
  std::wstring block = L"<stand>\r\n";
  for (const std::wstring& line : lines) block += line + L"\r\n";
  return block + L"</stand>\r\n";
}

// Writes the type, turn, posX and posY keys in that order, with the text as the last line. Unlike
// Stand and Act, it adds no closing tag.
std::wstring Text(const std::wstring& type, const std::wstring& turn, int x, int y, const std::wstring& text) {
  return L"<text>\r\ntype\t= " + type + L"\r\nturn\t= " + turn + L"\r\nposX\t= " + std::to_wstring(x) +
         L"\r\nposY\t= " + std::to_wstring(y) + L"\r\n" + text + L"\r\n";
}

// An empty body gives an action that holds no blocks.
std::wstring Act(const std::wstring& body) { return L"<act>\r\n" + body + L"</act>\r\n"; }

class ConversationTest : public PresentationTest {
 protected:
  // The texture count is taken after the base setup, so later checks compare against the state
  // before any conversation began.
  void SetUp() override {
    PresentationTest::SetUp();
    baselineTextures_ = Headless().LiveTextures();
    input_ = InputStates{};
  }
  // Read fills the action list without starting a conversation, so the list is cleared as well as
  // ending the conversation.
  void TearDown() override {
    EndConversation();
    gConversation.actions.clear();
    PresentationTest::TearDown();
  }

  // Writes "conv/<name>" as the game stores scripts: UTF-16LE with a BOM.
  void WriteScript(const std::string& name, const std::wstring& text) {
    // The shell's mkdir -p is used with the path in single quotes, so a temporary path with spaces
    // still works; a failed command fails the test.
    ASSERT_EQ(std::system(("mkdir -p '" + folder_.Path() + "/conv'").c_str()), 0);
    WriteFileBytes(folder_.Path() + "/conv/" + name, ScriptBytes(text));
  }

  // Reads a script into an empty action list, as the start does.
  bool Read(const std::wstring& text) {
    // The list is cleared here so that each read's result is counted on its own.
    WriteScript("t.txt", text);
    gConversation.actions.clear();
    return ReadConversationScript(L"t.txt");
  }

  // Each step passes the same input array, so a key set to held stays held across every frame.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) StepConversation(&input_);
  }
  // The key is pressed for exactly one step and then set idle, so it counts as a fresh press only
  // once.
  void Press(int index) {
    input_[index] = KEY_PRESSED;
    Step();
    input_[index] = KEY_IDLE;
  }

  // Two figures enter, one speaks; then both leave.
  std::wstring TwoActionScript() {
    // In the first action figure 1 fades in and speaks, and figure 2 enters at posX 400 with no
    // fade. In the second action both leave. The second text is never shown, because the
    // conversation ends after the last transition.
    return Act(Stand({L"uid\t= 1", L"action\t= 登場", L"file\t= a.bmp", L"trans\t= あり", L"speek\t= はい"}) +
               Stand({L"uid\t= 2", L"action\t= 登場", L"file\t= b.bmp", L"posX\t= 400"}) +
               Text(L"通常", L"なし", 0, 0, L"Hello")) +
           Act(Stand({L"uid\t= 1", L"action\t= 退場"}) + Stand({L"uid\t= 2", L"action\t= 退場"}) +
               Text(L"通常", L"なし", 0, 0, L"Never shown")) +
           L"[EOF]\r\n";
  }

  int baselineTextures_ = 0;
  InputStates input_{};
};

// The ＠ in the text becomes a line break, and spaces around the equals sign are accepted, as the
// posY line shows.
TEST_F(ConversationTest, EveryStandAndTextKeyIsRead) {
  ASSERT_TRUE(Read(Act(Stand({L"uid\t= 7", L"action\t= 登場", L"file\t= 顔.bmp", L"speek\t= はい", L"turn\t= あり",
                              L"trans\t= あり", L"slide\t= -40", L"posX\t= 12", L"posY   =   -5"}) +
                       Text(L"怒声", L"あり", 30, -20, L"こんにちは＠世界")) +
                   L"[EOF]\r\n"));
  ASSERT_EQ(gConversation.actions.size(), 1u);
  const ConversationAction& action = gConversation.actions[0];
  EXPECT_EQ(action.balloon, SPEECH_SHOUT);
  EXPECT_EQ(action.balloonTurn, 1);
  EXPECT_EQ(action.posX, 30);
  EXPECT_EQ(action.posY, -20);
  EXPECT_EQ(action.text, L"こんにちは\n世界");
  ASSERT_EQ(action.stands.size(), 1u);
  const ConversationStand& stand = action.stands[0];
  EXPECT_EQ(stand.uid, 7);
  EXPECT_EQ(stand.action, STAND_ENTER);
  EXPECT_STREQ(stand.file, L"顔.bmp");
  EXPECT_EQ(stand.speaking, 1);
  EXPECT_EQ(stand.turn, 1);
  EXPECT_EQ(stand.trans, 1);
  EXPECT_EQ(stand.slide, -40);
  EXPECT_EQ(stand.posX, 12);
  EXPECT_EQ(stand.posY, -5);
}

TEST_F(ConversationTest, ValuesMapAsTabledAndUnknownValuesKeepOrClear) {
  struct Case {
    std::wstring line;
    int32_t action;
    uint8_t speaking, turn;
  };
  // Each case is read after a stand that starts out entering, speaking and turned, so its last
  // line alone decides the change. An unknown action value keeps STAND_ENTER.
  const Case cases[] = {
      {L"action\t= 退場", STAND_EXIT, 0, 0},   {L"action\t= 据置", STAND_KEEP, 0, 0},
      {L"action\t= 走る", STAND_ENTER, 0, 0},  // unknown: the earlier value stays
      {L"speek\t= いいえ", STAND_ENTER, 0, 0}, {L"turn\t= なし", STAND_ENTER, 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Read(Act(Stand({L"action\t= 登場", L"speek\t= はい", L"turn\t= あり", c.line})) + L"[EOF]"));
    const ConversationStand& stand = gConversation.actions.at(0).stands.at(0);
    EXPECT_EQ(stand.action, c.action) << std::string(c.line.begin(), c.line.end());
    // rfind(prefix, 0) == 0 is a starts-with test, so the speaking and turn checks apply only to
    // their own lines.
    if (c.line.rfind(L"speek", 0) == 0) {
      EXPECT_EQ(stand.speaking, c.speaking);
    }
    if (c.line.rfind(L"turn", 0) == 0) {
      EXPECT_EQ(stand.turn, c.turn);
    }
  }
  // The balloon type: the three names, and an unknown name leaves no balloon.
  const std::pair<std::wstring, int> types[] = {
      {L"通常", SPEECH_NORMAL}, {L"怒声", SPEECH_SHOUT}, {L"思案", SPEECH_THINK}, {L"歌", SPEECH_NONE}};
  for (const auto& type : types) {
    ASSERT_TRUE(Read(Act(Text(type.first, L"なし", 0, 0, L"x")) + L"[EOF]"));
    EXPECT_EQ(gConversation.actions.at(0).balloon, type.second);
  }
}

TEST_F(ConversationTest, FiguresCarryOverDimmedAndStillAndTheLeavingOnesAreGone) {
  // The empty second action inherits figure 1 as kept, with its fade, slide and speaking cleared
  // but its file, turn and posX kept. Figure 2, which left in the first action, is gone.
  ASSERT_TRUE(Read(Act(Stand({L"uid\t= 1", L"action\t= 登場", L"file\t= a.bmp", L"trans\t= あり", L"slide\t= 30",
                              L"speek\t= はい", L"turn\t= あり", L"posX\t= 5"}) +
                       Stand({L"uid\t= 2", L"action\t= 退場", L"file\t= b.bmp"})) +
                   Act(L"") + L"[EOF]"));
  ASSERT_EQ(gConversation.actions.size(), 2u);
  const std::vector<ConversationStand>& second = gConversation.actions[1].stands;
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].uid, 1);
  EXPECT_EQ(second[0].action, STAND_KEEP);
  EXPECT_EQ(second[0].trans, 0);
  EXPECT_EQ(second[0].slide, 0);
  EXPECT_EQ(second[0].speaking, 0);
  EXPECT_STREQ(second[0].file, L"a.bmp");
  EXPECT_EQ(second[0].turn, 1);
  EXPECT_EQ(second[0].posX, 5);
}

TEST_F(ConversationTest, AUidLineTakesTheEarlierFigureOverAndMovesItToTheEnd) {
  // Figure 1 is moved behind figure 2 and keeps its file, posX and turn. It gains speaking from
  // the line after the uid line.
  ASSERT_TRUE(Read(Act(Stand({L"uid\t= 1", L"file\t= a.bmp", L"posX\t= 10", L"turn\t= あり"}) +
                       Stand({L"uid\t= 2", L"file\t= b.bmp"})) +
                   // posX before the uid line is lost when the figure is taken over.
                   Act(Stand({L"posX\t= 99", L"uid\t= 1", L"speek\t= はい"})) + L"[EOF]"));
  const std::vector<ConversationStand>& stands = gConversation.actions.at(1).stands;
  ASSERT_EQ(stands.size(), 2u);
  EXPECT_EQ(stands[0].uid, 2);
  EXPECT_EQ(stands[1].uid, 1);
  EXPECT_STREQ(stands[1].file, L"a.bmp");
  EXPECT_EQ(stands[1].posX, 10);
  EXPECT_EQ(stands[1].turn, 1);
  EXPECT_EQ(stands[1].speaking, 1);
}

TEST_F(ConversationTest, StrayTokensUnknownTagsAndKeysAreSkipped) {
  // The unknown key, the empty line and the non-numeric uid are skipped, and the later uid 4 is
  // the one that sticks. The sound tag and the stray word are skipped too, and the act after the
  // end marker is never read, leaving two actions.
  ASSERT_TRUE(Read(L"header words\r\n" +
                   Act(Stand({L"colour\t= red", L"", L"uid\t= x", L"uid\t= 4"}) + L"<sound>\r\n" +
                       Text(L"通常", L"なし", 1, 2, L"one")) +
                   L"stray\r\n" + Act(Text(L"思案", L"なし", 3, 4, L"two")) + L"[EOF]\r\n" +
                   Act(Text(L"通常", L"なし", 0, 0, L"after the end"))));
  ASSERT_EQ(gConversation.actions.size(), 2u);
  EXPECT_EQ(gConversation.actions[0].text, L"one");
  EXPECT_EQ(gConversation.actions[0].stands.at(0).uid, 4);
  EXPECT_EQ(gConversation.actions[1].text, L"two");
  EXPECT_EQ(gConversation.actions[1].balloon, SPEECH_THINK);
}

TEST_F(ConversationTest, TruncatedScriptsStopAtTheEndOfTheFile) {
  const std::wstring whole = Act(Stand({L"uid\t= 1", L"file\t= a.bmp"}) + Text(L"通常", L"なし", 0, 0, L"one")) +
                             Act(Text(L"通常", L"なし", 0, 0, L"two")) + L"[EOF]\r\n";
  // Cut at every character: the reader returns, keeping at most the two actions.
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    ASSERT_TRUE(Read(whole.substr(0, cut))) << cut;
    EXPECT_LE(gConversation.actions.size(), 2u) << cut;
  }
  // With the script cut just before the first closing stand tag, the stand is still kept with its
  // file.
  ASSERT_TRUE(Read(whole.substr(0, whole.find(L"</stand>"))));  // stand block never closed
  ASSERT_EQ(gConversation.actions.size(), 1u);
  EXPECT_STREQ(gConversation.actions[0].stands.at(0).file, L"a.bmp");
}

TEST_F(ConversationTest, WordWrapBreaksAt24CharactersAndBetweenWords) {
  const std::wstring tenWords = L"aaaaa bbbbb ccccc ddddd eeeee fffff ggggg hhhhh iiiii jjjjj ";
  const struct {
    std::wstring in, out;
  } cases[] = {
      {std::wstring(30, L'x'), std::wstring(24, L'x') + L"\n" + std::wstring(6, L'x')},
      {std::wstring(50, L'y'), std::wstring(24, L'y') + L"\n" + std::wstring(24, L'y') + L"\n" + L"yy"},
      {tenWords, L"aaaaa bbbbb ccccc ddddd\neeeee fffff ggggg hhhhh\niiiii jjjjj "},
      // A break mark counts as a character and resets no width.
      {L"abc\n" + std::wstring(22, L'z'), L"abc\n" + std::wstring(20, L'z') + L"\n" + L"zz"},
      {L"a\rb", L"a b"},
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapConversationText(c.in), c.out) << std::string(c.in.begin(), c.in.end());
  }
}

TEST_F(ConversationTest, AMissingOrEmptyScriptEndsAtOnceAndFreesWhatItMade) {
  // A missing script leaves the conversation inactive and no textures behind. A script with no act
  // does the same and reads no actions. Stepping and drawing afterwards are then called with
  // nothing active.
  StartConversation(L"none.txt");
  EXPECT_EQ(gConversationActive, 0);
  EXPECT_EQ(Headless().LiveTextures(), baselineTextures_);
  WriteScript("empty.txt", L"just words [EOF]\r\n");
  StartConversation(L"empty.txt");
  EXPECT_EQ(gConversationActive, 0);
  EXPECT_TRUE(gConversation.actions.empty());
  Step();
  DrawConversation();
}

TEST_F(ConversationTest, TwoActionsFadeInTypeAdvanceOnShotAndEndAfterTheLastTransition) {
  WritePicture("model/CONV/a.bmp", 16);
  WritePicture("model/CONV/baloon1.bmp", 16);
  WriteScript("two.txt", TwoActionScript());
  StartConversation(L"two.txt");
  ASSERT_EQ(gConversationActive, 1);
  EXPECT_EQ(gConversation.portraits.size(), 2u);
  EXPECT_NE(gConversation.portraits[L"a.bmp"], -1);
  // The missing picture is stored as -1 under its name, so it is not looked up again.
  EXPECT_EQ(gConversation.portraits[L"b.bmp"], -1);  // missing picture, loaded once
  // The transition takes 20 steps: after 19 it is still running, and the 20th step starts typing
  // and turns the entering figure into a kept one.
  Step(19);
  EXPECT_EQ(gConversation.state, CONV_TRANSITION);
  Step();
  EXPECT_EQ(gConversation.state, CONV_TYPING);
  EXPECT_EQ(gConversation.stands.at(0).action, STAND_KEEP);
  Step(3);
  // Three steps type three characters.
  EXPECT_EQ(gConversation.lines[0], L"Hel");
  Press(INPUT_SHOT);  // the rest of the text is skipped
  EXPECT_EQ(gConversation.state, CONV_TRANSITION);
  EXPECT_EQ(gConversation.actionIndex, 1);
  EXPECT_TRUE(gConversation.lines[0].empty());
  Step(19);
  EXPECT_EQ(gConversationActive, 1);
  Step();
  EXPECT_EQ(gConversationActive, 0);  // the last action's text is never typed
  EXPECT_EQ(Headless().LiveTextures(), baselineTextures_);
}

TEST_F(ConversationTest, AcceptOnTheFirstTypingFrameSkipsTheText) {
  WriteScript("two.txt", TwoActionScript());
  StartConversation(L"two.txt");
  Step(20);
  input_[INPUT_ACCEPT] = KEY_PRESSED;
  Step();
  EXPECT_EQ(gConversation.actionIndex, 1);
  EXPECT_EQ(gConversation.state, CONV_TRANSITION);
}

TEST_F(ConversationTest, HoldingSlowRunsThroughAtTenStepsPerAction) {
  WriteScript("two.txt", TwoActionScript());
  StartConversation(L"two.txt");
  // Traced with slow held: steps 1 to 5 stay in the transition and step 6 starts typing. Steps 7
  // to 11 type the five characters of "Hello" and move on. Steps 12 to 15 are the second
  // transition, and step 16 ends the conversation.
  input_[INPUT_SLOW] = KEY_HELD;
  Step(5);
  EXPECT_EQ(gConversation.state, CONV_TRANSITION);
  Step();  // sixth step
  EXPECT_EQ(gConversation.state, CONV_TYPING);
  Step(5);  // eleventh step: five characters typed, then on
  EXPECT_EQ(gConversation.state, CONV_TRANSITION);
  EXPECT_EQ(gConversation.actionIndex, 1);
  Step(4);
  EXPECT_EQ(gConversationActive, 1);
  Step();  // sixteenth step
  EXPECT_EQ(gConversationActive, 0);
}

TEST_F(ConversationTest, DrawingShowsFadingPortraitsThenTheBalloonAndItsLines) {
  WritePicture("model/CONV/a.bmp", 16);
  WritePicture("model/CONV/b.bmp", 16);
  WritePicture("model/CONV/baloon1.bmp", 16);
  WriteScript("two.txt", TwoActionScript());
  StartConversation(L"two.txt");
  Headless().SetRecording(true);
  DrawConversation();
  std::vector<RecordedDraw> draws = Headless().Recorded();
  // Before any step, figure 1 is drawn at 0 + 144 = 144 and figure 2 at 400 + 144 = 544. Figure 1
  // is at full brightness because it speaks; figure 2 is dimmed to 192.
  ASSERT_EQ(draws.size(), 2u);              // two portraits, no balloon during the transition
  EXPECT_EQ(draws[0].state.blendValue, 0);  // entering with a fade: strength 0 at first
  EXPECT_EQ(draws[0].state.brightR, 255);   // speaking
  EXPECT_FLOAT_EQ(draws[0].sprite.cornerX[0], 144.0f);
  EXPECT_FLOAT_EQ(draws[0].sprite.cornerY[0], 88.0f);
  EXPECT_EQ(draws[1].state.blendValue, 255);  // no fade: opaque at once
  EXPECT_EQ(draws[1].state.brightR, 192);     // dimmed
  EXPECT_FLOAT_EQ(draws[1].sprite.cornerX[0], 544.0f);

  // 20 steps finish the transition and 5 more type all of "Hello", so the balloon and its one line
  // are drawn.
  Step(20);
  Step(5);
  Headless().ClearRecorded();
  DrawConversation();
  draws = Headless().Recorded();
  ASSERT_EQ(draws.size(), 4u);  // two portraits, the balloon, one text line
  EXPECT_FLOAT_EQ(draws[2].sprite.cornerX[0], 144.0f);
  EXPECT_FLOAT_EQ(draws[2].sprite.cornerY[0], 52.0f);
  EXPECT_EQ(draws[3].kind, RecordedDraw::Kind::Text);
  EXPECT_EQ(draws[3].text, L"Hello");
}

// Entering figures slide from posX + slide to posX over the transition,
// leaving ones from posX to posX + slide; the offset is cut toward zero. Left
// edges at posX + 144 plus trunc((1 - fade) * slide) entering and
// trunc(slide * fade) leaving, fade rising by 0.05 a step.
TEST_F(ConversationTest, PortraitsSlideInFromTheirSlideAndOutTowardIt) {
  WritePicture("model/CONV/a.bmp", 16);
  WritePicture("model/CONV/b.bmp", 16);
  WriteScript("slide.txt",
              Act(Stand({L"uid\t= 1", L"action\t= 登場", L"file\t= a.bmp", L"posX\t= 20", L"slide\t= -130"}) +
                  Stand({L"uid\t= 2", L"action\t= 登場", L"file\t= b.bmp", L"posX\t= 300", L"slide\t= 70"}) +
                  Text(L"通常", L"なし", 0, 0, L"Hi")) +
                  Act(Stand({L"uid\t= 1", L"action\t= 退場", L"slide\t= 90"}) +
                      Stand({L"uid\t= 2", L"action\t= 退場", L"slide\t= -90"}) + Text(L"通常", L"なし", 0, 0, L"Bye")) +
                  L"[EOF]\r\n");
  StartConversation(L"slide.txt");
  ASSERT_EQ(gConversationActive, 1);
  // Records one draw alone and keeps the left x of each sprite in draw order, skipping text draws.
  auto leftEdges = [] {
    Headless().ClearRecorded();
    Headless().SetRecording(true);
    DrawConversation();
    Headless().SetRecording(false);
    std::vector<float> edges;
    for (const RecordedDraw& draw : Headless().Recorded()) {
      if (draw.kind == RecordedDraw::Kind::Sprite) edges.push_back(draw.sprite.cornerX[0]);
    }
    return edges;
  };
  struct Look {
    int steps;  // steps since the transition began
    std::vector<float> edges;
  };
  // At step 3 the fade is 0.15. Figure 1 sits at 164 + trunc(0.85 * -130) = 164 - 110 = 54, and
  // figure 2 at 444 + trunc(0.85 * 70) = 444 + 59 = 503.
  const Look entering[] = {{0, {34, 514}}, {3, {54, 503}}, {5, {67, 496}}, {15, {132, 461}}, {20, {164, 444}}};
  int stepped = 0;
  for (const Look& look : entering) {
    // Each look steps only by the difference from the last, so the step counts are totals since
    // the transition began.
    Step(look.steps - stepped);
    stepped = look.steps;
    EXPECT_EQ(leftEdges(), look.edges) << "entering, step " << look.steps;
  }
  ASSERT_EQ(gConversation.state, CONV_TYPING);
  Press(INPUT_SHOT);
  // At leaving step 5 the fade is 0.25: 164 + trunc(90 * 0.25) = 186, and 444 + trunc(-90 * 0.25)
  // = 422.
  const Look leaving[] = {{0, {164, 444}}, {5, {186, 422}}, {15, {231, 377}}};
  stepped = 0;
  for (const Look& look : leaving) {
    Step(look.steps - stepped);
    stepped = look.steps;
    EXPECT_EQ(leftEdges(), look.edges) << "leaving, step " << look.steps;
  }
}

TEST_F(ConversationTest, TextBeyondTenLinesKeepsTypingWithoutGrowingTheBalloon) {
  std::wstring text;
  for (int i = 0; i < 14; ++i) text += L"l＠";
  WriteScript("long.txt", Act(Text(L"通常", L"なし", 0, 0, text)) + Act(L"") + L"[EOF]");
  StartConversation(L"long.txt");
  // After 20 transition steps and 40 typing steps, the tenth line holds its "l" and the line index
  // has reached 10 or more. The state is still typing, and the draw below runs with the index past
  // the last kept line.
  Step(20 + 40);
  EXPECT_EQ(gConversation.state, CONV_TYPING);
  EXPECT_EQ(gConversation.lines[9], L"l");
  EXPECT_GE(gConversation.currentLine, 10);
  DrawConversation();
}

TEST_F(ConversationTest, EndingMidwayReleasesEveryPictureAndTheFont) {
  WritePicture("model/CONV/a.bmp", 16);
  WritePicture("model/CONV/baloon2.bmp", 16);
  WriteScript("two.txt", TwoActionScript());
  StartConversation(L"two.txt");
  // 25 steps reach typing with the portrait, the balloon and the font loaded, so ending the
  // conversation midway has pictures to release.
  Step(25);
  EXPECT_GT(Headless().LiveTextures(), baselineTextures_);
  EndConversation();
  EXPECT_EQ(gConversationActive, 0);
  EXPECT_EQ(Headless().LiveTextures(), baselineTextures_);
  EXPECT_TRUE(gConversation.portraits.empty());
  EXPECT_TRUE(gConversation.stands.empty());
}

}  // namespace

namespace {

// Hostile numbers and counts: positions read as their bound, figures and
// actions past theirs are dropped, and nothing overflows while drawing.
TEST_F(ConversationTest, HugePositionsAndCountsAreHeldToTheirBounds) {
  // The uid is held to the largest int32; posX, slide and posY are held to ±4096.
  ASSERT_TRUE(
      Read(Act(Stand({L"uid\t= 99999999999", L"posX\t= 2147483647", L"slide\t= -99999999999", L"posY\t= 4097"}) +
               Text(L"通常", L"なし", 0, 0, L"x")) +
           L"[EOF]"));
  ASSERT_EQ(gConversation.actions.size(), 1u);
  const ConversationStand& stand = gConversation.actions[0].stands[0];
  EXPECT_EQ(stand.uid, 2147483647);
  EXPECT_EQ(stand.posX, 4096);
  EXPECT_EQ(stand.slide, -4096);
  EXPECT_EQ(stand.posY, 4096);

  // The text block's positions are held the same way: a huge posX to 4096, and the smallest int32
  // posY to -4096.
  std::wstring textBlock =
      L"<text>\r\ntype\t= 通常\r\nturn\t= なし\r\nposX\t= 99999999999\r\nposY\t= -2147483648\r\nx\r\n";
  ASSERT_TRUE(Read(Act(textBlock) + L"[EOF]"));
  EXPECT_EQ(gConversation.actions[0].posX, 4096);
  EXPECT_EQ(gConversation.actions[0].posY, -4096);

  std::wstring manyStands;
  for (int i = 0; i < 40; ++i) manyStands += Stand({L"uid\t= " + std::to_wstring(i)});
  std::wstring manyActions;
  for (int i = 0; i < 1100; ++i) manyActions += Act(i == 0 ? manyStands : L"");
  // Only 32 figures and 1024 actions are kept. Figures carry into later actions, so the last
  // action still holds 32.
  ASSERT_TRUE(Read(manyActions + L"[EOF]"));
  EXPECT_EQ(gConversation.actions.size(), 1024u);
  EXPECT_EQ(gConversation.actions[0].stands.size(), 32u);
  EXPECT_EQ(gConversation.actions[1023].stands.size(), 32u) << "the figures carry over to the last action";
}

}  // namespace
