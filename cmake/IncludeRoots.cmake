# Headers are included by their path from the repository root
# ("engine/scene/Node.h"), but no target sees the whole root. Each layer gets
# an include root of its own in the build tree holding links to the layers it
# may use, so an include against host -> game -> engine fails to compile, the
# way a wrong dependency fails to link.
#
# Set FEATHERPOP_ROOT to the repository root before including this file.
function(featherpop_include_root name)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(GLOB stale ${root}/*)
  if(stale)
    file(REMOVE ${stale})
  endif()
  foreach(layer IN LISTS ARGN)
    file(CREATE_LINK ${FEATHERPOP_ROOT}/${layer} ${root}/${layer} SYMBOLIC)
  endforeach()
  string(TOUPPER ${name} upper)
  set(FEATHERPOP_${upper}_INCLUDES ${root} PARENT_SCOPE)
endfunction()
