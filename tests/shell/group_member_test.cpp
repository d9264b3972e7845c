// A following group member while the player fights: in its own home zone it
// turns furious and leaves the group; anywhere else it joins the fight.

#include "model/actor.h"
#include "persist/slots.h"
#include "support/playfield_fixtures.h"

namespace {

using GroupMemberFight = PlayfieldTest;

TEST_F(GroupMemberFight, FuriousOnlyWhenTheWholeHomeAddressIsThisZone) {
  const struct {
    const char* name;
    int home_x, home_y, home_z;
    bool furious;
  } cases[] = {
      {"this zone", 50000, 50000, 50000, true},
      {"another x", 50001, 50000, 50000, false},
      {"another y only", 50000, 50001, 50000, false},
      {"another z only", 50000, 50000, 49999, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ACTOR* foe = put_actor(zone.get(), 42, 25);
    ACTOR* m = put_actor(zone.get(), 38, 25);
    m->home_zone_x = c.home_x;
    m->home_zone_y = c.home_y;
    m->home_zone_z = c.home_z;
    m->attitude = attitude_group_follow(Playing_Slot);
    hero->attacking = true;
    hero->target.set_actor(foe);
    pass(1);
    EXPECT_EQ(m->attitude == attitude_furious, c.furious);
    EXPECT_EQ(m->home_zone_x == -1, c.furious);
    EXPECT_EQ(m->target.actor == foe, !c.furious);  // otherwise it joins the fight
    for (ACTOR* a : {foe, m}) {
      zone->pos[a->x][a->y].things[slot_actor].set_nothing();
      delete a;
    }
    hero->target.set_nothing();
  }
}

}  // namespace
