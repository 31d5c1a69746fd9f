#!/usr/bin/env bash
# Builds the desk a second time with AddressSanitizer and UndefinedBehaviorSanitizer in its own build
# directory and runs every test there; any finding of either ends its test as failed.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh" "$ROOT/build-sanitize" --target voicedesk_tests -DVOICEDESK_WERROR=ON -DVOICEDESK_SANITIZE=ON
cd "$ROOT/build-sanitize"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
