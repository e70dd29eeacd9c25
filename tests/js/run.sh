#!/bin/sh
# Runs the KeyValues check of the written maps (directory: $1) with Node's
# test runner, first installing the pinned reader where this checkout lacks it.
set -e
cd "$(dirname "$0")/.."
if [ ! -d node_modules/vdf-parser ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
TARNWICK_MAPS_DIR="$1" exec node --test js/mapBlocks.test.js
