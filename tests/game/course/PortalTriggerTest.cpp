/*
 * Checks the portal's sequence when the character enters: a sound and a white fade colour at once,
 * then the portal and music events when the fade out is done, then the fade back. PortalRig wires
 * a portal to a real ScreenFader and Image, Enter delivers a contact with a tagged object, and the
 * tests advance the clock and read the event trace.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/course/PortalTrigger.h"
#include "game/screens/ScreenFader.h"
#include "tests/game/screens/ScreenTestKit.h"

namespace {

namespace ev = game::EventConstants;

struct PortalRig {
    screenkit::ScreenRig rig;
    game::PortalTrigger* portal = nullptr;
    game::ScreenFader* fader = nullptr;
    eng::Image* image = nullptr;

    PortalRig() {
        eng::GameObject* f = rig.Element("Fader");
        image = f->AddComponent<eng::Image>();
        fader = f->AddComponent<game::ScreenFader>();
        fader->FadeImage = image;
        eng::GameObject* p = rig.scene.CreateObject("Portal");
        p->SetLayer(20);
        portal = p->AddComponent<game::PortalTrigger>();
        portal->FaderScript = fader;
        portal->EventManager_ = rig.events;
        // One frame lets the new components start before a visitor enters.
        rig.Frames(1);
    }
    void Enter(const char* tag) {
        eng::GameObject* who = rig.scene.CreateObject("Visitor");
        who->SetTag(tag);
        eng::Contact2D c;
        c.otherObject = who;
        portal->OnTriggerEnter2D(c);
    }
};

TEST(PortalTriggerTest, TheCharacterFadesToWhiteAndIsAnnouncedBetweenTheFades) {
    PortalRig p;
    // Starting from black proves that the portal itself sets the fade to white.
    p.image->color = {0, 0, 0, 1};
    p.Enter("Player");
    EXPECT_EQ(p.rig.Names(), (std::vector<std::string>{ev::PLAY_SFX_EVENT_NAME}));
    EXPECT_EQ(p.image->color, (eng::Color{1, 1, 1, 1}));
    // The announcement falls between 0.3 and 0.4 s after entry; by 0.8 s the image is fully
    // transparent again.
    p.rig.Seconds(0.3f);
    EXPECT_EQ(p.rig.Count(ev::PORTAL_ENTER_EVENT_NAME), 0);
    p.rig.Seconds(0.1f);
    EXPECT_EQ(p.rig.Names(), (std::vector<std::string>{ev::PLAY_SFX_EVENT_NAME, ev::PORTAL_ENTER_EVENT_NAME,
                                                       ev::MUSIC_CHANGE_EVENT_NAME}));
    EXPECT_FALSE(p.fader->IsFaded());  // fading back
    p.rig.Seconds(0.4f);
    EXPECT_FLOAT_EQ(p.image->DrawColor().a, 0);
}

TEST(PortalTriggerTest, AnythingElseEnteringDoesNothing) {
    PortalRig p;
    p.Enter("Obstacle");
    p.rig.Seconds(1);
    EXPECT_TRUE(p.rig.trace.empty());
    EXPECT_FALSE(p.fader->IsFaded());
}

}  // namespace
