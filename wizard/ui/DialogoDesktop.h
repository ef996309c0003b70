// The desktop's own file dialog, as the toolkit reaches it: one file per system,
// DialogoDesktop.cpp and DialogoDesktopWindows.cpp.
#pragma once

namespace mq::procedura {

// Whether the toolkit will show the desktop's own file dialog.
bool DialogoDelDesktop();

// Whether that dialog matches a pattern's letters in any case by itself.
bool DialogoSenzaMaiuscole();

}  // namespace mq::procedura
