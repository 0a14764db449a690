# Every target sees the headers of the targets it links, and no others: its include root holds
# only its own folder (a link to the source), so an include across an arrow the build does not
# name fails to compile instead of passing unnoticed. Headers keep their paths from the
# repository's root ("platform/ide/model.h").
function(quorvex_include_scope target folder)
  set(root ${PROJECT_BINARY_DIR}/include_scopes/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
