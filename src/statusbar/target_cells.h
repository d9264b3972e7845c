// The Target panel for a cell (bots, trading, quests, mining) and for a ground
// item (the stack, its properties). They arrive with their commands; until
// then the head of the panel and the tail's door, link and Get commands serve.
#pragma once

class POSITION;
class ITEM;

void cell_panel(POSITION* cell);
void ground_item_panel(ITEM* item);
