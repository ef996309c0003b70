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

# Compiles the message catalogues po/<lingua>.po into .mo files and embeds them in `target`
# like any resource, named "<lingua>.mo":
#   std::span<const unsigned char> <ns>::Trova("en.mo")
# A catalogue that does not compile cleanly fails the build.
function(mq_embed_cataloghi target ns)
  find_program(MQ_MSGFMT NAMES msgfmt REQUIRED)
  file(GLOB po CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
  set(mo)
  foreach(f IN LISTS po)
    get_filename_component(lingua ${f} NAME_WE)
    set(out ${CMAKE_BINARY_DIR}/po/${lingua}.mo)
    if(NOT TARGET mq_catalogo_${lingua})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po
        COMMAND ${MQ_MSGFMT} --check-format --check-header -o ${out} ${f}
        DEPENDS ${f}
        COMMENT "Compiling the ${lingua} message catalogue")
      add_custom_target(mq_catalogo_${lingua} DEPENDS ${out})
    endif()
    add_dependencies(${target} mq_catalogo_${lingua})
    list(APPEND mo ${out})
  endforeach()
  mq_embed(${target} ${ns} ${mo})
endfunction()
