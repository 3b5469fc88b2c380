#include "realm/holder.h"

#include "common/scene/managers.h"
#include "enemies/waves/wave.h"
#include "support/testing.h"

namespace {

// The holder names the waves that the island has loaded; one that nothing has asked for stays unread, mistake and all.
TEST(HolderWaves, NamesTheWavesLoadedBeforeItAndReadsNoOther) {
  Content::Define("Tests/Waves/Calm", "{type: Wave, numTrolls: 2}");
  Content::Define("Tests/Waves/Unasked", "{type: Wave, numTrols: 2}");
  const Ref<Wave> calm = Content::Load<Wave>("Tests/Waves/Calm");

  Spawn("{components: {Managers: {}}, children: [{name: Holder, components: {Holder: {}}}]}");
  const Ref<Holder> holder = Managers::Inst()->holder;
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->GetWave("Calm"), calm);
  EXPECT_FALSE(holder->GetWave("Unasked"));
}

}  // namespace
