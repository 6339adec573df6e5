#!/usr/bin/env bash
# Runs the scan services of the Debian package under a real systemd: a
# container booted by systemd-nspawn from this machine's own system, seen
# through an overlay whose upper layer is a memory file system of the
# test's (so nothing the container writes reaches the machine), with the
# package installed in it by dpkg.
# The machine's unit: quietreaper-scan@NspawnTest.service with a data set
# file in /etc/quietreaper listing a helper program (a copy of sleep under
# a name no other program has) kills it, once running before the start and
# once started later; the kills are in the journal with their fields; the
# running service has the unit's sandbox (capabilities, no new privileges,
# the system call filter); reload and stop work, the stop leaves the end
# row in the event log; a missing data set file ends an instance with
# status 2 and no restart; systemd-analyze security rates the unit.
# The user unit: a user's own systemd runs quietreaper-scan@Nspawn\x20Test
# with the data set "Nspawn Test" stored in the user's database, which
# kills the user's helper, and its stop leaves the end row.
# The container, its processes, its cgroups and its tree go when the test
# ends. Skips only where this machine cannot boot a container (no overlay
# file system, no mount namespace, no cgroup hierarchy for systemd).
# Needs root (or sudo) and systemd-container (scripts/setup.sh installs
# it); builds the package from build/ unless QR_PACKAGE_DEB names one.
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."

started=${QR_NSPAWN_STARTED:-$(date +%s)}
export QR_NSPAWN_STARTED=$started
step() { echo "test-service-nspawn: [$(($(date +%s) - started)) s] $*"; }
fail() {
  echo "test-service-nspawn: FAILED: $*" >&2
  exit 1
}
skip() {
  echo "test-service-nspawn: SKIPPED, this machine cannot boot a container: $*"
  exit 0
}

victim=qrnspawnvictim  # shorter than the kernel's 15-byte process name
system_set=NspawnTest
system_unit="quietreaper-scan@$system_set.service"
system_database="/var/lib/quietreaper/Velmor Quietreaper/Quietreaper.sq3"
user=qrnspawnuser
user_set="Nspawn Test"
user_unit='quietreaper-scan@Nspawn\x20Test.service'  # as systemd-escape writes it
user_database="/home/$user/.local/share/Velmor Quietreaper/Quietreaper.sq3"

# ---- In the container's mount namespace (the second half) ----

# A command in the container: its namespaces, its root, a plain environment.
inside() {
  nsenter --target "$leader" --all -- \
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 SYSTEMD_PAGER= SYSTEMD_COLORS=0 "$@"
}

# A command of the test user's in the container, beside the user's systemd.
as_user() {
  inside runuser -u "$user" -- env HOME="/home/$user" XDG_RUNTIME_DIR="/run/user/$user_id" "$@"
}

# Runs "$@" until it succeeds, for at most $1 seconds.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -lt "$deadline" ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}

# The manager the steps below talk to: the container's own or the user's.
use_system_manager() { manager=(inside systemctl) runner=(inside systemd-run); }
use_user_manager() { manager=(as_user systemctl --user) runner=(as_user systemd-run --user); }

unit_property() { "${manager[@]}" show --value --property="$2" "$1"; }

# Whether unit $1 is in state $2, or in one of the states $2, $3, ...
unit_state_is() {
  local state
  state=$(unit_property "$1" ActiveState)
  shift
  for wanted in "$@"; do [ "$state" = "$wanted" ] && return 0; done
  return 1
}

# Starts the helper as unit $1 of the manager (with the further unit
# settings given) and prints its process id.
start_victim() {
  local name=$1
  shift
  "${runner[@]}" --quiet --unit="$name" --property=Type=exec "$@" "/usr/local/bin/$victim" 600 >/dev/null ||
    fail "systemd-run $victim"
  unit_property "$name.service" MainPID
}

# The journal's kill entries of data set $1 for process id $2.
kill_entries() {
  inside journalctl --no-pager --quiet --output=verbose \
    QUIETREAPER_EVENT=kill DATA_SET="$1" PROCESS_NAME="$victim" PROCESS_ID="$2"
}
has_kill_entry() { [ -n "$(kill_entries "$@")" ]; }

