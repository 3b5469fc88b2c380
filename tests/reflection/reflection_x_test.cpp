/*
 * Checks GetIteratorParameterFields on a type that is no routine and on the iterator of a linked
 * one.
 */
#include "reflection/reflection_x.h"
#include "routine/routine.h"
#include "routine/support/analysis.h"
#include "support/testing.h"

using testing::ElementsAre;

// The parameter list is looked up only when it is walked, and afresh on every walk.
TEST(ReflectionX, AParameterListIsReadWhenWalkedAndANonRoutineFailsOnlyThen) {
  const auto notARoutine = ReflectionX::GetIteratorParameterFields(typeid(int));
  EXPECT_ANY_THROW(notARoutine.begin());

  std::shared_ptr<const SkeinDynamicSupport::IServer> splash;
  for (const auto& server : SkeinDynamicSupportAssemblies::LinkedServers()) {
    // Servers are found by their routine's name; splash stays null if it is not linked in.
    if (server->defaultName == "Loader.ShowSplashScreen") splash = server;
  }
  ASSERT_TRUE(splash);
  const auto fields = ReflectionX::GetIteratorParameterFields(splash->iteratorType);
  // The second walk shows that the first used nothing up.
  for (int walk = 0; walk < 2; ++walk) {
    std::vector<std::string> names;
    for (const ReflectionX::OptionalFieldInfo& field : fields) names.push_back(field.name);
    EXPECT_THAT(names, ElementsAre("screen", "duration", "fadeDuration"));
  }
}
