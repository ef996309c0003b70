#include "DialogoDesktop.h"

#include <FL/Fl.H>
#include <dlfcn.h>

#include <initializer_list>

namespace mq::procedura {

// It does when the desktop's toolkit library can be loaded, unless that is turned off.
bool DialogoDelDesktop() {
  if (!Fl::option(Fl::OPTION_FNFC_USES_GTK)) return false;
  for (const char* libreria : {"libgtk-3.so.0", "libgtk-x11-2.0.so.0"})
    if (void* h = dlopen(libreria, RTLD_LAZY | RTLD_LOCAL)) {
      dlclose(h);
      return true;
    }
  return false;
}

// File names here tell upper from lower case, and so do the dialog's patterns.
bool DialogoSenzaMaiuscole() { return false; }

}  // namespace mq::procedura
