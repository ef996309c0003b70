# Third-party sources built here rather than taken from the system, each given by
# scripts/sorgente, which checks it against its pin and, when it cannot, says where it looked.
#   mq_sorgente(<variable> <name>)   sets <variable> to the folder of the checked source
# MQ_SORGENTE_<NAME> names a folder checked already: the build inside the Debian 11 root, which
# has neither the source cache nor git, is handed its sources that way by scripts/build-in-old-root.
function(mq_sorgente var nome)
  string(TOUPPER ${nome} NOME)
  if(MQ_SORGENTE_${NOME})
    set(${var} ${MQ_SORGENTE_${NOME}} PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../scripts/sorgente ${nome}
    OUTPUT_VARIABLE cartella OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "The source of ${nome} is not available; scripts/sorgente said why above.")
  endif()
  set(${var} ${cartella} PARENT_SCOPE)
endfunction()

# Builds a checked source with its own CMake, once for each compiler and set of settings, when the
# project is configured, and installs it into the cache ($MQ_CACHE/<name>, else
# ~/.cache/mosaiquarium/<name>), so that every build of a machine (the sanitizer build too) shares
# it; the Debian 11 root keeps its own. A build is made beside its place and renamed into it only
# when complete; one configure at a time builds it, another waits and then finds it made.
#   mq_costruisci(<variable> <name> <version> <source folder> <file it installs> <cmake option>...)
# sets <variable> to the installed folder. The compilers, the toolchain file and the calling file
# are part of the build's name, so a changed setting makes a new build.
function(mq_costruisci var nome versione sorgente prodotto)
  set(opzioni ${ARGN} -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER})
  if(CMAKE_TOOLCHAIN_FILE)
    get_filename_component(catena ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE BASE_DIR ${CMAKE_BINARY_DIR})
    list(APPEND opzioni -DCMAKE_TOOLCHAIN_FILE=${catena})
  endif()
  file(SHA256 ${CMAKE_CURRENT_LIST_FILE} chi)
  string(SHA256 chiave "${versione};${sorgente};${CMAKE_C_COMPILER_VERSION};${CMAKE_CXX_COMPILER_VERSION};${opzioni};${chi}")
  string(SUBSTRING ${chiave} 0 12 chiave)
  if(DEFINED ENV{MQ_CACHE})
    set(cache $ENV{MQ_CACHE}/${nome})
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(cache $ENV{XDG_CACHE_HOME}/mosaiquarium/${nome})
  else()
    set(cache $ENV{HOME}/.cache/mosaiquarium/${nome})
  endif()
  set(prefisso ${cache}/${nome}-${versione}-${chiave})
  file(MAKE_DIRECTORY ${cache})
  file(LOCK ${prefisso}.lock)
  if(NOT EXISTS ${prefisso}/${prodotto})
    message(STATUS "Building ${nome} ${versione} from ${sorgente} into ${prefisso} (once)")
    set(lavoro ${prefisso}.partial)
    file(REMOVE_RECURSE ${lavoro})
    file(MAKE_DIRECTORY ${lavoro})
    cmake_host_system_information(RESULT nuclei QUERY NUMBER_OF_LOGICAL_CORES)
    foreach(passo configure build install)
      if(passo STREQUAL configure)
        set(comando ${CMAKE_COMMAND} -S ${sorgente} -B ${lavoro}/build -G ${CMAKE_GENERATOR}
          -DCMAKE_INSTALL_PREFIX=${lavoro}/install ${opzioni})
      elseif(passo STREQUAL build)
        set(comando ${CMAKE_COMMAND} --build ${lavoro}/build -j ${nuclei})
      else()
        set(comando ${CMAKE_COMMAND} --install ${lavoro}/build)
      endif()
      execute_process(COMMAND ${comando} OUTPUT_FILE ${lavoro}/${passo}.log ERROR_FILE ${lavoro}/${passo}.err
        RESULT_VARIABLE esito)
      if(NOT esito EQUAL 0)
        file(READ ${lavoro}/${passo}.err errori)
        message(FATAL_ERROR "${nome} ${versione} could not be built (${passo} failed; its output is in ${lavoro}):\n${errori}")
      endif()
    endforeach()
    file(REMOVE_RECURSE ${prefisso})
    file(RENAME ${lavoro}/install ${prefisso})
    file(REMOVE_RECURSE ${lavoro})
  endif()
  file(LOCK ${prefisso}.lock RELEASE)
  set(${var} ${prefisso} PARENT_SCOPE)
endfunction()
