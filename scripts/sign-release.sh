#!/bin/sh
# Signs a release executable for the update check: writes FILE.sig, the detached Ed25519 signature the
# desk verifies against resources/update-public-key.pem before it puts a download in place.
#   scripts/sign-release.sh PRIVATE_KEY.pem FILE
# The private key never belongs in the repository.
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 PRIVATE_KEY.pem FILE" >&2
    exit 2
fi
openssl pkeyutl -sign -rawin -inkey "$1" -in "$2" -out "$2.sig"
openssl pkeyutl -verify -rawin -pubin -inkey "$(dirname "$0")/../resources/update-public-key.pem" \
    -in "$2" -sigfile "$2.sig" >/dev/null
echo "signed: $2.sig"
