#!/bin/sh
# Runs a test program as the root cases need it: in a mount namespace of its
# own (mounts vanish with it) and without root's permission overrides. Where
# that is not possible it runs the program as it is; the cases that need it
# then skip and say why.
if [ "$(id -u)" = 0 ] && unshare --mount --propagation private true 2>/dev/null; then
  SHELVIX_TEST_MOUNT_NAMESPACE=1 exec unshare --mount --propagation private \
    setpriv --bounding-set=-dac_override,-dac_read_search,-fowner -- "$@"
fi
exec "$@"
