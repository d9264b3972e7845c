/*
 * Shows the help screens straight on the visible screen while the rest of the main loop waits.
 * help_screens runs a visit: open_help saves the screen and paints the title, help_poll draws the
 * current page when asked and then reads the keys, and close_help puts the saved screen back. The
 * page and the redraw flag travel in a HelpVisit, while in_help, which a quit signal or force_quit
 * can also clear, keeps the loop going. Six pages are tables of lines printed by one routine; the
 * menu and the player's statistics have drawing code of their own.
 */
#include "shell/help.h"

#include <allegro.h>
#include <cmath>
#include <string>

#include "media/input.h"
#include "media/platform.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/world.h"
#include "model/zone.h"
#include "shell/game.h"
#include "statusbar/command_rules.h"

// The lines of the page now on the screen, in the order they were printed: draw_page empties the
// list and print_help_text adds to it. The big HELP title is painted without print_help_text and
// so is not in it.
std::vector<HelpText> help_texts_drawn;

namespace {

const int latch_help_option = 28;  // O and U, once per press
const int white = 0xffff;
const int SCREEN_WIDTH = 640;  // the screen kept while help is open
const int SCREEN_HEIGHT = 480;

// The two lines at the foot of the tips that point to where the game is kept.
constexpr const char* home_page_line_1 = "Updates and contact information are on the home page of 2871;";
// These two lines are printed by look 2 of the tips, centred at rows 440 and 450, just above the
// footer at 460.
constexpr const char* home_page_line_2 = "the README that comes with the game tells where to find it.";

// ---- Printing ---------------------------------------------------------------

// Every line goes through here: it is printed as finished text, never read as
// a format again, and recorded.
void print_help_text(FONT* font, int x, int y, int colour, const std::string& text, bool centred = false) {
  // For a centred line x is the middle of the text, otherwise its left edge. The _ex calls take
  // the text as it is, so a percent sign left by an earlier formatting step, or one in a player's
  // name, is shown and not interpreted.
  if (centred) textout_centre_ex(screen, font, text.c_str(), x, y, colour, text_background);
  else textout_ex(screen, font, text.c_str(), x, y, colour, text_background);
  // The record keeps the finished text along with the place, font and colour it was really drawn
  // with, so it must be made here, after any formatting by the caller.
  help_texts_drawn.push_back(HelpText{x, y, centred, font, colour, text});
}

// ---- The pages of text --------------------------------------------------------

// How a page prints a kind of line.
struct Look {
  // Left edge in pixels, or the middle of the line when centred is set: 320 is the middle of the
  // 640 wide screen.
  int x;
  bool centred;
  // The address of the font variable, not the font itself: the variable is read when a line is
  // drawn, so a table set up before the fonts are loaded still prints with the loaded font.
  FONT** font;
  // A pointer for the same reason as the font: the C_ colours are variables, and their value at
  // the time of drawing is what counts.
  const int* colour;
};

// One line of a page: its row, its look (an index into the page's looks: 0
// the headings, or on the tips the grey ones; 1 the text, or the light grey
// tips; 2 the centred lines) and its format. The formats are printf formats: "%%" shows one percent sign, and
// the one "%c" is the item glyph.
struct HelpLine {
  // Pixel row on the screen. draw_page clears from row 129 down and prints its footer at 460 and
  // 470, so the lines of a page belong between 130 and 450.
  int y;
  int look;
  // Formatted with the item glyph as its single argument, so a line may hold one "%c" or none, but
  // no other conversion. A plain percent sign must be doubled.
  const char* format;
};

// Rows are 10 pixels apart, from 130 to 440. This table holds the "%c" for the item glyph, in the
// heading of row 300, and a doubled percent sign: "40%%" in row 410 appears as "40%".
const HelpLine getting_started_lines[] = {
    {130, 0, "Walking and Exploring"},
    {140, 1, "Use the arrow keys to move your character. For long distances,"},
    {150, 1, "you can double-tap your desired direction to auto-run. Your"},
    {160, 1, "speed depends on your current position and effects. Walking"},
    {170, 1, "out of your current zone will enter an adjacent zone."},
    {180, 0, "Targeting"},
    {190, 1, "Use the mouse to select and target visible objects. Living"},
    {200, 1, "targets are highlighted in red, items are highlighted in"},
    {210, 1, "green, and positions are highlighted in blue. You can select"},
    {220, 1, "different objects within a position by slowly clicking that"},
    {230, 1, "spot multiple times. Hitting (ENTER) will target yourself."},
    {240, 1, "Right clicking deselects any selection you had."},
    {250, 0, "Interacting"},
    {260, 1, "Available interaction options will be shown in dark green at"},
    {270, 1, "the bottom of the screen. Many default actions can be performed"},
    {280, 1, "by double-clicking a target. Interaction options depend on your"},
    {290, 1, "status bar mode, and what you have targeted and/or selected."},
    {300, 0, "Items (%c) and Effects"},
    {310, 1, "You can pick up items by double-clicking them or hitting (G)"},
    {320, 1, "in target mode. You may view your inventory by pressing (I)"},
    {330, 1, "or view your effects (and their duration) by hitting (E)."},
    {340, 1, "Double-clicking a listing will show you its properties."},
    {350, 1, "Right clicking will deselect and return to the main list."},
    {360, 1, "Only active or worn items will affect you."},
    {370, 0, "Locator"},
    {380, 1, "The locator is your mapping, teleporting and guiding tool. Hit"},
    {390, 1, "(U) to update it with your current position. Hit (A) to bookmark"},
    {400, 1, "a located position. (P) teleports, and (F) updates with the last"},
    {410, 1, "visited friendly town. It costs 40%% of your health to teleport."},
    {420, 1, "You can't teleport to unknown, occupied or damaging locations."},
    {430, 1, "Corpse and quest locations are automatically updated in the"},
    {440, 1, "locator when you die, take a quest, or enter a quest zone."},
};

// Uses looks 0 and 1 alone, since its page has no centred look to offer.
const HelpLine statistics_explained_lines[] = {
    {140, 0, "HP, AC, and Level"},
    {150, 1, "HP stands for Hit Points. When you run out of HP, you die."},
    {160, 1, "AC stands for Armor Class. The more AC you have, the less"},
    {170, 1, "normal damage you receive. Your level is just a representation"},
    {180, 1, "of how long and far you have explored the world."},
    {190, 0, "Dex, Str, Sta, and Int"},
    {200, 1, "Dexterity (Dex) determines how well you dodge attacks and land"},
    {210, 1, "your own attacks. Strength (Str) determines how much damage you"},
    {220, 1, "do, and it is also useful for destroying terrain. Stamina (Sta)"},
    {230, 1, "is directly linked to your maximum amount of HP. Intelligence"},
    {240, 1, "(Int) helps you learn skills. You gain strength and dexterity"},
    {250, 1, "by fighting; you also gain strength by destroying terrain. You"},
    {260, 1, "gain stamina by taking damage. You gain intelligence by talking"},
    {270, 1, "with smarter living beings."},
    {280, 0, "Elemental Damages and Resistances"},
    {290, 1, "There are 4 diffent types of elements: fire, poison, cold, and"},
    {300, 1, "electric. Each one of these elements has a type of damage and"},
    {310, 1, "resistance. Elemental damage bypasses your normal AC, but can"},
    {320, 1, "be supressed by elemental resistances."},
    {330, 0, "Credits"},
    {340, 1, "Credits are the currency of 2871. You use credits to make"},
    {350, 1, "purchases, and you gain credits by selling items. You do not"},
    {360, 1, "lose any credits when you die; credit amounts are stored"},
    {370, 1, "electronically. You will get more for your items in zones you"},
    {380, 1, "are more friendly with. Any merchandise bot will buy any of"},
    {390, 1, "your items by selecting the item, bot, and pressing (F)."},
    {400, 0, "Others"},
    {410, 1, "Eyesight determines how far you see. HP Recovery determines"},
    {420, 1, "how much health you gain per second. Some items will also be"},
    {430, 1, "able to increase the speed at which you attack and walk."},
    {440, 1, "Beware of items that may include negative effects."},
};

// Set 9 pixels apart, not 10, as its text is in the small font. Two string literals side by side
// are joined by the compiler into one screen line, so a break in the source is no break on the
// screen; the space at the end of the first literal keeps the words apart. The last two lines, at
// 430 and 440, take the centred look.
const HelpLine skills_explained_lines[] = {
    {140, 0, "Computer Engineering"},
    {149, 1, "USE THIS SKILL TO ASSEMBLE INTEGRATED CIRCUIT KITS WITH A NEARBY SELECTED "
             "WORKBENCH. THE WORKBENCH MUST BE AT OR ABOVE THE LEVEL OF THE KIT."},
    {158, 1, "ASSEMBLED INTEGRATED CIRCUITS ARE WORTH MORE THAN KITS, SO YOU CAN PROFIT FROM THIS SKILL."},
    {167, 0, "Computer Hacking"},
    {176, 1, "YOU CAN HACK CHIPS, CARDS, DISKS AND PROGRAMMED INTEGRATED CIRCUITS WITH A "
             "NEARBY SELECTED TERMINAL. THE TERMINAL MUST BE AT OR ABOVE THE"},
    {185, 1, "LEVEL OF THE ITEM. THE ITEM MUST BE AT LEAST LEVEL 2. THE ITEM'S LEVEL WILL "
             "DROP, BUT IT WILL BECOME THE MOST BENEFICIAL ITEM OF THAT LEVEL."},
    {194, 1, "HACKED ITEMS ARE USUALLY WORTH VERY MUCH, SO YOU CAN PROFIT FROM THIS SKILL."},
    {203, 0, "Computer Programming"},
    {212, 1, "PROGRAMMING BLANK ASSEMBLED INTEGRATED CIRCUITS GIVES THEM BENEFICIAL EFFECTS. "
             "YOU CAN DO THIS WITH A NEARBY SELECTED TERMINAL. THE TERMINAL"},
    {221, 1, "MUST BE AT OR ABOVE THE LEVEL OF THE BLANK ASSEMBLED INTEGRATED CIRCUIT. "
             "PROGRAMMED INTEGRATED CIRCUITS ARE USUALLY WORTH MORE THAN BLANK"},
    {230, 1, "INTEGRATED CIRCUITS, SO YOU CAN PROFIT FROM THIS SKILL."},
    {239, 0, "Construction"},
    {248, 1, "USING CONSTRUCTION MATERIALS, YOU CAN BUILD WALLS, FLOORS AND DOORS. ON "
             "FLOORS, YOU CAN BUILD TELEPORTERS, LASER TRAPS AND HEALING PODS."},
    {257, 0, "Hiding"},
    {266, 1, "YOU CAN HIDE BY SELECTING YOUR PLAYER AND HITTING (H). THE HIGHER THE "
             "SKILL LEVEL, THE MORE HIDDEN YOU ARE WHILE STANDING STILL."},
    {275, 0, "Sneaking"},
    {284, 1, "SNEAKING IS MUCH LIKE HIDING, BUT SNEAKING GOES INTO EFFECT WHEN YOU "
             "START MOVING. YOU WILL MOVE SLOWER WHILE SNEAKING."},
    {293, 0, "Stealing"},
    {302, 1, "YOU CAN ATTEMPT TO STEAL FROM AN UNALERTED ALIEN OR HUMAN. JUDGING ON "
             "YOUR SKILL LEVEL, YOU WILL SUCCEED OR UPSET YOUR TARGET."},
    {311, 0, "Lockpicking"},
    {320, 1, "YOU CAN LOCKPICK SELECTED LOCKED DOORS WITH A SELECTED LOCKTOOL. PICKING "
             "A LOCK IN A TOWN WILL NEGATIVELY AFFECT YOUR FACTION."},
    {329, 0, "Mining"},
    {338, 1, "USE THIS SKILL TO FIND VALUABLE GEMS WITHIN SELECTED MINABLE ROCKS. IF YOU "
             "ARE NOT STRONG ENOUGH, YOU COULD TAKE NONLETHAL DAMAGE."},
    {347, 0, "Night Vision"},
    {356, 1, "THIS SKILL HELPS WITH YOUR RANGE OF SIGHT IN DARK LIGHT AT NIGHT AND WITHIN "
             "CAVES. YOU CANNOT LEARN THIS SKILL, ONLY ITEMS CAN AFFECT NIGHT"},
    {365, 1, "VISION."},
    {374, 0, "Swimming"},
    {383, 1, "SWIMMING IMPROVES YOUR HIDING, SNEAKING AND SPEED WHILE IN A LIQUID. YOU "
             "CANNOT LEARN THIS SKILL, ONLY ITEMS CAN AFFECT SWIMMING"},
    {392, 0, "ETU Operation"},
    {401, 1, "ETU STANDS FOR EFFECT TRANSFER UNIT. THE HIGHER THIS SKILL, THE BETTER "
             "CHANCE YOU WILL RESIST EVIL ETUS, AND THE BETTER CHANCE YOU WILL"},
    {410, 1, "SUCCESSFULLY APPLY HIGHER LEVEL ETUS TO TARGETS. ITEMS HELP "
             "MARGINALLY WITH THIS SKILL, IT IS BEST LEARNED NATURALLY."},
    {430, 2, "Skills increase when you fail at them, depending on your intelligence level."},
    {440, 2, "You can view your skill levels by hitting (S)."},
};

// A sentence runs on over several entries, so changing the wording of one line may mean moving
// words through the lines after it; nothing wraps text at run time.
const HelpLine questing_lines[] = {
    {130, 0, "What are Quests?"},
    {140, 1, "Quests are tasks you can receive and accomplish for rewards. There"},
    {150, 1, "are many different types of quests available, all that will test"},
    {160, 1, "your character's abilities."},
    {170, 0, "How do I Receive a Quest?"},
    {180, 1, "In every town, there is a quest building. This building will have"},
    {190, 1, "a 'Q' sign. If you are not on a quest already, you can request a"},
    {200, 1, "quest from the quest bot inside the quest building by hitting (R)."},
    {210, 1, "You cannot receive quests from unfriendly towns."},
    {220, 0, "What happens after I Receive a Quest?"},
    {230, 1, "Your quest information will be updated and displayed on your"},
    {240, 1, "status bar under the (Q)uest option. The location of your target"},
    {250, 1, "will also be displayed on your (L)ocator. You will be notified and"},
    {260, 1, "your locator will be updated if your target happens to be found"},
    {270, 1, "underground when entering a quest zone. You can manually update"},
    {280, 1, "your locator with real-time quest locations under the (Q)uest option."},
    {290, 0, "How do I Return an Item?"},
    {300, 1, "First, you must get the item. You may be able to simply pick up"},
    {310, 1, "the item, or you may have to kill or steal for it. To return the"},
    {320, 1, "item, select the item in your inventory, select your quest bot,"},
    {330, 1, "and then hit (U) or double-click the quest bot."},
    {340, 0, "How do I Complete a Quest?"},
    {350, 1, "You must return to the quest bot you received the quest from to"},
    {360, 1, "complete the quest and receive your reward. Once you have"},
    {370, 1, "achieved your quest goal, press (C) to complete your quest with"},
    {380, 1, "your selected quest bot. You need an open slot in your inventory"},
    {390, 1, "to complete the transaction."},
    {400, 0, "What about Killing/Detection Limits?"},
    {410, 1, "To avoid detection, do not allow aliens or humans other than your"},
    {420, 1, "questing target to notice or track you; you may not become detected"},
    {430, 1, "if you quickly kill any threats. To satisfy a killing limit, do not"},
    {440, 1, "kill any humans or aliens that are not your questing target."},
};

// Starts at row 150 and ends at 410. The rows are fixed numbers, so a line put in the middle means
// renumbering those below it.
const HelpLine grouping_lines[] = {
    {150, 0, "How do I form a Group?"},
    {160, 1, "You can form a group by asking friendly humans and aliens to join"},
    {170, 1, "you. First, you must successfully receive a friendly reply by"},
    {180, 1, "hailing your target. Then, you can hit (R) to invite your target."},
    {190, 1, "There is no limit to how many group members you can have, but it"},
    {200, 1, "may grow difficult to manage a huge group. Remember, some will not"},
    {210, 1, "want to join your group. Joined and active group members will be"},
    {220, 1, "indicated with a green box."},
    {230, 0, "What can I do with a Group?"},
    {240, 1, "Your group members can follow and help you attack your targets."},
    {250, 1, "You can tell your group members to stand ground or follow you by"},
    {260, 1, "selecting them and hitting (F). Any group members following you"},
    {270, 1, "will automatically attack any target you are attacking. Group"},
    {280, 1, "members will automatically use their good and bad ETUs as they"},
    {290, 1, "see fit. If a member detects you attacking someone in their home"},
    {300, 1, "zone, they will leave your group and most likely attack you."},
    {310, 0, "How do I get my Group to Another Zone?"},
    {320, 1, "While you are not attacking anything, stand on a single edge of"},
    {330, 1, "your current zone in the direction you want to leave. Following"},
    {340, 1, "group members will automatically line up next to you as available"},
    {350, 1, "spots allow. When a satisfactory amount are in position, continue"},
    {360, 1, "out of your current zone. Those members that were lined up next to"},
    {370, 1, "you will move into the next zone by your side."},
    {380, 0, "How do I get rid of Members?"},
    {390, 1, "Select the member you want to get rid of, and hit (D) to (D)isband"},
    {400, 1, "them. As with giving orders, you can disband any member at any time"},
    {410, 1, "at any distance."},
};

// Here looks 0 and 1 are not heading and text but two greys that alternate from tip to tip, to
// keep neighbours apart. A tip that runs on keeps its look, is indented by two spaces and follows
// 9 rows below, while the next tip leaves a wider gap: 143 and 152 are one tip, 165 starts the
// next.
const HelpLine tips_lines[] = {
    {130, 0, "- You can use the TAB key to cycle through status bar modes."},
    {143, 1, "- Waypoints automatically activate themselves as you visit"},
    {152, 1, "  new towns. Waypoints are in the center of every town."},
    {165, 0, "- Friendly hailed aliens and humans will use their available"},
    {174, 0, "  beneficial ETUs on you."},
    {187, 1, "- Each zone has an independent faction rating for every player."},
    {200, 0, "- Lockpicking, killing, stealing, and annoying aliens or humans"},
    {209, 0, "  within a zone will damage your faction rating for that zone."},
    {222, 1, "- Completing quests, socializing, using beneficial ETUs on"},
    {231, 1, "  others, and sacrificing peace crystals within a zone will"},
    {240, 1, "  improve your faction rating for that zone."},
    {253, 0, "- Right-clicking unselects targets, items and effects (depending"},
    {262, 0, "  on whether you right-click on the playing field or status bar)"},
    {275, 1, "- Double-clicking can mine, hail, attack, toggle doors, shop,"},
    {284, 1, "  apply ETUs, program, assemble, hide, and enter portals; these"},
    {293, 1, "  actions depend on your current target and status bar mode."},
    {308, 0, "- You can purchase reloads for your ETUs from an equipment"},
    {317, 0, "  bot by selecting the bot, the ETU, and pressing (O)."},
    {330, 1, "- You can select a target and item at the same time, some"},
    {339, 1, "  interaction options depend on a selected target and item."},
    {352, 0, "- Night vision automatically toggles itself as needed."},
    {365, 1, "- You will always be indicated in blue, group members are"},
    {374, 1, "  green, and attacking enemies are red."},
    {387, 0, "- ETU shortcuts can be assigned with F2 to F12 under inventory."},
    {400, 1, "- Pressing (Z) will toggle slow-motion on and off. This can be"},
    {409, 1, "  useful during fights and other time-sensitive situations."},
    {422, 0, "- Universal targeting shortcuts: (J) targets enemies, (K) targets"},
    {431, 0, "  non-enemies, (W) targets groupies and (Y) targets items."},
    {440, 2, home_page_line_1},
    {450, 2, home_page_line_2},
};


// A table of lines together with the looks its lines choose from.
struct TextPage {
  // Indexed by HelpLine::look, so a look in the table must be 0, 1 or 2.
  Look looks[3];
  // Points at one of the constant tables above, which last as long as the program; nothing has to
  // be freed.
  const HelpLine* lines;
  int count;
};

// Takes the table by reference to an array so that N, its number of lines, is worked out by the
// compiler. A line added to a table is then counted without a change here; passing a plain pointer
// would not compile.
template <int N>
TextPage text_page(Look a, Look b, Look c, const HelpLine (&lines)[N]) {
  return TextPage{{a, b, c}, lines, N};
}

// Fills the third place of pages whose tables have no line of look 2. It has real addresses, so
// such a line would still print, at the left edge in white.
const Look unused{0, false, &font2871, &white};

// Pages 1 to 6; the menu and the statistics are drawn by their own code.
const TextPage& text_page_of(int page) {
  // Built at the first call and kept from then on, so the reference returned stays valid. The
  // entries must stand in the order of the page numbers, because the page is found by its position
  // and not by a name.
  static const TextPage pages[] = {
      text_page({70, false, &font2871, &white}, {80, false, &font2871, &C_Grey}, unused,
                getting_started_lines),
      text_page({70, false, &font2871, &white}, {80, false, &font2871, &C_Grey}, unused,
                statistics_explained_lines),
      text_page({40, false, &font2871, &white}, {50, false, &smallfont, &C_Grey},
                {320, true, &font2871, &white}, skills_explained_lines),
      text_page({50, false, &font2871, &white}, {60, false, &font2871, &C_Grey}, unused, questing_lines),
      text_page({50, false, &font2871, &white}, {60, false, &font2871, &C_Grey}, unused, grouping_lines),
      text_page({70, false, &font2871, &C_Grey}, {70, false, &font2871, &C_Light_Grey},
                {320, true, &font2871, &C_Light_Grey}, tips_lines),
  };
  // The page must be one of the six text pages. The numbers count from help_getting_started, so
  // that page gives pages[0], and the third one gives pages[2], the skills.
  return pages[page - help_getting_started];
}

// Prints the table of one text page from top to bottom, with the place, font and colour that each
// line's look gives.
void draw_text_page(int page) {
  const TextPage& p = text_page_of(page);
  for (int i = 0; i < p.count; ++i) {
    const HelpLine& line = p.lines[i];
    const Look& look = p.looks[line.look];
    // Every line is given the item glyph, and a format without "%c" leaves it unused, as printf
    // does with spare arguments. This is the one step where "%%" turns into "%"; print_help_text
    // does not format again.
    print_help_text(*look.font, look.x, line.y, *look.colour, text_of(line.format, model_item), look.centred);
  }
}

// ---- The menu -------------------------------------------------------------------

struct MenuEntry {
  // The letter in brackets tells the player which key to press. It is mere text: the key itself is
  // in page_keys in take_menu_keys, and the two have to be changed together.
  const char* title;
  const char* first;
  const char* second;
};

// The order here sets just the order on the screen. Which page opens is decided by the key, so
// entries can be moved without touching the page numbers.
const MenuEntry menu_entries[] = {
    {"(G)etting Started", "Includes information on how to navigate and", "begin interacting with the world."},
    {"(S)tatistics Explained", "Dexterity? Strength? Fire resistance? Find", "out what all these things mean here."},
    {"S(K)ills Explained", "This section reveals all the information", "about the skills you can learn in 2871."},
    {"(Q)uesting Information", "You want to be told what to do? Go on a", "quest. Learn all about questing here."},
    {"G(R)ouping Information", "Don't be alone in 2871. This section will", "tell you how to form and manage a group."},
    {"M(I)scellaneous Tips", "Here you can find random bits of information", "not covered in the other sections."},
    {"(P)layer Tracking Statistics", "Just about everything about your player can",
     "be viewed here; stats updated continuously!"},
};

// Prints at column 530, the same as the labels of the two switches, so that the state stands right
// below its label.
void print_on_off(int y, bool on) {
  if (on) print_help_text(font2871, 530, y, C_Green, "ON");
  else print_help_text(font2871, 530, y, C_Red, "OFF");
}

// Draws the seven entries on the left and the two sound switches on the right. It reads the
// options afresh, so a redraw after a toggle is enough to show the new state.
void draw_menu() {
  int y = 160;
  for (const MenuEntry& e : menu_entries) {
    print_help_text(font2871, 130, y, C_Dark_Green, e.title);
    print_help_text(font2871, 150, y + 10, white, e.first);
    print_help_text(font2871, 150, y + 20, white, e.second);
    // An entry takes three rows, 10 pixels apart, and a gap: titles stand at 160, 200 and so on to
    // 400, and the last line of the seventh entry is at 420, clear of the footer at 470.
    y += 40;
  }
  print_help_text(font2871, 530, 200, C_Dark_Green, "S(O)UND:");
  print_on_off(210, option_sndfx);
  print_help_text(font2871, 530, 220, C_Dark_Green, "M(U)SIC");
  print_on_off(230, option_music);
}

// ---- The statistics page ----------------------------------------------------------

// Share of successes in percent; 100 with no failures.
float efficiency(int successes, int failures) {
  // Also covers the case of no attempts at all, where the division below would be 0 by 0: an
  // untried skill shows 100.
  if (failures <= 0) return 100.0f;
  // The casts keep this from being a whole-number division: 3 successes and 1 failure give 3 / 4,
  // shown as 75.0.
  return float(successes) / float(successes + failures) * 100.0f;
}

// Works out the player's totals and rates and prints them in two alternating greys. The play time
// is the one account_play_time brought up to date when help was opened, and the figures are those
// of the moment of drawing, since help_poll draws again only when a redraw is asked for.
void draw_statistics() {
  const ACTOR* p = player;
  // The same actor without const, used for the calls to eff_speed_walking and eff_eyesight.
  ACTOR* me = player;
  auto line = [](int y, int colour, const std::string& text) { print_help_text(font2871, 60, y, colour, text); };

  // Play time: whole days, then hours and minutes of what is left.
  const long long r = RRATE;
  // Ticks are turned into time with RRATE, the frames per second. At 60 a day is 5184000 ticks, so
  // 5634000 ticks are 1 day and 450000 left over: 2 hours of 216000, and the last 18000 make 5
  // minutes of 3600.
  const long long t = p->play_ticks;
  // Days are taken out in 64-bit whole numbers first, so that only the rest, less than a day, has
  // to fit the smaller precision of a float.
  const long long days = t / (r * 86400);
  const float hours = std::floor(float(t - days * r * 86400) / float(r * 3600));
  const float minutes = std::floor((float(t - days * r * 86400) - hours * float(r * 3600)) / float(60 * r));
  // Under a minute of play counts as one minute for the rates.
  const float rate_minutes = (days == 0 && hours == 0 && minutes == 0) ? 1.0f : minutes;
  // Despite its name this is the number of hours played, by which the totals are divided; the
  // factor is 1/60. 1 day, 2 hours and 5 minutes give about 26.083. The one-minute floor above
  // keeps it from being 0 for a new player: one kill in the first minute shows as 60.0 an hour.
  const float per_hour = 24.0f * float(days) + hours + rate_minutes * 0.016666668f;

  line(140, C_Grey, text_of("Player's name: %10s                    Player's Level: %i", p->name.c_str(), p->level));
  // The format prints the days with "%3.0f", which needs a floating value, hence the cast from the
  // whole number.
  line(160, C_Light_Grey, text_of("Playing Time: [%3.0f]Days [%2.0f]Hours [%2.0f]Minutes  Sessions: %i",
                                  double(days), hours, minutes, p->sessions));
  // A player without a zone is shown at 0, 0, 0 instead of following a null pointer.
  const ZONE* z = p->zone;
  line(170, C_Grey, text_of("Current Zone: [X:%i][Y:%i][Z:%i]  New Zones", z ? z->zone_x : 0, z ? z->zone_y : 0,
                            z ? z->zone_z : 0));
  // Finishes the label begun at the end of the row above: "New Zones" in row 170 and "Explored:"
  // under it at column 404 read as one. Both have to move together.
  print_help_text(font2871, 404, 180, C_Grey, text_of("Explored: %i", p->explored));
  line(190, C_Light_Grey, text_of("Credits Earned: %7.1f  Spent: %.1f", p->credits_earned, p->credits_spent));
  line(200, C_Grey, text_of("  Earned/Hour: %8.1f  Spent/Hour: %.1f", p->credits_earned / per_hour,
                            p->credits_spent / per_hour));
  line(220, C_Light_Grey, text_of("Kills: %8i  Kills/Hour: %10.1f", p->kills, p->kills / per_hour));
  line(230, C_Grey, text_of("Annoys: %7i  Annoys/Hour: %9.1f", p->annoys, p->annoys / per_hour));
  line(240, C_Light_Grey, text_of("Deaths: %7i  Deaths/Hour: %9.1f", p->deaths, p->deaths / per_hour));
  line(250, C_Grey, text_of("Grouped: %6i  Grouped/Hour: %8.1f", p->grouped, p->grouped / per_hour));

  // Here the first count is taken as the total with the failures in it, unlike the skills below,
  // where efficiency gets successes and failures apart. 10 quests with 3 failed give 70. With no
  // quests the result is 0, not 100.
  const float quest_efficiency =
      p->quests <= 0 ? 0.0f : float(p->quests - p->failed_quests) / float(p->quests) * 100.0f;
  line(260, C_Light_Grey, text_of("Quests: %7i  Failed Quests: %7i  Efficiency: %.1f%%", p->quests,
                                  p->failed_quests, quest_efficiency));
  line(270, C_Grey, text_of("Builds: %7i  Failed Builds: %7i  Efficiency: %.1f%%", p->builds, p->failed_builds,
                            efficiency(p->builds, p->failed_builds)));
  line(280, C_Light_Grey, text_of("Assembles: %4i  Failed Assembles: %4i  Efficiency: %.1f%%", p->assembles,
                                  p->failed_assembles, efficiency(p->assembles, p->failed_assembles)));
  line(290, C_Grey, text_of("Hacks: %8i  Failed Hacks: %8i  Efficiency: %.1f%%", p->hacks, p->failed_hacks,
                            efficiency(p->hacks, p->failed_hacks)));
  line(300, C_Light_Grey, text_of("Picks: %8i  Failed Picks: %8i  Efficiency: %.1f%%", p->picks, p->failed_picks,
                                  efficiency(p->picks, p->failed_picks)));
  line(310, C_Grey, text_of("Programs: %5i  Failed Programs: %5i  Efficiency: %.1f%%", p->programs,
                            p->failed_programs, efficiency(p->programs, p->failed_programs)));
  line(320, C_Light_Grey, text_of("Mines: %8i  Failed Mines: %8i  Efficiency: %.1f%%", p->mines, p->failed_mines,
                                  efficiency(p->mines, p->failed_mines)));
  line(330, C_Grey, text_of("Steals: %7i  Failed Steals: %7i  Efficiency: %.1f%%", p->steals, p->failed_steals,
                            efficiency(p->steals, p->failed_steals)));
  // A ratio and not a share, so it can pass 100: 6 recharged to 4 used shows 150.0. With none used
  // it is 0, which also avoids dividing by 0.
  const float charged_per_used =
      p->etus_used <= 0 ? 0.0f : float(p->etus_recharged) / float(p->etus_used) * 100.0f;
  line(340, C_Light_Grey, text_of("ETUs Used: %4i  ETUs Recharged: %6i  Charged/Used: %.1f%%", p->etus_used,
                                  p->etus_recharged, charged_per_used));

  line(360, C_Grey, text_of("Strength[%.0f]  Stamina[%.0f]  Intelligence[%.0f]  Dexterity[%.0f]",
                            eff_value(p, stat_strength), eff_value(p, stat_stamina),
                            eff_value(p, stat_intelligence), eff_value(p, stat_dexterity)));
  line(380, C_Light_Grey, text_of("Walking Delay[%.1f]  Attack Delay[%.1f]  Eyesight[%i]", me->eff_speed_walking(),
                                  eff_attack_delay(p), me->eff_eyesight()));
  // The total is the plain damage plus the four elemental ones, as effective values.
  float damage = 0;
  for (ActorStat s : {stat_damage, stat_fire_damage, stat_cold_damage, stat_poison_damage, stat_electrical_damage})
    damage += eff_value(p, s);
  // Adds up the four elemental resistances; AC is left out of the sum and printed beside it.
  float resists = 0;
  for (ActorStat s : {stat_fire_resistance, stat_cold_resistance, stat_poison_resistance, stat_electrical_resistance})
    resists += eff_value(p, s);
  line(400, C_Grey, text_of("Total Damage[%.0f]  AC[%.1f]  Total Resists[%.0f]", damage, eff_value(p, stat_ac),
                            resists));
  line(420, C_Light_Grey, text_of("HP: Max[%.0f]  Current[%.0f]  Recovery[%.1f]", max_health(p), p->hp,
                                  eff_unfloored(p, stat_hp_recovery)));
}

// ---- The frame ----------------------------------------------------------------------

void draw_page(int page) {
  // Has to come before the first print, or the record would still hold the lines of the page that
  // is being replaced.
  help_texts_drawn.clear();
  // Starts at row 129 so that the title, which open_help paints just once, stays above the page.
  // The title reaches down to row 144, so its lowest rows are painted over. The far corner lies
  // one pixel outside the screen and is clipped.
  rectfill(screen, 0, 129, 640, 480, 0);
  if (page == help_menu) draw_menu();
  else if (page == help_player_statistics) draw_statistics();
  else draw_text_page(page);
  // The menu is where (M) leads, so it does without this line; the way out below is printed on all
  // pages.
  if (page != help_menu)
    print_help_text(font2871, 320, 460, C_Dark_Green, "Press (M) to return to the (M)ain Menu", true);
  print_help_text(font2871, 320, 470, C_Dark_Green, "Enter an option or press (X) to E(X)it Help", true);
}

// Play time up to now, as saving accounts it.
void account_play_time() {
  // Adds the ticks since the mark and then moves the mark to now, so that no tick is counted
  // twice. With the mark at 1000 and the age at 1600, 600 ticks are added; a second call at the
  // same age adds 0.
  player->play_ticks += player->age_ticks - begin_age_ticks;
  begin_age_ticks = player->age_ticks;
}

// The option is flipped first and the music then follows the new value, so one call both stores
// the choice and makes it heard.
void toggle_music() {
  option_music = !option_music;
  if (option_music) {
    play_music(previous_music, true);
  } else {
    stop_music();
    // With the music stopped no fight music is playing either, so the flag is cleared along with
    // it.
    fight_music_playing = false;
  }
}

// The menu's keys, the first one down acting.
void take_menu_keys(HelpVisit& visit) {
  struct PageKey { int key; int page; };
  // The order decides when several keys are down at once: the first in the table wins. These keys
  // need no latch, since opening a page leaves the menu and the menu's keys are then no longer
  // read.
  static const PageKey page_keys[] = {
      {KEY_G, help_getting_started}, {KEY_S, help_statistics_explained}, {KEY_K, help_skills_explained},
      {KEY_Q, help_questing},        {KEY_R, help_grouping},             {KEY_I, help_tips},
      {KEY_P, help_player_statistics}};
  for (const PageKey& k : page_keys) {
    if (key[k.key]) {
      visit.page = k.page;
      visit.redraw = true;
      // Leaves before the sound switches are looked at, so opening a page never flips an option in
      // the same pass.
      return;
    }
  }
  // O and U share a latch, which gets the state of both together, so that holding a key does not
  // flip the option again in each frame.
  if (!latch_fires(latch_help_option, key[KEY_O] || key[KEY_U])) return;
  // With both keys down O wins, and the music stays as it was.
  if (key[KEY_O]) option_sndfx = !option_sndfx;
  else toggle_music();
  visit.redraw = true;
}

}  // namespace

