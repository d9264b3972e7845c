// The help screens: every page's lines as they reach the screen, the percent
// signs, the menu's switches once per press, music off and on, the statistics
// with fixed values, the game standing still, and the screen put back.
#include <allegro.h>
#include <cstring>
#include <string>
#include <vector>

#include "media/input.h"
#include "media/platform.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/world.h"
#include "model/zone.h"
#include "shell/game.h"
#include "shell/help.h"
#include "shell/playfield.h"
#include "support/builders.h"
#include "support/headless.h"
#include "support/playfield_fixtures.h"

namespace {

// A line as the test expects it on the screen.
enum Colour { white, grey, light, dark_green, green, red };
// Face carries both font and alignment. Only small means smallfont, while big and centred lines
// both use font2871, so a small centred line cannot be expressed with these three values.
enum Face { big, small, centred };
// One expected text. For a centred line x is the middle of the text, 320 on the 640 pixel screen;
// for the other two faces it is the left edge. The text points at string literals, so copies of a
// Shown can be made freely.
struct Shown {
  int x;
  int y;
  Colour colour;
  Face face;
  const char* text;
};

// Turns the test's own colour names into the values recorded with a drawn text. It runs at the
// comparison, so the tables hold nothing but enumerators. A new enumerator needs a case here as
// well.
int colour_value(Colour c) {
  switch (c) {
    case white: return 0xffff;
    case grey: return C_Grey;
    case light: return C_Light_Grey;
    case dark_green: return C_Dark_Green;
    case green: return C_Green;
    case red: return C_Red;
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return -1;
}

// Rows run from y 130 to 440 in steps of 10, which makes 32 lines, headings at x 70 and text at x
// 80. The order counts: expect_lines compares by index, so a line added here must stand where the
// page draws it. The literal with \x8a is two pieces joined by the compiler into one text; a hex
// escape swallows whatever hex digits follow it, so such a break keeps its end plain.
const Shown getting_started[] = {
    {70, 130, white, big, "Walking and Exploring"},
    {80, 140, grey, big, "Use the arrow keys to move your character. For long distances,"},
    {80, 150, grey, big, "you can double-tap your desired direction to auto-run. Your"},
    {80, 160, grey, big, "speed depends on your current position and effects. Walking"},
    {80, 170, grey, big, "out of your current zone will enter an adjacent zone."},
    {70, 180, white, big, "Targeting"},
    {80, 190, grey, big, "Use the mouse to select and target visible objects. Living"},
    {80, 200, grey, big, "targets are highlighted in red, items are highlighted in"},
    {80, 210, grey, big, "green, and positions are highlighted in blue. You can select"},
    {80, 220, grey, big, "different objects within a position by slowly clicking that"},
    {80, 230, grey, big, "spot multiple times. Hitting (ENTER) will target yourself."},
    {80, 240, grey, big, "Right clicking deselects any selection you had."},
    {70, 250, white, big, "Interacting"},
    {80, 260, grey, big, "Available interaction options will be shown in dark green at"},
    {80, 270, grey, big, "the bottom of the screen. Many default actions can be performed"},
    {80, 280, grey, big, "by double-clicking a target. Interaction options depend on your"},
    {80, 290, grey, big, "status bar mode, and what you have targeted and/or selected."},
    {70, 300, white, big, "Items (\x8a"
     ") and Effects"},
    {80, 310, grey, big, "You can pick up items by double-clicking them or hitting (G)"},
    {80, 320, grey, big, "in target mode. You may view your inventory by pressing (I)"},
    {80, 330, grey, big, "or view your effects (and their duration) by hitting (E)."},
    {80, 340, grey, big, "Double-clicking a listing will show you its properties."},
    {80, 350, grey, big, "Right clicking will deselect and return to the main list."},
    {80, 360, grey, big, "Only active or worn items will affect you."},
    {70, 370, white, big, "Locator"},
    {80, 380, grey, big, "The locator is your mapping, teleporting and guiding tool. Hit"},
    {80, 390, grey, big, "(U) to update it with your current position. Hit (A) to bookmark"},
    {80, 400, grey, big, "a located position. (P) teleports, and (F) updates with the last"},
    {80, 410, grey, big, "visited friendly town. It costs 40% of your health to teleport."},
    {80, 420, grey, big, "You can't teleport to unknown, occupied or damaging locations."},
    {80, 430, grey, big, "Corpse and quest locations are automatically updated in the"},
    {80, 440, grey, big, "locator when you die, take a quest, or enter a quest zone."},
};

// Here the rows start at 140 and end at 440, 31 lines. The texts are compared character for
// character, spelling and spacing included, so a change of wording on the page has to be made in
// this table too.
const Shown statistics_explained[] = {
    {70, 140, white, big, "HP, AC, and Level"},
    {80, 150, grey, big, "HP stands for Hit Points. When you run out of HP, you die."},
    {80, 160, grey, big, "AC stands for Armor Class. The more AC you have, the less"},
    {80, 170, grey, big, "normal damage you receive. Your level is just a representation"},
    {80, 180, grey, big, "of how long and far you have explored the world."},
    {70, 190, white, big, "Dex, Str, Sta, and Int"},
    {80, 200, grey, big, "Dexterity (Dex) determines how well you dodge attacks and land"},
    {80, 210, grey, big, "your own attacks. Strength (Str) determines how much damage you"},
    {80, 220, grey, big, "do, and it is also useful for destroying terrain. Stamina (Sta)"},
    {80, 230, grey, big, "is directly linked to your maximum amount of HP. Intelligence"},
    {80, 240, grey, big, "(Int) helps you learn skills. You gain strength and dexterity"},
    {80, 250, grey, big, "by fighting; you also gain strength by destroying terrain. You"},
    {80, 260, grey, big, "gain stamina by taking damage. You gain intelligence by talking"},
    {80, 270, grey, big, "with smarter living beings."},
    {70, 280, white, big, "Elemental Damages and Resistances"},
    {80, 290, grey, big, "There are 4 diffent types of elements: fire, poison, cold, and"},
    {80, 300, grey, big, "electric. Each one of these elements has a type of damage and"},
    {80, 310, grey, big, "resistance. Elemental damage bypasses your normal AC, but can"},
    {80, 320, grey, big, "be supressed by elemental resistances."},
    {70, 330, white, big, "Credits"},
    {80, 340, grey, big, "Credits are the currency of 2871. You use credits to make"},
    {80, 350, grey, big, "purchases, and you gain credits by selling items. You do not"},
    {80, 360, grey, big, "lose any credits when you die; credit amounts are stored"},
    {80, 370, grey, big, "electronically. You will get more for your items in zones you"},
    {80, 380, grey, big, "are more friendly with. Any merchandise bot will buy any of"},
    {80, 390, grey, big, "your items by selecting the item, bot, and pressing (F)."},
    {70, 400, white, big, "Others"},
    {80, 410, grey, big, "Eyesight determines how far you see. HP Recovery determines"},
    {80, 420, grey, big, "how much health you gain per second. Some items will also be"},
    {80, 430, grey, big, "able to increase the speed at which you attack and walk."},
    {80, 440, grey, big, "Beware of items that may include negative effects."},
};

// The rows are 9 pixels apart, from 140 to 410, with the two centred lines set off at 430 and 440:
// 33 lines. Neighbouring literals form a single text, so an entry that takes two source lines is
// still one drawn line. Headings are in the big font and the explanations under them in the small
// one.
const Shown skills_explained[] = {
    {40, 140, white, big, "Computer Engineering"},
    {50, 149, grey, small, "USE THIS SKILL TO ASSEMBLE INTEGRATED CIRCUIT KITS WITH A NEARBY SELECTED "
     "WORKBENCH. THE WORKBENCH MUST BE AT OR ABOVE THE LEVEL OF THE KIT."},
    {50, 158, grey, small, "ASSEMBLED INTEGRATED CIRCUITS ARE WORTH MORE THAN "
     "KITS, SO YOU CAN PROFIT FROM THIS SKILL."},
    {40, 167, white, big, "Computer Hacking"},
    {50, 176, grey, small, "YOU CAN HACK CHIPS, CARDS, DISKS AND PROGRAMMED INTEGRATED CIRCUITS WITH A "
     "NEARBY SELECTED TERMINAL. THE TERMINAL MUST BE AT OR ABOVE THE"},
    {50, 185, grey, small, "LEVEL OF THE ITEM. THE ITEM MUST BE AT LEAST LEVEL 2. THE ITEM'S LEVEL WILL "
     "DROP, BUT IT WILL BECOME THE MOST BENEFICIAL ITEM OF THAT LEVEL."},
    {50, 194, grey, small, "HACKED ITEMS ARE USUALLY WORTH VERY MUCH, SO YOU CAN PROFIT FROM THIS SKILL."},
    {40, 203, white, big, "Computer Programming"},
    {50, 212, grey, small, "PROGRAMMING BLANK ASSEMBLED INTEGRATED CIRCUITS GIVES THEM BENEFICIAL EFFECTS. "
     "YOU CAN DO THIS WITH A NEARBY SELECTED TERMINAL. THE TERMINAL"},
    {50, 221, grey, small, "MUST BE AT OR ABOVE THE LEVEL OF THE BLANK ASSEMBLED INTEGRATED CIRCUIT. "
     "PROGRAMMED INTEGRATED CIRCUITS ARE USUALLY WORTH MORE THAN BLANK"},
    {50, 230, grey, small, "INTEGRATED CIRCUITS, SO YOU CAN PROFIT FROM THIS SKILL."},
    {40, 239, white, big, "Construction"},
    {50, 248, grey, small, "USING CONSTRUCTION MATERIALS, YOU CAN BUILD WALLS, FLOORS AND DOORS. ON "
     "FLOORS, YOU CAN BUILD TELEPORTERS, LASER TRAPS AND HEALING PODS."},
    {40, 257, white, big, "Hiding"},
    {50, 266, grey, small, "YOU CAN HIDE BY SELECTING YOUR PLAYER AND HITTING (H). THE HIGHER THE "
     "SKILL LEVEL, THE MORE HIDDEN YOU ARE WHILE STANDING STILL."},
    {40, 275, white, big, "Sneaking"},
    {50, 284, grey, small, "SNEAKING IS MUCH LIKE HIDING, BUT SNEAKING GOES INTO EFFECT WHEN YOU "
     "START MOVING. YOU WILL MOVE SLOWER WHILE SNEAKING."},
    {40, 293, white, big, "Stealing"},
    {50, 302, grey, small, "YOU CAN ATTEMPT TO STEAL FROM AN UNALERTED ALIEN OR HUMAN. JUDGING ON "
     "YOUR SKILL LEVEL, YOU WILL SUCCEED OR UPSET YOUR TARGET."},
    {40, 311, white, big, "Lockpicking"},
    {50, 320, grey, small, "YOU CAN LOCKPICK SELECTED LOCKED DOORS WITH A SELECTED LOCKTOOL. PICKING "
     "A LOCK IN A TOWN WILL NEGATIVELY AFFECT YOUR FACTION."},
    {40, 329, white, big, "Mining"},
    {50, 338, grey, small, "USE THIS SKILL TO FIND VALUABLE GEMS WITHIN SELECTED MINABLE ROCKS. IF YOU "
     "ARE NOT STRONG ENOUGH, YOU COULD TAKE NONLETHAL DAMAGE."},
    {40, 347, white, big, "Night Vision"},
    {50, 356, grey, small, "THIS SKILL HELPS WITH YOUR RANGE OF SIGHT IN DARK LIGHT AT NIGHT AND WITHIN "
     "CAVES. YOU CANNOT LEARN THIS SKILL, ONLY ITEMS CAN AFFECT NIGHT"},
    {50, 365, grey, small, "VISION."},
    {40, 374, white, big, "Swimming"},
    {50, 383, grey, small, "SWIMMING IMPROVES YOUR HIDING, SNEAKING AND SPEED WHILE IN A LIQUID. YOU "
     "CANNOT LEARN THIS SKILL, ONLY ITEMS CAN AFFECT SWIMMING"},
    {40, 392, white, big, "ETU Operation"},
    {50, 401, grey, small, "ETU STANDS FOR EFFECT TRANSFER UNIT. THE HIGHER THIS SKILL, THE BETTER "
     "CHANCE YOU WILL RESIST EVIL ETUS, AND THE BETTER CHANCE YOU WILL"},
    {50, 410, grey, small, "SUCCESSFULLY APPLY HIGHER LEVEL ETUS TO TARGETS. ITEMS HELP "
     "MARGINALLY WITH THIS SKILL, IT IS BEST LEARNED NATURALLY."},
    {320, 430, white, centred, "Skills increase when you fail at them, "
     "depending on your intelligence level."},
    {320, 440, white, centred, "You can view your skill levels by hitting (S)."},
};

// Headings at x 50, text at x 60, rows 130 to 440 in steps of 10: 32 lines.
const Shown questing[] = {
    {50, 130, white, big, "What are Quests?"},
    {60, 140, grey, big, "Quests are tasks you can receive and accomplish for rewards. There"},
    {60, 150, grey, big, "are many different types of quests available, all that will test"},
    {60, 160, grey, big, "your character's abilities."},
    {50, 170, white, big, "How do I Receive a Quest?"},
    {60, 180, grey, big, "In every town, there is a quest building. This building will have"},
    {60, 190, grey, big, "a 'Q' sign. If you are not on a quest already, you can request a"},
    {60, 200, grey, big, "quest from the quest bot inside the quest building by hitting (R)."},
    {60, 210, grey, big, "You cannot receive quests from unfriendly towns."},
    {50, 220, white, big, "What happens after I Receive a Quest?"},
    {60, 230, grey, big, "Your quest information will be updated and displayed on your"},
    {60, 240, grey, big, "status bar under the (Q)uest option. The location of your target"},
    {60, 250, grey, big, "will also be displayed on your (L)ocator. You will be notified and"},
    {60, 260, grey, big, "your locator will be updated if your target happens to be found"},
    {60, 270, grey, big, "underground when entering a quest zone. You can manually update"},
    {60, 280, grey, big, "your locator with real-time quest locations under the (Q)uest option."},
    {50, 290, white, big, "How do I Return an Item?"},
    {60, 300, grey, big, "First, you must get the item. You may be able to simply pick up"},
    {60, 310, grey, big, "the item, or you may have to kill or steal for it. To return the"},
    {60, 320, grey, big, "item, select the item in your inventory, select your quest bot,"},
    {60, 330, grey, big, "and then hit (U) or double-click the quest bot."},
    {50, 340, white, big, "How do I Complete a Quest?"},
    {60, 350, grey, big, "You must return to the quest bot you received the quest from to"},
    {60, 360, grey, big, "complete the quest and receive your reward. Once you have"},
    {60, 370, grey, big, "achieved your quest goal, press (C) to complete your quest with"},
    {60, 380, grey, big, "your selected quest bot. You need an open slot in your inventory"},
    {60, 390, grey, big, "to complete the transaction."},
    {50, 400, white, big, "What about Killing/Detection Limits?"},
    {60, 410, grey, big, "To avoid detection, do not allow aliens or humans other than your"},
    {60, 420, grey, big, "questing target to notice or track you; you may not become detected"},
    {60, 430, grey, big, "if you quickly kill any threats. To satisfy a killing limit, do not"},
    {60, 440, grey, big, "kill any humans or aliens that are not your questing target."},
};

// The shortest of the text pages, 27 lines from 150 to 410.
const Shown grouping[] = {
    {50, 150, white, big, "How do I form a Group?"},
    {60, 160, grey, big, "You can form a group by asking friendly humans and aliens to join"},
    {60, 170, grey, big, "you. First, you must successfully receive a friendly reply by"},
    {60, 180, grey, big, "hailing your target. Then, you can hit (R) to invite your target."},
    {60, 190, grey, big, "There is no limit to how many group members you can have, but it"},
    {60, 200, grey, big, "may grow difficult to manage a huge group. Remember, some will not"},
    {60, 210, grey, big, "want to join your group. Joined and active group members will be"},
    {60, 220, grey, big, "indicated with a green box."},
    {50, 230, white, big, "What can I do with a Group?"},
    {60, 240, grey, big, "Your group members can follow and help you attack your targets."},
    {60, 250, grey, big, "You can tell your group members to stand ground or follow you by"},
    {60, 260, grey, big, "selecting them and hitting (F). Any group members following you"},
    {60, 270, grey, big, "will automatically attack any target you are attacking. Group"},
    {60, 280, grey, big, "members will automatically use their good and bad ETUs as they"},
    {60, 290, grey, big, "see fit. If a member detects you attacking someone in their home"},
    {60, 300, grey, big, "zone, they will leave your group and most likely attack you."},
    {50, 310, white, big, "How do I get my Group to Another Zone?"},
    {60, 320, grey, big, "While you are not attacking anything, stand on a single edge of"},
    {60, 330, grey, big, "your current zone in the direction you want to leave. Following"},
    {60, 340, grey, big, "group members will automatically line up next to you as available"},
    {60, 350, grey, big, "spots allow. When a satisfactory amount are in position, continue"},
    {60, 360, grey, big, "out of your current zone. Those members that were lined up next to"},
    {60, 370, grey, big, "you will move into the next zone by your side."},
    {50, 380, white, big, "How do I get rid of Members?"},
    {60, 390, grey, big, "Select the member you want to get rid of, and hit (D) to (D)isband"},
    {60, 400, grey, big, "them. As with giving orders, you can disband any member at any time"},
    {60, 410, grey, big, "at any distance."},
};

// Lines of one tip are 9 pixels apart, and tips are 13 apart except before the one at 308, which
// has 15. Grey and light alternate from tip to tip, so the colour shows where a tip ends. The two
// centred lines at 440 and 450 are looked up by those rows in the home page test.
const Shown tips[] = {
    {70, 130, grey, big, "- You can use the TAB key to cycle through status bar modes."},
    {70, 143, light, big, "- Waypoints automatically activate themselves as you visit"},
    {70, 152, light, big, "  new towns. Waypoints are in the center of every town."},
    {70, 165, grey, big, "- Friendly hailed aliens and humans will use their available"},
    {70, 174, grey, big, "  beneficial ETUs on you."},
    {70, 187, light, big, "- Each zone has an independent faction rating for every player."},
    {70, 200, grey, big, "- Lockpicking, killing, stealing, and annoying aliens or humans"},
    {70, 209, grey, big, "  within a zone will damage your faction rating for that zone."},
    {70, 222, light, big, "- Completing quests, socializing, using beneficial ETUs on"},
    {70, 231, light, big, "  others, and sacrificing peace crystals within a zone will"},
    {70, 240, light, big, "  improve your faction rating for that zone."},
    {70, 253, grey, big, "- Right-clicking unselects targets, items and effects (depending"},
    {70, 262, grey, big, "  on whether you right-click on the playing field or status bar)"},
    {70, 275, light, big, "- Double-clicking can mine, hail, attack, toggle doors, shop,"},
    {70, 284, light, big, "  apply ETUs, program, assemble, hide, and enter portals; these"},
    {70, 293, light, big, "  actions depend on your current target and status bar mode."},
    {70, 308, grey, big, "- You can purchase reloads for your ETUs from an equipment"},
    {70, 317, grey, big, "  bot by selecting the bot, the ETU, and pressing (O)."},
    {70, 330, light, big, "- You can select a target and item at the same time, some"},
    {70, 339, light, big, "  interaction options depend on a selected target and item."},
    {70, 352, grey, big, "- Night vision automatically toggles itself as needed."},
    {70, 365, light, big, "- You will always be indicated in blue, group members are"},
    {70, 374, light, big, "  green, and attacking enemies are red."},
    {70, 387, grey, big, "- ETU shortcuts can be assigned with F2 to F12 under inventory."},
    {70, 400, light, big, "- Pressing (Z) will toggle slow-motion on and off. This can be"},
    {70, 409, light, big, "  useful during fights and other time-sensitive situations."},
    {70, 422, grey, big, "- Universal targeting shortcuts: (J) targets enemies, (K) targets"},
    {70, 431, grey, big, "  non-enemies, (W) targets groupies and (Y) targets items."},
    {320, 440, light, centred, "Updates and contact information are on the home page of 2871;"},
    {320, 450, light, centred, "the README that comes with the game tells where to find it."},
};

// The expected menu when both switches are on, as SetUp leaves them. The four switch texts must
// stay last: the test of the switches finds them by counting back from the end of the drawn list.
// Some rows are shared, for example y 210 has a section line at x 150 and the ON at x 530.
const Shown menu[] = {
    {130, 160, dark_green, big, "(G)etting Started"},
    {150, 170, white, big, "Includes information on how to navigate and"},
    {150, 180, white, big, "begin interacting with the world."},
    {130, 200, dark_green, big, "(S)tatistics Explained"},
    {150, 210, white, big, "Dexterity? Strength? Fire resistance? Find"},
    {150, 220, white, big, "out what all these things mean here."},
    {130, 240, dark_green, big, "S(K)ills Explained"},
    {150, 250, white, big, "This section reveals all the information"},
    {150, 260, white, big, "about the skills you can learn in 2871."},
    {130, 280, dark_green, big, "(Q)uesting Information"},
    {150, 290, white, big, "You want to be told what to do? Go on a"},
    {150, 300, white, big, "quest. Learn all about questing here."},
    {130, 320, dark_green, big, "G(R)ouping Information"},
    {150, 330, white, big, "Don't be alone in 2871. This section will"},
    {150, 340, white, big, "tell you how to form and manage a group."},
    {130, 360, dark_green, big, "M(I)scellaneous Tips"},
    {150, 370, white, big, "Here you can find random bits of information"},
    {150, 380, white, big, "not covered in the other sections."},
    {130, 400, dark_green, big, "(P)layer Tracking Statistics"},
    {150, 410, white, big, "Just about everything about your player can"},
    {150, 420, white, big, "be viewed here; stats updated continuously!"},
    {530, 200, dark_green, big, "S(O)UND:"},
    {530, 210, green, big, "ON"},
    {530, 220, dark_green, big, "M(U)SIC"},
    {530, 230, green, big, "ON"},
};

// Drawn on the pages but not on the menu, one row above the footer.
const Shown back_to_menu{320, 460, dark_green, centred, "Press (M) to return to the (M)ain Menu"};
const Shown footer{320, 470, dark_green, centred, "Enter an option or press (X) to E(X)it Help"};

// Builds the full list of one page in drawing order: the table, then the way back to the menu if
// the page has one, then the footer. The menu's 25 entries become 26 lines; the 32 of
// getting_started become 34.
std::vector<Shown> with_footer(const Shown* lines, size_t n, bool back) {
  std::vector<Shown> all(lines, lines + n);
  if (back) all.push_back(back_to_menu);
  all.push_back(footer);
  return all;
}

// Compares the recorded texts with the wanted ones, position by position. The record is taken to
// hold the last frame alone: show_page polls more than once, yet the size must match a single
// page.
void expect_lines(const std::vector<Shown>& want) {
  // A fatal check, because the loop indexes the record by the size of want. On a mismatch it
  // leaves this function, though not the test that called it.
  ASSERT_EQ(help_texts_drawn.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const HelpText& got = help_texts_drawn[i];
    const Shown& w = want[i];
    SCOPED_TRACE("line " + std::to_string(i) + ": " + w.text);
    EXPECT_EQ(got.text, w.text);
    EXPECT_EQ(got.x, w.x);
    EXPECT_EQ(got.y, w.y);
    EXPECT_EQ(got.colour, colour_value(w.colour));
    EXPECT_EQ(got.centred, w.face == centred);
    // Centred lines fall on the font2871 side here; only small asks for the other font.
    EXPECT_EQ(got.font, w.face == small ? smallfont : font2871);
  }
}

// The common ground of the help tests: a player in an open zone, known values in the globals that
// help reads or changes, and one visit. A test drives it by hand, frame by frame, with open_help,
// poll and close_help; show_page bundles the steps up to a drawn page.
class HelpScreens : public HeadlessTest {
 protected:
  std::unique_ptr<ZONE> zone;
  // The state of one stay in help. A non-null saved_screen means that it still has to be closed,
  // so close it before assigning a fresh HelpVisit, or the saved picture is lost.
  HelpVisit visit;

  void SetUp() override {
    HeadlessTest::SetUp();
    // Without the datafile the fonts and tunes the tests compare against are not there, so nothing
    // further is set up.
    ASSERT_TRUE(datafile_loaded());
    // The library declares key as volatile, which memset does not accept, hence the cast. The
    // array has KEY_MAX entries of one byte.
    memset(const_cast<char*>(key), 0, KEY_MAX);
    // Clears the latches that make a held key act once. One left set by an earlier test would
    // swallow the first press in this one.
    for (bool& d : downkey) d = false;
    reset_playfield_state();
    zone = make_open_zone();
    player = put_actor(zone.get(), 40, 25, "Ria");
    // Opening help adds the ticks from begin_age_ticks to the player's age to his play time. With
    // both at zero it adds nothing, so a play_ticks value set by a test reaches the statistics
    // unchanged.
    begin_age_ticks = 0;
    // Ticks per second. The tests multiply seconds by it to get play_ticks, and the play time
    // tests put in their own rate after this.
    RRATE = 60;
    text_background = 0;
    option_sndfx = option_music = true;
    fight_music_playing = false;
    // The tune that should come back when the music is switched on again. It is a particular entry
    // of music_neutral so that the music test can recognise it.
    previous_music = music_neutral[1];
    last_music_call = nullptr;
    in_help = false;
  }

  void TearDown() override {
    // Only for tests that end with help still open. After close_help the pointer is null, so a
    // visit that was already closed is not closed twice.
    if (visit.saved_screen) close_help(visit);
    memset(const_cast<char*>(key), 0, KEY_MAX);
    in_help = false;
    // The switch tests may end with an option off, and these globals outlive the fixture.
    option_sndfx = option_music = true;
    fight_music_playing = false;
    previous_music = nullptr;
    last_music_call = nullptr;
    zone.reset();   // lets go of the player standing in it, but a zone never frees him
    delete player;
    player = nullptr;
    reset_playfield_state();
    HeadlessTest::TearDown();
  }

  // One frame with exactly these keys down.
  void poll(std::initializer_list<int> keys = {}) {
    // Starts from no key at all, so a key counts as held over two frames only if both calls name
    // it. A call without arguments is a frame with everything released, which is also what frees
    // the latch of the switches.
    memset(const_cast<char*>(key), 0, KEY_MAX);
    for (int k : keys) key[k] = 1;
    help_poll(visit);
  }

  // Opens help and goes to a page with its key; the page is drawn in the
  // frame after the key.
  void show_page(int page_key) {
    // Help opens on the menu, and page keys work only there, so the visit must be a fresh one or
    // one standing on the menu.
    open_help(visit);
    poll();
    // Zero stands for staying on the menu, in which case just the two empty frames run.
    if (page_key) poll({page_key});
    poll();
  }

  // Gives the first text recorded in row y. Where a row holds two texts, as on the menu, the one
  // drawn earlier wins.
  std::string drawn_at(int y) {
    for (const HelpText& t : help_texts_drawn)
      if (t.y == y) return t.text;
    // A row without text gives an empty string, so a test that only checks what a line does not
    // contain must also check that it is not empty.
    return "";
  }
};

// ---- The pages ----------------------------------------------------------------

struct PageCase {
  // Becomes the last part of the test's name, so it has to be unique in the list and made of
  // letters, digits or underscores.
  const char* name;
  // The key pressed on the menu, or 0 for the menu itself.
  int key;
  int page;
  // The complete expected frame, footer included.
  std::vector<Shown> lines;
};

// GoogleTest finds this by the parameter's type and prints the name in its messages; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class HelpPageText : public HelpScreens, public ::testing::WithParamInterface<PageCase> {};

// One run for each page in the list below. The page number is checked besides the lines, which
// tells a key that led to the wrong page from a page with wrong text.
TEST_P(HelpPageText, ThePageKeyShowsEveryLineAsWritten) {
  const PageCase& c = GetParam();
  show_page(c.key);
  EXPECT_EQ(visit.page, c.page);
  expect_lines(c.lines);
}

// A macro because sizeof needs the array itself; passed to an ordinary function as a pointer, the
// table would lose its length. The final true adds the line that leads back to the menu.
#define PAGE(lines) with_footer(lines, sizeof(lines) / sizeof(lines[0]), true)

// The menu is written out because it goes without the line back to itself. The player statistics
// are absent, since their text depends on the player's values; they have tests of their own
// further down.
INSTANTIATE_TEST_SUITE_P(
    Pages, HelpPageText,
    ::testing::Values(PageCase{"Menu", 0, help_menu, with_footer(menu, sizeof menu / sizeof menu[0], false)},
                      PageCase{"GettingStarted", KEY_G, help_getting_started, PAGE(getting_started)},
                      PageCase{"StatisticsExplained", KEY_S, help_statistics_explained, PAGE(statistics_explained)},
                      PageCase{"SkillsExplained", KEY_K, help_skills_explained, PAGE(skills_explained)},
                      PageCase{"Questing", KEY_Q, help_questing, PAGE(questing)},
                      PageCase{"Grouping", KEY_R, help_grouping, PAGE(grouping)},
                      PageCase{"Tips", KEY_I, help_tips, PAGE(tips)}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// Counts written as plain numbers, independent of the tables: a line dropped from a page and from
// its table alike would pass the comparison of texts but not this.
TEST_F(HelpScreens, TheLineCountsOfThePages) {
  // With the "Press (M)" line, without the footer.
  struct Count { int key; size_t lines; };
  // For example KEY_G: 32 lines in its table and the line back to the menu make 33, and the
  // footer, which is the 34th text drawn, is taken off below.
  for (Count c : {Count{KEY_G, 33}, Count{KEY_S, 32}, Count{KEY_K, 34}, Count{KEY_Q, 33}, Count{KEY_R, 28},
                  Count{KEY_I, 31}}) {
    visit = HelpVisit();
    show_page(c.key);
    EXPECT_EQ(help_texts_drawn.size() - 1, c.lines) << c.key;
    // Has to happen before the next turn overwrites visit, which holds the saved screen.
    close_help(visit);
  }
}

// The two lines are found by their rows, 440 and 450, on the tips page.
TEST_F(HelpScreens, TheHomePageLinesNameOnlyTheGame) {
  show_page(KEY_I);
  std::string first = drawn_at(440), second = drawn_at(450);
  // A missing line comes back as an empty string, which would pass the length limit and the three
  // searches below.
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(second.empty());
  for (const std::string& line : {first, second}) {
    EXPECT_LE(line.size(), 78u) << line;  // fits the screen in the game font
    EXPECT_EQ(line.find("http"), std::string::npos) << line;
    EXPECT_EQ(line.find("www"), std::string::npos) << line;
    EXPECT_EQ(line.find('@'), std::string::npos) << line;
  }
}

// Covers both directions: a percent sign in fixed text shows once, and one that comes from data
// stays as it is. Read as a format, the "% o" inside "40% of" would count as a conversion.
TEST_F(HelpScreens, PercentSignsShowOnceAndValuesAreNeverReadAsFormats) {
  show_page(KEY_G);
  EXPECT_EQ(drawn_at(410), "visited friendly town. It costs 40% of your health to teleport.");
  EXPECT_EQ(drawn_at(300), "Items (\x8a) and Effects");
  close_help(visit);

  // Eight characters full of conversions. They stand right-aligned in the 11 columns after the
  // colon, hence three spaces before them. Taken as a format, %d and %s would fetch arguments
  // nobody passed, and %n would write to memory.
  player->name = "50%d%s%n";
  // One success and no failure give 100.0%, so a percent sign belonging to the statistics line
  // itself is checked in the same frame.
  player->builds = 1;
  // Back to the menu state, since KEY_P does nothing on a page.
  visit = HelpVisit();
  show_page(KEY_P);
  EXPECT_EQ(drawn_at(140), "Player's name:   50%d%s%n                    Player's Level: 1");
  EXPECT_EQ(drawn_at(270), "Builds:       1  Failed Builds:       0  Efficiency: 100.0%");
}

// The screen's row of pixels at y holds exactly `text` printed at x.
void expect_screen_row(int x, int y, int colour, const std::string& text) {
  // The expected picture of the row: the same text, font and x on a cleared strip the height of
  // the row. The whole width is compared, so stray pixels beside the text count as differences
  // too. Raw pixel values are compared, which needs the strip and the screen to have the same
  // colour depth.
  BITMAP* want = create_bitmap(640, 8);
  clear_to_color(want, 0);
  // textout_ex prints the string as it stands, whereas the textprintf family would interpret
  // percent signs. That is what makes this strip a fit reference.
  textout_ex(want, font2871, text.c_str(), x, 0, colour, 0);
  int differ = 0;
  for (int px = 0; px < 640; ++px)
    for (int py = 0; py < 8; ++py) differ += getpixel(screen, px, y + py) != getpixel(want, px, py);
  // Checked once on the sum, so a wrong row gives one failure with its text instead of up to 640
  // times 8, or 5120.
  EXPECT_EQ(differ, 0) << text;
  destroy_bitmap(want);
}

// The recorded texts say what was meant to be drawn; this looks at the pixels that arrive, where
// another pass through a format would show.
TEST_F(HelpScreens, PercentSignsReachTheScreenAsWritten) {
  show_page(KEY_G);
  expect_screen_row(80, 410, C_Grey, "visited friendly town. It costs 40% of your health to teleport.");
  close_help(visit);
  // Read as a format, "9%%" would shrink to "9%" and move within its 11 columns.
  player->name = "9%%";
  visit = HelpVisit();
  show_page(KEY_P);
  expect_screen_row(60, 140, C_Grey, "Player's name:        9%%                    Player's Level: 1");
}

TEST_F(HelpScreens, ThePagesReachTheScreen) {
  clear_to_color(screen, makecol(1, 2, 3));
  open_help(visit);
  poll();
  // The title, "HELP" stretched over the top of the screen in its own colour.
  int title = 0;
  // The area of the stretched title, 560 by 109 pixels. The test asks for a lower bound and not an
  // exact count, so it does not depend on how the stretching rounds the letters.
  for (int x = 50; x < 610; ++x)
    for (int y = 20; y < 129; ++y) title += getpixel(screen, x, y) == colour565(25, 35, 8);
  EXPECT_GT(title, 1000);
  // The footer in dark green, and the rest of the page area cleared.
  int footer_pixels = 0;
  // The footer is centred on 320, so a band around the middle holds it; 470 to 477 are its eight
  // rows.
  for (int x = 140; x < 500; ++x)
    for (int y = 470; y < 478; ++y) footer_pixels += getpixel(screen, x, y) == C_Dark_Green;
  EXPECT_GT(footer_pixels, 100);
  EXPECT_EQ(getpixel(screen, 5, 300), 0);
  // The ON of the sound switch in green.
  int on = 0;
  // Two characters of 8 pixels from x 530. The label above it is in dark green, which is another
  // colour, so it could not be mistaken for the state.
  for (int x = 530; x < 546; ++x)
    for (int y = 210; y < 218; ++y) on += getpixel(screen, x, y) == C_Green;
  EXPECT_GT(on, 5);
}

TEST_F(HelpScreens, LeavingPutsTheScreenBackExactly) {
  // A pattern in which neighbours differ, by 7 across and by 13 down. A picture put back shifted
  // by one column or row would therefore differ. The largest value is 639 * 7 + 479 * 13 = 10700,
  // which fits 16 bits.
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 480; ++y) putpixel(screen, x, y, (x * 7 + y * 13) & 0xffff);
  BITMAP* before = create_bitmap(640, 480);
  // The copy is taken from the screen after the pattern is in place, so both sides of the later
  // comparison went through the same pixel format.
  blit(screen, before, 0, 0, 0, 0, 640, 480);
  open_help(visit);
  poll();
  poll({KEY_P});
  poll();
  // X only ends the stay by clearing in_help. The picture comes back in close_help, which the
  // caller has to run afterwards.
  poll({KEY_X});
  EXPECT_FALSE(in_help);
  close_help(visit);
  // Tells TearDown that nothing is left to close.
  EXPECT_EQ(visit.saved_screen, nullptr);
  int differ = 0;
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 480; ++y) differ += getpixel(screen, x, y) != getpixel(before, x, y);
  EXPECT_EQ(differ, 0);
  destroy_bitmap(before);
}

// ---- Keys ---------------------------------------------------------------------

TEST_F(HelpScreens, PageKeysWorkOnlyOnTheMenu) {
  show_page(KEY_K);
  // O and U are among the keys, so the options checked after the loop show that the switches are
  // dead on a page as well.
  for (int k : {KEY_G, KEY_S, KEY_K, KEY_Q, KEY_R, KEY_I, KEY_P, KEY_O, KEY_U}) {
    poll({k});
    // A frame with the key released, so each key in the list arrives as a new press.
    poll();
    EXPECT_EQ(visit.page, help_skills_explained) << k;
  }
  EXPECT_TRUE(option_sndfx);
  EXPECT_TRUE(option_music);
  // Back on the menu the keys work again in the very next frame, and X then leaves straight from a
  // page.
  poll({KEY_M});
  EXPECT_EQ(visit.page, help_menu);
  poll({KEY_Q});
  EXPECT_EQ(visit.page, help_questing);
  EXPECT_TRUE(in_help);
  poll({KEY_X});
  EXPECT_FALSE(in_help);
}

TEST_F(HelpScreens, TheFirstPageKeyDownActs) {
  open_help(visit);
  // G wins because help looks at it before P. The order of the arguments means nothing: poll just
  // marks both as down.
  poll({KEY_P, KEY_G});
  EXPECT_EQ(visit.page, help_getting_started);
  poll({KEY_M, KEY_S});  // back to the menu, whose keys then act in the same frame
  EXPECT_EQ(visit.page, help_statistics_explained);
}

TEST_F(HelpScreens, XWithAPageKeyOnTheMenuLeaves) {
  open_help(visit);
  // With both down, leaving takes precedence: in_help must be false whatever the page key does.
  poll({KEY_X, KEY_G});
  EXPECT_FALSE(in_help);
}

TEST_F(HelpScreens, SoundAndMusicToggleOncePerPress) {
  // Pointers to the two globals, so one loop can test each switch and also see that the other
  // option stays untouched.
  struct Case { int key; bool* option; bool* other; };
  for (Case c : {Case{KEY_O, &option_sndfx, &option_music}, Case{KEY_U, &option_music, &option_sndfx}}) {
    visit = HelpVisit();
    open_help(visit);
    for (int i = 0; i < 5; ++i) poll({c.key});
    EXPECT_FALSE(*c.option) << c.key;
    EXPECT_TRUE(*c.other) << c.key;
    poll();
    poll({c.key});
    EXPECT_TRUE(*c.option) << c.key;
    // A second frame with the key still held. If the option changed per frame instead of per
    // press, it would be off again here.
    poll({c.key});
    EXPECT_TRUE(*c.option) << c.key;
    poll();  // released: the latch is shared, so the next case starts clear
    close_help(visit);
  }
  // Both together: O first, and holding them toggles nothing more.
  visit = HelpVisit();
  open_help(visit);
  poll({KEY_O, KEY_U});
  // O is up now but U is still down. The two share one latch, so it has not been released and U
  // cannot take its turn.
  poll({KEY_U});
  EXPECT_FALSE(option_sndfx);
  EXPECT_TRUE(option_music);
}

TEST_F(HelpScreens, ASwitchShowsItsNewState) {
  open_help(visit);
  poll();
  poll({KEY_O});
  // The key acts in one frame and the new state is read from the frame after it, as with the
  // pages. Being empty, this frame also releases the latch for the U press below.
  poll();
  // The switches come last before the footer: sound, its state, music, its state.
  const size_t n = help_texts_drawn.size();
  // Keeps n - 4 from wrapping round, as size_t has no negative values.
  ASSERT_GE(n, 5u);
  EXPECT_EQ(help_texts_drawn[n - 4].text, "OFF");
  EXPECT_EQ(help_texts_drawn[n - 4].colour, C_Red);
  EXPECT_EQ(help_texts_drawn[n - 2].text, "ON");
  poll({KEY_U});
  poll();
  // n still fits: a switch changes the wording and colour of its state, not the number of lines.
  // With 26 texts on the menu, n - 2 is entry 24.
  EXPECT_EQ(help_texts_drawn[n - 2].text, "OFF");
  EXPECT_EQ(help_texts_drawn[n - 2].colour, C_Red);
  EXPECT_EQ(help_texts_drawn[n - 2].y, 230);
}

TEST_F(HelpScreens, MusicOffSilencesTheFightAndOnResumesTheZoneTune) {
  // As if a fight tune were playing when help opens. Switching off must clear this flag too, so
  // that switching on falls back to previous_music and not to the fight.
  fight_music_playing = true;
  last_music_call = music_fight[0];
  open_help(visit);
  poll({KEY_U});
  EXPECT_FALSE(option_music);
  EXPECT_EQ(last_music_call, nullptr);
  EXPECT_FALSE(fight_music_playing);
  // Releases the latch, otherwise the second press would count as the first one still held.
  poll();
  poll({KEY_U});
  EXPECT_TRUE(option_music);
  EXPECT_EQ(last_music_call, music_neutral[1]);
  EXPECT_FALSE(fight_music_playing);
}

TEST_F(HelpScreens, SwitchingAwayEndsTheVisitAndLeavesTheQuittingToTheMainLoop) {
  play_begun = true;
  game_playing = true;
  open_help(visit);
  poll();
  // Ends help and the game by flags alone and returns. The exit check below runs in a child
  // process: code 7 appears only if both further calls returned too, and a call that ended the
  // process itself would give another result or message.
  force_quit();
  EXPECT_FALSE(in_help);
  EXPECT_FALSE(game_playing);
  // The library may call back more than once; no call may end the process
  // before the main loop's Quit has saved.
  EXPECT_EXIT(
      {
        force_quit();
        force_quit();
        exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  close_help(visit);
  // The test set this global itself, so it puts it back for those that follow.
  play_begun = false;
}

// ---- The game stands still ------------------------------------------------------

TEST_F(HelpScreens, OpeningAccountsThePlayTimeAndNothingMovesWhileOpen) {
  ACTOR* npc = put_actor(zone.get(), 10, 10);
  // The stretch since the last accounting is 500 - 200 = 300 ticks, so play_ticks goes from 1000
  // to 1300. begin_age_ticks then moves up to 500, so the same stretch is not added again later.
  player->age_ticks = 500;
  player->play_ticks = 1000;
  begin_age_ticks = 200;
  add_message("A LINE", 0xffff);
  // Read before help opens, to be compared after the 200 frames.
  const int message_timer = msg[0].timer;
  open_help(visit);
  EXPECT_TRUE(in_help);
  EXPECT_EQ(player->play_ticks, 1300);
  EXPECT_EQ(begin_age_ticks, 500);
  // Frames pass with the game's own keys held: walking, slow motion, a quick
  // ETU, targeting.
  for (int i = 0; i < 200; ++i) {
    // The counter runs on as it would in the game, so anything in help that depended on it would
    // get its chance to act.
    frame_counter = frame_counter + 1;
    // None of these four is a key of the help menu, so the visit stays where it is.
    poll({KEY_UP, KEY_Z, KEY_F2, KEY_J});
  }
  EXPECT_EQ(player->age_ticks, 500);
  EXPECT_EQ(player->play_ticks, 1300);
  EXPECT_EQ(player->x, 40);
  EXPECT_EQ(player->y, 25);
  EXPECT_EQ(npc->age_ticks, 0);
  EXPECT_FALSE(slow_motion);
  EXPECT_EQ(targetting_what, 0);
  EXPECT_EQ(msg[0].timer, message_timer);
  // The other actor still stands on his square, the first thing there, besides not having aged.
  EXPECT_EQ(zone->pos[10][10].things[0].actor, npc);
}

// ---- The statistics -------------------------------------------------------------

void expect_statistics(const std::vector<std::string>& want) {
  // The lines in their rows, then the two footer lines.
  ASSERT_EQ(help_texts_drawn.size(), want.size() + 2);
  // The row of each statistics line by index, 23 in all. A list handed in must not be longer, as
  // it is indexed along with these.
  const int rows[] = {140, 160, 170, 180, 190, 200, 220, 230, 240, 250, 260,
                      270, 280, 290, 300, 310, 320, 330, 340, 360, 380, 400, 420};
  for (size_t i = 0; i < want.size(); ++i) {
    const HelpText& t = help_texts_drawn[i];
    EXPECT_EQ(t.text, want[i]);
    EXPECT_EQ(t.y, rows[i]) << want[i];
    // The text at 180 continues the one above it. "New Zones" begins after 43 characters of 8
    // pixels, and 60 + 43 * 8 = 404 puts "Explored" right beneath it.
    EXPECT_EQ(t.x, rows[i] == 180 ? 404 : 60) << want[i];
  }
}

TEST_F(HelpScreens, StatisticsOfAVeteran) {
  ACTOR* p = player;
  p->name = "Ria";
  p->level = 12;
  // Two days, 5 hours, 7 minutes and 30 seconds at 60 ticks a second. The seconds are dropped,
  // which leaves 53 hours and 7 minutes, about 53.12 hours, for the hourly rates.
  p->play_ticks = 60 * (2 * 86400 + 5 * 3600 + 7 * 60 + 30);
  p->sessions = 3;
  zone->zone_x = 50001;
  zone->zone_y = 49999;
  p->explored = 9;
  // 1062.5 over 53.12 hours rounds to 20.0 an hour; the 531 spent come to 9.997 and show as 10.0.
  // The 106 kills give 2.0 in the same way.
  p->credits_earned = 1062.5f;
  p->credits_spent = 531.0f;
  p->kills = 106;
  p->annoys = 40;
  p->deaths = 7;
  p->grouped = 12;
  // Quests reckon differently from the skills below: failures are taken off the count, (4 - 1) / 4
  // = 75.0%.
  p->quests = 4;
  p->failed_quests = 1;
  p->builds = 3;
  // For the skills the successes are divided by the attempts, 1 / (1 + 3) = 25.0%. Programs stay
  // at zero for both and show 100.0%.
  p->assembles = 1;
  p->failed_assembles = 3;
  p->hacks = p->failed_hacks = 2;
  p->picks = 9;
  p->failed_picks = 1;
  p->mines = p->failed_mines = 5;
  p->steals = 7;
  p->failed_steals = 2;
  // The ratio of recharges to uses may pass one hundred: 6 / 4 = 150.0%.
  p->etus_used = 4;
  p->etus_recharged = 6;
  p->strength = 10;
  p->stamina = 7;
  p->intelligence = 0.2f;  // shown at least 1
  p->dexterity = 3.6f;
  // The delay of 20 that the newcomer shows, times 1.5, less the worn item's movement of 4, gives
  // 26.0.
  zone->pos[40][25].walk_cost = 1.5f;
  p->attack_delay = 120;
  // The damages add up to 5 + 2 + 0 + 1.4, shown as 8. Counting the negative poison damage in full
  // would show 5.
  p->damage = 5;
  p->fire_damage = 2;
  p->poison_damage = -3;  // counts as 0
  p->electrical_damage = 1.4f;
  p->ac = 3;
  p->fire_resistance = 2;
  p->cold_resistance = 1;
  // 2 + 1 + 1 + 3 = 7. Each resistance counts as at least 1, which is why the newcomer, with none
  // set, shows 4.
  p->poison_resistance = 0.5f;  // counts as 1
  p->electrical_resistance = 3;
  p->hp = 20.4f;
  p->hp_recovery = 0.5f;
  // An active item, so its values are added to the player's own: strength 10 + 2.4 is shown as 12,
  // the attack delay 120 - 30 as 90.0, AC 3 + 1.3 as 4.3 and recovery 0.5 + 0.3 as 0.8.
  ITEM* worn = give_item(p, 2, true, "WORN");
  worn->strength = 2.4f;
  worn->hp = 5;
  worn->movement = 4;
  worn->attack_speed = 30;
  worn->eyesight = 2;
  worn->ac = 1.3f;
  worn->hp_recovery = 0.3f;
  ITEM* carried = give_item(p, 3, false, "CARRIED");  // not active: counts for nothing
  // Large enough to be noticed if it were counted: strength would show 62 and recovery 9.8.
  carried->strength = 50;
  carried->hp_recovery = 9;

  show_page(KEY_P);
  expect_statistics({
      "Player's name:        Ria                    Player's Level: 12",
      "Playing Time: [  2]Days [ 5]Hours [ 7]Minutes  Sessions: 3",
      "Current Zone: [X:50001][Y:49999][Z:50000]  New Zones",
      "Explored: 9",
      "Credits Earned:  1062.5  Spent: 531.0",
      "  Earned/Hour:     20.0  Spent/Hour: 10.0",
      "Kills:      106  Kills/Hour:        2.0",
      "Annoys:      40  Annoys/Hour:       0.8",
      "Deaths:       7  Deaths/Hour:       0.1",
      "Grouped:     12  Grouped/Hour:      0.2",
      "Quests:       4  Failed Quests:       1  Efficiency: 75.0%",
      "Builds:       3  Failed Builds:       0  Efficiency: 100.0%",
      "Assembles:    1  Failed Assembles:    3  Efficiency: 25.0%",
      "Hacks:        2  Failed Hacks:        2  Efficiency: 50.0%",
      "Picks:        9  Failed Picks:        1  Efficiency: 90.0%",
      "Programs:     0  Failed Programs:     0  Efficiency: 100.0%",
      "Mines:        5  Failed Mines:        5  Efficiency: 50.0%",
      "Steals:       7  Failed Steals:       2  Efficiency: 77.8%",
      "ETUs Used:    4  ETUs Recharged:      6  Charged/Used: 150.0%",
      "Strength[12]  Stamina[7]  Intelligence[1]  Dexterity[4]",
      "Walking Delay[26.0]  Attack Delay[90.0]  Eyesight[16]",
      "Total Damage[8]  AC[4.3]  Total Resists[7]",
      "HP: Max[35]  Current[20]  Recovery[0.8]",
  });
  // The rows at 170 and 180 share grey because they form one statement; the rest of these eight
  // alternate.
  const int colours[] = {C_Grey, C_Light_Grey, C_Grey, C_Grey, C_Light_Grey, C_Grey, C_Light_Grey, C_Grey};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(help_texts_drawn[i].colour, colours[i]) << i;
  EXPECT_EQ(help_texts_drawn[22].colour, C_Light_Grey);
}

TEST_F(HelpScreens, StatisticsOfANewcomer) {
  player->name = "DEFAULT";
  // Half a minute shows as 0 minutes, yet the rates use at least one minute: 3 kills in a sixtieth
  // of an hour make 180.0. With the true 30 seconds it would be 360.
  player->play_ticks = 60 * 30;
  player->sessions = 1;
  player->kills = 3;
  player->hp_recovery = -0.5f;  // shown as it is
  // With nothing done, the skills show 100.0% but quests and recharges 0.0%, since their counts of
  // quests and uses are themselves the divisors.
  show_page(KEY_P);
  expect_statistics({
      "Player's name:    DEFAULT                    Player's Level: 1",
      "Playing Time: [  0]Days [ 0]Hours [ 0]Minutes  Sessions: 1",
      "Current Zone: [X:50000][Y:50000][Z:50000]  New Zones",
      "Explored: 0",
      "Credits Earned:     0.0  Spent: 0.0",
      "  Earned/Hour:      0.0  Spent/Hour: 0.0",
      "Kills:        3  Kills/Hour:      180.0",
      "Annoys:       0  Annoys/Hour:       0.0",
      "Deaths:       0  Deaths/Hour:       0.0",
      "Grouped:      0  Grouped/Hour:      0.0",
      "Quests:       0  Failed Quests:       0  Efficiency: 0.0%",
      "Builds:       0  Failed Builds:       0  Efficiency: 100.0%",
      "Assembles:    0  Failed Assembles:    0  Efficiency: 100.0%",
      "Hacks:        0  Failed Hacks:        0  Efficiency: 100.0%",
      "Picks:        0  Failed Picks:        0  Efficiency: 100.0%",
      "Programs:     0  Failed Programs:     0  Efficiency: 100.0%",
      "Mines:        0  Failed Mines:        0  Efficiency: 100.0%",
      "Steals:       0  Failed Steals:       0  Efficiency: 100.0%",
      "ETUs Used:    0  ETUs Recharged:      0  Charged/Used: 0.0%",
      "Strength[1]  Stamina[1]  Intelligence[1]  Dexterity[1]",
      "Walking Delay[20.0]  Attack Delay[120.0]  Eyesight[14]",
      "Total Damage[0]  AC[1.0]  Total Resists[4]",
      "HP: Max[4]  Current[1]  Recovery[-0.5]",
  });
}

// The play time and the rate it gives: days by whole days, the rest floored.
struct TimeCase {
  const char* name;
  // Ticks per second for this case.
  int rrate;
  // The play time before conversion; the product with rrate has to fit an int. The longest case
  // has 8722800 seconds at 75, or 654210000 ticks.
  int seconds;
  const char* time_line;
  const char* kills_line;  // three kills
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

// A class of its own because a parameterised test takes one parameter type, and this one differs
// from that of the pages.
class HelpPlayTime : public HelpScreens, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(HelpPlayTime, DaysHoursMinutesAndTheRate) {
  const TimeCase& c = GetParam();
  // Replaces the 60 from SetUp, and must be set before the page is drawn, since the same rate
  // turns the ticks back into time.
  RRATE = c.rrate;
  player->play_ticks = c.rrate * c.seconds;
  player->kills = 3;
  show_page(KEY_P);
  EXPECT_EQ(drawn_at(160), c.time_line);
  EXPECT_EQ(drawn_at(220), c.kills_line);
}

// The cases sit at the edges of the rounding. At 3599 seconds only 59 whole minutes count, so 3
// kills give 3 * 60 / 59 = 3.05, shown as 3.1, where the exact seconds would give 3.0. No time and
// one minute give the same 180.0. A hundred days need all three places of the day field, and there
// the rate falls to 0.0.
INSTANTIATE_TEST_SUITE_P(
    Times, HelpPlayTime,
    ::testing::Values(
        TimeCase{"Nothing", 60, 0, "Playing Time: [  0]Days [ 0]Hours [ 0]Minutes  Sessions: 0",
                 "Kills:        3  Kills/Hour:      180.0"},
        TimeCase{"OneMinute", 60, 60, "Playing Time: [  0]Days [ 0]Hours [ 1]Minutes  Sessions: 0",
                 "Kills:        3  Kills/Hour:      180.0"},
        TimeCase{"OneHourExactly", 60, 3600, "Playing Time: [  0]Days [ 1]Hours [ 0]Minutes  Sessions: 0",
                 "Kills:        3  Kills/Hour:        3.0"},
        TimeCase{"AlmostAnHour", 60, 3599, "Playing Time: [  0]Days [ 0]Hours [59]Minutes  Sessions: 0",
                 "Kills:        3  Kills/Hour:        3.1"},
        TimeCase{"ADayAndALittle", 60, 86400 + 59 * 60 + 59,
                 "Playing Time: [  1]Days [ 0]Hours [59]Minutes  Sessions: 0", "Kills:        3  Kills/Hour:        0.1"},
        TimeCase{"AHundredDaysAtSeventyFive", 75, 100 * 86400 + 23 * 3600,
                 "Playing Time: [100]Days [23]Hours [ 0]Minutes  Sessions: 0", "Kills:        3  Kills/Hour:        0.0"}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

}  // namespace
