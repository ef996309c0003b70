# giflib, built from its pinned source in every build, so that the player and the wizard decode
# GIFs alike wherever they are built. Debian 11's giflib (5.1.9) never fills the last entry of
# a full LZW table, and so refuses valid large GIFs whose encoder goes on with the full table
# rather than clearing it (as gifsicle does).
include(Sorgenti)
mq_sorgente(MQ_GIFLIB giflib)
add_library(mq_gif STATIC
  ${MQ_GIFLIB}/dgif_lib.c ${MQ_GIFLIB}/egif_lib.c ${MQ_GIFLIB}/gifalloc.c ${MQ_GIFLIB}/gif_err.c
  ${MQ_GIFLIB}/gif_font.c ${MQ_GIFLIB}/gif_hash.c ${MQ_GIFLIB}/openbsd-reallocarray.c)
# Only its public header is seen by our code: the system's own gif_lib.h, of another version,
# must never be the one found.
configure_file(${MQ_GIFLIB}/gif_lib.h ${CMAKE_BINARY_DIR}/giflib/gif_lib.h COPYONLY)
target_include_directories(mq_gif SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/giflib)
target_include_directories(mq_gif PRIVATE ${MQ_GIFLIB})
# Upstream's code as upstream builds it (C99 with GNU extensions); its warnings are not ours to fix.
set_target_properties(mq_gif PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
target_compile_options(mq_gif PRIVATE -w)
