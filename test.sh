#!/usr/bin/env bash
# Sets the desk up on a fresh Debian machine, builds the tests with warnings as errors and runs
# every test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$ROOT/scripts/setup.sh" "$ROOT/build-tests" --target voicedesk_tests -DVOICEDESK_WERROR=ON
cd "$ROOT/build-tests"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
