#pragma once
// The frequency-privileges chart.
#include <string>

#include "platform/services.h"

class QWidget;

namespace topband {

// Options > Privileges: the chart from BandPlan.txt in the working folder, modal.
void showBandPlan(QWidget* parent, Services& services, const std::string& workingFolder);

}  // namespace topband
