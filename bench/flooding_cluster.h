#pragma once
// A cluster on loopback flooding its one client with spots, as the benchmarks of the main window
// use it: bursts every 10 ms on a thread of its own, for a given time or until stopped.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/fixed_point.h"

namespace topband::bench {

// A spot line as a cluster sends it; most on 160 m, the rest spread over the other bands.
inline std::string spotLine(int n) {
    static const double kBandStarts[] = {1.800, 3.500, 7.000, 14.000, 21.000, 28.000};
    const double base = n % 3 == 0 ? kBandStarts[1 + n % 5] : 1.800;
    const double khz = base * 1000 + 1 + (n * 7) % 190 + 0.1 * (n % 10);
    char line[128];
    std::snprintf(line, sizeof line, "DX de W%dAAA:%s  K%dX%c%c         CW 20 dB 25 WPM CQ             %02d%02dZ\r\n",
                  n % 10, testing::fixedPoint(khz, 1, 10).c_str(), n % 10, 'A' + n % 26, 'A' + (n / 26) % 26,
                  (n / 60) % 24, n % 60);
    return line;
}

class FloodingCluster {
public:
    static constexpr int kBurstsPerSecond = 100;

    // Floods for `duration` after the client logs in, then keeps the connection a second more.
    explicit FloodingCluster(int spotsPerSecond, std::chrono::milliseconds duration)
        : perBurst_(spotsPerSecond / kBurstsPerSecond), duration_(duration) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FloodingCluster() {
        stop();
        shutdown(listener_, SHUT_RDWR);  // an accept still waiting for a client returns
        thread_.join();
        close(listener_);
    }
    FloodingCluster(const FloodingCluster&) = delete;
    FloodingCluster& operator=(const FloodingCluster&) = delete;

    int port() const { return port_; }
    int sent() const { return sent_; }
    // Ends the flood after the burst being sent, and the connection with it.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

private:
    // Sleeps until `until`; false when stopped first.
    bool sleepUntil(std::chrono::steady_clock::time_point until) {
        std::unique_lock lock(mutex_);
        return !changed_.wait_until(lock, until, [this] { return stopped_; });
    }

    void serve() {
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        const std::string prompt = "login: ";
        send(client, prompt.data(), prompt.size(), MSG_NOSIGNAL);
        const auto start = std::chrono::steady_clock::now();
        bool running = true;
        for (int burst = 0; running && std::chrono::milliseconds(10 * burst) < duration_; ++burst) {
            std::string text;
            for (int i = 0; i < perBurst_; ++i) text += spotLine(sent_++);
            send(client, text.data(), text.size(), MSG_NOSIGNAL);
            running = sleepUntil(start + std::chrono::milliseconds(10 * (burst + 1)));
        }
        if (running) sleepUntil(std::chrono::steady_clock::now() + std::chrono::seconds(1));
        close(client);
    }

    const int perBurst_;
    const std::chrono::milliseconds duration_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> sent_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopped_ = false;
    std::thread thread_;  // last: started once the members above exist
};

}  // namespace topband::bench
