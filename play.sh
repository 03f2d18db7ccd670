#!/usr/bin/env bash
# Builds what is missing and starts the game; arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
exec "${FEATHERPOP_BUILD_DIR:-$root/build}/featherpop" "$@"
