#!/usr/bin/env bash
# Turns an RSA private key in PEM, read from standard input, into the eight
# base64 lines --admin set-signing-key takes, printed on standard output:
# n, e, p, q, dP, dQ, qInv, d, each number's big-endian bytes without leading
# zero bytes.
#
#     openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 \
#       | scripts/signing-key-lines.sh | WKelmNavlor --admin set-signing-key
#
# The key only goes through pipes: nothing is written to a file.
set -euo pipefail

openssl rsa -text -noout 2>/dev/null \
  | awk '
      /^[A-Za-z]/ {
        name = $1; sub(/:$/, "", name)
        if (name == "publicExponent") { h = $3; gsub(/[()]/, "", h); sub(/^0x/, "", h); hex[name] = h }
        next
      }
      /^[ \t]/ { gsub(/[: \t]/, ""); hex[name] = hex[name] $0 }
      END {
        n = split("modulus publicExponent prime1 prime2 exponent1 exponent2 coefficient privateExponent", order, " ")
        for (i = 1; i <= n; i++) {
          h = hex[order[i]]
          while (substr(h, 1, 2) == "00") h = substr(h, 3)
          if (length(h) % 2) h = "0" h
          print toupper(h)
        }
      }' \
  | while read -r hex; do
      printf '%s' "$hex" | basenc --base16 -d | base64 -w0
      printf '\n'
    done
