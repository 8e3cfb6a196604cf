#pragma once
// rigctld as a child process, for an operator who does not run it: started with the radio's
// model, device and speed, and stopped when Topband ends. The model list comes from `rigctl -l`.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rig_control.h"

class QProcess;

namespace topband {

struct RigModelEntry {
    int number = 0;
    std::string maker;
    std::string model;
};

// The table `rigctl -l` prints: a header naming the columns ("Rig #", "Mfg", "Model",
// "Version"), then a line a model. Lines that do not read are skipped; at most 2000 models.
std::vector<RigModelEntry> parseRigModelList(std::string_view text);

// The models Hamlib knows, from `rigctl -l`; empty, with `error` saying why, when it cannot run.
std::vector<RigModelEntry> installedRigModels(std::string& error);

struct RigctldLaunch {
    int model = 0;
    std::string device;  // "/dev/ttyUSB0"; empty for a model that needs none (the dummy radio)
    int baud = 0;        // 0: the model's own speed
    RigAddress listen;   // where rigctld listens
};

// The arguments rigctld is started with.
std::vector<std::string> rigctldArguments(const RigctldLaunch& launch);

class RigctldProcess {
public:
    RigctldProcess();
    RigctldProcess(const RigctldProcess&) = delete;
    RigctldProcess& operator=(const RigctldProcess&) = delete;
    // Stops the child.
    ~RigctldProcess();
    // Starts rigctld, stopping one started before; false, with `error` saying why, when it
    // could not be started or ended at once (a wrong device, a port in use).
    bool start(const RigctldLaunch& launch, std::string& error);
    // Ends the child: SIGTERM, then SIGKILL after 300 ms.
    void stop();
    bool running() const;
    // The child's process id; 0 when none runs.
    long long processId() const;

private:
    std::unique_ptr<QProcess> process_;
};

}  // namespace topband
