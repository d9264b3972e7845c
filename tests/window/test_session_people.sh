#!/usr/bin/env bash
# A played session, second part: the commands on other persons, ground items
# and cells. The start zone becomes open floor with two friendly, harmless
# persons walled in east and west of the player, two items lying north of
# him, a rock south and a teleporter one further north. Then: Y targets the
# items, (N)ext, (P)revious, held [D] shows the properties, (G)et takes both;
# (M)ine on the rock; the east person is (H)ailed and asked to G(R)oup (he
# declines half the time, and a declined person stays cool: then the game is
# left and he is laid anew), W targets him as a groupie, (F)Stand Ground,
# (F)ollow, (D)isband, (G)Steal; K targets the nearest person, and the
# west person is (H)ailed, (C)hatted with, (A)ttack, St(O)p, J; a step north onto the items'
# cell, and the teleporter's (D)estination and E(N)ter. After ESC the slot
# holds both items and the player at the teleporter's far end.
. "$(dirname "$0")/lib.sh"
SHOT_TAG=session-people
. "$(dirname "$0")/shop_walk.sh"
. "$(dirname "$0")/session_lib.sh"

Z="50000 50000 50000"
start_xvfb
prepare_open_start
tool npc $Z 41 25 80 harmless || fail "could not place the east person"
tool npc $Z 39 25 80 harmless || fail "could not place the west person"
for c in "42 25" "41 24" "41 26" "38 25" "39 24" "39 26"; do
  tool cell $Z $c wall || fail "could not wall the persons in"
done
tool ground $Z 40 24 gem 1 || fail "could not lay the first item"
tool ground $Z 40 24 body 2 || fail "could not lay the second item"
tool cell $Z 40 26 rock || fail "could not lay the rock"
tool cell $Z 40 23 link 60 25 || fail "could not lay the teleporter"
resume_play
shot session-people-start

# ---- Ground items ----
command_key y session-item-target check_panel
greater "$(region_lit session-item-target 250 413 130 10)" 0.02 || fail "no item stack line"
command_key n session-item-next check_panel
command_key p session-item-previous check_panel
shot session-item-lines
xdotool keydown --window "$GAME_WIN" d
sleep 0.8
screenshot session-item-properties
xdotool keyup --window "$GAME_WIN" d
region_changed session-item-lines session-item-properties 216 400 424 80 || fail "held D showed no properties"
sleep 0.5
command_key g session-item-get check_message
command_key g session-item-get-second check_message

# ---- A cell to break ----
click_cell 40 26
rest_pointer
command_key m session-mine check_message

# A hailed person turns to the player (then (C)hat and G(R)oup are offered),
# but his own tick may turn him away again before the next key lands, and on
# a loaded machine seconds pass between keys: the command that needs his
# attention is tried after a new hail, a few times.
after_hail() {
  local hail_shot=$1 key=$2 name=$3 check=$4 n
  for n in 1 2 3 4 5; do
    try_key h "$hail_shot" check_message || echo "$hail_shot: no new message (he may face the player already)"
    try_key "$key" "$name" "$check" && return 0
    echo "$name: not offered after the hail; hailing again"
  done
  fail "$name: key $key showed nothing after five hails"
}

# ---- The east person: hail, group, orders ----
# "Orders:" in white where a non-member's (A)ttack stands in green.
orders_shown() { greater "$(region_mean "$1" 480 426 56 8 r)" 0.05; }
joined=""
for attempt in 1 2 3 4 5 6 7 8; do
  click_cell 41 25
  rest_pointer
  after_hail session-hail r session-group check_message
  if orders_shown session-group; then joined=yes; break; fi
  echo "the east person declined; laid anew"
  quit_and_check >/dev/null
  tool npc $Z 41 25 80 harmless || fail "could not lay the east person anew"
  resume_play
done
[ -n "$joined" ] || fail "the east person never joined the group"
# W skips the target already held: from the player himself to the groupie.
send_key Return
sleep 0.5
command_key w session-target-groupie check_panel
orders_shown session-target-groupie || fail "W did not target the group member"
command_key f session-stand-ground check_message
command_key f session-follow check_message
command_key d session-disband check_message
# Disbanded, he no longer attends the player: a real attempt to steal.
command_key g session-steal check_message

# ---- The west person: hail, chat, steal, attack, stop ----
# K: the nearest non-enemy other than the target, from the player himself.
send_key Return
sleep 0.5
command_key k session-person-target check_panel
# A click on the cell of the target itself would step to the cell: from the
# player again.
send_key Return
sleep 0.5
click_cell 39 25
rest_pointer
shot session-west-person
greater "$(region_lit session-west-person 480 426 60 8)" 0.02 || fail "no (A)ttack label"
after_hail session-hail-west c session-chat check_message
command_key a session-attack check_panel
command_key o session-stop check_panel
# J: the nearest enemy other than the target; from the player himself, the
# west person when he is engaged, else nothing.
send_key Return
sleep 0.5
send_key j
shot session-target-enemy

# ---- The teleporter, from the items' cell ----
# A short tap: held longer, the arrow may walk on onto the teleporter.
send_key Up 0.08
sleep 1
click_cell 40 23
rest_pointer
command_key d session-destination check_message
command_key n session-enter check_field 10
sleep 1

quit_and_check
grep -q "^slot 0 .* cell 60 25$" <<<"$CHECKED" || fail "the teleporter did not bring the player to (60, 25)"
state=$(tool player)
echo "$state"
[ "$(grep -c '^slot ' <<<"$state")" -ge 2 ] || fail "the items picked up are not in the backpack"
echo "session people: items, rock, persons and teleporter commands as expected"
