// The part of the program's ending that holds no window: the termination signals installed
// first, the CW window's key output on a serial device with DTR down, and an event loop that a
// signal ends. Says "down" on standard output (one write) once the line is down, then waits for
// a signal; the exit status is 128 + the signal, after the key output has closed its port.
// Run under the keying-line shim, the line writes show whether the line went up.
#include <unistd.h>

#include <QCoreApplication>
#include <iostream>
#include <string>

#include "cw/key_output.h"
#include "platform/key_ports.h"
#include "platform/termination_signals.h"

int main(int argc, char** argv) {
    using namespace topband;
    TerminationSignals signals;  // before anything else, as in the program
    if (!signals.error().empty() || argc != 2) {
        std::cerr << "usage: key_release_driver DEVICE " << signals.error() << "\n";
        return 2;
    }
    QCoreApplication app(argc, argv);
    RealKeyPorts ports;
    KeyOutput output(ports);
    std::string error;
    if (!output.useSerial(argv[1], error)) {
        std::cerr << error << "\n";
        return 2;
    }
    if (const IoResult down = output.line(CwInterfaceKind::Dtr)->setKeyDown(true); !down) {
        std::cerr << down.error << "\n";
        return 2;
    }
    signals.callOnSignal([](int signal) { QCoreApplication::exit(TerminationSignals::exitStatusFor(signal)); });
    if (::write(STDOUT_FILENO, "down\n", 5) != 5) return 3;
    return QCoreApplication::exec();
}
