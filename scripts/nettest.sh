#!/usr/bin/env bash
# Network play through a slow, lossy link: two network namespaces (host and
# joiner) joined through a third whose two bridges meet only through vde, a
# hub switch on one tap and wirefilter to the other, delaying each direction
# by DELAY ms (this kernel has no netem); nftables drops LOSS % of each
# side's outgoing packets. Two games play a short game across it: they must
# stay in step and hold 60 frames a second in play; then a cut link must be
# reported on both sides within 6 seconds. Everything made is removed again.
#   scripts/nettest.sh BINARY [DELAY_MS] [LOSS_PERCENT]   (needs root)
set -uo pipefail
binary=$(realpath "${1:?the game binary}")
delay=${2:-100}
loss=${3:-5}
[ "$(id -u)" -eq 0 ] || { echo "nettest: needs root (network namespaces)" >&2; exit 2; }
tag="vm$$"
work=$(mktemp -d)
ns_h="${tag}h" ns_j="${tag}j" ns_m="${tag}m"

cleanup() {
  for pid in $(ip netns pids "$ns_m" 2>/dev/null) $(ip netns pids "$ns_h" 2>/dev/null) $(ip netns pids "$ns_j" 2>/dev/null); do
    kill "$pid" 2>/dev/null
  done
  sleep 0.2
  for n in "$ns_h" "$ns_j" "$ns_m"; do ip netns del "$n" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

set -e
for n in "$ns_h" "$ns_j" "$ns_m"; do ip netns add "$n"; ip -n "$n" link set lo up; done
ip link add h0 netns "$ns_h" type veth peer name hm netns "$ns_m"
ip link add j0 netns "$ns_j" type veth peer name jm netns "$ns_m"
ip -n "$ns_h" addr add 10.77.0.1/24 dev h0
ip -n "$ns_j" addr add 10.77.0.2/24 dev j0
ip -n "$ns_h" link set h0 up
ip -n "$ns_j" link set j0 up
m="ip netns exec $ns_m"
$m ip tuntap add tapa mode tap
$m ip tuntap add tapb mode tap
$m ip link add brh type bridge
$m ip link add brj type bridge
$m ip link set hm master brh
$m ip link set tapa master brh
$m ip link set jm master brj
$m ip link set tapb master brj
for i in hm jm tapa tapb brh brj; do $m ip link set "$i" up; done
$m vde_switch --daemon --hub --tap tapa --sock "$work/switch" </dev/null >"$work/switch.log" 2>&1
for _ in $(seq 50); do [ -e "$work/switch/ctl" ] && break; sleep 0.1; done
$m setsid -f sh -c "sleep infinity | wirefilter -v $work/switch:tap://tapb -d $delay" </dev/null >"$work/wirefilter.log" 2>&1
for n in "$ns_h" "$ns_j"; do
  ip netns exec "$n" nft add table inet vmloss
  ip netns exec "$n" nft add chain inet vmloss out '{ type filter hook output priority 0; }'
  ip netns exec "$n" nft add rule inet vmloss out meta l4proto udp numgen random mod 100 '<' "$loss" drop
done
set +e

# One side in its own folder, driven by a script of held keys (FROM TO CODE).
side() {  # NAME NAMESPACE SCRIPT ARGS...
  local name=$1 ns=$2 script=$3
  shift 3
  mkdir -p "$work/$name"
  cp "$binary" "$work/$name/vaultmire"
  printf '%b' "$script" >"$work/$name/script"
  ip netns exec "$ns" env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    TMPDIR="$work" VAULTMIRE_NET_SCRIPT="$work/$name/script" \
    timeout -s KILL 90 "$work/$name/vaultmire" --renderer software --digest "$work/$name/digest" "$@" \
    >"$work/$name/log" 2>&1
  echo "exit $?" >>"$work/$name/log"
}

status=0
fail() { echo "nettest: FAILED: $*"; status=1; }

# 1. A short game: New game by keys, both turn and shoot, the joiner quits (Escape, Y).
side host "$ns_h" '30 33 40\n40 43 13\n100 400 39\n450 453 163\n900 903 27\n' --host 24801 &
sleep 1
side joiner "$ns_j" '100 300 37\n350 353 163\n600 603 27\n630 633 89\n' --join 10.77.0.1:24801 &
wait
grep -h "vaultmire:" "$work/host/log" "$work/joiner/log"
grep -q "^exit 0" "$work/host/log" || fail "the host did not end with 0"
grep -q "^exit 0" "$work/joiner/log" || fail "the joiner did not end with 0"
cmp -s "$work/host/digest" "$work/joiner/digest" || fail "the two games' digests differ"
low=$(grep -o '[0-9]* to [0-9]* frames a second in play' "$work/host/log" | awk '{print $1}')
[ -n "$low" ] && [ "$low" -ge 58 ] || fail "the frame rate in play fell to ${low:-?}"

# 2. The link cut in the middle of a game: both sides say so within 6 seconds.
side host2 "$ns_h" '30 33 40\n40 43 13\n1400 1403 27\n' --host 24802 &
sleep 1
side joiner2 "$ns_j" '' --join 10.77.0.1:24802 &
sleep 8
$m ip link set brj down
cut=$(date +%s.%N)
reported=""
for _ in $(seq 100); do
  if grep -q "Lost the connection" "$work/host2/log" && grep -q "Lost the connection" "$work/joiner2/log"; then
    reported=$(date +%s.%N)
    break
  fi
  sleep 0.1
done
wait
if [ -z "$reported" ]; then
  fail "the cut link was not reported on both sides within 10 s"
else
  took=$(awk -v a="$cut" -v b="$reported" 'BEGIN { printf "%.1f", b - a }')
  echo "nettest: the cut link was reported on both sides after $took s"
  awk -v t="$took" 'BEGIN { exit !(t < 6) }' || fail "reporting the cut link took $took s"
fi
grep -q "^exit 0" "$work/joiner2/log" || fail "the joiner did not end with 0 after the cut"
[ $status -eq 0 ] && echo "nettest: passed (${delay} ms each way, ${loss} % loss)"
exit $status
