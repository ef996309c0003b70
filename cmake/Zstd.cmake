# zstd's frame decoder, built from its pinned source (scripts/sorgente zstd: Debian's own source
# of the libzstd the packaging step compresses with), for the stub and for every program that
# checks a payload. Only lib/common and lib/decompress, without the legacy formats, in the small
# forms zstd's own build offers: one Huffman decoder, one sequence decoder, no error strings, no
# assembly and no second copy of the hot loops for BMI2. Its inlining is kept: without it
# (ZSTD_NO_INLINE) the stub is 4 KB smaller but expands the player a third slower.
#   mq_decodificatore_zstd(<target> <compile option>...)
# makes the OBJECT library <target>, compiled with the options given (the stub's own), whose
# objects go into whatever links it; its header folder comes with it. Its symbols are hidden, so
# a program that also links the system's libzstd to compress keeps the two apart.
include(Sorgenti)
mq_sorgente(MQ_ZSTD zstd)
function(mq_decodificatore_zstd target)
  set(comune ${MQ_ZSTD}/lib/common)
  set(dec ${MQ_ZSTD}/lib/decompress)
  add_library(${target} OBJECT
    ${comune}/debug.c ${comune}/entropy_common.c ${comune}/error_private.c ${comune}/fse_decompress.c
    ${comune}/xxhash.c ${comune}/zstd_common.c
    ${dec}/huf_decompress.c ${dec}/zstd_ddict.c ${dec}/zstd_decompress.c ${dec}/zstd_decompress_block.c)
  target_include_directories(${target} SYSTEM PUBLIC ${MQ_ZSTD}/lib)
  target_compile_definitions(${target} PRIVATE
    ZSTD_LEGACY_SUPPORT=0 HUF_FORCE_DECOMPRESS_X1 ZSTD_FORCE_DECOMPRESS_SEQUENCES_SHORT ZSTD_STRIP_ERROR_STRINGS
    ZSTD_DISABLE_ASM DYNAMIC_BMI2=0 ZSTDLIB_VISIBLE= ZSTDLIB_HIDDEN=)
  # Upstream's code as upstream builds it; its warnings are not ours to fix.
  set_target_properties(${target} PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
  target_compile_options(${target} PRIVATE -w -fvisibility=hidden ${ARGN})
endfunction()
