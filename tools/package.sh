#!/usr/bin/env bash
# make package: the Debian packages of debian/ (harbek, harbek-map and their -dbgsym), made by
# dpkg-buildpackage, into <build>/packages/. They are built from a copy of the source in
# <build>/deb/harbek, as from an unpacked source package: dpkg-buildpackage writes beside the source,
# and debhelper into its debian/. The copy keeps the times of unchanged files, so its own build folder
# (obj-*, the program and its map module only) rebuilds what changed. With "compile" after the folder
# and the jobs, it only compiles (make test does, so that the install tests' packing is short).
set -euo pipefail
build=$(realpath -m "${1:-build}")
jobs=${2:-$(nproc)}
target=${3:-binary}
source=$(cd "$(dirname "$0")/.." && pwd)
copy=$build/deb/harbek

# What git ignores is not copied: the build folders, and what an earlier package build left in the source.
# A build folder the ignore list does not name is left out by its own name.
exclude=()
case $build/ in
"$source"/*) exclude=(--exclude="/${build#"$source"/}/") ;;
esac
mkdir -p "$copy"
rsync -a --delete --exclude=/.git/ "${exclude[@]}" --filter=':- .gitignore' "$source/" "$copy/"

cd "$copy"
# The staging folders and stamps of the last package build; its build folder stays.
dh_clean
if [ "$target" = compile ]; then
    exec dpkg-buildpackage --rules-target=build --no-pre-clean --no-sign -j"$jobs"
fi
rm -f ../*.deb ../*.changes ../*.buildinfo
dpkg-buildpackage --build=binary --no-pre-clean --no-sign -j"$jobs"

mkdir -p "$build/packages"
rm -f "$build/packages"/*.deb
cp ../*.deb "$build/packages/"
ls -1 "$build/packages"/*.deb
