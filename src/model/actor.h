// Actors (every person and creature, the player too) and the quest each one
// carries: their fields and constructor, the inventory plan, and the one rule
// for an actor's effective values and its maximum health.
// Ownership follows model/thing.h: an actor owns the items in its 40 slots;
// its quest owns its `reward` and the item or quest structure (a cell of no
// zone) its `target` names.
#pragma once

#include <string>

#include "model/item.h"
#include "model/thing.h"

class ZONE;
struct PACKFILE;

const int model_human1 = 128;
const int goal_dead = -2;      // `goal_x` of a dead actor
const int quest_id_none = -1;  // `quest_id` of an actor that is no quest's target

// Attitude towards the player on the faction-rating scale, or a group code.
const int attitude_reset = 0;
const int attitude_neutral = 15;
const int attitude_engaged = -15;
const int attitude_furious = -20;
const int attitude_attacked = -30;
const int attitude_talk_target = 70;
inline int attitude_group_follow(int slot) { return slot + 110; }
inline int attitude_group_stand(int slot) { return slot + 210; }

// Inventory slots.
const int inventory_slots = 40;
const int inv_backpack = 0;      // 0..17 carried items
const int inv_backpack_count = 18;
const int inv_quest_item = 14;   // the quest item a quest person carries
const int inv_leader_item = 15;  // a leader's asteroid porter or peace crystal
const int inv_effects = 18;      // 18..35 applied effects
const int inv_effects_count = 18;
const int inv_poison = 36;       // the poison record made by damage
const int inv_unused = 37;       // 37..39 never filled

// Worn flags: [0],[1] hands, [2],[3] feet, [4] legs, [5] body, [6] head, [7] weapon.
const int worn_slots = 8;

// `quest.kind`.
const int quest_none = 0;
const int quest_destroy = 1;
const int quest_return = 2;
const int quest_talk = 3;

// `quest.variant` once every goal is reached (0..2 pick the quest's text).
const int variant_goal_achieved = 3;

class QUEST {
 public:
  int kind = quest_none;
  int variant = 0;            // text variant 0..2; variant_goal_achieved
  ITEM* reward = nullptr;     // owning
  int zone_x = -1;
  int zone_y = -1;
  int zone_z = -1;
  int return_zone_x = -1;
  int return_zone_y = -1;
  int return_zone_z = -1;
  int detection_limit = -1;   // -1 unlimited
  int kill_limit = -1;        // -1 unlimited
  THING target;               // the quest owns the item or structure this names
  int goals_left = 0;
  bool stolen = false;
  bool placed = false;
  int id = -1;
  bool alien = false;
  std::string target_name = "DEFAULT";

  // Rolls a new quest into this record, given by a quest bot of `level` in
  // zone (giver_x, giver_y); returns to the zone the player stands in. What
  // the record still owned is released first (worldgen/names_quests.cpp).
  void generate_quest(int level, int giver_x, int giver_y);

  QUEST() = default;
  QUEST(const QUEST&) = delete;
  QUEST& operator=(const QUEST&) = delete;
  ~QUEST();  // releases the reward and the item or structure its target names

  // Releases the item or structure `target` names (and what lies on the
  // structure) and names nothing.
  void release_target();
};

// One goal of the quest reached (a quest target killed, talked to or
// destroyed, a quest item handed back): "QUEST GOAL ACHIEVED" in green and one
// goal fewer; with the last one the quest waits to be completed
// (variant_goal_achieved) and the locator points at its return zone. The
// caller plays its own sound. The quest's own objects are left untouched.
void reach_quest_goal(QUEST& quest);

class ACTOR {
 public:
  int visibility = 0;
  std::string name = "DEFAULT";
  int model = model_human1;
  int color = 0xffff;
  float hp = 1.0f;
  float hp_recovery = 0.0f;
  float walking_delay = 20.0f;
  float walk_timer = 0.0f;
  float attack_delay = 120.0f;
  float attack_timer = 0.0f;
  float attack_range = 1.0f;
  float eyesight = 14.0f;
  float damage = 0.0f;
  float fire_damage = 0.0f;
  float cold_damage = 0.0f;
  float poison_damage = 0.0f;
  float electrical_damage = 0.0f;
  float ac = 1.0f;
  float fire_resistance = 1.0f;
  float cold_resistance = 1.0f;
  float poison_resistance = 1.0f;
  float electrical_resistance = 1.0f;
  float computer_engineering = 0.0f;
  float computer_programming = 0.0f;
  float computer_hacking = 0.0f;
  float etu_operation = 5.0f;
  float mining = 0.0f;
  float hiding = 1.0f;
  float construction = 0.0f;
  float sneaking = 1.0f;
  float stealing = 0.0f;
  float lockpicking = 0.0f;
  float swimming = 1.0f;
  float night_vision = 1.0f;
  float strength = 1.0f;
  float dexterity = 1.0f;
  float intelligence = 1.0f;
  float stamina = 1.0f;
  int age_ticks = 0;
  int play_ticks = 0;
  int level = 1;
  int quest_id = quest_id_none;
  QUEST quest;
  float credits_earned = 0.0f;
  float credits_spent = 0.0f;
  int kills = 0;
  int annoys = 0;
  int grouped = 0;
  int explored = 0;
  int etus_used = 0;
  int etus_recharged = 0;
  int programs = 0;
  int failed_programs = 0;
  int hacks = 0;
  int failed_hacks = 0;
  int assembles = 0;
  int failed_assembles = 0;
  int steals = 0;
  int failed_steals = 0;
  int picks = 0;
  int failed_picks = 0;
  int mines = 0;
  int failed_mines = 0;
  int builds = 0;
  int failed_builds = 0;
  int sessions = 0;
  int deaths = 0;
  int quests = 0;
  int failed_quests = 0;
  int attitude = attitude_reset;
  ITEM* inventory[inventory_slots] = {};  // owning
  bool worn[worn_slots] = {};
  ZONE* zone = nullptr;                   // not owning
  int x = 0;
  int y = 0;
  THING target;                           // not owning
  float credits = 0.0f;
  int dir_x = 0;
  int dir_y = 0;
  int goal_x = 0;
  int goal_y = 0;
  int target_dir_x = 0;
  int target_dir_y = 0;
  int blocked_count = 0;
  bool attacking = false;
  int home_zone_x = -1;  // -1: not a group member
  int home_zone_y = -1;
  int home_zone_z = -1;
  int detections = 0;

