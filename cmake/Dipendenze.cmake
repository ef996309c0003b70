# Libraries the programs link. FLTK is built from its pinned source (cmake/Fltk.cmake), giflib
# too (cmake/Giflib.cmake); libjpeg-turbo, libpng and zlib are linked from the system's static
# archives, libstdc++ and libgcc
# statically too, so a puzzle runs on a desktop that has none of the build's packages: only
# the C library, the X11 client libraries and fontconfig/freetype are left to the system
# (ALSA is opened at run time).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(mq_static_archive var name)
  find_library(${var} NAMES lib${name}.a REQUIRED)
endfunction()

include(Fltk)
mq_static_archive(MQ_JPEG_A jpeg)
find_path(MQ_JPEG_INCLUDE jpeglib.h REQUIRED)

add_library(mq_fltk INTERFACE)
target_include_directories(mq_fltk SYSTEM INTERFACE ${MQ_FLTK_PREFIX}/include)
target_link_libraries(mq_fltk INTERFACE ${MQ_FLTK_PREFIX}/lib/libfltk.a
  Xrender Xcursor Xfixes Xext Xft fontconfig Xinerama X11 Threads::Threads m ${CMAKE_DL_LIBS})

add_library(mq_jpeg INTERFACE)
target_include_directories(mq_jpeg SYSTEM INTERFACE ${MQ_JPEG_INCLUDE})
target_link_libraries(mq_jpeg INTERFACE ${MQ_JPEG_A})

# A program that has to run anywhere: the C++ runtime goes inside the file.
# --exclude-libs: nothing of the static libraries is exported from the program. Otherwise the
# desktop's own shared libraries that use the same library (GTK's and FreeType's libpng and
# zlib) would be bound to the program's copy, of another version, and crash in it.
function(mq_program_static target)
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections -Wl,--exclude-libs,ALL)
endfunction()

# Code that travels in every puzzle is compiled for size and optimised again at link time
# (not in Debug builds nor with the sanitizers). Libraries are given with LIBRARIES: their objects
# carry machine code too, so tests and benchmarks link them without optimising them again.
#   mq_per_dimensione(PROGRAM <target> LIBRARIES <target>...)
function(mq_per_dimensione)
  cmake_parse_arguments(ARG "" "PROGRAM" "LIBRARIES" ${ARGN})
  if(MQ_SANITIZE)
    return()
  endif()
  set(attivo "$<NOT:$<CONFIG:Debug>>")
  foreach(lib ${ARG_LIBRARIES})
    target_compile_options(${lib} PRIVATE "$<${attivo}:-Os;-flto=auto;-ffat-lto-objects>")
  endforeach()
  target_compile_options(${ARG_PROGRAM} PRIVATE "$<${attivo}:-Os;-flto=auto>")
  target_link_options(${ARG_PROGRAM} PRIVATE "$<${attivo}:-Os;-flto=auto>")
endfunction()

# PNG artwork compiled into the programs is read with FLTK's image library.
set(MQ_FLTK_IMAGES_A ${MQ_FLTK_PREFIX}/lib/libfltk_images.a)
mq_static_archive(MQ_PNG_A png16)
mq_static_archive(MQ_Z_A z)
add_library(mq_fltk_images INTERFACE)
# libjpeg is named again after FLTK's image library, which needs it, whatever came before.
target_link_libraries(mq_fltk_images INTERFACE ${MQ_FLTK_IMAGES_A} ${MQ_PNG_A} ${MQ_Z_A} ${MQ_JPEG_A} mq_fltk)
target_include_directories(mq_fltk_images SYSTEM INTERFACE ${MQ_JPEG_INCLUDE})
