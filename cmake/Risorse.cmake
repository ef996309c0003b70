# Turns resource files into byte arrays compiled into a program, so the program stays one file.
#   mq_embed(<target> <namespace> <file>...)
# generates a source with, for each file, an entry {"file name", data, size} and a lookup
#   std::span<const unsigned char> <namespace>::Trova(std::string_view nome);
function(mq_embed target ns)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${ns}_risorse.cpp)
  set(elenco ${CMAKE_CURRENT_BINARY_DIR}/${target}_${ns}_risorse.txt)
  file(WRITE ${elenco}.new "${ARGN}")
  configure_file(${elenco}.new ${elenco} COPYONLY)  # touched only when the list changes
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNS=${ns} -DELENCO=${elenco}
            -P ${CMAKE_SOURCE_DIR}/cmake/IncorporaRisorse.cmake
    DEPENDS ${ARGN} ${elenco} ${CMAKE_SOURCE_DIR}/cmake/IncorporaRisorse.cmake
    COMMENT "Embedding resources of ${target}")
  target_sources(${target} PRIVATE ${out})
endfunction()
