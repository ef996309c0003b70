#include "frmPuzzle.h"
namespace mq {
int Main() { return 0; }
}
