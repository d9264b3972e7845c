#include "model/item.h"
#include "model/upcalls.h"

// Until the item factory lands: a plain item of the level and slot asked for.
ITEM* generate_item(int level, int kind, int align, bool, bool, bool, bool, std::string&, bool, bool,
                    bool, bool, bool, bool, int, bool) {
  ITEM* item = new ITEM;
  item->level = level;
  if (kind >= 'a' && kind <= 'f') item->slot_letter = static_cast<char>(kind);
  item->type = align == 3 ? 0 : align;
  return item;
}
