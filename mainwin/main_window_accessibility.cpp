// Names and descriptions for screen readers.
#include "mainwin/main_window.h"

namespace topband {

void Form1::nameControlsForScreenReaders() {}

}  // namespace topband
