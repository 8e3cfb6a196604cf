#pragma once
#include <QProxyStyle>

namespace topband {

// The platform's own style, except that Alt pressed and released alone leaves the menu bar as
// it is (as on GNOME, where the menus are reached by their mnemonics: Alt+F, Alt+O and the rest
// still open them). With a screen reader running, an Alt+letter the window answers (Alt+R, Alt+K)
// often left the menu bar in keyboard mode as well, so the next call typed walked the menus.
class MenuBarStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returned = nullptr) const override;
};

}  // namespace topband
