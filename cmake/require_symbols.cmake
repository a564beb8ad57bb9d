# Fails unless every name in NAMES is a function defined in one of FILES (objects or archives),
# as the symbol lister NM reads them: the page's link names functions by their linker names,
# and a renamed one would otherwise be dropped without a word.
#   cmake -DNM=... -DNAMES="a;b" -DFILES="x.a;y.o" -P require_symbols.cmake
execute_process(COMMAND ${NM} --defined-only ${FILES} OUTPUT_VARIABLE listed RESULT_VARIABLE failed
                ERROR_QUIET)
if(failed)
  message(FATAL_ERROR "${NM} could not list the symbols of ${FILES}")
endif()
foreach(name ${NAMES})
  string(FIND "${listed}" " ${name}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the page's build names ${name}, which no longer exists: "
                        "see hosts/web/CMakeLists.txt")
  endif()
endforeach()