# Waits for the kill of helper unit $2 (process $3) by data set $1: its
# journal entry, and the helper gone.
expect_kill() {
  wait_for 30 has_kill_entry "$1" "$3" || fail "no journal entry of the kill of $victim ($3) in 30 s"
  wait_for 10 unit_state_is "$2.service" inactive failed || fail "$victim ($3) still runs although the journal has its kill"
}

# Stops unit $1 and checks that it ended cleanly and that event log $2
# holds $3 kills of the helper, and the scan's end row after them.
expect_clean_stop() {
  local unit=$1 database=$2 expected=$3 after kills
  "${manager[@]}" --no-block stop "$unit" || fail "systemctl stop $unit"
  wait_for 60 unit_state_is "$unit" inactive failed || fail "$unit did not stop in 60 s"
  [ "$(unit_property "$unit" Result)" = success ] ||
    fail "the stopped $unit ended with $(unit_property "$unit" Result)"
  [ "$(unit_property "$unit" ExecMainStatus)" = 0 ] ||
    fail "the stopped $unit ended with status $(unit_property "$unit" ExecMainStatus)"
  after=$(inside sqlite3 -readonly "$database" \
    "SELECT Quietreaper_Event FROM Quietreaper_EventLog WHERE Quietreaper_EventId >
       (SELECT max(Quietreaper_EventId) FROM Quietreaper_EventLog WHERE Quietreaper_Event LIKE '%$victim%')
     ORDER BY Quietreaper_EventId")
  grep -qx "Velmor Quietreaper Scan and Kill End" <<<"$after" ||
    fail "no end row in the event log after the kills (rows after them: $(tr '\n' '|' <<<"$after"))"
  kills=$(inside sqlite3 -readonly "$database" \
    "SELECT count(*) FROM Quietreaper_EventLog WHERE Quietreaper_Event LIKE '%$victim%Killed%'")
  [ "$kills" -eq "$expected" ] || fail "the event log holds $kills kills of $victim, not $expected"
  echo "  event log: $kills kills of $victim, then: $(awk '{ printf "%s\"%s\"", (NR > 1 ? ", " : ""), $0 }' <<<"$after")"
}

stop_container() {
  [ -n "${timeout_pid:-}" ] || return 0
  if [ -n "${nspawn_pid:-}" ] && kill -0 "$nspawn_pid" 2>/dev/null; then
    # systemd-nspawn halts the container on SIGTERM.
    kill -TERM "$nspawn_pid" 2>/dev/null || true
    local deadline=$((SECONDS + 30))
    while kill -0 "$nspawn_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.2; done
    kill -KILL "$nspawn_pid" 2>/dev/null || true
  fi
  kill -KILL "$timeout_pid" 2>/dev/null || true
  wait "$timeout_pid" 2>/dev/null || true
  timeout_pid=""
}

# What the container's systemd says, when a step failed.
show_container() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -n "${leader:-}" ] && kill -0 "$leader" 2>/dev/null; then
    echo "test-service-nspawn: the container's journal, its end:" >&2
    timeout 20 nsenter --target "$leader" --all -- journalctl --no-pager --lines=40 >&2 || true
  fi
  stop_container
  return "$status"
}

make_tree() {
  local work=$1 deb=$2 ns="$1/ns"
  # Everything the container writes stays in this memory file system,
  # which goes with the namespace.
  mount -t tmpfs -o mode=0700,size=1g quietreaper-nspawn "$ns"
  mkdir "$ns/upper" "$ns/overlay-work" "$ns/root"
  root="$ns/root"
  mount -t overlay -o "lowerdir=/,upperdir=$ns/upper,workdir=$ns/overlay-work" quietreaper-nspawn "$root" ||
    fail "mount the overlay of / (lower) and a memory file system (upper)"
  # systemd-nspawn keeps its locks and propagation folders below /run;
  # these go with the namespace too.
  mount -t tmpfs -o mode=0755 quietreaper-nspawn-run /run

  # A machine id of its own, none of the machine's timers (the boot target
  # below pulls in nothing else of its own), the package, the helper, and
  # the data set files: the machine's where configuration management would
  # copy it, the user's to be imported.
  systemd-id128 new >"$root/etc/machine-id"
  rm -rf "$root/etc/systemd/system/timers.target.wants"
  cat >"$root/etc/systemd/system/quietreaper-test.target" <<'EOF'
[Unit]
Description=The base system only, for the service test
Requires=basic.target
After=basic.target
EOF
  mkdir -p "$root/srv/quietreaper-test" "$root/etc/quietreaper" "$root/usr/local/bin"
  cp "$deb" "$root/srv/quietreaper-test/quietreaper.deb"
  cp /bin/sleep "$root/usr/local/bin/$victim"
  # Scans every second: the kernel sends exec events only to listeners in
  # its first PID namespace, so in a container the scans do the killing.
  local name file
  for name in "$system_set" "$user_set"; do
    file="$root/etc/quietreaper/$system_set.conf"
    [ "$name" = "$system_set" ] || file="$root/srv/quietreaper-test/user.conf"
    printf '%s\n' "# Velmor Quietreaper scan-and-kill data set" "name $name" "frequency 1" \
      "automatic no" "instant yes" "process $victim" >"$file"
  done
}

