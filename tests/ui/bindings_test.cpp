/*
 * Loads the interface's templates and checks the names written in them as text, which would
 * otherwise show as wrong only in use. Each template is searched through its children, first for
 * the methods that controls call, then for the text IDs of labels.
 */
#include "engine/canvas/button.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/method_binding.h"
#include "engine/canvas/toggle.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "support/testing.h"

namespace {

TEST(Interface, EveryControlCallsAMethodAndEveryLabelHasAText) {
  for (const char* path : {"Prefabs/UI/Interface", "Prefabs/UI/InterfaceOverlay", "Prefabs/UI/Cloud",
                           "Prefabs/Managers/Engagement", "Prefabs/Loading/Loader", "Prefabs/DebugTools/DebugTools"}) {
    const Ref<SceneObject> root = Content::Load<SceneObject>(path);
    // The member pointer passed in also settles the type of control to search for, so one check
    // serves buttons, toggles and input fields.
    const auto check = [&]<class Control>(std::string Control::* binding) {
      for (const Ref<Control>& control : root->GetComponentsInChildren<Control>(true)) {
        const std::string& call = *control.*binding;
        EXPECT_TRUE(call.empty() || MethodBinding::Resolves(call, *control)) << control->name() << ": " << call;
      }
    };
    check(&Button::clickMethod);
    check(&Toggle::changeMethod);
    check(&InputField::changeMethod);
    check(&InputField::endEditMethod);

    for (const Ref<LocalizedText>& label : root->GetComponentsInChildren<LocalizedText>(true)) {
      EXPECT_TRUE(label->textID.empty() || !Language::Get(label->textID).empty()) << label->textID;
    }
  }
}

}  // namespace
