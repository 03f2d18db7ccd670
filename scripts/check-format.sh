#!/usr/bin/env bash
# Checks that every C++ file git tracks is as clang-format with the root
# .clang-format writes it; lists the files that are not and fails.
#
#   scripts/check-format.sh          # check (CI runs this)
#   scripts/check-format.sh --fix    # rewrite the files in place
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
unformatted=()
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" > /dev/null 2>&1; then unformatted+=("$f"); fi
done
if [ "${#unformatted[@]}" -gt 0 ]; then
  printf 'not formatted: %s\n' "${unformatted[@]}"
  echo "${#unformatted[@]} file(s) differ from clang-format; run scripts/check-format.sh --fix"
  exit 1
fi
echo "format: all ${#files[@]} C++ files as clang-format writes them"
