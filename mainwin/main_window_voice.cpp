// Voice navigation: the entry fields and a duplicate announced from sound files.
#include "mainwin/main_window.h"

namespace topband {

void Form1::mnuBlind_Click() {}

}  // namespace topband
