#include "auxwin/colour_window.h"

namespace topband {

void chooseMultiplierColours(QWidget*, Preferences&, Services&) {}

}  // namespace topband
