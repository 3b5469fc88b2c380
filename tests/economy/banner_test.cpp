/*
 * Checks how a banner's cloth takes its colours from the campaign's coat of arms. A plain banner
 * has the primary colour in slot A and the secondary in B, an inverted one has them swapped, and a
 * solid one has the primary in both. The fixture's Colour changes the arms and Cloth spawns a
 * banner with the flags under test.
 */
#include "economy/banner.h"

#include "presentation/sprites/sprite_renderer_fx.h"
#include "saves/campaign_save_data.h"
#include "support/testing.h"
#include "ui/heraldry/coat_of_arms.h"

namespace {

class BannerTest : public testing::Test {
 protected:
  static Ref<Banner> Cloth(std::string_view flags) {
    return Spawn(Format("components: {{SpriteRenderer: {{}}, SpriteRendererFX: {{}}, "
                        "Banner: {{usePattern: false, setEmblem: false, {0}}}}}",
                        flags))
        ->GetComponent<Banner>();
  }
  static void Colour(Color primary, Color secondary) {
    CoatOfArms arms = CampaignSaveData::current()->coatOfArms();
    arms.primaryColor = primary;
    arms.secondaryColor = secondary;
    CampaignSaveData::current()->setCoatOfArms(arms);
  }
};

TEST_F(BannerTest, TheClothTakesTheColoursOfTheArmsAndFollowsTheirChange) {
  Colour(Color::red, Color::black);
  const Ref<Banner> plain = Cloth("inverted: false");
  const Ref<Banner> inverted = Cloth("inverted: true");
  const Ref<Banner> solid = Cloth("solid: true");
  EXPECT_EQ(plain->cloth->recolorA(), Color::red);
  EXPECT_EQ(plain->cloth->recolorB(), Color::black);
  EXPECT_EQ(inverted->cloth->recolorA(), Color::black);
  EXPECT_EQ(inverted->cloth->recolorB(), Color::red);
  EXPECT_EQ(solid->cloth->recolorB(), Color::red);

  // The solid banner is disabled before the arms change, so it misses the change and has to catch
  // up when it is enabled again.
  solid->setEnabled(false);
  Colour(Color::white, Color::blue);
  EXPECT_EQ(plain->cloth->recolorA(), Color::white);
  EXPECT_EQ(inverted->cloth->recolorA(), Color::blue);
  EXPECT_EQ(solid->cloth->recolorA(), Color::red) << "a banner that is put away keeps its colours";
  solid->setEnabled(true);
  EXPECT_EQ(solid->cloth->recolorA(), Color::white) << "and takes the new ones when it is out again";
}

}  // namespace
