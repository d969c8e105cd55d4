# Sourced by the scripts in tools/ and bench/: makes sure the Debian packages they need are
# there. `ensure_dependencies play` asks for what building and playing the game needs;
# `ensure_dependencies test` (or no argument) for that and everything the tests, the fuzzers
# and the benchmarks need besides; `ensure_dependencies package` for playing's and what makes
# and checks the Debian package.

# A compiler and CMake, the terminal library, and the audio library's header (the game loads
# the library itself, which the header's package brings, when it starts with sound).
capitalium_play_packages=(
    build-essential cmake
    libncurses-dev
    portaudio19-dev
)

# clang and its libFuzzer runtime (tools/fuzz, and CI's clang build), the test and benchmark
# frameworks, and what the end-to-end tests drive the game with (tmux, python3) and measure
# sound with (sox), and groff, which checks that the manual page renders without warnings.
capitalium_test_packages=(
    clang libclang-rt-dev
    libgtest-dev libbenchmark-dev
    sox tmux python3
    groff-base
)

# The browser page (tools/web): the compiler to WebAssembly and the parser its tools run on, the
# screen's font and the subsetter that cuts it to the screen's glyphs (brotli for its compressed
# format), and python3 for the page's small web server.
capitalium_web_packages=(
    cmake
    emscripten node-acorn
    fonts-dejavu-core fonttools python3-fonttools python3-brotli
    python3
)

# The Debian package (tools/package): what reads the libraries the game links (dpkg-shlibdeps,
# which runs file on each binary) and lintian, which checks the package.
capitalium_package_packages=(
    dpkg-dev file
    lintian
)

# `ensure_dependencies web PACKAGE...` asks for the page's packages and the ones named.
ensure_dependencies() {
    local wanted=("${capitalium_play_packages[@]}")
    case "${1:-test}" in
        play) ;;
        test) wanted+=("${capitalium_test_packages[@]}") ;;
        package) wanted+=("${capitalium_package_packages[@]}") ;;
        web) wanted=("${capitalium_web_packages[@]}" "${@:2}") ;;
        *)
            echo "ensure_dependencies: say play, test, package or web" >&2
            return 2
            ;;
    esac
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "tools: not a Debian system; make sure these are installed: ${wanted[*]}" >&2
        return 0
    fi
    local missing=()
    local package
    for package in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi

    local apt=()
    if [ "$(id -u)" -eq 0 ]; then
        apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        apt=(sudo -n env DEBIAN_FRONTEND=noninteractive apt-get)
    else
        echo "tools: these Debian packages are missing: ${missing[*]}" >&2
        echo "tools: install them as root, for example:" >&2
        echo "    sudo apt-get install ${missing[*]}" >&2
        echo "tools: then run this command again." >&2
        exit 1
    fi
    "${apt[@]}" update -qq
    # Releases before Debian 12 have no libclang-rt-dev: their clang brings libFuzzer itself.
    local installable=()
    for package in "${missing[@]}"; do
        if [ "$package" = libclang-rt-dev ] && ! apt-cache show "$package" >/dev/null 2>&1; then
            continue
        fi
        installable+=("$package")
    done
    if [ "${#installable[@]}" -eq 0 ]; then
        return 0
    fi
    echo "tools: installing ${installable[*]}"
    "${apt[@]}" install -y -qq --no-install-recommends "${installable[@]}"
}