boot() {
  local work=$1
  step "booting the container (systemd-nspawn; /sys/fs/cgroup: $(stat -fc %T /sys/fs/cgroup); $cgroups_by)"
  timeout --kill-after=20 240 systemd-nspawn --quiet --directory="$root" --machine="quietreaper-test-$$" \
    --register=no --keep-unit --private-network --link-journal=no --resolv-conf=off --timezone=off \
    --console=read-only --boot -- systemd.unit=quietreaper-test.target systemd.show_status=0 \
    >"$work/boot.log" 2>&1 &
  timeout_pid=$!
  # The container's systemd is a child of systemd-nspawn (its subreaper).
  nspawn_pid="" leader=""
  local deadline=$((SECONDS + 30)) child
  while [ -z "$leader" ] && [ "$SECONDS" -lt "$deadline" ] && kill -0 "$timeout_pid" 2>/dev/null; do
    [ -n "$nspawn_pid" ] || nspawn_pid=$(pgrep -P "$timeout_pid" -x systemd-nspawn || true)
    for child in $(pgrep -P "${nspawn_pid:-0}" || true); do
      [ "$(cat "/proc/$child/comm" 2>/dev/null)" = systemd ] && leader=$child
    done
    [ -n "$leader" ] || sleep 0.1
  done
  [ -n "$leader" ] || { cat "$work/boot.log" >&2; fail "systemd-nspawn started no systemd (its output: above)"; }

  # Until the boot is done (its manager answers once it listens).
  local state=""
  deadline=$((SECONDS + 90))
  while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$leader" 2>/dev/null; do
    state=$(timeout 60 nsenter --target "$leader" --all -- systemctl is-system-running --wait 2>/dev/null) || true
    case $state in running | degraded) break ;; esac
    sleep 0.2
  done
  case $state in
    running) ;;
    degraded)
      echo "  the container runs degraded:" \
        "$(inside systemctl list-units --failed --plain --no-legend | awk '{ print $1 }' | paste -sd' ')"
      ;;
    *)
      tail -n 40 "$work/boot.log" >&2
      fail "the container's systemd did not finish booting in 90 s (state: ${state:-no answer}; its console: above)"
      ;;
  esac
  step "booted: $(inside systemctl --version | head -n1), in a $(inside systemd-detect-virt) container"

  step "installing the package with dpkg"
  timeout 180 nsenter --target "$leader" --all -- \
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
    dpkg -i /srv/quietreaper-test/quietreaper.deb >"$work/dpkg.log" 2>&1 ||
    { tail -n 30 "$work/dpkg.log" >&2; fail "dpkg -i (its output: above)"; }
  local file
  for file in /lib/systemd/system/quietreaper-scan@.service /lib/systemd/user/quietreaper-scan@.service; do
    inside systemd-analyze verify "$file" >"$work/verify.log" 2>&1 ||
      { cat "$work/verify.log" >&2; fail "systemd-analyze verify $file"; }
  done
}

