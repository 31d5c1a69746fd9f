#!/usr/bin/env bash
# Sets the desk up on a fresh Debian machine, builds the desk and the box client (nothing else) and starts
# the desk with the simulated telephone box.
# The program directory (settings, database, recordings) is ./desk-home unless VOICEDESK_HOME says otherwise.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$ROOT/scripts/setup.sh" "$ROOT/build" --target voicedesk --target voicedesk-box

export VOICEDESK_HOME="${VOICEDESK_HOME:-$ROOT/desk-home}"
mkdir -p "$VOICEDESK_HOME"
echo "Program directory: $VOICEDESK_HOME"
echo "Drive the line with: $ROOT/build/tools/voicedesk-box/voicedesk-box ring 13800138000 | answer | hangup | miss | dial 888 | status"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    # No display: a virtual one, local only, reached with a cookie kept in the program directory.
    number=99
    while [[ -e "/tmp/.X${number}-lock" || -e "/tmp/.X11-unix/X${number}" ]]; do
        number=$((number + 1))
    done
    export XAUTHORITY="$VOICEDESK_HOME/.Xauthority"
    xauth -q -f "$XAUTHORITY" add ":${number}" . "$(mcookie)"
    Xvfb ":${number}" -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do
        [[ -e "/tmp/.X11-unix/X${number}" ]] && break
        sleep 0.1
    done
    export DISPLAY=":${number}"
    echo "No display: the desk runs on the virtual display $DISPLAY (screenshot: DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY import -window root desk.png)"
fi
"$ROOT/build/voicedesk" "$@"
