#!/usr/bin/env bash
# The local service program with generated cases (10,000 by default; the sizes its README offers), asked over
# loopback: the case list, one case, and one case by 10 clients at once. Prints MEASURE lines.
# Not part of the tests.
#     benchmarks/localservice_benchmark.sh              # 10k with its goals, then 1k and 100k for the growth
#     SIZES="10000" benchmarks/localservice_benchmark.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${BUILD:-build/bench}
if [ -z "${NO_BUILD:-}" ]; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  cmake --preset bench >/dev/null
  cmake --build --preset bench -j "${JOBS:-3}" --target localservice_benchmark vesparo-local-service >/dev/null
fi
port=${VESPARO_LOCAL_PORT:-8792}
base="http://127.0.0.1:$port"
key=$(grep -o '"firebase_api_key", u"[^"]*' src/core/app_config.cpp | sed 's/.*u"//')
json() { python3 -c "import json,sys; print(json.load(sys.stdin)$1)"; }

service=
stop_service() {
  if [ -n "$service" ]; then
    kill "$service" 2>/dev/null || true
    wait "$service" 2>/dev/null || true
    service=
  fi
}
trap stop_service EXIT

for cases in ${SIZES:-10000 1000 100000}; do
  start=$(date +%s%N)
  "$build/localservice/vesparo-local-service" --port "$port" --cases "$cases" >/dev/null &
  service=$!
  up=
  for _ in $(seq 1 1200); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then up=1; break; fi
    sleep 0.05
  done
  [ -n "$up" ] || { echo "the local service did not start with $cases cases" >&2; exit 1; }
  loaded=$((($(date +%s%N) - start) / 1000000))
  info=$(curl -s -X POST "$base/identitytoolkit/v1/accounts:sendVerificationCode?key=$key" \
    -H 'Content-Type: application/json' -d '{"phoneNumber":"+15555550100","recaptchaToken":""}' | json '["sessionInfo"]')
  answer=$(curl -s -X POST "$base/identitytoolkit/v1/accounts:signInWithPhoneNumber?key=$key" \
    -H 'Content-Type: application/json' -d "{\"sessionInfo\":\"$info\",\"code\":\"123456\"}")
  goals=()
  [ "$cases" = 10000 ] && goals=(--goals)
  "$build/benchmarks/localservice_benchmark" --service "$base" --cases "$cases" "${goals[@]}" \
    --token "$(json '["idToken"]' <<<"$answer")" --user "$(json '["localId"]' <<<"$answer")"
  size=$((cases >= 1000 ? cases / 1000 : cases))
  suffix=$([ "$cases" -ge 1000 ] && echo k || true)
  echo "MEASURE localservice.start_to_listening.${size}${suffix} $loaded ms"
  stop_service
done
