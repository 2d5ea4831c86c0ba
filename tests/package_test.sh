#!/usr/bin/env bash
# Builds the Debian package from a clean copy of the tree (the clone itself stays as it
# is) with its tests on, as Debian's build machines do, runs lintian on it, and checks the extracted package: every file in its place, the
# desktop entry, the AppStream metadata and the man pages, the command lines of the
# programs, the fonts the game picks owned by the packages it depends on, and the
# extracted launcher starting the game to its title screen under Xvfb.
#
# usage: package_test.sh RELEASE_BUILD_DIR
# The release build provides the end-to-end harness and the font test. JOBS (default: the
# number of cores) limits the package build's parallel jobs.
set -uo pipefail

build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
app_id=org.tulmerok.Tulmerok
work=$(mktemp -d "${TMPDIR:-/tmp}/tulmerok-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
ok() { passed=$((passed + 1)); }
bad() { failed=$((failed + 1)); printf 'FAIL: %s\n' "$*"; }
check() { # check DESCRIPTION COMMAND...: passes when the command succeeds
  local what=$1
  shift
  if "$@" >"$work/check.log" 2>&1; then ok; else bad "$what" && sed 's/^/  /' "$work/check.log"; fi
}
same() { # same DESCRIPTION EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then ok; else bad "$1"$'\n'"  expected: $2"$'\n'"  actual:   $3"; fi
}
finish() {
  echo "package: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

# ---------------------------------------------------------------------------
# The package's version is the project's.
version=$(sed -n 's/^project(tulmerok VERSION \([^ )]*\).*/\1/p' "$src/CMakeLists.txt")
same "debian/changelog version is the project version" "$version" \
  "$(dpkg-parsechangelog -l "$src/debian/changelog" -SVersion)"

# ---------------------------------------------------------------------------
# Build from a copy of what a fresh clone would hold (tracked and new, not ignored, files
# as they are now), so neither a build tree nor a save.txt gets in and the clone stays clean.
status_before=$(git -C "$src" status --porcelain)
tree=$work/tulmerok-$version
mkdir -p "$tree"
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -C "$tree" -xf -

# Every date the build writes is the last commit's (dpkg-buildpackage would take the
# changelog's), in both builds below.
SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

# The README's command as Debian's build machines run it: with the tests (every ctest
# test of a build configured the package's way, in its games layout).
start=$SECONDS
(cd "$tree" && umask 022 && TZ=UTC LC_ALL=C.UTF-8 \
  DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)}" dpkg-buildpackage -b -us -uc) \
  >"$work/build.log" 2>&1
rc=$?
echo "package build with its tests: $((SECONDS - start)) s"
check "the package build ran the tests" grep -Eq '[0-9]+% tests passed' "$work/build.log"
if [ "$rc" -ne 0 ]; then
  tail -n 60 "$work/build.log"
  bad "dpkg-buildpackage -b -us -uc (status $rc)"
  finish
fi
ok
same "the clone is left as it was" "$status_before" "$(git -C "$src" status --porcelain)"

arch=$(dpkg --print-architecture)
deb=$work/tulmerok_${version}_${arch}.deb
changes=$work/tulmerok_${version}_${arch}.changes
check "the package file is named tulmerok_${version}_${arch}.deb" test -f "$deb"
[ -f "$deb" ] || finish

# ---------------------------------------------------------------------------
# Reproducible: a second build of the same sources, without the tests, in another folder
# at another depth, another time zone and locale, another umask and later, gives the same
# bytes. diffoscope says where they differ when they do.
echo "== reproducible"
tree2=$work/again/build-2/tulmerok-$version
mkdir -p "$tree2"
cp -a "$tree/." "$tree2/"
rm -rf "$tree2/debian/.debhelper" "$tree2/debian/tulmerok" "$tree2/obj-"* "$tree2/debian/files" \
  "$tree2/debian/"*.substvars "$tree2/debian/debhelper-build-stamp"
start=$SECONDS
(cd "$tree2" && umask 002 && TZ=Asia/Baku LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 \
  DEB_BUILD_OPTIONS="nocheck parallel=${JOBS:-$(nproc)}" dpkg-buildpackage -b -us -uc) \
  >"$work/build2.log" 2>&1 || { tail -n 40 "$work/build2.log"; bad "the second package build"; }
echo "second package build: $((SECONDS - start)) s"
deb2=$work/again/build-2/tulmerok_${version}_${arch}.deb
if cmp -s "$deb" "$deb2"; then
  ok
else
  bad "two builds of the package differ"
  diffoscope --text - "$deb" "$deb2" 2>&1 | head -n 80
fi

# ---------------------------------------------------------------------------
# lintian: no errors and no warnings; everything it says is shown.
echo "== lintian"
lintian --info --display-info --fail-on error,warning "$changes" | tee "$work/lintian.log"
same "lintian: no errors and no warnings (status)" 0 "${PIPESTATUS[0]}"
same "lintian: no error or warning tags" "" "$(grep -E '^[EW]: ' "$work/lintian.log")"

echo "== contents"
dpkg-deb -c "$deb"

# ---------------------------------------------------------------------------
# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
same "Package" tulmerok "$(field Package)"
same "Version" "$version" "$(field Version)"
same "Section" games "$(field Section)"
depends=$(field Depends)
depends_names=$(printf '%s' "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//; /^$/d' | sort -u)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1; do
  check "Depends names $lib (computed from the libraries linked)" grep -qx "$lib" <<<"$depends_names"
done

# The fonts the game picks here, for every text it draws, come from packages it depends on.
if [ -x "$build/tests/font_test" ]; then
  "$build/tests/font_test" --gtest_filter='GameFonts/*' >"$work/fonts.log" 2>&1
  fonts=$(sed -n 's/^"[^"]*" [0-9]* -> //p' "$work/fonts.log" | sort -u)
  check "the font test names the fonts it picked" test -n "$fonts"
  while IFS= read -r font; do
    [ -n "$font" ] || continue
    owner=$(flock /tmp/tulmerok-apt.lock dpkg-query -S "$font" 2>/dev/null ||
      flock /tmp/tulmerok-apt.lock dpkg-query -S "$(readlink -f "$font")" 2>/dev/null)
    owner=${owner%%:*}
    check "font $font (package ${owner:-none}) is in Depends" grep -qx "${owner:-none}" <<<"$depends_names"
  done <<<"$fonts"
else
  bad "no font test in $build/tests"
fi

# ---------------------------------------------------------------------------
# Every file where Debian's games layout puts it, and nothing else.
root=$work/root
dpkg-deb -x "$deb" "$root"
assets=$(cd "$src/assets" && ls -1 -- *.png *.jpg *.wav | sort)
expected=$(
  {
    printf '%s\n' /usr/games/tulmerok /usr/games/tulmerok-launch \
      /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
      /usr/share/doc/tulmerok/copyright /usr/share/doc/tulmerok/changelog.gz \
      /usr/share/man/man6/tulmerok.6.gz /usr/share/man/man6/tulmerok-launch.6.gz
    for size in 16 32 48 64 128 256; do echo "/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"; done
    sed 's:^:/usr/share/games/tulmerok/:' <<<"$assets"
    for po in "$src"/po/*.po; do echo "/usr/share/locale/$(basename "$po" .po)/LC_MESSAGES/tulmerok.mo"; done
    if [ -f "$src/debian/tulmerok.lintian-overrides" ]; then echo /usr/share/lintian/overrides/tulmerok; fi
  } | LC_ALL=C sort
)
same "the package holds exactly these files" "$expected" \
  "$(cd "$root" && find . ! -type d | sed 's:^\.::' | LC_ALL=C sort)"
for prog in tulmerok tulmerok-launch; do
  check "/usr/games/$prog is an executable file" test -f "$root/usr/games/$prog" -a -x "$root/usr/games/$prog"
done
while IFS= read -r a; do
  check "asset $a installed unchanged" cmp -s "$src/assets/$a" "$root/usr/share/games/tulmerok/$a"
done <<<"$assets"

check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"

# ---------------------------------------------------------------------------
# Command lines: usage on stdout and status 0; a wrong option is one line on stderr and
# status 2 before any window (no display is offered, which would give status 1). The
# messages in English, whatever the system's language.
export HOME=$work/home XDG_DATA_HOME= XDG_CONFIG_HOME=
mkdir -p "$HOME"
run() { # run PROGRAM ARG...: sets rc, out, err
  env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES SDL_AUDIODRIVER=dummy LANGUAGE=en \
    LANG=en_US.UTF-8 "$root/usr/games/$1" "${@:2}" \
    >"$work/out" 2>"$work/err"
  rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
for prog in tulmerok tulmerok-launch; do
  run "$prog" --help
  same "$prog --help: status" 0 "$rc"
  check "$prog --help: usage on stdout" grep -q "^Usage: $prog" "$work/out"
  same "$prog --help: nothing on stderr" "" "$err"
  run "$prog" --version
  same "$prog --version: status" 0 "$rc"
  same "$prog --version: name and version" "$prog $version" "$out"
  same "$prog --version: nothing on stderr" "" "$err"
  for wrong in --no-such-option -x; do
    run "$prog" "$wrong"
    same "$prog $wrong: status" 2 "$rc"
    same "$prog $wrong: nothing on stdout" "" "$out"
    same "$prog $wrong: one line on stderr ($err)" 1 "$(wc -l <"$work/err")"
    check "$prog $wrong: the line names the option" grep -qF -- "$wrong" "$work/err"
  done
done

# ---------------------------------------------------------------------------
# The man pages render without a warning and name every option the programs' --help lists.
for prog in tulmerok tulmerok-launch; do
  page=$root/usr/share/man/man6/$prog.6.gz
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
    >/dev/null 2>"$work/man.err"
  same "man page $prog(6) renders without warnings" "" "$(cat "$work/man.err")"
  zcat "$page" | preconv | groff -man -ww -z 2>"$work/groff.err"
  same "groff -man -ww: $prog(6) without warnings" "" "$(cat "$work/groff.err")"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
  "$root/usr/games/$prog" --help 2>/dev/null |
    grep -oE '^ +--[a-z-]+' | sed 's/^ *//' >"$work/options"
  check "$prog --help lists options" test -s "$work/options"
  while IFS= read -r opt; do
    check "$prog(6) explains $opt" grep -qF -- "$opt" <<<"$rendered"
  done <"$work/options"
done

# ---------------------------------------------------------------------------
# The extracted launcher starts the game in a temporary HOME: its title screen, then a close
# request ends it with status 0 (the end-to-end harness drives the window).
if [ -x "$build/tests/e2e/e2e_test" ]; then
  TULMEROK_E2E_LAUNCHER=$root/usr/games/tulmerok-launch \
    "$build/tests/e2e/e2e_test" --gtest_filter='*InstalledLauncher*' >"$work/e2e.log" 2>&1
  rc=$?
  if [ "$rc" -eq 0 ] && grep -q '^\[  PASSED  \] 1 test' "$work/e2e.log" &&
    ! grep -q SKIPPED "$work/e2e.log"; then
    ok
  else
    bad "the extracted launcher shows the title screen and ends with status 0 on a close"
    sed 's/^/  /' "$work/e2e.log"
  fi
else
  bad "no end-to-end harness in $build/tests/e2e"
fi

finish
