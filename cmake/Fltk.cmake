# FLTK 1.4.5, built from its pinned source (scripts/sorgente) as static libraries with only what
# the programs use: X11 alone (a Wayland desktop runs X11 programs through XWayland) with Xft
# fonts, Xrender, Xinerama, Xfixes and Xcursor; no OpenGL, Cairo, Pango, printing, SVG, forms or
# tools. Pictures are read with the system's libpng, zlib and libjpeg headers; the programs link
# those libraries themselves (cmake/Dipendenze.cmake).
#
# It is built once for each compiler and set of settings, when the project is configured, and kept
# in the cache ($MQ_CACHE/fltk, else ~/.cache/mosaiquarium/fltk), so that every build of a machine
# (the sanitizer build too) shares it; the Debian 11 root keeps its own. A build is made beside its
# place and renamed into it only when complete.
#   Sets MQ_FLTK_PREFIX: the folder with include/FL and lib/libfltk.a, lib/libfltk_images.a.
include(Sorgenti)
mq_sorgente(MQ_FLTK_SORGENTE fltk)

set(mq_fltk_opzioni
  -DCMAKE_BUILD_TYPE=MinSizeRel
  # Unused functions are dropped when a program is linked (--gc-sections). No unwind tables: the
  # toolkit throws nothing, and an exception of ours that reached its frames would end the program
  # all the same (nothing above the event loop catches one); they would be a tenth of the game.
  "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -fno-unwind-tables"
  "-DCMAKE_CXX_FLAGS=-ffunction-sections -fdata-sections -fno-exceptions -fno-asynchronous-unwind-tables -fno-unwind-tables"
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  -DFLTK_BUILD_SHARED_LIBS=OFF
  -DFLTK_BACKEND_X11=ON -DFLTK_BACKEND_WAYLAND=OFF
  -DFLTK_GRAPHICS_CAIRO=OFF -DFLTK_USE_PANGO=OFF -DFLTK_OPTION_CAIRO_WINDOW=OFF -DFLTK_OPTION_CAIRO_EXT=OFF
  -DFLTK_USE_XFT=ON -DFLTK_USE_XRENDER=ON -DFLTK_USE_XINERAMA=ON -DFLTK_USE_XFIXES=ON -DFLTK_USE_XCURSOR=ON
  -DFLTK_USE_SYSTEM_LIBJPEG=ON -DFLTK_USE_SYSTEM_LIBPNG=ON -DFLTK_USE_SYSTEM_ZLIB=ON
  -DFLTK_BUILD_GL=OFF -DFLTK_OPTION_PRINT_SUPPORT=OFF -DFLTK_OPTION_SVG=OFF -DFLTK_BUILD_FORMS=OFF
  -DFLTK_BUILD_FLUID=OFF -DFLTK_BUILD_FLTK_OPTIONS=OFF -DFLTK_BUILD_TEST=OFF -DFLTK_BUILD_EXAMPLES=OFF
  -DFLTK_BUILD_HTML_DOCS=OFF -DFLTK_BUILD_PDF_DOCS=OFF)
if(CMAKE_TOOLCHAIN_FILE)
  list(APPEND mq_fltk_opzioni -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
endif()

# The build's name: the source's version, the compilers and the settings, this file included.
file(SHA256 ${CMAKE_CURRENT_LIST_FILE} mq_fltk_questo)
string(SHA256 mq_fltk_chiave "1.4.5;${MQ_FLTK_SORGENTE};${CMAKE_C_COMPILER};${CMAKE_C_COMPILER_VERSION};\
${CMAKE_CXX_COMPILER};${CMAKE_CXX_COMPILER_VERSION};${mq_fltk_opzioni};${mq_fltk_questo}")
string(SUBSTRING ${mq_fltk_chiave} 0 12 mq_fltk_chiave)
if(DEFINED ENV{MQ_CACHE})
  set(mq_fltk_cache $ENV{MQ_CACHE}/fltk)
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(mq_fltk_cache $ENV{XDG_CACHE_HOME}/mosaiquarium/fltk)
else()
  set(mq_fltk_cache $ENV{HOME}/.cache/mosaiquarium/fltk)
endif()
set(MQ_FLTK_PREFIX ${mq_fltk_cache}/fltk-1.4.5-${mq_fltk_chiave})

file(MAKE_DIRECTORY ${mq_fltk_cache})
# One configure at a time builds it; another waits and then finds it made.
file(LOCK ${MQ_FLTK_PREFIX}.lock)
if(NOT EXISTS ${MQ_FLTK_PREFIX}/lib/libfltk.a)
  message(STATUS "Building FLTK 1.4.5 from ${MQ_FLTK_SORGENTE} into ${MQ_FLTK_PREFIX} (once)")
  set(lavoro ${MQ_FLTK_PREFIX}.partial)
  file(REMOVE_RECURSE ${lavoro})
  file(MAKE_DIRECTORY ${lavoro})
  cmake_host_system_information(RESULT nuclei QUERY NUMBER_OF_LOGICAL_CORES)
  set(registro ${lavoro}/build.log)
  foreach(passo configure build install)
    if(passo STREQUAL configure)
      set(comando ${CMAKE_COMMAND} -S ${MQ_FLTK_SORGENTE} -B ${lavoro}/build -G ${CMAKE_GENERATOR}
        -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
        -DCMAKE_INSTALL_PREFIX=${lavoro}/install ${mq_fltk_opzioni})
    elseif(passo STREQUAL build)
      set(comando ${CMAKE_COMMAND} --build ${lavoro}/build -j ${nuclei})
    else()
      set(comando ${CMAKE_COMMAND} --install ${lavoro}/build)
    endif()
    execute_process(COMMAND ${comando} OUTPUT_FILE ${lavoro}/${passo}.log ERROR_FILE ${lavoro}/${passo}.err
      RESULT_VARIABLE esito)
    if(NOT esito EQUAL 0)
      file(READ ${lavoro}/${passo}.err errori)
      message(FATAL_ERROR "FLTK 1.4.5 could not be built (${passo} failed; its output is in ${lavoro}):\n${errori}")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${MQ_FLTK_PREFIX})
  file(RENAME ${lavoro}/install ${MQ_FLTK_PREFIX})
  file(REMOVE_RECURSE ${lavoro})
endif()
file(LOCK ${MQ_FLTK_PREFIX}.lock RELEASE)
