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
