#!/bin/bash
# Starts the program on a virtual X display and saves a PNG of the screen with the main window.
#   tools/screenshot.sh [build folder] [output.png] [extra seconds to wait] [language 1-4]
# Needs xvfb (xvfb-run) and imagemagick (import); the program runs from a copy of its app folder
# whose settings skip the welcome dialog and the onboarding guide.
#
#   tools/screenshot.sh --pages [build folder] [output folder] [languages...]
# Saves a PNG of every page, every page of a stack inside it, the settings dialog's pages, the
# guide's steps and the dialogs, for the three arm families, in each language (en zh_cn ko ja
# by default) into output folder/<language>/: the text-fit test shows them on a virtual display
# at the window's real size and lists the texts that do not fit. Needs xvfb only.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--pages" ]; then
    shift
    build=${1:-$root/build}
    out=${2:-$PWD/screenshots}
    shift $(( $# < 2 ? $# : 2 ))
    languages=${*:-en zh_cn ko ja}
    case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
    fit="$build/tests/screens/tst_textsfit"
    [ -x "$fit" ] || { echo "no text-fit test at $fit; build first" >&2; exit 1; }
    command -v xvfb-run >/dev/null || { echo "xvfb-run missing (Debian package xvfb)" >&2; exit 1; }
    status=0
    for language in $languages; do
        mkdir -p "$out/$language"
        log="$out/$language/textsfit.log"
        if ROVANA_SHOTS="$out/$language" QTWEBENGINE_DISABLE_SANDBOX=1 \
            QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu \
            xvfb-run -a -s "-screen 0 1400x800x24" "$fit" "textsFitTheirWidgets:$language" \
            >"$log" 2>&1; then
            echo "$language: $(ls "$out/$language"/*.png | wc -l) pictures, every text fits"
        else
            status=1
            echo "$language: $(ls "$out/$language"/*.png 2>/dev/null | wc -l) pictures; texts cut off:"
            grep -o 'cut off: .*' "$log" || tail -5 "$log"
        fi
    done
    exit $status
fi
build=${1:-$root/build}
out=${2:-$PWD/screenshot.png}
wait_s=${3:-4}
language=${4:-}

case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
[ -x "$build/app/rovana-studio" ] || { echo "no program at $build/app/rovana-studio; build first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run missing (Debian package xvfb)" >&2; exit 1; }
IMPORT=/usr/bin/import
[ -x "$IMPORT" ] || { echo "import missing (Debian package imagemagick)" >&2; exit 1; }

app=$(mktemp -d)
trap 'rm -rf "$app"' EXIT
cp -a "$build/app/." "$app/"
config="$app/res/config.xml"
sed -i 's#<showStart>[^<]*</showStart>#<showStart>1</showStart>#; s#<showHelp>[^<]*</showHelp>#<showHelp>1</showHelp>#' "$config"
# A language other than English also takes the font a first start in that language would choose.
if [ -n "$language" ]; then
    font=Arial
    [ "$language" = 1 ] || font="Microsoft YaHei"
    sed -i "s#<language>[^<]*</language>#<language>$language</language>#; s#<windowfont>[^<]*</windowfont>#<windowfont>$font</windowfont>#" "$config"
fi

export APP="$app" OUT="$out" WAIT="$wait_s" IMPORT
xvfb-run -a -s "-screen 0 1400x800x24" bash -c '
    "$APP/rovana-studio" >"$APP/run.log" 2>&1 &
    pid=$!
    sleep "$WAIT"
    "$IMPORT" -window root "$OUT"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
'
echo "saved $out"
