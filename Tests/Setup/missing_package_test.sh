#!/usr/bin/env bash
# missing_package_test.sh NINJA BUILD_DIR PACKAGE_LIST
#
# The set-up check run on the set-up list less one package the build uses: it fails and names the
# package with a file of it, and names too what only that package brought in as a dependency.
set -uo pipefail
here=$(dirname "$0")
ninja=$1
build=$2
list=$3
fixture=$(mktemp)
trap 'rm -f "$fixture"' EXIT

# removed package | expected line
cases=(
	"libcurl4-openssl-dev|check_packages: libcurl4-openssl-dev is not installed by the set-up list or a dependency of it (it holds /usr/include/x86_64-linux-gnu/curl/curl.h)"
	"ninja-build|check_packages: ninja-build is not installed by the set-up list or a dependency of it (it holds /usr/bin/ninja)"
	"libwebsockets-dev|check_packages: libwebsockets-dev is not installed by the set-up list or a dependency of it (it holds /usr/include/libwebsockets.h)"
	"libwebsockets-dev|check_packages: libcap-dev is not installed by the set-up list or a dependency of it (it holds /usr/include/sys/capability.h)"
)
failed=0
for case in "${cases[@]}"; do
	removed=${case%%|*}
	expected=${case#*|}
	while IFS= read -r line; do
		read -r first _ <<<"$line"
		[ "$first" = "$removed" ] || printf '%s\n' "$line"
	done <"$list" >"$fixture"
	output=$("$here/check_packages.sh" "$ninja" "$build" "$fixture")
	status=$?
	if [ $status -ne 1 ] || ! grep -qxF "$expected" <<<"$output"; then
		printf 'without %s: exit %d, expected 1 and the line\n  %s\ngot:\n%s\n' "$removed" $status "$expected" "$output"
		failed=1
	fi
done
exit $failed
