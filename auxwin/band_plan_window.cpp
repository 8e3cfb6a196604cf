#include "auxwin/band_plan_window.h"

namespace topband {

void showBandPlan(QWidget*, Services&, const std::string&) {}

}  // namespace topband
