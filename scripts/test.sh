#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs every test in two builds,
# each in a folder of its own and with warnings as errors:
#   main      build/           the windows and the program; the benchmarks are built, not run
#   sanitize  build-sanitize/  under the address and undefined-behaviour sanitizers, unoptimised with
#                              assertions on (it compiles in less than half the time; the main
#                              build sees the warnings that need the optimiser)
# Name steps to run only those (format, main, sanitize); `quick` is the main build alone and
# `--sanitize` another name for sanitize. Two more steps run only when named:
#   headless  build-headless/  the headless logic and its tests alone (TOPBAND_WINDOWS=OFF); the
#                              same tests run in the main build, and CI's fuzz step compiles the
#                              headless logic without the windows, so CI leaves this one out
#   fuzz      build-fuzz/      the libFuzzer targets of fuzz/ with clang, each run for
#                              TOPBAND_FUZZ_SECONDS (30) over its seed corpus and crash regressions
source "$(dirname "$0")/common.sh"

steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(format main sanitize)
for step in "${steps[@]}"; do
  case $step in
    format | main | quick | headless | sanitize | --sanitize) ;;
    fuzz) TOPBAND_PACKAGES+=(clang libclang-rt-14-dev) ;;
    *) echo "Unknown step '$step': give format, main, headless, sanitize, quick or fuzz." >&2; exit 2 ;;
  esac
done

# npm ci, again only when the lock file has changed since the last install.
install_adif_reader() {
  local reader=$TOPBAND_SOURCE/tests/adif-reader
  [ "$reader/node_modules/.package-lock.json" -nt "$reader/package-lock.json" ] && return 0
  (cd "$reader" && npm ci --no-audit --no-fund)
}

# build_and_test FOLDER [cmake options...]; CTEST_EXCLUDE_LABEL leaves out the tests of a label,
# CTEST_EXCLUDE_REGEX those whose names match.
build_and_test() {
  local folder=$TOPBAND_SOURCE/$1
  shift
  build "$folder" -DTOPBAND_WERROR=ON -DTOPBAND_TESTS=ON "$@"
  ctest --test-dir "$folder" --output-on-failure --parallel "$(nproc)" --timeout 300 \
    ${CTEST_EXCLUDE_LABEL:+--label-exclude "$CTEST_EXCLUDE_LABEL"} ${CTEST_EXCLUDE_REGEX:+--exclude-regex "$CTEST_EXCLUDE_REGEX"}
}

# The fuzz targets, built by clang with the headless logic; the short runs are the CTests of label
# "fuzz", two at a time.
fuzz_briefly() {
  local folder=$TOPBAND_SOURCE/build-fuzz
  build "$folder" -DCMAKE_CXX_COMPILER=clang++ -DTOPBAND_FUZZ=ON -DTOPBAND_WINDOWS=OFF -DTOPBAND_TESTS=OFF \
    -DTOPBAND_BENCH=OFF -DTOPBAND_WERROR=ON -DTOPBAND_FUZZ_SECONDS="${TOPBAND_FUZZ_SECONDS:-30}"
  ctest --test-dir "$folder" -L fuzz --output-on-failure --parallel 2
}

# The tests run under fr_CA.UTF-8, a comma-decimal locale with French system messages (libc-l10n),
# to prove that numbers are read and written alike under every locale and that no test leans on an
# English system text; a test fails when the locale is missing, so it is made here.
make_test_locale() {
  locale -a 2>/dev/null | grep -qix 'fr_CA\.utf-\?8' && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Making the locale fr_CA.UTF-8 for the tests"
  $sudo sed -i 's/^# *\(fr_CA\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'fr_CA.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_CA.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen
}

# The ADIF export test reads the export back with an ADIF parser from npm (tests/adif-reader);
# a Node.js that brings its own npm will do.
command -v node >/dev/null && command -v npm >/dev/null || TOPBAND_PACKAGES+=(nodejs npm)
TOPBAND_PACKAGES+=(locales libc-l10n)
install_missing_packages
make_test_locale
install_adif_reader
export QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1
started=$SECONDS
for step in "${steps[@]}"; do
  step_started=$SECONDS
  case $step in
    format) "$TOPBAND_SOURCE/scripts/check_format.sh" && "$TOPBAND_SOURCE/scripts/check_layers.sh" ;;
    main | quick) build_and_test build -DTOPBAND_WINDOWS=ON -DTOPBAND_SANITIZE=OFF -DTOPBAND_BENCH=ON ;;
    # The kill and full-disk tests run the same headless code in the main build already.
    headless) CTEST_EXCLUDE_LABEL=hardening build_and_test build-headless -DTOPBAND_WINDOWS=OFF -DTOPBAND_SANITIZE=OFF \
      -DTOPBAND_BENCH=OFF ;;
    # The kill test (a minute of killed processes under the sanitizers) runs in the main build; the
    # code it kills runs under the sanitizers in the log and full-disk tests.
    sanitize | --sanitize)
      CTEST_EXCLUDE_REGEX=CrashSafety build_and_test build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTOPBAND_WINDOWS=ON \
        -DTOPBAND_SANITIZE=ON -DTOPBAND_BENCH=OFF ;;
    fuzz) fuzz_briefly ;;
  esac
  echo "== $step passed in $((SECONDS - step_started)) s"
done
echo "== all passed in $((SECONDS - started)) s: ${steps[*]}"
