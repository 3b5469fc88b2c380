#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "net/network_big_boss.h"
#include "net/raw_peer.h"
#include "net/transport/engine_net_router.h"
#include "saves/campaign_save_data.h"
#include "support/scenario.h"
#include "ui/heraldry/blazon_editor.h"
#include "ui/heraldry/coat_of_arms.h"
#include "ui/heraldry/shield_status.h"
#include "ui/menu/menu.h"

namespace {

using enum NetworkMessageCodes;

// The game on its first island with a partner who has joined and caught up.
struct HostWithPartner : Scenario {
  HostWithPartner() {
    EngineNetRouter::port = 0;
    if (!NetworkBigBoss::engineNetRouter()->StartHostingCore()) throw std::runtime_error("The game cannot host");
  }

  [[nodiscard]] bool Join() {
    if (!partner.Join(static_cast<uint16_t>(NetworkBigBoss::engineNetRouter()->hostingPort()))) return false;
    partner.Idle(1.f);
    return true;
  }

  // The coats of arms that the partner has been sent so far.
  std::vector<EmblemMessage> CoatsSent() const {
    std::vector<EmblemMessage> coats;
    for (const auto& notice : partner.received) {
      if (notice.kind == RawPeer::Notice::Kind::Message && notice.messageId == ToBits(INITIAL_CONNECT_EMBLEM)) {
        coats.push_back(Deserialize<EmblemMessage>(notice.body));
      }
    }
    return coats;
  }

  // Opens the editor from the paused menu, presses what it is given, and closes the editor and the menu.
  void Edit(const std::vector<std::string>& presses) {
    Tap(KeyCode::Tab);
    partner.Idle(1.f);
    Menu::Inst()->FindChild("Main")->GetComponentInChildren<ShieldStatus>()->editorButton->Click();
    const Ref<BlazonEditor> editor = Menu::Inst()->GetComponentInChildren<BlazonEditor>(true);
    partner.Idle(1.f);
    ASSERT_GT(editor->GetComponent<CanvasGroup>()->alpha, 0.99f);
    for (const std::string& press : presses) {
      editor->FindChild(Format("Box/Controls/{0}", press))->GetComponent<Button>()->Click();
      partner.Idle(0.2f);
    }
    Tap(KeyCode::Escape);
    partner.Idle(2.f);
    Tap(KeyCode::Escape);
    partner.Idle(1.f);
  }

  RawPeer partner{*this};
};

// The partner is sent the coat of arms once when the editor closes after changes, and not at all when it closes with
// none; what is sent is the coat as it was left.
TEST(BlazonPartner, AChangeReachesThePartnerOnceOnClosing) {
  HostWithPartner game;
  ASSERT_TRUE(game.Join());
  const size_t atJoining = game.CoatsSent().size();
  EXPECT_EQ(atJoining, 1u) << "the partner learns the coat of arms as it catches up";

  game.Edit({});
  EXPECT_EQ(game.CoatsSent().size(), atJoining) << "an editor closed without a change sends nothing";

  game.Edit({"Everything", "Primary", "Emblem/Right"});
  const std::vector<EmblemMessage> coats = game.CoatsSent();
  ASSERT_EQ(coats.size(), atJoining + 1) << "three changes are sent once, on closing";
  const CoatOfArms& coat = CampaignSaveData::current()->coatOfArms();
  EXPECT_EQ(coats.back().primaryColor, coat.primaryColor);
  EXPECT_EQ(coats.back().emblemIndex, coat.emblemIndex);
  EXPECT_EQ(coats.back().patternIndex, coat.patternIndex);
}

}  // namespace
