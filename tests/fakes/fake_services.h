#pragma once
// Every service faked but the files, which are real files in a temporary folder.
#include "cw/keying_devices.h"
#include "platform/services.h"
#include "tests/fakes/failing_files.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/fake_screen.h"
#include "tests/fakes/fake_settings_store.h"
#include "tests/fakes/fake_ui.h"
#include "tests/fakes/recording_key_ports.h"
#include "tests/fakes/recording_speaker.h"
#include "tests/fakes/recording_wave_player.h"
#include "tests/fakes/recording_winkeyer.h"
#include "tests/fakes/virtual_element_clock.h"

namespace topband::testing {

struct FakeServices {
    FailingFiles files;
    FakeClock clock;
    FakeSettingsStore settings;
    FakeUi ui;
    FakeScreen screen;
    RecordingWavePlayer wave{files};
    RecordingSpeaker speaker;
    Services services{files, clock, settings, ui, screen, wave, speaker};
    // Keying on recorded ports in virtual time: no test touches a real port or waits for one.
    VirtualElementClock elementClock;
    RecordingKeyPorts keyPorts{elementClock};
    RecordingWinKeyer winKeyer;
    KeyingDevices keying{keyPorts, elementClock, winKeyer};
};

}  // namespace topband::testing
