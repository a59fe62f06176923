#!/bin/sh
# Installs playwright-core (the library only; no browser is downloaded: the
# tests drive Debian's Chromium) into a build folder, once, from the lockfile.
set -eu
source_dir=$1
target_dir=$2
mkdir -p "$target_dir"
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$source_dir/livepage_browser.js" "$target_dir/"
if [ ! -f "$target_dir/node_modules/playwright-core/package.json" ]; then
  cd "$target_dir"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
