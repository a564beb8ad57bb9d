# Writes the page's service worker: the list of the page's files and a name for their cache
# made of their contents, so that each build has a cache of its own.
#   cmake -DDIR=build/web -DFILES="a;b" -DTEMPLATE=sw.js.in -DOUT=sw.js -P service_worker.cmake
set(sums "")
foreach(file ${FILES})
  file(SHA256 ${DIR}/${file} sum)
  string(APPEND sums "${file} ${sum}\n")
endforeach()
string(SHA256 build "${sums}")
string(SUBSTRING ${build} 0 16 DURLO_BUILD)
list(TRANSFORM FILES PREPEND "\"")
list(TRANSFORM FILES APPEND "\"")
list(JOIN FILES ", " DURLO_FILES)
set(DURLO_FILES "[\"./\", ${DURLO_FILES}]")
configure_file(${TEMPLATE} ${OUT} @ONLY)
