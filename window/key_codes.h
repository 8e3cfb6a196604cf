#pragma once
// The codes the key handlers receive. Key-press handlers of fields get characters: printable keys
// as their ASCII code, and the control characters below; a handler sets the code to kNoKey to drop
// the key. Key-down handlers of whole windows get key codes (letters and digits as their
// capitals, and the codes below) with the shift state (1 Shift, 2 Ctrl, 4 Alt, added up).

namespace topband {

inline constexpr int kNoKey = 0;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kBlank = 32;
inline constexpr int kQuote = 34;

inline constexpr int kKeyUp = 38;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyF9 = 120;
inline constexpr int kKeyF10 = 121;
inline constexpr int kKeyF11 = 122;
inline constexpr int kKeyF12 = 123;
// F10 is handled as this code, which no key sends: the menu never sees it.
inline constexpr int kKeyF10Message = 124;
// The code of every key the handlers do not tell apart.
inline constexpr int kOtherKey = 255;

inline constexpr int kShiftCtrl = 2;

// Keys a field's rule for what it takes leaves as they are: Backspace edits the field, and Esc
// belongs to the window (it closes a dialog, stops the sending), never to a field's filter.
inline constexpr bool passesFieldRule(int key) { return key == kBackspace || key == kEscape; }
inline constexpr bool isDigitKey(int key) { return key >= '0' && key <= '9'; }
inline constexpr bool isLowerCaseLetterKey(int key) { return key >= 'a' && key <= 'z'; }
// A lower-case letter as its capital; every other key unchanged.
inline constexpr int capitalKey(int key) { return isLowerCaseLetterKey(key) ? key - 'a' + 'A' : key; }

}  // namespace topband
