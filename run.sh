#!/usr/bin/env bash
# Sets the desk up on a fresh Debian machine, builds it and starts it with the simulated telephone box.
# The program directory (settings, database, recordings) is ./desk-home unless VOICEDESK_HOME says otherwise.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$ROOT/scripts/setup.sh" "$ROOT/build"

export VOICEDESK_HOME="${VOICEDESK_HOME:-$ROOT/desk-home}"
mkdir -p "$VOICEDESK_HOME"
echo "Program directory: $VOICEDESK_HOME"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display: starting the desk under a virtual display."
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$ROOT/build/voicedesk" "$@"
fi
exec "$ROOT/build/voicedesk" "$@"