void open_help(HelpVisit& visit) {
  in_help = true;
  visit.page = help_menu;
  visit.redraw = true;
  // The visit owns this copy until close_help frees it. It must be taken before the screen is
  // cleared below. If there is no memory for it help still works, but the old picture is not put
  // back at the end.
  visit.saved_screen = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
  if (visit.saved_screen) blit(screen, visit.saved_screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
  clear_to_color(screen, 0);

  BITMAP* title = create_bitmap(32, 8);
  if (title) {
    clear_to_color(title, 0);
    // The word is drawn small on a bitmap of its own and then blown up, 17.5 times in width and
    // about 15.6 times in height, which gives a big title without a big font. If the bitmap cannot
    // be made, the title is left out.
    textout_ex(title, font2871, "HELP", 0, 0, colour565(25, 35, 8), text_background);
    stretch_blit(title, screen, 0, 0, 32, 8, 50, 20, 560, 125);
    destroy_bitmap(title);
  }
  // Done on opening, so that the statistics page counts the time played since the last accounting.
  account_play_time();
}

// One pass of the help loop. Drawing comes before the keys, so what a key changes here is seen in
// the next pass.
void help_poll(HelpVisit& visit) {
  if (visit.redraw) {
    draw_page(visit.page);
    visit.redraw = false;
  }
  if (key[KEY_X]) {
    // X goes before M. It merely ends the loop: the rest of this pass still runs, the menu's keys
    // included.
    in_help = false;
  } else if (key[KEY_M]) {
    visit.page = help_menu;
    visit.redraw = true;
  }
  // Tests the page as M may just have changed it, so the menu's keys already count in the pass
  // that returns to the menu.
  if (visit.page == help_menu) take_menu_keys(visit);
}

// Puts back the picture help covered and gives up the copy. Without a copy it does nothing, and as
// the pointer is cleared after the release, a second call is harmless.
void close_help(HelpVisit& visit) {
  if (visit.saved_screen) {
    blit(visit.saved_screen, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    destroy_bitmap(visit.saved_screen);
    visit.saved_screen = nullptr;
  }
}

// Returns to the main loop when X is pressed, but also when a quit signal or force_quit clears
// in_help; the main loop then sees its own flag, ends, and Quit saves.
void help_screens() {
  HelpVisit visit;
  open_help(visit);
  // The game stands still: nothing but this loop runs until it is left.
  while (in_help) {
    // Read before the pass, so that the time the pass takes counts towards the frame: if the
    // counter has moved on by then, throttle returns at once.
    const unsigned int count = frame_counter;
    help_poll(visit);
    // Once help has been left there is no wait, and the old screen comes back without another
    // frame's delay.
    if (in_help) throttle(count);
  }
  close_help(visit);
}
