// The item property panel and the stat colours.
#include <allegro.h>
#include <string>

#include "media/resources.h"
#include "model/level_curve.h"
#include "statusbar/command_rules.h"
#include "statusbar/item_panel.h"
#include "statusbar/status.h"
#include "support/status_fixtures.h"

namespace {

// The out value starts at -1, so a call that does not write it fails. 9.5 and 10.25 would both
// pass for 10 if the values were rounded before the comparison, so they show that fractions count.
TEST(StatColor, GreenAboveWhiteEqualRedBelowAndTheValuePassedOut) {
  float shown = -1;
  EXPECT_EQ(stat_color(10, 10, &shown), 0xffff);
  EXPECT_FLOAT_EQ(shown, 10);
  EXPECT_EQ(stat_color(10, 9.5f, &shown), C_Red);
  EXPECT_FLOAT_EQ(shown, 9.5f);
  EXPECT_EQ(stat_color(10, 10.25f, &shown), C_Green);
  EXPECT_FLOAT_EQ(shown, 10.25f);
  EXPECT_EQ(stat_color(0, 0, &shown), 0xffff) << "a floored skill at 0 is white";
}

class PropertyPanel : public StatusBarTest {
 protected:
  // The item gets just a name, slot, level and value, so the bonuses a test adds are the ones that
  // make lines. The view is the first inventory slot, which prints as "1.".
  void SetUp() override {
    StatusBarTest::SetUp();
    item.name = "SWORD";
    item.slot_letter = slot_weapon;
    item.level = 4;
    item.value = 2;
    range = range_inventory;
    object_view = 0;
  }
  // Each call wipes the area first, so a blank check sees this drawing alone and not the one
  // before. The default value of -1 makes the panel work out the worth itself, while 12.25 or 1.0
  // in the tests below is printed as given.
  void draw(const std::string& name = "", int r = 0, float duration = 0, int delay = 0, float value = -1.0f) {
    wipe_status_area();
    draw_item_stats(&item, name, r, duration, delay, value);
  }
  // Covers rows 410 to 475 over 420 pixels of width. The header at row 402 is left out, since it
  // is drawn even for an item with no bonus.
  bool no_lines() const { return blank(1500, 410, 420, 66); }
  ITEM item;
};

struct Numbering {
  const char* name;
  int range;
  int object_view;
  const char* shown;
};

class PanelNumber : public PropertyPanel, public ::testing::WithParamInterface<Numbering> {};

TEST_P(PanelNumber, CountsFromOneInItsList) {
  range = GetParam().range;
  object_view = GetParam().object_view;
  draw();
  EXPECT_TRUE(shows(1500, 402, smallfont, C_Green, GetParam().shown));
}

// Backpack and effects share one index: 17 is the last backpack slot and prints as 18, and the
// effects start at 18, which has to be taken off before counting from one. The ground index is
// printed unchanged, 3 as "3.".
INSTANTIATE_TEST_SUITE_P(Lists, PanelNumber,
                         ::testing::Values(Numbering{"FirstBackpackSlot", range_inventory, 0, "1."},
                                           Numbering{"LastBackpackSlot", range_inventory, 17, "18."},
                                           Numbering{"FirstEffectSlot", range_effects, 18, "1."},
                                           Numbering{"GroundStackIndex", range_ground_item, 3, "3."}),
                         [](const ::testing::TestParamInfo<Numbering>& info) {
                           return std::string(info.param.name);
                         });

// The expected worth comes from value_item, so the first half checks that the panel agrees with
// it. Once the item is active, its name takes the type colour too. Charges of 2.4 print as +2, and
// 12.25, halfway between two one-decimal results, prints as 12.2.
TEST_F(PropertyPanel, TheHeaderShowsTheWorthAndIsGreyForAnUnwornItem) {
  item.type = type_evil;
  item.damage = 3;
  float worth = value_item(&item, false);
  draw();
  EXPECT_TRUE(shows(1500, 402, smallfont, C_Red, "1.")) << "the number keeps the type colour";
  EXPECT_TRUE(shows(1513, 402, smallfont, C_Grey, text_of("[L4] SWORD (f)  VALUE[%.1f]", worth)));
  item.active = true;
  item.charges = 2.4f;
  item.type = type_mixed;
  draw("", 0, 0, 0, 12.25f);
  EXPECT_TRUE(shows(1500, 402, smallfont, C_Yellow, "1."));
  EXPECT_TRUE(shows(1513, 402, smallfont, C_Yellow, "[L4] SWORD (f) +2  VALUE[12.2]"));
}

// The first draw passes a finished name, which gets the (E) mark after it. The second passes an
// empty one, which falls back to the item's own name, and the 30 charges then follow the mark.
TEST_F(PropertyPanel, AnEffectShowsNoWorthAndTheNameGivenReplacesItsOwn) {
  item.slot_letter = slot_effect;
  item.active = true;
  draw("GOOD E.T.U. EFFECT +7");
  EXPECT_TRUE(shows(1513, 402, smallfont, C_Green, "[L4] GOOD E.T.U. EFFECT +7 (E)"));
  item.charges = 30;
  draw();
  EXPECT_TRUE(shows(1513, 402, smallfont, C_Green, "[L4] SWORD (E) +30"));
}

// The name has to be passed as an argument and not as the format. As a format, "%s" would read an
// argument that was not given.
TEST_F(PropertyPanel, APercentInTheNameIsPrintedAsItIs) {
  item.name = "50% OFF %s";
  item.active = true;
  draw("", 0, 0, 0, 1.0f);
  EXPECT_TRUE(shows(1513, 402, smallfont, C_Green, "[L4] 50% OFF %s (f)  VALUE[1.0]"));
}

struct DescriptionCase {
  const char* name;
  int type;
  int key_id;
  int quest_id;
  const char* lines[3];
};

class PlainItemDescription : public PropertyPanel, public ::testing::WithParamInterface<DescriptionCase> {};

// The draw passes a range, duration and delay that would give an effect extra lines; a plain item
// must show none of them. Descriptions use rows 410, 418 and 426, and a null entry in the case
// means that its row stays blank.
TEST_P(PlainItemDescription, IsChosenByKindThenKeyThenQuest) {
  const DescriptionCase& c = GetParam();
  hero->quest.id = 40;
  item.plain = true;
  item.slot_letter = slot_device;
  item.type = c.type;
  item.key_id = c.key_id;
  item.quest_id = c.quest_id;
  item.damage = 5;  // never shown for a plain item
  draw("", 3, 9, 2);
  for (int i = 0; i < 3; i++) {
    if (c.lines[i]) {
      EXPECT_TRUE(shows(1500, 410 + 8 * i, smallfont, 0xffff, c.lines[i])) << c.lines[i];
    } else {
      EXPECT_TRUE(blank(1500, 410 + 8 * i, 420, 8)) << "line " << i;
    }
  }
  EXPECT_TRUE(blank(1500, 434, 420, 42)) << "no property lines";
}

// The order of the tests shows in the mixed case: key 0 with quest 40 gives the keycard text, so a
// key beats the player's own quest, and 0 counts as a real key, unlike no_key.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PlainItemDescription,
    ::testing::Values(
        DescriptionCase{"PeaceCrystal", type_peace_crystal, no_key, item_quest_id_none,
                        {"A VERY RARE PIECE THAT ONLY TRUE EXPLORERS", "POSSESS. ITEM CAN BE SACRIFICED TO BRING",
                         "PEACE TO AN UNFRIENDLY AREA"}},
        DescriptionCase{"AsteroidPorter", type_asteroid_porter, no_key, item_quest_id_none,
                        {"THIS ASTEROID PORTER CAN TRANSPORT YOU", "TO A NEARBY ASTEROID IN SPACE. THIS ONLY",
                         "WORKS IN ONE DIRECTION, AND ONLY WORKS ONCE."}},
        DescriptionCase{"IcKit", type_ic_kit, no_key, item_quest_id_none,
                        {"YOU CAN ASSEMBLE THIS INTEGRATED CIRCUIT", "KIT WITH A WORKBENCH TO MAKE A BLANK",
                         "INTEGRATED CIRCUIT"}},
        DescriptionCase{"BlankIc", type_blank_ic, no_key, item_quest_id_none,
                        {"YOU CAN PROGRAM THIS BLANK INTEGRATED", "CIRCUIT WITH A TERMINAL TO HAVE",
                         "BENEFICIAL EFFECTS"}},
        DescriptionCase{"Materials", type_materials, no_key, item_quest_id_none,
                        {"YOU CAN USE THESE MATERIALS TO BUILD", "DIFFERENT TYPES OF STRUCTURES", nullptr}},
        DescriptionCase{"Locktool", type_locktool, no_key, item_quest_id_none,
                        {"THIS LOCKTOOL CAN LOCK UNLOCKED DOORS OR", "PICK/HACK DOORS THAT ARE ALREADY LOCKED",
                         nullptr}},
        DescriptionCase{"Keycard", type_normal, 42, item_quest_id_none,
                        {"THIS KEYCARD CAN LOCK AND UNLOCK DOORS", "WITH AN IDENTIFICATION NUMBER OF 42", nullptr}},
        DescriptionCase{"KeycardThatIsAQuestItem", type_normal, 0, 40,
                        {"THIS KEYCARD CAN LOCK AND UNLOCK DOORS", "WITH AN IDENTIFICATION NUMBER OF 0", nullptr}},
        DescriptionCase{"OwnQuestItem", type_quest_item, no_key, 40,
                        {"THIS IS YOUR QUEST ITEM", "PRESS (Q) FOR MORE INFORMATION", nullptr}},
        DescriptionCase{"Junk", type_normal, no_key, item_quest_id_none,
                        {"THIS ITEM HAS NO SPECIFIC, UNIQUE OR", "SPECIAL PROPERTIES", nullptr}},
        DescriptionCase{"SomebodyElsesQuestItem", type_quest_item, no_key, 41,
                        {"THIS IS A QUEST ITEM, BUT IT IS NOT", "YOUR QUEST ITEM", nullptr}}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

// Of the ten non-zero bonuses, eight fill the column at x 1509 and the other two go 150 pixels to
// the right, to 1659, starting again at row 412. hp is 0, so movement follows strength directly.
TEST_F(PropertyPanel, BonusLinesRunEightToAColumnInTheirOwnOrder) {
  // Set in record order; shown in the panel's order. 0 takes no line.
  item.etu_operation = 1.5f;
  item.strength = 2;
  item.dexterity = -1;
  item.hp = 0;
  item.movement = 5;
  item.fire_resistance = 3;
  item.cold_resistance = 4;
  item.damage = 7;
  item.ac = 1;
  item.mining = 2;
  item.night_vision = -10;
  draw();
  const char* first_column[8] = {"DEXTERITY -1.0", "STRENGTH +2.0",  "MOVEMENT +5.0%",      "DAMAGE +7.0",
                                 "AC +1.0",        "COLD RESISTANCE +4.0", "FIRE RESISTANCE +3.0", "MINING +2.0"};
  // Colours alternate by line number, white on even and light grey on odd, so a missing or
  // misplaced line breaks the colours after it as well.
  for (int j = 0; j < 8; j++)
    EXPECT_TRUE(shows(1509, 412 + 8 * j, smallfont, j % 2 ? C_Light_Grey : 0xffff, first_column[j]))
        << first_column[j];
  EXPECT_TRUE(shows(1659, 412, smallfont, 0xffff, "NIGHT VISION -10.0%")) << "the ninth tops the next column";
  EXPECT_TRUE(shows(1659, 420, smallfont, C_Light_Grey, "ETU OPERATION +1.5%"));
  EXPECT_TRUE(blank(1659, 428, 150, 48));
}

// The three effect lines continue the numbering and colours of the bonuses. 45.6 seconds print as
// 46. With a delay of 0 its line is left out, and the wipe in draw makes row 436 blank again.
TEST_F(PropertyPanel, AnEffectsRangeDurationAndDelayFollowItsBonuses) {
  item.slot_letter = slot_effect;
  item.hp_recovery = 0.5f;
  draw("", 6, 45.6f, 3);
  EXPECT_TRUE(shows(1509, 412, smallfont, 0xffff, "HP RECOVERY +0.5"));
  EXPECT_TRUE(shows(1509, 420, smallfont, C_Light_Grey, "RANGE OF EFFECT +6"));
  EXPECT_TRUE(shows(1509, 428, smallfont, 0xffff, "EFFECT DURATION +46 SEC"));
  EXPECT_TRUE(shows(1509, 436, smallfont, C_Light_Grey, "EFFECT DELAY +3 SEC"));
  draw("", 6, 45.6f, 0);
  EXPECT_TRUE(blank(1509, 436, 150, 8)) << "no delay line while the ETU is ready";
}

TEST_F(PropertyPanel, AnItemWithNoBonusShowsOnlyItsHeader) {
  draw();
  EXPECT_TRUE(no_lines());
}

TEST_F(PropertyPanel, EveryBonusAtOnceStaysInsideTheMirrorRegion) {
  // These 32 bonuses at eight to a column need four columns, the fourth starting at 1509 + 3 * 150
  // = 1959, past the panel's edge at 1920. The panel has to clip there or it would paint over the
  // map cache.
  for (float ITEM::*f : {&ITEM::dexterity, &ITEM::intelligence, &ITEM::stamina, &ITEM::strength, &ITEM::hp,
                         &ITEM::hp_recovery, &ITEM::movement, &ITEM::attack_speed, &ITEM::attack_range,
                         &ITEM::eyesight, &ITEM::damage, &ITEM::fire_damage, &ITEM::cold_damage,
                         &ITEM::poison_damage, &ITEM::electrical_damage, &ITEM::ac, &ITEM::cold_resistance,
                         &ITEM::electrical_resistance, &ITEM::fire_resistance, &ITEM::poison_resistance,
                         &ITEM::computer_engineering, &ITEM::computer_hacking, &ITEM::computer_programming,
                         &ITEM::construction, &ITEM::hiding, &ITEM::mining, &ITEM::night_vision, &ITEM::sneaking,
                         &ITEM::swimming, &ITEM::lockpicking, &ITEM::stealing, &ITEM::etu_operation})
    item.*f = -123.4f;
  item.name = std::string(200, 'W');
  // The locator's map cache beside the mirror region.
  rectfill(buffer, 1920, 0, BUFFER_W - 1, BUFFER_H - 1, C_Blue);
  // Called without the wipe in draw, so the state of the blue pixels depends on this call alone.
  // The 200-letter name has just 407 pixels between x 1513 and the edge.
  draw_item_stats(&item, "", 9, 99, 9, -1.0f);
  for (int y = 400; y < BUFFER_H; y++)
    for (int x = 1920; x < BUFFER_W; x++) ASSERT_EQ(getpixel(buffer, x, y), C_Blue) << x << "," << y;
  EXPECT_TRUE(shows(1809, 412, smallfont, 0xffff, "COLD RESISTANCE -123.4")) << "the third column is drawn";
  int cl, ct, cr, cb;
  // Allegro reports clip edges as inclusive, so a clip over the full width has BUFFER_W - 1 as its
  // right edge.
  get_clip_rect(buffer, &cl, &ct, &cr, &cb);
  EXPECT_EQ(cr, BUFFER_W - 1) << "the clipping is given back";
}

}  // namespace
