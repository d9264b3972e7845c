#!/usr/bin/env bash
# A played session, fourth part: trading and quests in the start town. The
# town holds one workshop west of the start cell; beside the spot where a run
# west ends, an Equipment Bot (north) and a Quest Bot (south) are added, and
# the backpack gains an ETU and a gem. Then: (B)rowse, (N)ext, (P)revious,
# P(U)rchase at the workshop bot; REL(O)AD the ETU and (F)SELL the gem at the
# Equipment Bot; (R)equest a quest, then in the Quest panel TAR(G)ET,
# (R)ETURN and (C)ANCEL. After ESC the slot gets a return quest (its item in
# the backpack), and in the next run the item is RET(U)RNed and the quest
# (C)ompleted: the reward is in the backpack after ESC.
. "$(dirname "$0")/lib.sh"
SHOT_TAG=session-trade
. "$(dirname "$0")/shop_walk.sh"
. "$(dirname "$0")/session_lib.sh"

Z="50000 50000 50000"
start_xvfb
prepare_town
EAST=$(( BOT_X + 1 ))
tool cell $Z $EAST $(( BOT_Y - 1 )) equipbot || fail "could not lay the Equipment Bot"
tool cell $Z $EAST $(( BOT_Y + 1 )) questbot || fail "could not lay the Quest Bot"
tool give etu || fail "could not give the ETU"
tool give gem 1 || fail "could not give the gem"
start_game
wait_for_window
enter_play
sleep 0.5
visit_shop
greater "$(region_lit session-trade-browse 395 426 130 12)" 0.05 || fail "no credits shown while browsing"
region_changed session-trade-browse session-trade-bought 395 426 130 12 || fail "the purchase changed no credits"
# P(revious) back through the wares: browse anew and step forth and back.
click_cell "$BOT_X" "$BOT_Y"
rest_pointer
command_key b session-browse-again check_panel
command_key n session-ware-next check_panel
command_key p session-ware-previous check_panel

# ---- The Equipment Bot: reload the ETU (slot 0), sell the gem (slot 1) ----
click_cell "$EAST" $(( BOT_Y - 1 ))
rest_pointer
send_key i
sleep 0.5
select_slot 0
shot session-reload-offer
command_key o session-reload check_message
select_slot 1
command_key f session-sell check_message

# ---- The Quest Bot: a quest, and the Quest panel's commands ----
click_cell "$EAST" $(( BOT_Y + 1 ))
rest_pointer
send_key t
sleep 0.5
command_key r session-quest-request check_message
send_key q
shot session-quest-panel
greater "$(region_lit session-quest-panel 220 406 300 20)" 0.02 || fail "no quest described"
command_key g session-quest-target check_message
command_key r session-quest-return-zone check_message
command_key c session-quest-cancel check_message
quit_and_check >/dev/null

# ---- A return quest to hand in ----
line=$(tool quest-return $Z) || fail "could not give the return quest"
item_slot=${line#item }
start_game
wait_for_window
enter_play
sleep 1
rest_pointer
click_cell "$EAST" $(( BOT_Y + 1 ))
rest_pointer
send_key q
shot session-quest-return-panel
send_key i
sleep 0.5
select_slot "$item_slot"
command_key u session-quest-return check_message
send_key t
sleep 0.5
command_key c session-quest-complete check_message

quit_and_check
state=$(tool player)
echo "$state"
grep -q "^slot $item_slot " <<<"$state" || fail "no reward where the quest item was"
echo "session trade: shop, Equipment Bot, quest bot and quest panel commands as expected"
