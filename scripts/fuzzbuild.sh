# Builds one libFuzzer program (AddressSanitizer and UndefinedBehaviorSanitizer, clang) from
# sources of the tree, two compilers at a time, through ccache when present. Sourced by the
# fuzz checks in scripts/checks/; ROOT is the source root.
#   fuzz_build OUTPUT "PKG-CONFIG MODULES" "EXTRA COMPILER FLAGS" SOURCE...
fuzz_build() {
    local out="$1" modules="$2" extra="$3"
    shift 3
    local objdir
    objdir="$(dirname "$out")/obj"
    mkdir -p "$objdir"
    local cxx=clang++
    command -v "$cxx" >/dev/null || cxx=clang++-14
    local launcher=()
    command -v ccache >/dev/null && launcher=(ccache)
    export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
    local sanitize=(-fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
    local cflags libs extraflags
    read -r -a cflags <<<"$(pkg-config --cflags $modules)"
    read -r -a libs <<<"$(pkg-config --libs $modules)"
    read -r -a extraflags <<<"$extra"

    local objects=() pids=() src obj
    for src in "$@"; do
        obj="$objdir/$(basename "${src%.cpp}").o"
        objects+=("$obj")
        "${launcher[@]}" "$cxx" -std=c++17 -g -O1 -fPIC "${sanitize[@]}" -I"$ROOT" \
            "${extraflags[@]}" "${cflags[@]}" -c "$ROOT/$src" -o "$obj" &
        pids+=($!)
        # Two compilers at a time: the machine is shared.
        if [ ${#pids[@]} -ge 2 ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
    done
    local pid
    for pid in "${pids[@]}"; do wait "$pid"; done
    "$cxx" "${sanitize[@]}" "${objects[@]}" "${libs[@]}" -o "$out"
}
