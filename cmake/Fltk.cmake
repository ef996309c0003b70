# FLTK 1.4.5, built from its pinned source (scripts/sorgente, mq_costruisci) as static libraries
# with only what the programs use. On Linux: X11 alone (a Wayland desktop runs X11 programs
# through XWayland) with Xft fonts, Xrender, Xinerama, Xfixes and Xcursor, pictures read with the
# system's libpng, zlib and libjpeg headers (the programs link those libraries themselves,
# cmake/Dipendenze.cmake). On Windows: its own PNG and zlib. Never OpenGL, Cairo, Pango, printing,
# SVG, forms or tools.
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
  -DFLTK_BUILD_SHARED_LIBS=OFF
  -DFLTK_BUILD_GL=OFF -DFLTK_OPTION_PRINT_SUPPORT=OFF -DFLTK_OPTION_SVG=OFF -DFLTK_BUILD_FORMS=OFF
  -DFLTK_BUILD_FLUID=OFF -DFLTK_BUILD_FLTK_OPTIONS=OFF -DFLTK_BUILD_TEST=OFF -DFLTK_BUILD_EXAMPLES=OFF
  -DFLTK_BUILD_HTML_DOCS=OFF -DFLTK_BUILD_PDF_DOCS=OFF)
if(WIN32)
  list(APPEND mq_fltk_opzioni -DFLTK_USE_SYSTEM_LIBJPEG=OFF -DFLTK_USE_SYSTEM_LIBPNG=OFF -DFLTK_USE_SYSTEM_ZLIB=OFF)
else()
  list(APPEND mq_fltk_opzioni
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON
    -DFLTK_BACKEND_X11=ON -DFLTK_BACKEND_WAYLAND=OFF
    -DFLTK_GRAPHICS_CAIRO=OFF -DFLTK_USE_PANGO=OFF -DFLTK_OPTION_CAIRO_WINDOW=OFF -DFLTK_OPTION_CAIRO_EXT=OFF
    -DFLTK_USE_XFT=ON -DFLTK_USE_XRENDER=ON -DFLTK_USE_XINERAMA=ON -DFLTK_USE_XFIXES=ON -DFLTK_USE_XCURSOR=ON
    -DFLTK_USE_SYSTEM_LIBJPEG=ON -DFLTK_USE_SYSTEM_LIBPNG=ON -DFLTK_USE_SYSTEM_ZLIB=ON)
endif()
mq_costruisci(MQ_FLTK_PREFIX fltk 1.4.5 ${MQ_FLTK_SORGENTE} lib/libfltk.a ${mq_fltk_opzioni})
