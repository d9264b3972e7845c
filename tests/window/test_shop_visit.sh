#!/usr/bin/env bash
# A shop visit in the start town: the player runs to the workshop's bot,
# targets it, browses its wares to the construction materials and buys them;
# the credits shown while trading change, and the slot file saved on ESC
# holds fewer credits and the materials in the backpack.
. "$(dirname "$0")/lib.sh"
SHOT_TAG=shop
. "$(dirname "$0")/shop_walk.sh"

start_xvfb
prepare_town
start_game
wait_for_window
enter_play
sleep 0.5
visit_shop
# While trading, the Target panel shows the ware and "Credits: %.1f" right of
# its value; the purchase changes the figure and posts its message.
greater "$(region_lit shop-browse 395 426 130 12)" 0.05 || fail "no credits shown while browsing"
region_changed shop-browse shop-bought 395 426 130 12 || fail "the credits shown did not change on the purchase"
# Its message is a new white line in the message column.
greater "$(new_white shop-browse shop-bought 0 428 105 52)" 0.01 || fail "no message of the purchase"

send_key Escape
wait_for_exit 30
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after ESC: $(cat "$RUN/game.out")"
state=$(tool player) || fail "no readable player in slot 0 after the visit"
echo "$state"
credits=$(awk '/^credits/{print $2}' <<<"$state")
greater "$SHOP_CREDITS" "$credits" || fail "the purchase cost nothing: $credits credits"
grep -q "^slot [0-9]* CONSTRUCTION MATERIALS$" <<<"$state" || fail "no materials in the backpack"
echo "shop visit: bot reached, wares browsed, materials bought for $(awk -v a="$SHOP_CREDITS" -v b="$credits" 'BEGIN{print a - b}') credits"
