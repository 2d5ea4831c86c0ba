# Shared part of scripts/build-cross-deps.sh: fetches Debian's source packages of SDL2,
# SDL2_image, SDL2_mixer, SDL2_ttf and FreeType in the versions the Linux build uses, hands
# them to a target's build (scripts/cross/<target>.sh) and caches the result outside the clone.
#
# A target script defines:
#   CROSS_KEY_FILES   extra files (relative to the project root) whose contents key the cache
#   cross_check       fails with a message when the target's toolchain is missing
#   cross_build       builds every library from "$(cross_src NAME)" into "$CROSS_PREFIX";
#                     it may call cross_step to run a command with its output kept in a log
# shellcheck shell=bash

# Source package and the binary package whose version the Linux build links against.
CROSS_PACKAGES=(
  "libsdl2 libsdl2-dev"
  "libsdl2-image libsdl2-image-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "freetype libfreetype-dev"
)
CROSS_APT_LOCK=/tmp/tulmerok-apt.lock

cross_die() {
  echo "build-cross-deps: $*" >&2
  exit 1
}

cross_log() { echo "build-cross-deps: $*" >&2; }

# "srcpkg=version" of the source package behind a binary package's candidate version, read
# from the binary lists that are already there (no download), so a cached run needs no network.
cross_source_version() {
  local src=$1 bin=$2 info version source
  info=$(apt-cache show --no-all-versions "$bin" 2>/dev/null) ||
    cross_die "apt-cache knows no package $bin (run scripts/install-deps.sh first)"
  version=$(sed -n 's/^Version: //p' <<<"$info" | head -n1)
  source=$(sed -n 's/^Source: //p' <<<"$info" | head -n1)
  # "Source: name (version)" when the source version differs from the binary's (binNMUs).
  if [[ $source =~ \((.*)\) ]]; then version=${BASH_REMATCH[1]}; fi
  [ -n "$version" ] || cross_die "no version for $bin"
  echo "$src=$version"
}

# Private apt configuration: the deb-src twins of the system's Debian entries, in a directory
# of our own that the exit trap removes, so the system's apt sources and lists stay untouched.
cross_apt_setup() {
  local apt=$CROSS_WORK/apt f
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  : >"$apt/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$apt/sources.list"
  fi
  for f in /etc/apt/sources.list.d/debian.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/debian.sources"
  done
  if [ ! -s "$apt/sources.list" ] && [ ! -e "$apt/sources.list.d/debian.sources" ]; then
    cat >"$apt/sources.list" <<'SOURCES'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
SOURCES
  fi
  CROSS_APT_OPTS=(
    -o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache"
    -o "APT::Sandbox::User=root"
  )
}

cross_apt() {
  flock "$CROSS_APT_LOCK" apt-get -q "${CROSS_APT_OPTS[@]}" "$@"
}

cross_fetch_sources() {
  local entry
  cross_apt_setup
  cross_log "fetching the source packages: ${CROSS_SOURCE_VERSIONS[*]}"
  cross_apt update >"$CROSS_WORK/logs/apt-update.log" 2>&1 ||
    { tail -n 20 "$CROSS_WORK/logs/apt-update.log" >&2; cross_die "apt-get update (deb-src) failed"; }
  mkdir -p "$CROSS_WORK/src"
  for entry in "${CROSS_SOURCE_VERSIONS[@]}"; do
    (cd "$CROSS_WORK/src" && cross_apt source "$entry") >>"$CROSS_WORK/logs/apt-source.log" 2>&1 ||
      { tail -n 20 "$CROSS_WORK/logs/apt-source.log" >&2; cross_die "apt-get source $entry failed"; }
  done
}

# The unpacked source tree of a source package, e.g. "$(cross_src libsdl2)".
cross_src() {
  local entry name version upstream
  for entry in "${CROSS_SOURCE_VERSIONS[@]}"; do
    name=${entry%%=*}
    [ "$name" = "$1" ] || continue
    version=${entry#*=}
    upstream=${version#*:}
    upstream=${upstream%-*}
    echo "$CROSS_WORK/src/$name-$upstream"
    return
  done
  cross_die "unknown source package $1"
}

# Runs a command with its output in logs/NAME.log; shows the log's end when it fails.
cross_step() {
  local name=$1
  shift
  cross_log "  $name"
  if ! "$@" >"$CROSS_WORK/logs/$name.log" 2>&1; then
    tail -n 40 "$CROSS_WORK/logs/$name.log" >&2
    cross_die "step $name failed (command: $*)"
  fi
}

cross_cleanup() {
  if [ -n "${CROSS_WORK:-}" ] && [ -d "$CROSS_WORK" ]; then rm -rf "$CROSS_WORK"; fi
}

# cross_main TARGET: prints the prefix holding the target's libraries on stdout.
cross_main() {
  local target=$1 root script entry key cache lock started
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  script=$root/scripts/cross/$target.sh
  [ -f "$script" ] || cross_die "unknown target '$target' (no scripts/cross/$target.sh)"
  CROSS_ROOT=$root
  CROSS_TARGET=$target
  CROSS_KEY_FILES=()
  # shellcheck source=/dev/null
  source "$script"
  cross_check

  CROSS_SOURCE_VERSIONS=()
  for entry in "${CROSS_PACKAGES[@]}"; do
    # shellcheck disable=SC2086
    CROSS_SOURCE_VERSIONS+=("$(cross_source_version $entry)")
  done
  key=$({
    printf '%s\n' "${CROSS_SOURCE_VERSIONS[@]}"
    cat "$root/scripts/cross/common.sh" "$script"
    for entry in "${CROSS_KEY_FILES[@]}"; do cat "$root/$entry"; done
  } | sha256sum | cut -c1-16)
  cache=${TULMEROK_DEPS_CACHE:-$HOME/.cache/tulmerok/deps}
  CROSS_PREFIX=$cache/$target-$key
  mkdir -p "$cache"

  # One build per target at a time; a second caller waits and then finds the cache.
  lock=$cache/.$target.lock
  exec 9>"$lock"
  flock 9
  if [ -f "$CROSS_PREFIX/.complete" ]; then
    cross_log "cached: $CROSS_PREFIX"
    echo "$CROSS_PREFIX"
    return
  fi

  started=$(date +%s)
  CROSS_WORK=$(mktemp -d "${TMPDIR:-/tmp}/tulmerok-cross-$target.XXXXXX")
  trap cross_cleanup EXIT
  mkdir -p "$CROSS_WORK/logs"
  # Built in place (the libraries' CMake and pkg-config files name their prefix); the marker
  # written last tells a finished build from an interrupted one.
  rm -rf "$CROSS_PREFIX"
  mkdir -p "$CROSS_PREFIX"
  cross_fetch_sources
  CROSS_JOBS=${JOBS:-$(nproc)}
  cross_log "building for $target into $CROSS_PREFIX (jobs: $CROSS_JOBS)"
  cross_build
  printf '%s\n' "${CROSS_SOURCE_VERSIONS[@]}" >"$CROSS_PREFIX/versions.txt"
  echo "$(($(date +%s) - started)) s on $(nproc) cores, jobs $CROSS_JOBS" >"$CROSS_PREFIX/build-time.txt"
  touch "$CROSS_PREFIX/.complete"
  cross_log "built in $(cat "$CROSS_PREFIX/build-time.txt"): $CROSS_PREFIX"
  echo "$CROSS_PREFIX"
}
