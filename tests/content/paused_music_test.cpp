#include "flow/game.h"
#include "services/audio/audio_emitter.h"
#include "support/testing.h"

namespace {

// The menu stops the game's time and pauses every sound that does not ignore it, so the music of the credits, which
// roll from the menu as well as at the end, ignores the pause like that of the victory: it would be silent otherwise,
// and its fade would never end.
TEST(PausedMusic, TheCreditsAreHeardWhileTheGameStands) {
  const Ref<Game> game = Content::Load<Game>("Prefabs/Managers/Game");
  ASSERT_TRUE(game);
  for (const Ref<AudioEmitter>& music : {game->creditsMusic, game->victoryMusic}) {
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->ignorePause) << music->name();
  }
}

}  // namespace
