#pragma once
// The help page.
#include <string>

#include "platform/services.h"

class QWidget;

namespace topband {

// Help: read160.txt from the working folder, modal.
void showHelpPage(QWidget* parent, Services& services, const std::string& workingFolder);

}  // namespace topband
