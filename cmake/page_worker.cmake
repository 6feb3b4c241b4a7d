# Writes the browser edition's service worker (OUT) from its template (TEMPLATE): the cache's name, made
# of a hash of every file of the site (FILES, comma-separated paths under SITE), and the list of those
# files. Any change to a file's content, or to the worker's, gives another name, so a new build gets a
# cache of its own; the same files give the same name.
#
#   cmake -DSITE=build/web -DFILES=index.html,page.js -DTEMPLATE=worker.js.in -DOUT=build/web/sw.js -P page_worker.cmake

string(REPLACE "," ";" files "${FILES}")
list(SORT files)
set(summary "")
set(names "")
foreach(file IN LISTS files)
  if(NOT EXISTS "${SITE}/${file}")
    message(FATAL_ERROR "page_worker: ${SITE}/${file} is missing")
  endif()
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND summary "${file} ${hash}\n")
  list(APPEND names "'${file}'")
endforeach()
if(NOT names)
  message(FATAL_ERROR "page_worker: no files")
endif()
file(SHA256 "${TEMPLATE}" hash)  # the worker's own code too
string(APPEND summary "worker ${hash}\n")
string(SHA256 build "${summary}")
string(SUBSTRING "${build}" 0 16 build)
set(QUORVEX_CACHE "quorvex-${build}")
list(JOIN names ", " QUORVEX_FILES)
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
