#!/usr/bin/env bash
# The layer check over small trees: each rule is caught where it is broken, and a tree that keeps
# them passes.
set -uo pipefail
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

put() { mkdir -p "$tree/$(dirname "$1")"; printf '%s\n' "$2" > "$tree/$1"; }
expect() { # expect NAME STATUS PATTERN: the check's status and one line of its output
  local name=$1 status=$2 pattern=$3 out rc
  out=$(python3 "$check" --src "$tree" 2>&1); rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -q -- "$pattern" <<<"$out"; then
    echo "FAILED: $name (status $rc)"; echo "$out"; failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
  rm -rf "${tree:?}"/*
}

# A tree that keeps the rules, composition roots included.
put core/a.h '#pragma once'
put domain/e.h '#include "core/a.h"'
put data/models/r.h '#include "core/a.h"'
put domain/f.cpp '#include "data/models/r.h"'
put data/repositories/x.cpp '#include "domain/e.h"'
put bloc/b.cpp '#include "data/repositories/x.h"'
put di/set_up.cpp $'#include "bloc/b.h"\nconst auto &c = AppConfig::instance();'
put presentation/app/scope.cpp $'#include "data/repositories/x.h"\n#include "di/app_services.h"'
put presentation/home/home_pages.cpp '#include "data/repositories/x.h"'
put presentation/home/view.cpp $'#include "bloc/b.h"\n#include "data/services/dio_exception.h"'
python3 "$check" --src "$tree" >/dev/null 2>&1 && echo "ok: a tree that keeps the rules passes" ||
  { echo "FAILED: a tree that keeps the rules"; python3 "$check" --src "$tree"; failures=$((failures + 1)); }
rm -rf "${tree:?}"/*

put core/a.cpp '#include "bloc/b.h"'
expect 'core includes a state holder' 1 'core/a.cpp:1: core includes bloc'
put data/models/r.cpp '#include "domain/e.h"'
expect 'a wire record includes an entity' 1 'data/models/r.cpp:1: data/models includes domain'
put domain/e.cpp '#include "data/repositories/x.h"'
expect 'domain includes a repository' 1 'domain/e.cpp:1: domain includes data'
put bloc/b.cpp '#include "route/app_router.h"'
expect 'bloc includes route' 1 'bloc/b.cpp:1: bloc includes route'
put data/services/s.cpp '#include "utils/material_icons.h"'
expect 'data includes a UI helper' 1 'data/services/s.cpp:1: data includes presentation'
put di/d.cpp '#include "presentation/app/scope.h"'
expect 'di includes presentation' 1 'di/d.cpp:1: di includes presentation'
put presentation/signup/page.cpp $'#include "bloc/b.h"\n#include "data/repositories/user_settings_repository.h"'
expect 'a screen includes a repository' 1 'presentation/signup/page.cpp:2: a screen includes'
put presentation/components/cache.cpp '#include "data/services/dio_client.h"'
expect 'a screen includes an HTTP client' 1 'presentation/components/cache.cpp:1: a screen includes'
put utils/u.cpp '#include "data/datasources/remote/chat_socket/chat_protocol.h"'
expect 'a UI helper includes a remote datasource' 1 'utils/u.cpp:1: a screen includes'
put presentation/home/view.cpp '#include "di/locator.h"'
expect 'a screen includes the registry' 1 'presentation/home/view.cpp:1: a screen includes'
put data/services/dio_service.cpp '    const auto &config = AppConfig::instance();'
expect 'a service reads the settings itself' 1 'data/services/dio_service.cpp:1: reads AppConfig::instance()'

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every check passed"
