// DialogoDesktop.h on Windows: its own file dialogs are always at hand, and Windows matches
// names in any letter case.
#include "DialogoDesktop.h"

namespace mq::procedura {

bool DialogoDelDesktop() { return true; }
bool DialogoSenzaMaiuscole() { return true; }

}  // namespace mq::procedura