test_system_unit() {
  local unit=$system_unit
  use_system_manager
  step "a running helper, then $unit"
  local victim1 victim2 main_pid status security
  victim1=$(start_victim quietreaper-victim-1)
  inside systemctl start "$unit" || fail "systemctl start $unit"
  expect_kill "$system_set" quietreaper-victim-1 "$victim1"
  echo "  killed $victim ($victim1), started before the service"

  main_pid=$(unit_property "$unit" MainPID)
  status=$(inside cat "/proc/$main_pid/status")
  # CAP_DAC_READ_SEARCH (2), CAP_KILL (5), CAP_NET_ADMIN (12), CAP_SYS_PTRACE (19).
  grep -qx $'CapBnd:\t0000000000081024' <<<"$status" ||
    fail "the service's capability bounding set is not the unit's: $(grep CapBnd <<<"$status")"
  grep -qx $'NoNewPrivs:\t1' <<<"$status" || fail "the service may gain privileges"
  grep -qx $'Seccomp:\t2' <<<"$status" || fail "the service runs without its system call filter"
  echo "  the running service's sandbox:" \
    "$(grep -E '^(CapBnd|NoNewPrivs|Seccomp):' <<<"$status" | tr '\t' ' ' | paste -sd' ')"

  # Another user's: root's service needs CAP_KILL for it.
  victim2=$(start_victim quietreaper-victim-2 --uid="$user")
  expect_kill "$system_set" quietreaper-victim-2 "$victim2"
  echo "  killed $user's $victim ($victim2), started while the service runs; its journal entry:"
  kill_entries "$system_set" "$victim2" |
    grep -E '^ +(PRIORITY|MESSAGE|QUIETREAPER_EVENT|PROCESS_NAME|PROCESS_ID|DATA_SET|_SYSTEMD_UNIT)=' |
    sed 's/^ */    /'

  inside systemctl reload "$unit" || fail "systemctl reload $unit"
  wait_for 20 inside sh -c "journalctl --quiet --no-pager QUIETREAPER_EVENT=reload DATA_SET=$system_set | grep -q ." ||
    fail "no reload entry in the journal after systemctl reload"
  [ "$(unit_property "$unit" MainPID)" = "$main_pid" ] || fail "the reload started the service again"
  echo "  reloaded without a restart"

  # The running manager counts the private mounts the other settings
  # imply; --offline, reading the file alone, does not.
  security=$(inside systemd-analyze security --no-pager "$unit" | tail -n1)
  echo "  systemd-analyze security: ${security#*: }"

  step "stopping $unit"
  expect_clean_stop "$unit" "$system_database" 2
  echo "  the service's lines in the journal:"
  inside journalctl --no-pager --quiet --output=cat --unit="$unit" | sed 's/^/    /'

  step "quietreaper-scan@Missing.service: no data set file"
  unit=quietreaper-scan@Missing.service
  inside systemctl start "$unit" || fail "systemctl start $unit"
  wait_for 30 unit_state_is "$unit" failed || fail "$unit did not fail in 30 s"
  sleep 1  # past the restart delay (100 ms), had a restart been due
  [ "$(unit_property "$unit" ExecMainStatus)" = 2 ] ||
    fail "the missing data set file ended the service with status $(unit_property "$unit" ExecMainStatus), not 2"
  [ "$(unit_property "$unit" NRestarts)" = 0 ] && unit_state_is "$unit" failed || fail "status 2 was restarted"
  echo "  ended with status 2, not restarted"
}

test_user_unit() {
  step "the user unit: $user's systemd, the stored data set \"$user_set\""
  as_user quietreaper --install >/dev/null || fail "quietreaper --install as $user"
  as_user quietreaper --import /srv/quietreaper-test/user.conf | sed 's/^/  /' ||
    fail "quietreaper --import as $user"
  timeout 60 nsenter --target "$leader" --all -- systemctl start "user@$user_id.service" ||
    fail "systemctl start user@$user_id.service"
  use_user_manager
  local victim3
  "${manager[@]}" start "$user_unit" || fail "systemctl --user start $user_unit"
  victim3=$(start_victim quietreaper-victim-3)
  expect_kill "$user_set" quietreaper-victim-3 "$victim3"
  echo "  killed $user's $victim ($victim3); its journal entry:"
  kill_entries "$user_set" "$victim3" | grep -E '^ +(MESSAGE|DATA_SET|_SYSTEMD_USER_UNIT|_UID)=' | sed 's/^ */    /'
  expect_clean_stop "$user_unit" "$user_database" 1
}

