#include "auxwin/help_window.h"

namespace topband {

void showHelpPage(QWidget*, Services&, const std::string&) {}

}  // namespace topband
