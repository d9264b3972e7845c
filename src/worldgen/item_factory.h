// The item factory's codes and scratch: the kinds generate_item (model/upcalls.h)
// can be asked for, the stat words of the strongest bonuses, and the prefix it
// reports for the last equipment or device it made.
#pragma once

#include <string>

// `kind` of generate_item. The wearables are asked for by their slot letter
// ('a' to 'f', model/item.h); any other value becomes the item's slot letter.
const int kind_random = -1;
const int kind_device = '-';
const int kind_keycard = 103;
const int kind_gem = 104;
const int kind_etu = 105;
const int kind_healing_etu = 106;
const int kind_ic_kit = 107;
const int kind_blank_ic = 108;
const int kind_locktool = 109;  // never random
const int kind_materials = 110;
const int kind_asteroid_porter = 111;  // never random
const int kind_peace_crystal = 112;    // never random

// Scratch of each call: the stat words tied for the strongest rolled bonus.
const int stat_name_count = 40;
extern std::string stat_name[stat_name_count];

// Only entry 0 is used: callers pass it as prefix_out, and an ETU's effect is
// made with it. Holds the prefix and stat word of the last item that has them;
// read it before the next call.
const int s_pre_name_count = 7;
extern std::string s_pre_name[s_pre_name_count];
