#pragma once
// The ADIF STATE field of a contact: the US state its ARRL section lies in, written only where
// ADIF lists that state under the contact's DXCC entity.
#include <span>
#include <string>
#include <string_view>

namespace topband {

struct AdifSubdivision {
    int dxcc;
    std::string_view code;
};

// The states ADIF lists as primary subdivisions of the USA (291), Alaska (6) and Hawaii (110).
std::span<const AdifSubdivision> adifUsStates();

// The STATE data to write, or empty. The USA's sections give their state (EMA gives MA, ME
// gives ME, PR and VI none), Alaska gives AK and Hawaii HI whatever the section; sections and
// countries compare without regard to case. The state is written only where ADIF lists it
// under `dxcc`: a USA contact in the PAC section is in Hawaii, which is no state of 291.
std::string adifState(std::string_view section, std::string_view country, int dxcc);

}  // namespace topband
