#!/usr/bin/env bash
# The desktop entry that `scripts/run --install-desktop-entry` writes must start the program as xdg-open runs
# it without a desktop environment: the Exec line's first word as it stands, so a path in quotes is found
# only where quotes are needed (a folder with a space).
# Usage: desktop_entry_test.sh SOURCE_ROOT
set -uo pipefail
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

exec_line() { # $1: a copy of the tree; prints the Exec line the script writes there
  local data="$work/data-$RANDOM"
  XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$work/config" VESPARO_LOCAL_PORT=8461 \
    bash "$1/scripts/run" --install-desktop-entry >/dev/null 2>&1
  grep '^Exec=' "$data/applications/vesparo.desktop"
}

for name in plain "with space"; do
  tree="$work/$name"
  mkdir -p "$tree/scripts" "$tree/packaging"
  cp "$source_root/scripts/run" "$tree/scripts/run"
  cp "$source_root/packaging/vesparo.desktop" "$tree/packaging/"
  line=$(exec_line "$tree")
  program="$tree/build/release/src/vesparo"
  if [[ $name == plain ]]; then
    want="Exec=$program --service http://127.0.0.1:8461 %u"
  else
    want="Exec=\"$program\" --service http://127.0.0.1:8461 %u"
  fi
  if [[ $line != "$want" ]]; then
    echo "FAIL ($name): $line"
    echo "      wanted: $want"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
