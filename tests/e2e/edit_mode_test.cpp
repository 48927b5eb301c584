// A shipped level opened the way a level author sees it: in edit mode the lights light it and
// throw shadows, nothing plays, and the moving tracks lay themselves out.
#include <gtest/gtest.h>

#include "app/editor.h"
#include "app/session.h"
#include "lighting/light2d.h"
#include "platform/scene/log.h"
#include "platform/services/preferences.h"

using namespace glint;

TEST(EditMode, ShippedLevelIsLitButDoesNotPlay) {
    LogCapture log;
    SessionOptions so;
    so.assets = GLINT_ASSETS_DIR;
    so.editMode = true;
    Session session(so);
    ASSERT_TRUE(session.Start(14));  // the first level with a moving track
    session.runtime().RunFrames(30);
    std::vector<Light2D*> lights;
    session.runtime().FindAll(lights);
    ASSERT_FALSE(lights.empty());
    size_t most = 0;  // the level's main light reaches its walls (the projectile's own may not)
    for (Light2D* l : lights) most = std::max(most, l->raycastHits().size());
    EXPECT_GT(most, 12u) << "no light found a shadow caster";
    // Nothing of the game ran: the launcher never took its first frame, so no attempt was counted.
    EXPECT_TRUE(Preferences::Store().All().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    EditOptions eo;
    eo.assets = GLINT_ASSETS_DIR;
    eo.scene = 14;
    EXPECT_EQ(RunEdit(eo), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
