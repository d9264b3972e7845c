// Person names and the quests a quest bot hands out. The order of the rand()
// draws is part of the world: a quest, and the names of everyone met, come
// out the same only while it stays put.
#include "worldgen/names_quests.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "media/resources.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/position.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "worldgen/item_factory.h"

namespace {

const char* const human_first_names[] = {
    "Jacob",    "Emily",    "Mike",     "Emma",   "Josh",    "Madison",   "Andrew",  "Joseph",   "Abigail",
    "Ethan",    "Alexis",   "Daniel",   "Ashley", "Chris",   "Elizabeth", "Anthony", "Samantha", "Ryan",
    "Sarah",    "John",     "James",    "Dylan",  "Jessica", "Lauren",    "Taylor",  "Zachary",  "Anna",
    "Jennifer", "Calvin",   "Holly",    "Ken",    "Scott",   "Kathy",     "Raymond", "Jason",    "Stephanie",
    "Luke",     "Nicole",   "Danielle", "Seth",   "Erin",    "Antonio",   "Luisa",   "Xavier",   "Robert",
    "Ronald",   "Patricia", "Gregory",  "Jackie", "Matthew", "George",    "Kevin"};

const char* const human_surnames[] = {
    "Adams",     "Aitken",   "Alexander", "Allen",     "Anderson", "Baker",      "Barnes",   "Becker",     "Brown",
    "Bruno",     "Black",    "Burns",     "Bush",      "Cameron",  "Clark",      "Coleman",  "Collins",    "Decker",
    "Dickinson", "Edwards",  "Ferguson",  "Fisher",    "Gibson",   "Gordon",     "Grant",    "Gray",       "Griffin",
    "Hall",      "Hamilton", "Hill",      "Howard",    "Irving",   "Jefferson",  "Jones",    "Kelly",      "King",
    "Lambert",   "Law",      "Lincoln",   "Long",      "Lopez",    "Mackenzie",  "Murphy",   "Myers",      "Nelson",
    "Nicholas",  "Ortiz",    "Parker",    "Patterson", "Perry",    "Pierce",     "Reagan",   "Richardson", "Sanders",
    "Simpson",   "Smith",    "Stevens",   "Thomas",    "Marsh",    "Washington", "Williams", "Young"};

const char* const alien_first_names[] = {
    "Azhodo",  "Musho",   "Dicob",  "Xenon",  "Zar",    "Tunco",  "Xan",     "Ghengis",  "Firir",  "Wharf",  "Otho",
    "Uxa",     "Zim",     "Usshi",  "Houik",  "Ghaig",  "Nexun",  "Boachek", "Ghaachim", "Xukilo", "Hovoto", "Eyelac",
    "Omufuk",  "Ephozak", "Zorak",  "Moltar", "Axiyad", "Ghadow", "Guntoo",  "Zepozh",   "Ethomo", "Nish",   "Vek",
    "Ichna",   "Cioz",    "Tieph",  "Bebib",  "Jar",    "Ullar",  "Teiric",  "Vebras",   "Noid",   "Zhac",   "Ghaph",
    "Zhulhis", "Banur",   "Qushax", "Ulto",   "Illee",  "Merch",  "Lopar",   "Quank",    "Votham"};

const char* const alien_second_names[] = {
    "Agnar",    "Zodof",   "Sozih",    "Gheshoy", "Phazuv",   "Razop",   "Yocip",   "Jasolh", "Rufazh",
    "Xeghuy",   "Thoruh",  "Budod",    "Xaghilh", "Lhuyik",   "Renes",   "Borid",   "Fejaq",  "Velur",
    "Dacip",    "Thuphiw", "Juhim",    "Lephev",  "Zhumeph",  "Cukesh",  "Lhachan", "Gocif",  "Xacez",
    "Lhiheguv", "Yubipez", "Vexethak", "Yetejir", "Chipifib", "Pukumuz", "Cazh",    "Jaq",    "Dir",
    "Laz",      "Tus",     "Fulh",     "Hak",     "Thux",     "Thaf",    "Zog",     "Shuch",  "Ghox",
    "Gulam",    "Fomix",   "Fuzegh",   "Pitor",   "Khan",     "Phef"};

template <class T, int N>
constexpr int count_of(T (&)[N]) {
  return N;
}
static_assert(count_of(human_first_names) == 52, "52 human first names");
static_assert(count_of(human_surnames) == 62, "62 human surnames");
static_assert(count_of(alien_first_names) == 53, "53 alien first names");
static_assert(count_of(alien_second_names) == 51, "51 alien second names");

// What a lost or stolen item, the quest item, is called.
const char* const quest_item_names[] = {"RESEARCH DATACUBE", "URANIUM CORE",    "ILLEGAL DRUG", "DATA PROCESSOR",
                                        "MUSIC PLAYER",      "ION GENERATOR",   "VINTAGE BOOK", "LOCATOR BEACON",
                                        "ROBOTIC BRAIN",     "FUSION REGULATOR"};
static_assert(count_of(quest_item_names) == 10, "10 quest items");

// The things a destroy quest may send the player to break; colours in 5-6-5 units.
struct Structure {
  const char* name;
  int r, g, b;
};
const Structure quest_structures[] = {
    {"Research Tower", 11, 22, 11}, {"Weapons Platform", 16, 27, 11}, {"Refueling Station", 11, 27, 16},
    {"Radar Antenna", 11, 32, 13},  {"Fusion Reactor", 13, 32, 13},   {"Cloning Machine", 11, 32, 16},
    {"Time Disruptor", 16, 32, 13}, {"Religious Statue", 13, 22, 16},
};
static_assert(count_of(quest_structures) == 8, "8 quest structures");

const int model_quest_structure = '*';
const int surface_z = 50000;
const int first_zone = 2;
const int last_zone = 99999;
const int zone_span = last_zone - first_zone + 1;  // 99998

// One zone coordinate a step or two away, wrapped onto 2 .. 99999.
int wrap_quest_coordinate(int v) {
  if (v > last_zone) return v - zone_span;
  if (v < first_zone) return v + zone_span;
  return v;
}

void draw_quest_zone(QUEST* q, int giver_x, int giver_y) {
  q->zone_x = wrap_quest_coordinate(giver_x + rand() % 5 - 2);
  q->zone_y = wrap_quest_coordinate(giver_y + rand() % 5 - 2);
}

// A limit with chance 1 in 3: the chance first, then the value.
int draw_limit(int span, int least) {
  if (rand() % 3 != 0) return -1;
  return rand() % span + least;
}

// Above level 2 the reward outgrows the bot by about a third.
int reward_level(int level) { return level + 2 + std::max(static_cast<int>(level * 0.35), 1); }

ITEM* make_quest_item() {
  ITEM* item = new ITEM;
  item->name = quest_item_names[rand() % 10];
  item->slot_letter = slot_device;
  item->type = type_quest_item;
  item->plain = true;
  return item;
}

POSITION* make_quest_structure(int quest_id) {
  POSITION* cell = new POSITION;
  const Structure& s = quest_structures[rand() % 8];
  cell->name = s.name;
  cell->color = colour565(s.r, s.g, s.b);
  cell->land = land_solid;
  cell->destroy_type = destroy_breakable;
  cell->model = model_quest_structure;
  cell->function = quest_id;
  return cell;
}

}  // namespace

