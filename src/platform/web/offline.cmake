# Writes the page's service worker (cmake -P): PAGE is the page's folder, FILES the files it
# keeps (comma-separated, relative to PAGE), TEMPLATE the worker's source, OUTPUT the worker. Its
# version is a digest of the files' contents, so that any change makes a new worker.
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(quoted "")
foreach(file IN LISTS FILES)
    file(SHA256 ${PAGE}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
    list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 PAGE_VERSION "${digests}")
string(SUBSTRING ${PAGE_VERSION} 0 16 PAGE_VERSION)
list(JOIN quoted ", " PAGE_FILES)
set(PAGE_FILES "[${PAGE_FILES}]")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
