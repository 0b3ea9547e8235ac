#!/usr/bin/env bash
# scripts/run and scripts/test against stand-ins of the build tools and the programs, in a copy of
# the clone's scripts: where the programs start, which survey they get, and how many jobs the
# build and the tests run.
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_eq() { [ "$2" = "$3" ] || fail "$1: expected '$3', got '$2'"; }

clone=$work/clone
mkdir -p "$clone/scripts" "$clone/examples" "$work/bin" "$work/caller folder"
cp "$here/scripts/run" "$here/scripts/test" "$clone/scripts/"
printf '#!/usr/bin/env bash\n' > "$clone/scripts/fuzz"
log=$work/log
# cmake and ctest write their arguments to the log; nproc answers 7.
for tool in cmake ctest; do
  printf '#!/usr/bin/env bash\necho "%s $*" >> "%s"\n' "$tool" "$log" > "$work/bin/$tool"
done
printf '#!/usr/bin/env bash\necho 7\n' > "$work/bin/nproc"
# The programs say where they started and what they were given; the demo maker makes the file.
for exe in interview/vantrel tabulon/tabulon quillmark/quillmark; do
  mkdir -p "$clone/build/$(dirname "$exe")"
  printf '#!/usr/bin/env bash\necho "started in $PWD with $*" >> "%s"\n' "$log" > "$clone/build/$exe"
done
mkdir -p "$clone/build/examples"
printf '#!/usr/bin/env bash\necho "demo $1" >> "%s"\ntouch "$1"\n' "$log" > "$clone/build/examples/make_demo"
chmod +x "$work"/bin/* "$clone"/scripts/* "$clone"/build/*/*
export PATH="$work/bin:$PATH" DISPLAY=:99
unset CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

run_in_caller() { (cd "$work/caller folder" && env "$@") >/dev/null 2>&1; }
line() { grep "^$1" "$log" | tail -n 1; }

# ---- scripts/run -------------------------------------------------------------------------------
for program in vantrel tabulon quillmark; do
  : > "$log"; rm -f "$clone/examples/demo.sdb"
  run_in_caller PROGRAM="$program" "$clone/scripts/run" || fail "scripts/run $program ended with an error"
  expect_eq "$program starts in the caller's folder with the clone's demo" "$(line started)" \
    "started in $work/caller folder with $clone/examples/demo.sdb"
  expect_eq "$program: the demo is made in the clone" "$(line demo)" "demo $clone/examples/demo.sdb"
  expect_eq "$program: the build" "$(line 'cmake --build')" \
    "cmake --build $clone/build --parallel 7 --target $program make_demo"
done

# A survey named without a folder is the caller's.
: > "$log"; touch "$work/caller folder/Mine.sdb"
run_in_caller PROGRAM=tabulon "$clone/scripts/run" Mine.sdb
expect_eq "a bare survey name" "$(line started)" "started in $work/caller folder with Mine.sdb"
expect_eq "an existing survey is not remade" "$(line demo)" ""

# The build's parallelism: the variable when set.
: > "$log"
run_in_caller CMAKE_BUILD_PARALLEL_LEVEL=2 "$clone/scripts/run"
expect_eq "scripts/run with CMAKE_BUILD_PARALLEL_LEVEL" "$(line 'cmake --build')" \
  "cmake --build $clone/build --parallel 2 --target vantrel make_demo"

# ---- scripts/test ------------------------------------------------------------------------------
cases=(
  # CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL  build-jobs test-jobs
  "- - 7 7"
  "2 - 2 2"
  "- 3 7 3"
  "1 4 1 4"
)
for c in "${cases[@]}"; do
  read -r build_level test_level build_jobs test_jobs <<< "$c"
  vars=()
  [ "$build_level" = - ] || vars+=(CMAKE_BUILD_PARALLEL_LEVEL="$build_level")
  [ "$test_level" = - ] || vars+=(CTEST_PARALLEL_LEVEL="$test_level")
  : > "$log"
  run_in_caller "${vars[@]}" PATH="$work/bin:/usr/bin:/bin" "$clone/scripts/test" || fail "scripts/test ($c) ended with an error"
  expect_eq "scripts/test build ($c)" "$(line 'cmake --build')" "cmake --build build --parallel $build_jobs"
  expect_eq "scripts/test tests ($c)" "$(line ctest)" "ctest --test-dir build --output-on-failure --parallel $test_jobs"
done

[ "$failures" -eq 0 ] && echo "scripts: all cases hold"
exit $(( failures > 0 ))