std::string create_name(bool alien) {
  std::string first;
  std::string second;
  if (alien) {
    first = alien_first_names[rand() % 53];
    second = alien_second_names[rand() % 51];
  } else {
    first = human_first_names[rand() % 52];
    second = human_surnames[rand() % 62];
  }
  return first + " " + second;
}

void QUEST::generate_quest(int level, int giver_x, int giver_y) {
  // A finished or cancelled quest may still hold its target and, if it was
  // never handed over, its reward: nothing else owns them.
  delete reward;
  reward = nullptr;
  release_target();

  id = rand() % 999999999 + 10;
  placed = false;
  goals_left = 1;
  kind = rand() % 3 + 1;
  variant = rand() % 3;

  // A healing E.T.U., a gem, an E.T.U. or equipment; never junk, a keycard,
  // an I.C. kit, a blank I.C. or materials.
  reward = generate_item(reward_level(level), kind_random, type_normal, true, true, false, false, s_pre_name[0],
                         false, false, true, true, true, true, 0, false);

  // One of the 24 other surface zones within two steps of the bot's.
  zone_z = surface_z;
  draw_quest_zone(this, giver_x, giver_y);
  const ZONE* here = player->zone;
  return_zone_x = here->zone_x;
  return_zone_y = here->zone_y;
  return_zone_z = here->zone_z;
  while (zone_x == giver_x && zone_y == giver_y) draw_quest_zone(this, giver_x, giver_y);

  stolen = (rand() & 1) != 0;
  detection_limit = draw_limit(10, 5);
  kill_limit = draw_limit(3, 1);

  // Both candidates are made every time; the one the target names stays.
  ITEM* item = make_quest_item();
  POSITION* structure = make_quest_structure(id);

  alien = (rand() & 1) != 0;
  target_name = create_name(alien);

  const int d = rand() % 3;
  bool keep_item = false;
  bool keep_structure = false;
  switch (kind) {
    case quest_destroy:
      if (d == 0) {  // a lost item, or one a named person stole
        keep_item = true;
        if (!stolen) target_name = "";
      } else if (d == 1) {
        keep_structure = true;
        target_name = "";
      }  // d == 2: the named person is to be killed
      break;
    case quest_return:  // the named person carries the item
      keep_item = true;
      break;
    default:  // talk: the named person is to be talked to
      break;
  }

  target.set_nothing();
  if (keep_item) {
    target.set_item(item);
  } else {
    delete item;
  }
  if (keep_structure) {
    target.set_position(structure);
  } else {
    delete structure;
  }
}
