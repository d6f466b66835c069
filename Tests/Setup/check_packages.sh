#!/usr/bin/env bash
# check_packages.sh NINJA BUILD_DIR PACKAGE_LIST
#
# Maps every system header the build in BUILD_DIR read (from Ninja's dependency log) and the
# programs it runs (compilers, archiver, CMake, Ninja, pkg-config) to the Debian packages that own
# them. Fails, with one line per package, when a package is neither in PACKAGE_LIST (one name a
# line, '#' comments) nor a dependency of one listed there, and when no package owns a file.
set -euo pipefail
ninja=$1
build=$(realpath "$2")
list=$3
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")

files=$(mktemp)
owners=$(mktemp)
trap 'rm -f "$files" "$owners"' EXIT

# Every file outside the source and build folders, by its real path.
{
	"$ninja" -C "$build" -t deps | sed -n 's/^    \(\/.*\)$/\1/p'
	sed -n -E 's/^(CMAKE_CXX_COMPILER|CMAKE_C_COMPILER|CMAKE_AR|CMAKE_RANLIB|CMAKE_MAKE_PROGRAM|CMAKE_COMMAND|PKG_CONFIG_EXECUTABLE):[A-Z]+=(\/.*)$/\2/p' \
		"$build/CMakeCache.txt"
} | sort -u | tr '\n' '\0' | xargs -0 realpath -m | sort -u |
	grep -v -e "^$build/" -e "^$source_dir/" >"$files" || true

# dpkg-query prints "package[:arch][, package[:arch]...]: /path" for every file a package owns;
# the first owner counts.
tr '\n' '\0' <"$files" | xargs -0 dpkg-query -S 2>/dev/null |
	sed -n 's/^\([^:, ]*\)\(:[^:, ]*\)\{0,1\}\(, [^:, ]*\(:[^:, ]*\)\{0,1\}\)*: \(\/.*\)$/\1 \5/p' >"$owners" || true

status=0
while IFS= read -r file; do
	echo "check_packages: no package owns $file"
	status=1
done < <(cut -d' ' -f2- "$owners" | sort -u | comm -23 "$files" -)

# The listed packages with everything they depend on, as apt resolves them on this machine.
mapfile -t listed < <(sed -e 's/#.*//' "$list" | tr -s ' \t' '\n' | sed '/^$/d')
covered=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
	--no-replaces --no-enhances "${listed[@]}" |
	sed -E -e 's/^ *\|?(Pre)?Depends: //' -e 's/^ +//' -e 's/[<>]//g' -e 's/:.*//' | sort -u)

while read -r package first; do
	if ! grep -qxF "$package" <<<"$covered"; then
		echo "check_packages: $package is not installed by the set-up list or a dependency of it (it holds $first)"
		status=1
	fi
done < <(sort -k1,1 -k2,2 "$owners" | sort -s -u -k1,1)
exit $status
