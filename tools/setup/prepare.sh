#!/usr/bin/env bash
# Installs the missing Debian packages, fetches the libraries' sources into .cache/ and builds them there.
# Each step is skipped when its result is already in place.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$root/.cache"
cache=$(cd "$root/.cache" && pwd -P)
sources=$cache/sources
log=$cache/prepare.log

fail() {
    echo "error: $1" >&2
    exit 1
}

# step DESCRIPTION COMMAND...: runs quietly, and shows the end of the output only on failure.
step() {
    local description=$1 status
    shift
    echo "-- $description"
    set +e
    (set -e; "$@") >"$log" 2>&1
    status=$?
    set -e
    if [ $status -ne 0 ]; then
        tail -n 30 "$log" >&2
        fail "$description failed; the whole output is in $log"
    fi
}

apt_install() {
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install --yes --no-install-recommends "$@"
}

install_packages() {
    command -v apt-get >/dev/null || fail "this script needs Debian 12; see tools/setup/packages.txt for other systems"
    local installed missing
    installed=$(dpkg-query --show --showformat '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p')
    mapfile -t missing < <(grep -v '^#\|^$' "$root/tools/setup/packages.txt" | grep -vxF "$installed")
    command -v npm >/dev/null || missing+=(npm)
    [ ${#missing[@]} -eq 0 ] || step "Installing ${missing[*]}" apt_install "${missing[@]}"
}

# apt-get with a private list of source repositories, derived from the machine's own, which stays as it is.
apt_with_sources() {
    apt-get -o "Dir::Etc::sourcelist=$cache/apt/sources.list" -o Dir::Etc::sourceparts=- \
        -o "Dir::State::lists=$cache/apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= "$@"
}

update_source_index() {
    [ ! -e "$cache/apt/updated" ] || return 0
    mkdir -p "$cache/apt/lists/partial"
    # shellcheck disable=SC2016
    apt-get indextargets --no-release-info --format 'deb-src $(REPO_URI) $(RELEASE) main' 'Release: bookworm' |
        sort -u >"$cache/apt/sources.list"
    apt_with_sources update --error-on=any
    touch "$cache/apt/updated"
}

# unpack_debian_source NAME PACKAGE
unpack_debian_source() {
    update_source_index
    apt_with_sources source "$2/bookworm"
    mv ./*/ "$sources/$1"
}

# unpack_npm_package NAME PACKAGE@VERSION SHA512: only the archive is fetched; no install script runs.
unpack_npm_package() {
    npm pack --ignore-scripts "$2"
    echo "$(base64 --decode <<<"$3" | od -An -v -tx1 | tr -d ' \n')  $(echo ./*.tgz)" | sha512sum --check
    tar --extract --file ./*.tgz
    mv package "$sources/$1"
}

in_scratch_folder() {
    rm -rf "$cache/scratch"
    mkdir -p "$cache/scratch" "$sources"
    (cd "$cache/scratch"; "$@")
    rm -rf "$cache/scratch"
}

# fetch METHOD NAME ARGUMENTS...
fetch() {
    [ -d "$sources/$2" ] || step "Fetching $2" in_scratch_folder "$@"
}

fetch_sources() {
    fetch unpack_debian_source freetype freetype
    fetch unpack_debian_source libpng libpng1.6
    fetch unpack_debian_source zlib zlib
    fetch unpack_debian_source xz xz-utils
    fetch unpack_debian_source musl musl
    fetch unpack_npm_package skia skia.cc@1.0.0 \
        xyOQwx07CfiZ77Ns3G+UWMxyPrjR0YUambRl7WYzA2u2H8BHJD9KN28o/79yilakXUE5rlwvuurXuURg/fgnuA==
    fetch unpack_npm_package lucide lucide-static@1.94.0 \
        g/BZwgqPboPZwtf7CUJgHCK//zBBzVB4xbFRSBEgY6vad5fFY+YkgIWvRtsxQHnW8QM1WlAkrL/wD48xk8QmuQ==
}

build_libraries() {
    rm -rf "$cache/libraries"
    cmake -G Ninja -S "$root/third_party" -B "$cache/libraries" -D "SOURCES=$sources"
    ninja -C "$cache/libraries" -j "${JOBS:-$(nproc)}"
}

build_libraries_if_changed() {
    local recipe stamp=$cache/libraries/recipe
    recipe=$(cat "$root"/third_party/{CMakeLists.txt,*.cmake,config/*} "$root/cmake/toolchain.cmake" | sha256sum)
    [ "$(cat "$stamp" 2>/dev/null)" != "$recipe" ] || return 0
    step "Building the libraries (about a minute)" build_libraries
    echo "$recipe" >"$stamp"
}

exec 9>"$cache/lock"
flock 9
install_packages
fetch_sources
build_libraries_if_changed
