#!/usr/bin/env bash
# Usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION
# Builds the Debian package with scripts/package.sh in BUILD_DIR (kept, so later runs
# only rebuild what changed) and checks it the way a distribution would: its fields and
# files, the desktop entry, the AppStream data, the manual pages, lintian, and that the
# unpacked program runs. Exits 77 (skipped) when the packaging tools are missing.
set -euo pipefail
source_dir=$1
build_dir=$2
version=$3

for tool in dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate scdoc man; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (bash scripts/install-deps.sh)"
    exit 77
  fi
done

# The package carries the browser page; without the web build (BLINKCHECK_WEB=OFF) there
# is none to carry.
web_page="$source_dir/build-web/blinkcheck.html"
if [ "${BLINKCHECK_WEB:-ON}" != ON ] && [ ! -f "$web_page" ]; then
  echo "skipped: the browser page is not built (BLINKCHECK_WEB=OFF; bash scripts/build-web.sh)"
  exit 77
fi

fail() {
  echo "FAIL: $*"
  status=1
}
status=0

deb=$(bash "$source_dir/scripts/package.sh" "$build_dir" | tail -n 1)
echo "package: $deb"
[ "$(basename "$deb")" = "blinkcheck_${version}_amd64.deb" ] || fail "package file name $(basename "$deb")"

[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "version is not $version"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for dep in libqt6widgets6 libqt6gui6 libc6 fonts-ipafont-gothic qt6-qpa-plugins; do
  [[ ", $depends" == *", $dep"[\ ,]* || ", $depends" == *", $dep" ]] || fail "Depends lacks $dep"
done
for field in Section Priority Maintainer Homepage Description; do
  [ -n "$(dpkg-deb --field "$deb" "$field")" ] || fail "no $field field"
done

contents=$(dpkg-deb --contents "$deb" | awk '{ print $NF }' | sed 's|^\./|/|')
expected=(
  /usr/bin/blinkcheck
  /usr/bin/blinkcheck-cli
  /usr/share/applications/io.github.blinkcheck.desktop
  /usr/share/metainfo/io.github.blinkcheck.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/blinkcheck.svg
  /usr/share/man/man1/blinkcheck.1.gz
  /usr/share/man/man1/blinkcheck-cli.1.gz
  /usr/share/bash-completion/completions/blinkcheck-cli
  /usr/share/doc/blinkcheck/copyright
  /usr/share/doc/blinkcheck/changelog.gz
  /usr/share/blinkcheck/web/blinkcheck.html
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/blinkcheck.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "package lacks $path"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/blinkcheck.png
  [ -f "$png" ] || continue
  # width and height from the PNG header
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3*256+$4, $7*256+$8 }')
  [ "$w $h" = "$size $size" ] || fail "the ${size}px icon is ${w}x${h}"
done

desktop-file-validate "$root/usr/share/applications/io.github.blinkcheck.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.github.blinkcheck.metainfo.xml" ||
  fail "appstreamcli validate"
for page in blinkcheck blinkcheck-cli; do
  warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
cmp -s "$root/usr/share/blinkcheck/web/blinkcheck.html" "$web_page" ||
  fail "the packaged browser page is not the one scripts/build-web.sh built"
# (roff writes "\&" after a dot that could start a request)
# (read whole first: grep -q in a pipe may stop early and kill its writers with SIGPIPE)
manual=$(zcat "$root/usr/share/man/man1/blinkcheck.1.gz" | sed 's/\\&//g')
grep -qF /usr/share/blinkcheck/web/blinkcheck.html <<<"$manual" ||
  fail "the manual page does not say where the browser page is"
bash -n "$root/usr/share/bash-completion/completions/blinkcheck-cli" || fail "completion syntax"
changelog_version=$(zcat "$root/usr/share/doc/blinkcheck/changelog.gz" | sed -n '1s/^blinkcheck (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] ||
  fail "packaging/changelog's latest entry is $changelog_version, not $version"

printed=$("$root/usr/bin/blinkcheck-cli" --version)
[ "$printed" = "blinkcheck-cli $version" ] || fail "unpacked blinkcheck-cli --version printed \"$printed\""

# errors fail the test; warnings and notes are shown for the record
lintian_status=0
lintian_report=$(lintian --fail-on error --display-info "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_report" || true
[ "$lintian_status" -eq 0 ] || fail "lintian found errors"

[ "$status" -eq 0 ] && echo "package checks passed"
exit "$status"
