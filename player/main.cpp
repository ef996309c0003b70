#include "frmPuzzle.h"

int main() { return mq::Main(); }
