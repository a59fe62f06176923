#!/bin/sh
# Installs the ADIF reader of the export tests into a build folder, once.
set -eu
source_dir=$1
target_dir=$2
mkdir -p "$target_dir"
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$source_dir/read_adif.cjs" "$target_dir/"
if [ ! -f "$target_dir/node_modules/adif-parser-ts/package.json" ]; then
  cd "$target_dir"
  npm ci --no-audit --no-fund --loglevel=error
fi
