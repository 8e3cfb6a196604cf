#pragma once
// The rig control's settings in the settings store: on or off, rigctld's address, and the radio
// Topband starts rigctld for (model 0: the operator runs rigctld).
#include <string>

#include "platform/rig_control.h"
#include "platform/rigctld_process.h"
#include "platform/settings_store.h"

namespace topband {

struct RigSettings {
    bool on = false;                         // RigControl: "1" or "0"
    std::string address = "127.0.0.1:4532";  // RigctldAddress
    int model = 0;                           // RigModel: Hamlib's model number; 0 starts no rigctld
    std::string device;                      // RigDevice: "/dev/ttyUSB0"
    int baud = 0;                            // RigBaud: 0 for the model's own speed
    friend bool operator==(const RigSettings&, const RigSettings&) = default;
};

// The stored settings; a value that does not read (a model or speed that is no number, a
// device with control characters or longer than 256 bytes) is taken as its default.
RigSettings loadRigSettings(const SettingsStore& settings);
void saveRigSettings(SettingsStore& settings, const RigSettings& rig);

// How Topband starts rigctld for these settings at `address`; nothing when it starts none.
std::optional<RigctldLaunch> rigctldLaunch(const RigSettings& rig, const RigAddress& address);

}  // namespace topband
