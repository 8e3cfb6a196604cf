#pragma once
// The multiplier colours: how the section labels tell worked sections from remaining ones.
#include "core/preferences.h"
#include "platform/services.h"

class QWidget;

namespace topband {

// Options > Appearance > Colors: the colour window, modal; a colour chosen there is in `prefs`
// at once.
void chooseMultiplierColours(QWidget* parent, Preferences& prefs, Services& services);

}  // namespace topband
