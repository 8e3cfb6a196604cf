/*
 * Moves RigSettings to and from named text values in the settings store and decides whether a
 * rigctld launch is described. Loading keeps the struct's default for any value that fails its
 * check; saving writes every field as text.
 */
#include "core/rig_settings.h"

#include <algorithm>

#include "core/number_text.h"

namespace topband {
namespace {

constexpr std::size_t kMaxDeviceLength = 256;

// A value that parseInteger does not accept within 0 to `high` gives 0.
int storedNumber(const SettingsStore& settings, const char* key, std::int64_t high) {
    return static_cast<int>(parseInteger(settings.value(key), 0, high).value_or(0));
}

}  // namespace

RigSettings loadRigSettings(const SettingsStore& settings) {
    RigSettings rig;
    // Only exactly "1" turns control on.
    rig.on = settings.value("RigControl") == "1";
    const std::string address = settings.value("RigctldAddress");
    std::string ignored;
    // The address is kept only when parseRigAddress accepts it; the parsed result itself is
    // discarded.
    if (parseRigAddress(address, ignored)) rig.address = address;
    rig.model = storedNumber(settings, "RigModel", 99'999'999);
    rig.baud = storedNumber(settings, "RigBaud", 10'000'000);
    const std::string device = settings.value("RigDevice");
    const bool plain = std::ranges::none_of(device, [](char c) { return static_cast<unsigned char>(c) < 32; });
    if (device.size() <= kMaxDeviceLength && plain) rig.device = device;
    return rig;
}

void saveRigSettings(SettingsStore& settings, const RigSettings& rig) {
    settings.setValue("RigControl", rig.on ? "1" : "0");
    settings.setValue("RigctldAddress", rig.address);
    settings.setValue("RigModel", std::to_string(rig.model));
    settings.setValue("RigDevice", rig.device);
    settings.setValue("RigBaud", std::to_string(rig.baud));
}

std::optional<RigctldLaunch> rigctldLaunch(const RigSettings& rig, const RigAddress& address) {
    // Model 0 means the operator runs rigctld, so a launch needs control on and a model set.
    if (!rig.on || rig.model <= 0) return std::nullopt;
    return RigctldLaunch{rig.model, rig.device, rig.baud, address};
}

}  // namespace topband
