# Libraries the programs link. FLTK is built from its pinned source (cmake/Fltk.cmake), giflib
# too (cmake/Giflib.cmake); libjpeg-turbo (cmake/Jpeg.cmake), libpng and zlib are the system's
# static archives on Linux (on Windows libjpeg-turbo comes from its source and PNG and zlib from
# FLTK's); libstdc++ and libgcc statically too, so a puzzle runs on a desktop that has none of the
# build's packages: on Linux only the C library, the X11 client libraries and fontconfig/freetype
# are left to the system (ALSA is opened at run time); on Windows only Windows' own DLLs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(mq_static_archive var name)
  find_library(${var} NAMES lib${name}.a REQUIRED)
endfunction()

include(Fltk)
include(Jpeg)

add_library(mq_fltk INTERFACE)
target_include_directories(mq_fltk SYSTEM INTERFACE ${MQ_FLTK_PREFIX}/include)
if(WIN32)
  target_link_libraries(mq_fltk INTERFACE ${MQ_FLTK_PREFIX}/lib/libfltk.a
    gdiplus comctl32 ole32 oleaut32 uuid shell32 comdlg32 winspool ws2_32 imm32 gdi32 user32 advapi32 winmm)
else()
  target_link_libraries(mq_fltk INTERFACE ${MQ_FLTK_PREFIX}/lib/libfltk.a
    Xrender Xcursor Xfixes Xext Xft fontconfig Xinerama X11 Threads::Threads m ${CMAKE_DL_LIBS})
endif()

# A program that has to run anywhere: the C++ runtime goes inside the file.
# --exclude-libs: nothing of the static libraries is exported from the program. Otherwise the
# desktop's own shared libraries that use the same library (GTK's and FreeType's libpng and
# zlib) would be bound to the program's copy, of another version, and crash in it.
# On Windows the program is all static (the threads library too) and a window program (no
# console window opens beside it).
function(mq_program_static target)
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections -Wl,--exclude-libs,ALL)
  if(WIN32)
    target_link_options(${target} PRIVATE -static)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  endif()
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
  if(WIN32)
    # MinGW-w64's GCC 12 fails inside its link-time optimiser on these programs (an internal
    # compiler error), so Windows programs are only compiled for size.
    foreach(t ${ARG_LIBRARIES} ${ARG_PROGRAM})
      target_compile_options(${t} PRIVATE "$<${attivo}:-Os>")
    endforeach()
    return()
  endif()
  foreach(lib ${ARG_LIBRARIES})
    target_compile_options(${lib} PRIVATE "$<${attivo}:-Os;-flto=auto;-ffat-lto-objects>")
  endforeach()
  target_compile_options(${ARG_PROGRAM} PRIVATE "$<${attivo}:-Os;-flto=auto>")
  target_link_options(${ARG_PROGRAM} PRIVATE "$<${attivo}:-Os;-flto=auto>")
endfunction()

# PNG artwork compiled into the programs is read with FLTK's image library.
set(MQ_FLTK_IMAGES_A ${MQ_FLTK_PREFIX}/lib/libfltk_images.a)
if(WIN32)
  set(MQ_PNG_A ${MQ_FLTK_PREFIX}/lib/libfltk_png.a)
  set(MQ_Z_A ${MQ_FLTK_PREFIX}/lib/libfltk_z.a)
else()
  mq_static_archive(MQ_PNG_A png16)
  mq_static_archive(MQ_Z_A z)
endif()
add_library(mq_fltk_images INTERFACE)
# libjpeg is named again after FLTK's image library, which needs it, whatever came before.
target_link_libraries(mq_fltk_images INTERFACE ${MQ_FLTK_IMAGES_A} ${MQ_PNG_A} ${MQ_Z_A} mq_jpeg mq_fltk)

# The files of a list that belong to this system: NameWindows.cpp takes the place of Name.cpp on
# Windows and is left out elsewhere; the files named after SOLO_POSIX (no counterpart, nothing of
# theirs is needed on Windows) are left out on Windows.
#   mq_per_sistema(<list variable> [SOLO_POSIX <file name>...])
function(mq_per_sistema lista)
  cmake_parse_arguments(ARG "" "" "SOLO_POSIX" ${ARGN})
  set(scelti)
  foreach(f ${${lista}})
    get_filename_component(nome ${f} NAME_WE)
    get_filename_component(cartella ${f} DIRECTORY)
    if(nome MATCHES "Windows$")
      if(WIN32)
        list(APPEND scelti ${f})
      endif()
    elseif(WIN32 AND (EXISTS ${cartella}/${nome}Windows.cpp OR nome IN_LIST ARG_SOLO_POSIX))
      # replaced, or not needed, on Windows
    else()
      list(APPEND scelti ${f})
    endif()
  endforeach()
  set(${lista} ${scelti} PARENT_SCOPE)
endfunction()