  ACTOR() = default;
  ACTOR(const ACTOR&) = delete;
  ACTOR& operator=(const ACTOR&) = delete;
  ~ACTOR();  // releases the items in its slots (its quest releases its own)

  // The ACTOR record (persist/records.cpp): the player variant for the actor
  // held by `player`, the NPC variant for any other. load_actor fills this
  // actor, releasing what it owned in its slots and quest before; the player
  // variant's zone coordinates go to the outputs (a null one discards). False
  // when the record is cut short or holds a value out of range.
  void save_actor(PACKFILE* file) const;
  bool load_actor(PACKFILE* file, int* zone_x_out, int* zone_y_out, int* zone_z_out);

  // Perception (model/perception.cpp).
  int eff_eyesight();
  int see_thing(THING* thing);
  int see_actor(ACTOR* other);
  bool check_faction();

  // Movement (movement.cpp). eff_speed_walking: frames per step on the
  // actor's cell, at least 10. walk: 1 stepped, 0 still waiting, -1 refused
  // (the timer is kept, so the next call tries again). move: one step now,
  // or for the player over the zone edge. pathfind: one step of the detour
  // towards (tx, ty). chase_target: one frame of pursuit of (tx, ty), -1 for
  // the target's own x or y. roam: one frame of wandering. teleport: onto
  // cell (x, y) (negative keeps the current one) of a zone.
  float eff_speed_walking();
  int walk(int dx, int dy);
  bool move(int dx, int dy);
  int pathfind(int tx, int ty);
  void chase_target(int tx, int ty, int dist, bool remember);
  void roam(bool force);
  void teleport(int zone_x, int zone_y, int zone_z, int x, int y, bool forced);

  // Combat (combat.cpp): a blow at the target, and death.
  void attack_target();
  void kill();

  // Effect transfer units (etu.cpp): applies the ETU of `slot` to `target`
  // (null: the user's current target).
  int use_etu(int slot, ACTOR* target);

  // Ground items (ground_and_doors.cpp).
  // Puts the item of backpack slot `slot` (0..17) on the actor's cell, in the
  // first empty ground slot, inactive, freeing the worn flag or device count it
  // held. 1 dropped; 0 the slot is empty (or not a backpack slot); -1 the cell's
  // nineteen ground slots are all taken, or the actor stands on no cell: then
  // nothing changes.
  int drop_item(int slot);

  // Takes the item of ground slot `k` (1..19) of `cell` into the actor's first
  // free backpack slot and closes the gap behind it. 1 taken; 0 ground slot k
  // holds no item (or is not a ground slot); -1 backpack slots 0..17 are all
  // taken: then nothing changes.
  int get_item(POSITION* cell, int k);
};

// The stats, skills, damages and resistances an actor and its items share by name.
enum ActorStat {
  stat_hp_recovery,
  stat_attack_range,
  stat_eyesight,
  stat_damage,
  stat_fire_damage,
  stat_cold_damage,
  stat_poison_damage,
  stat_electrical_damage,
  stat_ac,
  stat_fire_resistance,
  stat_cold_resistance,
  stat_poison_resistance,
  stat_electrical_resistance,
  stat_computer_engineering,
  stat_computer_programming,
  stat_computer_hacking,
  stat_etu_operation,
  stat_mining,
  stat_hiding,
  stat_construction,
  stat_sneaking,
  stat_stealing,
  stat_lockpicking,
  stat_swimming,
  stat_night_vision,
  stat_strength,
  stat_dexterity,
  stat_intelligence,
  stat_stamina,
  stat_count
};

// The sum of one item bonus over every active item in the 40 slots, slot 0
// to 39. For the bonuses without an actor field (`hp`, `movement`,
// `attack_speed`) and for eyesight, which adds them after its own scaling.
float active_bonus(const ACTOR* actor, float ITEM::*bonus);

// The actor's own field plus the active items' field of the same name, with
// no floor.
float eff_unfloored(const ACTOR* actor, ActorStat stat);

// The effective value with the floor every use of it shares: 1 for the stats,
// `ac`, the resistances and `attack_range`; 0 for the damages and the twelve
// skills; none for `hp_recovery` and eyesight. Hiding strength is at least 1
// where `visibility` is set from `hiding` or `sneaking`, while the Skills
// panel shows those two at least 0 like any skill.
float eff_value(const ACTOR* actor, ActorStat stat);

// The attack delay less the active items' `attack_speed`, at least 40.
float eff_attack_delay(const ACTOR* actor);

// max(1, max(1, effective stamina) x 4.2857 + the active items' `hp`).
float max_health(const ACTOR* actor);

// The first empty backpack slot (0..17) of the actor, -1 when all are taken:
// where a taken, stolen, made or handed-over item goes.
int first_empty_backpack_slot(const ACTOR* actor);

// The health the actor's own stamina gives, 4.2857 x own stamina with no
// floor and no items: what max_health is measured against on the status bar.
float own_health(const ACTOR* actor);
