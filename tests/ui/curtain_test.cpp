#include "services/text/localized_text.h"
#include "support/testing.h"
#include "ui/ingame/curtain_handler.h"

namespace {

struct ACurtain : testing::Test {
  void SetUp() override { curtain = Spawn("extends: Prefabs/UI/Curtain")->GetComponent<CurtainHandler>(); }

  float alpha() const { return curtain->GetCurtainAlpha(); }

  Ref<CurtainHandler> curtain;
};

// A curtain that was away comes in from nothing, also after a fade out that took it away: it does not stand black at
// once and fade from black to black.
TEST_F(ACurtain, ThatWasAwayFadesInFromNothing) {
  for (const bool fadedAway : {false, true}) {
    if (fadedAway) {
      curtain->FadeIn(0.f);
      RunSeconds(0.1f);
      curtain->FadeOut(0.5f);
      RunSeconds(1.f);
    }
    ASSERT_FALSE(curtain->CurtainIsActive()) << fadedAway;
    curtain->FadeIn(1.f);
    RunSeconds(0.5f);
    EXPECT_TRUE(curtain->CurtainIsActive()) << fadedAway;
    EXPECT_NEAR(alpha(), 0.5f, 0.15f) << fadedAway;
    RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(alpha(), 1.f) << fadedAway;
  }
}

// A message on the curtain, asked for while the curtain fades out, stays on a black curtain: the fade is ended.
TEST_F(ACurtain, ThatFadesOutStaysBlackForAMessage) {
  curtain->FadeIn(0.f);
  RunSeconds(0.1f);
  curtain->FadeOut(1.f);
  RunSeconds(0.3f);
  curtain->SetCurtainModal("modalDisconnectConfirm");
  RunSeconds(1.5f);
  EXPECT_TRUE(curtain->CurtainIsActive());
  EXPECT_FLOAT_EQ(alpha(), 1.f);
  EXPECT_TRUE(curtain->curtainText->object()->activeInHierarchy());
}

}  // namespace
