# Every header under src/ must compile on its own (it includes what it uses). Each one gets a
# source file that includes only it; `make check-headers` (and CI) builds them all. Not part
# of the default build, so the everyday build stays fast.
file(GLOB_RECURSE glint_public_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
     ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
set(alone_dir ${CMAKE_CURRENT_BINARY_DIR}/headers_alone)
set(alone_srcs)
foreach(header IN LISTS glint_public_headers)
  string(MAKE_C_IDENTIFIER "${header}" id)
  set(src ${alone_dir}/${id}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${header}\"\n" @ONLY)
  list(APPEND alone_srcs ${src})
endforeach()
add_library(glint_headers_alone OBJECT EXCLUDE_FROM_ALL ${alone_srcs})
target_link_libraries(glint_headers_alone PRIVATE glint_game glint_platform glint_app CLI11::CLI11)
if(TARGET glint_editor)
  target_link_libraries(glint_headers_alone PRIVATE glint_editor)
endif()
