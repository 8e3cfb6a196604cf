/*
 * Refuses Alt-key navigation of the menu bar and leaves every other style hint to the wrapped
 * style.
 */
#include "window/menu_bar_style.h"

namespace topband {

int MenuBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returned) const {
    if (hint == SH_MenuBar_AltKeyNavigation) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
}

}  // namespace topband
