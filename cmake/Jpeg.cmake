# libjpeg-turbo. On Linux the system's static library (Debian's libjpeg62-turbo-dev); on Windows,
# which has none, 3.1.4.1 built from its pinned source (scripts/sorgente, mq_costruisci) with the
# same interface (libjpeg 6.2) and its SIMD code (nasm).
#   Defines mq_jpeg: the library and its headers.
add_library(mq_jpeg INTERFACE)
if(WIN32)
  include(Sorgenti)
  mq_sorgente(MQ_JPEG_SORGENTE libjpeg-turbo)
  mq_costruisci(MQ_JPEG_PREFIX libjpeg-turbo 3.1.4.1 ${MQ_JPEG_SORGENTE} lib/libjpeg.a
    -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF
    -DWITH_JPEG8=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DWITH_TOOLS=OFF -DWITH_TESTS=OFF)
  set(MQ_JPEG_A ${MQ_JPEG_PREFIX}/lib/libjpeg.a)
  set(MQ_JPEG_INCLUDE ${MQ_JPEG_PREFIX}/include)
else()
  find_library(MQ_JPEG_A NAMES libjpeg.a REQUIRED)
  find_path(MQ_JPEG_INCLUDE jpeglib.h REQUIRED)
endif()
target_include_directories(mq_jpeg SYSTEM INTERFACE ${MQ_JPEG_INCLUDE})
target_link_libraries(mq_jpeg INTERFACE ${MQ_JPEG_A})
