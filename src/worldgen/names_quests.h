// Person names and quests: `create_name`, the one source of person names
// (two words from the human or the alien tables), and the quest roll
// QUEST::generate_quest (declared with the quest in model/actor.h).
#pragma once

#include <string>

// A first word, one blank and a second word; one rand() per word, the first
// word drawn first.
std::string create_name(bool alien);
