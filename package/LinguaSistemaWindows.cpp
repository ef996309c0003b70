// Lingua.h on Windows: the display language the user chose in Windows' settings.
#include <windows.h>

#include "Lingua.h"

namespace mq {

std::string_view LinguaDelSistema() {
  // "it-IT", "en-US": the language is what comes before the '-'.
  static char codice[LOCALE_NAME_MAX_LENGTH] = {};
  if (!codice[0]) {
    wchar_t nome[LOCALE_NAME_MAX_LENGTH] = {};
    ULONG n = 0, lunghezza = LOCALE_NAME_MAX_LENGTH;
    if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &n, nome, &lunghezza) || n == 0) return {};
    for (int i = 0; i < LOCALE_NAME_MAX_LENGTH - 1 && nome[i] >= L'a' && nome[i] <= L'z'; ++i)
      codice[i] = static_cast<char>(nome[i]);
  }
  return codice;
}

}  // namespace mq
