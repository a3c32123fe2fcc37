#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR as a package would, validates the
# desktop entry and AppStream metadata, checks that every file they name is
# where they say, and runs the installed programs without a display.
# Usage: check_install.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dest=$tmp/root
DESTDIR=$dest cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 \
  || { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
usr=$dest/usr

# One component; its id names every file.
metainfos=("$usr"/share/metainfo/*.metainfo.xml)
[ ${#metainfos[@]} -eq 1 ] && [ -f "${metainfos[0]}" ] || { echo "FAIL: want exactly one metainfo file: ${metainfos[*]}"; exit 1; }
metainfo=${metainfos[0]}
id=$(basename "$metainfo" .metainfo.xml)
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo <id> is not $id"
desktop=$usr/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry $desktop"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable is not $id.desktop"

desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$dest" >"$tmp/tree.log" 2>&1 || { cat "$tmp/tree.log"; fail "appstreamcli validate-tree"; }

# What the desktop entry and the metadata name.
entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_bin=$(entry Exec | cut -d' ' -f1)
[ -x "$usr/bin/$exec_bin" ] || fail "Exec=$exec_bin is not in /usr/bin"
[ "$(entry Icon)" = "$id" ] || fail "Icon= is not $id"
grep -q "<icon type=\"stock\">$id</icon>" "$metainfo" || fail "metainfo icon is not $id"
for b in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo"); do
  [ -x "$usr/bin/$b" ] || fail "provided binary $b is not in /usr/bin"
done
[ -f "$usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"

# The plan file type: known to the MIME database and opened by the entry.
mime=$usr/share/mime/packages/$id.xml
if [ -f "$mime" ]; then
  mkdir -p "$tmp/mime/packages" && cp "$mime" "$tmp/mime/packages/"
  update-mime-database "$tmp/mime" >"$tmp/mime.log" 2>&1 || { cat "$tmp/mime.log"; fail "update-mime-database"; }
  for type in $(sed -n 's:.*<mime-type type="\([^"]*\)".*:\1:p' "$mime"); do
    [ -f "$tmp/mime/$type.xml" ] || fail "$type is not in the MIME database"
    grep -q "^\(.*;\)\?$type;" <<<"$(entry MimeType)" || fail "the desktop entry does not open $type"
    grep -q ":$type:\*\.orvessa" "$tmp/mime/globs2" || fail "*.orvessa is not $type"
  done
  grep -q '^Exec=[^ ]* %[fFuU]' "$desktop" || fail "Exec= passes no file"
else
  fail "no MIME package $mime"
fi
for size in 16 22 24 32 48 64 128 256 512; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -f "$png" ]; then fail "no ${size}px icon"; continue; fi
  # The IHDR width and height, big-endian at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x$h"
done

# Nothing else is installed.
expected=$(printf '%s\n' bin/orvessa bin/orvessa-cli "share/applications/$id.desktop" \
  "share/metainfo/$id.metainfo.xml" "share/mime/packages/$id.xml" "share/icons/hicolor/scalable/apps/$id.svg" \
  share/man/man1/orvessa.1.gz share/man/man1/orvessa-cli.1.gz share/doc/orvessa/copyright; \
  for size in 16 22 24 32 48 64 128 256 512; do echo "share/icons/hicolor/${size}x${size}/apps/$id.png"; done)
actual=$(cd "$usr" && find . -type f | sed 's:^\./::')
[ -z "$(find "$dest" -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "files outside /usr"
diff <(sort <<<"$expected") <(sort <<<"$actual") || fail "installed files differ from the list above"

# The programs answer without a display, with the one version everything shows.
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
out=$(nodisplay "$usr/bin/orvessa" --version 2>&1) || fail "orvessa --version: exit $?"
[ "$out" = "orvessa $version" ] || fail "orvessa --version printed: $out"
out=$(nodisplay "$usr/bin/orvessa-cli" --version 2>&1) || fail "orvessa-cli --version: exit $?"
[ "$out" = "orvessa-cli $version" ] || fail "orvessa-cli --version printed: $out"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "newest metainfo release is $newest, not $version"

for prog in orvessa orvessa-cli; do
  help=$(nodisplay "$usr/bin/$prog" --help 2>&1) || fail "$prog --help: exit $?"
  grep -q "^Usage: \(.*/\)\?$prog " <<<"$help" || fail "$prog --help printed: $help"
  man=$(gzip -dc "$usr/share/man/man1/$prog.1.gz") || { fail "$prog.1.gz is not gzip"; continue; }
  grep -q "^\.TH .* \"Orvessa $version\"" <<<"$man" || fail "$prog.1 names another version"
  # Each option the program lists is described in its man page.
  for opt in $(grep -oE '^ +(-[a-z?], )*--[a-z-]+' <<<"$help" | grep -oE -- '--[a-z-]+'); do
    grep -qF -- "${opt//-/\\-}" <<<"$man" || fail "$prog.1 lacks $opt"
  done
done

[ "$fails" -eq 0 ] && echo "installed tree for $id $version is complete and valid"
exit $((fails > 0))
