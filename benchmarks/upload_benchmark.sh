#!/usr/bin/env bash
# A file uploaded from disk to the local service through the client's real pipeline (1 MiB reads, parts of
# 5 MiB, a signed address and a PUT per part, one part at a time), beside curl putting the same parts to
# the same store in the same run. Reports the parts' throughput of both, their ratio, and the client's
# peak memory growth during the upload, for each size. Not part of the tests.
#     benchmarks/upload_benchmark.sh            # 100 MiB and 1 GiB, one run each
#     SIZES="1024" RUNS=3 benchmarks/upload_benchmark.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ -z "${NO_BUILD:-}" ]; then
  bash scripts/setup
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  cmake --preset bench >/dev/null
  cmake --build --preset bench -j "${JOBS:-3}" --target upload_benchmark vesparo-local-service >/dev/null
fi
build=build/bench
port=${VESPARO_LOCAL_PORT:-8791}
base="http://127.0.0.1:$port"
sizes=${SIZES:-"100 1024"} # MiB
runs=${RUNS:-1}
part=5242880 # what the client cuts from 1 MiB reads: the first read past 5,000,000 bytes
key=$(grep -o '"firebase_api_key", u"[^"]*' src/core/app_config.cpp | sed 's/.*u"//')

work=$(mktemp -d /tmp/vesparo-upload-bench.XXXXXX)
service=
stop_service() {
  if [ -n "$service" ]; then
    kill "$service" 2>/dev/null || true
    wait "$service" 2>/dev/null || true
    service=
  fi
}
trap 'stop_service; rm -rf "$work"' EXIT

# A fresh service for each run, so that no run pays for the memory of the one before.
start_service() {
  "$build/localservice/vesparo-local-service" --port "$port" >/dev/null &
  service=$!
  for _ in $(seq 1 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return; sleep 0.05; done
  echo "the local service did not start" >&2
  exit 1
}

json() { python3 -c "import json,sys; print(json.load(sys.stdin)$1)"; }

# Signs the demo user in; sets `token` and `uid`.
sign_in() {
  local info answer
  info=$(curl -s -X POST "$base/identitytoolkit/v1/accounts:sendVerificationCode?key=$key" \
    -H 'Content-Type: application/json' -d '{"phoneNumber":"+15555550100","recaptchaToken":""}' | json '["sessionInfo"]')
  answer=$(curl -s -X POST "$base/identitytoolkit/v1/accounts:signInWithPhoneNumber?key=$key" \
    -H 'Content-Type: application/json' -d "{\"sessionInfo\":\"$info\",\"code\":\"123456\"}")
  token=$(json '["idToken"]' <<<"$answer")
  uid=$(json '["localId"]' <<<"$answer")
}

# Opens an upload and fetches every part's signed address (not timed); then puts all parts over one
# connection, as the client does, and prints the milliseconds the puts took.
curl_parts() {
  local file=$1 count upload id path args=() start end codes
  count=$(ls "$work"/part-* | wc -l)
  upload=$(curl -s -X POST "$base/users/$uid/file/s3/multipart/upload_id" -H "Authorization: Bearer $token" \
    -H 'Content-Type: application/json' -d '{"filename":"curl-reference.bin"}')
  id=$(json '["upload_id"]' <<<"$upload")
  path=$(json '["upload_path"]' <<<"$upload")
  local presign=()
  for n in $(seq 1 "$count"); do presign+=("$base/users/$uid/file/s3/multipart/presign_url/$id/$n/$path"); done
  mapfile -t urls < <(curl -s -H "Authorization: Bearer $token" "${presign[@]}" | python3 -c '
import json, sys
text, at, decoder = sys.stdin.read(), 0, json.JSONDecoder()
while at < len(text):
    value, at = decoder.raw_decode(text, at)
    print(value["presigned_url"])')
  local n=0
  for f in "$work"/part-*; do
    args+=(-T "$f" "${urls[$n]}")
    n=$((n + 1))
  done
  start=$(date +%s%N)
  # "Expect:" off: the store answers no 100-continue, and the client sends none either.
  codes=$(curl -s -o /dev/null -w '%{http_code}\n' -H 'Content-Type: text/plain' -H 'Expect:' "${args[@]}")
  end=$(date +%s%N)
  if grep -qv '^200$' <<<"$codes"; then
    echo "curl: a part was not stored" >&2
    exit 1
  fi
  echo $(((end - start) / 1000000))
}

printf '%-8s %-4s %12s %12s %7s %14s %14s\n' size run "client MB/s" "curl MB/s" ratio "client total" "memory growth"
for size in $sizes; do
  file="$work/upload-${size}m.bin"
  head -c "$((size * 1024 * 1024))" /dev/urandom >"$file"
  rm -f "$work"/part-*
  split -b "$part" -d -a 4 "$file" "$work/part-"
  bytes=$(stat -c %s "$file")
  for run in $(seq 1 "$runs"); do
    start_service
    sign_in
    line=$("$build/benchmarks/upload_benchmark" --service "$base" --file "$file")
    client_ms=$(sed -n 's/.*parts_ms=\([0-9]*\).*/\1/p' <<<"$line")
    total_ms=$(sed -n 's/.*total_ms=\([0-9]*\).*/\1/p' <<<"$line")
    growth=$(sed -n 's/.*growth_kb=\([0-9-]*\).*/\1/p' <<<"$line")
    curl_ms=$(curl_parts "$file")
    stop_service
    python3 - "$size" "$run" "$bytes" "$client_ms" "$curl_ms" "$total_ms" "$growth" <<'PY'
import sys
size, run, n, client, curl, total, growth = sys.argv[1:]
n, client, curl, total, growth = int(n), int(client), int(curl), int(total), int(growth)
c, r = n / client / 1e3, n / curl / 1e3
print(f"{size + ' MiB':<8} {run:<4} {c:12.1f} {r:12.1f} {c / r:7.2f} {total:11d} ms {growth / 1024:11.1f} MB")
label = f"{int(size) // 1024}GiB" if int(size) % 1024 == 0 else f"{size}MiB"
print(f"MEASURE upload.{label}.over_curl {c / r:.3f} x goal >= 0.8")
print(f"MEASURE upload.{label}.client {c:.1f} MB/s")
PY
  done
  rm -f "$file" "$work"/part-*
done