if [ "${1:-}" = --in-namespace ]; then
  trap show_container EXIT
  trap 'exit 143' TERM INT HUP
  make_tree "$2" "$3"
  boot "$2"
  inside useradd --create-home --user-group "$user" || fail "useradd $user"
  user_id=$(inside id -u "$user")
  test_system_unit
  test_user_unit
  step "halting the container"
  stop_container
  step "passed"
  exit 0
fi

# ---- On the machine (the first half) ----

if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$script" "$@"
fi
for tool in systemd-nspawn nsenter unshare pgrep sqlite3 cpack; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

grep -qw overlay /proc/filesystems || modprobe overlay 2>/dev/null || true
grep -qw overlay /proc/filesystems || skip "the kernel has no overlay file system"
unshare --mount true 2>/dev/null || skip "no mount namespace: $(unshare --mount true 2>&1)"

work=$(mktemp -d "${TMPDIR:-/tmp}/quietreaper-nspawn.XXXXXX")
mkdir "$work/ns"
own_cgroups=() home_cgroups=()
cleanup() {
  local i
  # Back to where this shell came from, then the cgroups the container
  # left below the test's own go, deepest first.
  for i in "${!own_cgroups[@]}"; do
    echo $$ >"${home_cgroups[i]}/cgroup.procs" 2>/dev/null || true
    find "${own_cgroups[i]}" -depth -type d -exec rmdir {} + 2>/dev/null ||
      echo "test-service-nspawn: could not remove the cgroup ${own_cgroups[i]}" >&2
  done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

if [ -n "${QR_PACKAGE_DEB:-}" ]; then
  deb=$(realpath "$QR_PACKAGE_DEB")
else
  step "building the package"
  cmake --build build >/dev/null
  (cd build && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
  debs=("$work"/deb/quietreaper_*_"$(dpkg --print-architecture)".deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single quietreaper package"
  deb=${debs[0]}
fi

wrapper=()
if [ -d /run/systemd/system ]; then
  # systemd runs the machine: the container gets a scope of its own, whose
  # cgroup systemd hands over to it.
  wrapper=(systemd-run --quiet --scope --collect --property=Delegate=yes --unit="quietreaper-nspawn-$$")
  export cgroups_by="cgroups: a delegated scope of the machine's systemd"
else
  # No systemd to ask: the test makes the container's cgroups itself, below
  # one of its own in each hierarchy systemd uses (the unified one and the
  # named "systemd" one of the older layout), so that none is left beside
  # the machine's. (Read at once: the file changes with each move.)
  cgroups=$(cat /proc/self/cgroup)
  while IFS=: read -r _ controllers path; do
    case $controllers in
      "")
        hierarchy=/sys/fs/cgroup/unified
        [ "$(stat -fc %T /sys/fs/cgroup)" = cgroup2fs ] && hierarchy=/sys/fs/cgroup
        ;;
      name=systemd) hierarchy=/sys/fs/cgroup/systemd ;;
      *) continue ;;
    esac
    [ -f "$hierarchy$path/cgroup.procs" ] || continue
    own="$hierarchy${path%/}/quietreaper-nspawn.$$"
    mkdir "$own" || skip "cannot make a cgroup in $hierarchy$path"
    own_cgroups+=("$own")
    home_cgroups+=("$hierarchy$path")
    echo $$ >"$own/cgroup.procs" || skip "cannot move into the cgroup $own"
  done <<<"$cgroups"
  [ ${#own_cgroups[@]} -gt 0 ] || skip "no cgroup hierarchy for systemd is mounted below /sys/fs/cgroup"
  export cgroups_by="cgroups: made below the test's own, ${own_cgroups[*]}"
fi

# The container's half in a mount namespace of its own, so that its mounts
# end with it; bounded as a whole beside its own waits. A signal to this
# shell ends it first, so that it halts the container.
"${wrapper[@]}" timeout --kill-after=30 280 unshare --mount --propagation private \
  "$script" --in-namespace "$work" "$deb" &
half=$!
trap 'kill -TERM "$half" 2>/dev/null' TERM INT HUP
while :; do
  status=0
  wait "$half" || status=$?
  kill -0 "$half" 2>/dev/null || break
done
exit "$status"
