#!/usr/bin/env bash
# Compiles each changed source on its own, outside its unity batch, so that a missing include
# shows although a batch-mate supplies it. Checks syntax only, without the precompiled header.
#   tools/compile-alone.sh              the sources changed since HEAD (staged, unstaged, new)
#   tools/compile-alone.sh REF          the sources changed since REF (a commit or branch)
#   tools/compile-alone.sh -- FILE...   the named sources
# Takes each source's flags from build-check/compile_commands.json (made by ./check; set
# CORBALT_BUILD for another build folder). Exit status: 1 when a source does not compile alone.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${CORBALT_BUILD:-build-check}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "compile-alone: no $build/compile_commands.json; run ./check (or configure $build) first" >&2
  exit 2
fi
if [ "${1:-}" = "--" ]; then
  shift
  files=("$@")
else
  base=${1:-HEAD}
  mapfile -t files < <({ git diff --name-only --diff-filter=d "$base" -- '*.cpp'
                         git ls-files --others --exclude-standard -- '*.cpp'; } | sort -u)
fi
[ ${#files[@]} -eq 0 ] && { echo "compile-alone: no changed sources"; exit 0; }
exec python3 - "$build" "${CMAKE_BUILD_PARALLEL_LEVEL:-3}" "${files[@]}" <<'PY'
import json, os, re, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

build, jobs, files = sys.argv[1], int(sys.argv[2]), [os.path.abspath(f) for f in sys.argv[3:]]
entries = json.load(open(os.path.join(build, 'compile_commands.json')))
# A batched source has no entry of its own: it takes its batch's.
commands = {}
for e in entries:
    path = os.path.abspath(os.path.join(e['directory'], e['file']))
    members = [path]
    if '/Unity/unity_' in path and os.path.exists(path):
        members = re.findall(r'#include "([^"]+)"', open(path).read())
    for m in members:
        commands.setdefault(os.path.abspath(m), e)

def compile_alone(source):
    e = commands.get(source)
    if e is None:
        # A source added since the build was configured: its folder's flags.
        e = next((c for m, c in commands.items() if os.path.dirname(m) == os.path.dirname(source)), None)
    if e is None:
        return source, None, 'in no target of this build (is the build folder configured since it was added?)'
    args = shlex.split(e['command'])
    out, skip = [], False
    for i, a in enumerate(args):
        if skip:
            skip = False
            continue
        if a in ('-o', '-c', '-MF', '-MT', '-MQ'):
            skip = True
            continue
        if a == '-include' and i + 1 < len(args) and 'cmake_pch' in args[i + 1]:
            skip = True
            continue
        if a in ('-MD', '-MMD', '-Winvalid-pch') or os.path.basename(a) == 'ccache':
            continue
        out.append(a)
    out += ['-fsyntax-only', source]
    r = subprocess.run(out, cwd=e['directory'], capture_output=True, text=True)
    return source, r.returncode, r.stderr

failed = 0
with ThreadPoolExecutor(max(1, jobs)) as pool:
    for source, status, text in pool.map(compile_alone, files):
        name = os.path.relpath(source)
        if status == 0:
            print(f'compile-alone: {name}: ok')
        else:
            failed = 1
            print(f'compile-alone: {name}: does not compile alone')
            sys.stdout.write(text if status is not None else f'  {text}\n')
sys.exit(failed)
PY
