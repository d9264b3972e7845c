#!/usr/bin/env bash
# A played session, third part: the Inventory panel's commands. The start
# zone becomes open floor with a door locked for keycard 321 north of the
# player, a terminal east, a workbench south and open floor west and
# beside the door; his
# backpack holds a keycard, a locktool, materials, a blank IC, an IC kit, an
# ETU, a device, a body wearable, two gems, a peace crystal and an asteroid
# porter. Then: the keycard's (U)NLOCK, L(O)CK, (U)NLOCK; the door's ([)Open;
# from the doorway, BUILD (2)FLOOR with a (1)LASER TRAP on it west and with
# a (2)HEAL POD east; the door's (])Close; the locktool's SET L(O)CK and (P)ICK LOCK; (P)ROGRAM and
# (H)ACK at the terminal; (1)ASSEMBLE at the workbench; BUILD (2)FLOOR and
# then (3)TELEPORTER west; the ETU's (A)PPLY, a Shift+F2 shortcut and F2;
# WE(A)R and REMO(V)E; (A)CTIVATE and DEACTI(V)ATE; the property view by a
# double click; (D)ROP, DEST(R)OY; (1)PEACE; (1)TRANSPORT to the asteroid;
# (D)ROP ALL there. The Effects list and each step are kept as shots.
. "$(dirname "$0")/lib.sh"
SHOT_TAG=session-items
. "$(dirname "$0")/shop_walk.sh"
. "$(dirname "$0")/session_lib.sh"

Z="50000 50000 50000"
start_xvfb
prepare_open_start
tool cell $Z 40 24 locked 321 || fail "could not lay the door"
tool cell $Z 41 25 terminal 9 || fail "could not lay the terminal"
tool cell $Z 40 26 workbench || fail "could not lay the workbench"
# Backpack slots 0 to 11, in this order.
for item in "keycard 321" locktool materials blank-ic ic-kit etu "device 3" body "gem 1" "gem 1" crystal porter; do
  tool give $item || fail "could not give $item"
done
tool fit-player 500 100 || fail "could not fit the character"
resume_play
tool_list() { send_key i; sleep 0.5; }

# ---- The door ----
click_cell 40 24
rest_pointer
tool_list
shot session-inventory
greater "$(region_lit session-inventory 228 405 160 70)" 0.02 || fail "no inventory list"
select_slot 0
shot session-keycard
command_key u session-keycard-unlock check_message
command_key o session-keycard-lock check_message
command_key u session-keycard-unlock-again check_message
send_key t
sleep 0.5
CHECK_BOX="320 192 8 8"
command_key bracketleft session-door-open check_box
# A laser trap and a heal pod, from the open doorway, each on a floor built
# beside it (building reaches only the four cells around the player).
# A short tap: held longer, the arrow walks on past the doorway.
send_key Up 0.08
sleep 1
for spot in "39 1 laser-trap" "41 2 heal-pod"; do
  set -- $spot
  click_cell "$1" 24
  rest_pointer
  tool_list
  select_slot 2
  command_key 2 "session-build-floor-$1" check_message
  command_key "$2" "session-build-$3" check_message
done
send_key Down 0.08
sleep 1
click_cell 40 24
rest_pointer
send_key t
sleep 0.5
command_key bracketright session-door-close check_box
tool_list
select_slot 1
command_key o session-locktool-set-lock check_message
command_key p session-locktool-pick check_message

# ---- The device, switched on and off (before hacking may use it up) ----
# The command label turns from (A)CTIVATE to DEACTI(V)ATE and back.
CHECK_BOX="576 420 64 10"
select_slot 6
command_key a session-activate check_box
command_key v session-deactivate check_box

# ---- Terminal and workbench ----
click_cell 41 25
rest_pointer
select_slot 3
command_key p session-program check_message
select_slot 6
command_key h session-hack check_message
click_cell 40 26
rest_pointer
select_slot 4
command_key 1 session-assemble check_message

# ---- Building west ----
click_cell 39 25
rest_pointer
select_slot 2
shot session-materials
command_key 2 session-build-floor check_message
command_key 3 session-build-teleporter check_message

# ---- ETU, wearables, devices (the player targets himself) ----
send_key Return
sleep 0.5
tool_list
select_slot 5
command_key a session-etu-apply check_message
CHECK_BOX="576 459 60 10"
send_chord Shift_L F2
shot session-etu-bound
greater "$(region_lit session-etu-bound 576 459 60 10)" 0.02 || fail "no KEY: F2 shown"
command_key F2 session-etu-quick check_message
select_slot 7
CHECK_BOX="576 420 64 10"
command_key a session-wear check_box
command_key v session-remove check_box
send_key e
shot session-effects
tool_list

# ---- Properties, drop, destroy, peace ----
select_slot 8
xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.1
xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
shot session-properties 0.8
deselect
select_slot 8
command_key d session-drop check_message
select_slot 9
command_key r session-destroy check_message
select_slot 10
command_key 1 session-peace check_message

# ---- The porter, and dropping all on the asteroid ----
select_slot 11
command_key 1 session-transport check_field 15
sleep 2
rest_pointer
tool_list
deselect
command_key d session-drop-all check_message

quit_and_check
grep -q "^slot 0 .* zone 50000 50000 50001 " <<<"$CHECKED" || fail "the porter did not bring the player to space"
# The floor built west of the start cell carries the teleporter built on it.
tool cells $Z 39 25 | grep -q "^39 25 2 " || fail "no teleporter built: $(tool cells $Z 39 25)"
# And the floors beside the doorway their trap and pod.
built=$(tool cells $Z 39 24 41 24)
grep -q "^39 24 .* Laser Trap$" <<<"$built" || fail "no laser trap built: $built"
grep -q "^41 24 .* Heal Pod$" <<<"$built" || fail "no heal pod built: $built"
state=$(tool player)
echo "$state"
grep -q "^slot " <<<"$state" && fail "items left in the backpack after dropping all"
echo "session items: every inventory command as expected"
