#!/usr/bin/env bash
# Runs the full-disk test on a small tmpfs of its own, so filling it up
# touches nothing else. Mounting needs root; without it the test is skipped.
# Usage: full_disk_test.sh TEST_EXECUTABLE
set -u
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: mounting a small tmpfs for the full disk needs root"
    exit 77
fi
mount_point=$(mktemp -d /tmp/netvoerder-fulldisk.XXXXXX) || exit 1
if ! mount -t tmpfs -o size=2m,mode=0700 tmpfs "$mount_point"; then
    rmdir "$mount_point"
    echo "FAIL: a tmpfs could not be mounted on $mount_point"
    exit 1
fi
trap 'umount "$mount_point"; rmdir "$mount_point"' EXIT
NETVOERDER_FULLDISK_DIR="$mount_point" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$1"
