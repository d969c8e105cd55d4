# Sourced by tools/play, tools/test and tools/fuzz: makes sure the Debian packages the build
# needs are there.

# Compiler and build, the terminal library, the test frameworks, the sound device library, and
# what the end-to-end tests drive the game with (tmux, python3) and measure sound with (sox);
# clang and its libFuzzer runtime for tools/fuzz.
capitalium_packages=(
    build-essential cmake pkg-config
    clang libclang-rt-14-dev
    libncurses-dev
    libgtest-dev libbenchmark-dev
    portaudio19-dev sox
    tmux python3
)

ensure_dependencies() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "tools: not a Debian system; make sure these are installed: ${capitalium_packages[*]}" >&2
        return 0
    fi
    local missing=()
    local package
    for package in "${capitalium_packages[@]}"; do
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
    echo "tools: installing ${missing[*]}"
    "${apt[@]}" update -qq
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}
