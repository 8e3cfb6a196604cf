// The packet engine's frames, the client against a fake engine on a loopback socket, and, where
// Debian's direwolf is installed, a spot decoded from audio by a real engine.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/packet_engine.h"
#include "spots/spot_receiver.h"
#include "spots/spot_intake.h"
#include "spots/spot_line.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using namespace std::chrono_literals;

AgwFrame frameOf(char kind, std::string callFrom, std::string callTo, std::string data, std::uint8_t pid = 0) {
    AgwFrame frame;
    frame.kind = kind;
    frame.pid = pid;
    frame.callFrom = std::move(callFrom);
    frame.callTo = std::move(callTo);
    frame.data = std::move(data);
    return frame;
}

// A header announcing `length` data bytes.
std::string headerAnnouncing(std::uint32_t length) {
    // The header is that of an encoded 'U' frame with no data, so its length field is the only
    // thing that changes here; no data bytes follow it.
    std::string header = encodeAgwFrame(frameOf('U', "N0CALL", "DX", ""));
    // Bytes 28 to 31 hold the data length, least significant byte first. For example, 5000
    // (0x1388) is written as 0x88, 0x13, 0, 0.
    for (std::size_t i = 0; i < 4; ++i) header[28 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return header;
}

// Drains every whole frame the reader holds and stops at the first result that is not Frame. A
// partial frame stays buffered in the reader for the next feed, and a damaged stream simply ends
// the list.
std::vector<AgwFrame> readAll(AgwFrameReader& reader) {
    std::vector<AgwFrame> frames;
    AgwFrame frame;
    while (reader.next(frame) == AgwFrameReader::Result::Frame) frames.push_back(frame);
    return frames;
}

TEST(AgwFrames, HeaderBytesAreTheEnginesLayout) {
    // The expected bytes are laid out as follows: four zero bytes, the kind, a zero, the pid, a
    // zero, two 10-byte NUL-padded call fields, the data length (3) as four little-endian bytes,
    // four more zero bytes, and then the data itself.
    const std::string bytes = encodeAgwFrame(frameOf('D', "N0CALL", "W1AW-10", "hi\r", 0xF0));
    const std::string expected = std::string("\0\0\0\0D\0\xF0\0", 8) + std::string("N0CALL\0\0\0\0", 10) +
                                 std::string("W1AW-10\0\0\0", 10) + std::string("\3\0\0\0\0\0\0\0", 8) + "hi\r";
    EXPECT_EQ(bytes, expected);
}

TEST(AgwFrames, ReadBackWholeSeveralAtOnceOrByteByByte) {
    // The frames cover data with an embedded trailing NUL (kept because the string is built with
    // an explicit length), empty data, and data of exactly kAgwMaxDataLength bytes, the largest
    // size the reader takes as whole.
    const std::vector<AgwFrame> sent = {frameOf('U', "DL3DTH-2", "DX", std::string(" 1:Fm DL3DTH-2\r\0", 16)),
                                        frameOf('C', "W1AW", "N0CALL", "*** CONNECTED With Station W1AW\r"),
                                        frameOf('d', "W1AW", "N0CALL", ""),
                                        frameOf('D', "W1AW", "N0CALL", std::string(kAgwMaxDataLength, 'x'), 0xF0)};
    std::string stream;
    for (const AgwFrame& f : sent) stream += encodeAgwFrame(f);
    for (const bool byteByByte : {false, true}) {
        AgwFrameReader reader;
        std::vector<AgwFrame> received;
        // All at once, the step equals the stream's size and the loop runs once. Byte by byte,
        // each feed holds one byte, so every frame arrives split across many feeds.
        for (std::size_t i = 0; i < stream.size(); i += byteByByte ? 1 : stream.size()) {
            reader.feed(std::string_view(stream).substr(i, byteByByte ? 1 : stream.size()));
            for (AgwFrame& f : readAll(reader)) received.push_back(std::move(f));
        }
        ASSERT_EQ(received.size(), sent.size()) << (byteByByte ? "byte by byte" : "all at once");
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(received[i].kind, sent[i].kind);
            EXPECT_EQ(received[i].pid, sent[i].pid);
            EXPECT_EQ(received[i].callFrom, sent[i].callFrom);
            EXPECT_EQ(received[i].callTo, sent[i].callTo);
            EXPECT_EQ(received[i].data, sent[i].data);
        }
        // Nothing may be left buffered once the last frame has been read.
        EXPECT_EQ(reader.buffered(), 0u);
    }
}

TEST(AgwFrames, AnOversizedFrameIsDamageAndStaysSo) {
    AgwFrameReader reader;
    reader.feed(headerAnnouncing(kAgwMaxDataLength + 1));
    AgwFrame frame;
    EXPECT_EQ(reader.next(frame), AgwFrameReader::Result::Damaged);
    // A valid frame fed after the damage still reads as Damaged, so the reader never
    // resynchronises on its own.
    reader.feed(encodeAgwFrame(frameOf('U', "N0CALL", "DX", "ok")));
    EXPECT_EQ(reader.next(frame), AgwFrameReader::Result::Damaged);
}

TEST(AgwFrames, ACallFieldWithoutItsNulGivesNineCharacters) {
    std::string bytes = encodeAgwFrame(frameOf('D', "W1AW", "N0CALL", "hi\r", 0xF0));
    // Bytes 8 to 27 are both call fields. They are filled with 20 non-NUL characters, so neither
    // field has a terminator and each yields only its first nine characters.
    bytes.replace(8, 20, "ABCDEFGHIJ0123456789");
    AgwFrameReader reader;
    reader.feed(bytes);
    AgwFrame frame;
    ASSERT_EQ(reader.next(frame), AgwFrameReader::Result::Frame);
    EXPECT_EQ(frame.callFrom, "ABCDEFGHI");
    EXPECT_EQ(frame.callTo, "012345678");
    EXPECT_EQ(frame.data, "hi\r");
}

// The engine's side of one connection, in the test's hands.
class FakeEngine {
public:
    FakeEngine() {
        // The address is zeroed, so its port is 0 and the system picks a free one; getsockname
        // then reads back which port was chosen.
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // The connection is closed before the listener. hangUp resets client_, so an earlier hangUp in
    // the test does not close it twice.
    ~FakeEngine() {
        hangUp();
        ::close(listener_);
    }
    int port() const { return port_; }
    // The client's connection, once it has connected.
    bool accept() {
        // Waits up to 2000 ms for a pending connection and returns false on a timeout or a failed
        // accept.
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 2000) != 1) return false;
        client_ = ::accept(listener_, nullptr, nullptr);
        return client_ >= 0;
    }
    void send(std::string_view bytes) const {
        // With MSG_NOSIGNAL, writing to a closed client fails the assertion instead of raising
        // SIGPIPE. The whole buffer must go out in one call.
        ASSERT_EQ(::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // Every frame the client sent within `quiet` of the one before.
    std::vector<AgwFrame> framesSent(std::chrono::milliseconds quiet = 200ms) {
        // Reading stops at the first silence of `quiet`, at end of stream, or on an error. reader_
        // is a member, so a frame cut off at the end is completed by a later call.
        pollfd readable{client_, POLLIN, 0};
        char chunk[4096];
        while (::poll(&readable, 1, static_cast<int>(quiet.count())) == 1) {
            const ssize_t n = ::recv(client_, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            reader_.feed(std::string_view(chunk, static_cast<std::size_t>(n)));
        }
        return readAll(reader_);
    }
    void hangUp() {
        // Setting client_ to -1 makes a second call, for example from the destructor, do nothing.
        if (client_ >= 0) ::close(client_);
        client_ = -1;
    }

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
    AgwFrameReader reader_;
};

// engine is declared before client, so the listener exists and its port is known when client's
// initializer runs. Members are destroyed in reverse order, so the client goes first.
class AgwEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The call is given in lower case, while the tests expect N0CALL in the frames, so the
        // client sends it upper-cased.
        ASSERT_TRUE(client->AGWStartPoll("n0call", "Topband"));
        ASSERT_TRUE(engine.accept());
    }
    // Polls as the window does until a frame comes or half a second has passed.
    std::optional<AgwFrame> poll() {
        // 50 tries with 10 ms sleeps give about half a second. The first frame returned ends the
        // wait.
        for (int i = 0; i < 50; ++i) {
            if (auto frame = client->AGWGetData()) return frame;
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

    FakeEngine engine;
    std::unique_ptr<PacketEngine> client = makeAgwTcpEngine("127.0.0.1", engine.port());
};

TEST_F(AgwEngineTest, StartRegistersTheCallAndTurnsMonitoringOnOnce) {
    const std::vector<AgwFrame> frames = engine.framesSent();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, 'X');
    EXPECT_EQ(frames[0].callFrom, "N0CALL");
    EXPECT_EQ(frames[1].kind, 'm');  // a toggle: a second one would turn monitoring off
}

TEST_F(AgwEngineTest, ProgramFramesBecomeTheEnginesAndPIsNeverSent) {
    // Drains the frames sent at start so that only the four calls below are counted.
    engine.framesSent();
    // A lower-case 'c' request goes out as 'C' with pid 0xF0, a 'P' sends nothing, and the called
    // station is upper-cased.
    client->AGWPutData("w1aw", "", 'c');
    client->AGWPutData("w1aw", "", 'P');
    client->AGWPutData("W1AW", "SH/DX\r", 'D');
    client->AGWPutData("W1AW", "", 'd');
    const std::vector<AgwFrame> frames = engine.framesSent();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].kind, 'C');
    EXPECT_EQ(frames[0].pid, 0xF0);
    EXPECT_EQ(frames[0].callFrom, "N0CALL");
    EXPECT_EQ(frames[0].callTo, "W1AW");
    EXPECT_EQ(frames[1].kind, 'D');
    EXPECT_EQ(frames[1].pid, 0xF0);
    EXPECT_EQ(frames[1].data, "SH/DX\r");
    EXPECT_EQ(frames[2].kind, 'd');
    EXPECT_EQ(frames[2].callTo, "W1AW");
}

// One frame per call, the link-up reported as "c", replies the program has no use for passed
// over, a frame split across reads put together.
TEST_F(AgwEngineTest, FramesComeOnePerPollWhateverTheReads) {
    // An encoded frame has a 36-byte header, so cutting the data frame at 40 sends its header and
    // the first four data bytes.
    const std::string linkUp = encodeAgwFrame(frameOf('C', "W1AW", "N0CALL", "*** CONNECTED With Station W1AW\r"));
    const std::string data = encodeAgwFrame(frameOf('D', "W1AW", "N0CALL", "DX de W1AW: 1825.0 K1ABC\r", 0xF0));
    // The 'X' registration reply and the 'T' frame are passed over by the client, so the link-up
    // is the only frame of this first send that comes through.
    engine.send(encodeAgwFrame(frameOf('X', "N0CALL", "", std::string(1, '\1'))) + linkUp +
                encodeAgwFrame(frameOf('T', "N0CALL", "W1AW", "own")) + data.substr(0, 40));
    auto frame = poll();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->kind, 'c');
    EXPECT_EQ(frame->callFrom, "W1AW");
    EXPECT_FALSE(client->AGWGetData()) << "half a frame handed on";
    engine.send(data.substr(40));
    frame = poll();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->kind, 'D');
    EXPECT_EQ(frame->data, "DX de W1AW: 1825.0 K1ABC\r");
    EXPECT_EQ(client->lostReason(), "");
}

TEST_F(AgwEngineTest, ADamagedFrameOrAClosedEngineDropsTheLink) {
    // The reader takes a header announcing 5000 bytes as damaged, and the client gives up the
    // link: no frame comes out and a lost reason is set.
    engine.send(headerAnnouncing(5000));
    EXPECT_FALSE(poll());
    EXPECT_NE(client->lostReason(), "");

    // A start on the same client after the damage must connect again and clear the lost reason.
    ASSERT_TRUE(client->AGWStartPoll("N0CALL", "Topband")) << "no new start after a damaged frame";
    ASSERT_TRUE(engine.accept());
    EXPECT_EQ(client->lostReason(), "");
    // Closing the engine's end is noticed on the client's next reads, which drop the link in the
    // same way.
    engine.hangUp();
    EXPECT_FALSE(poll());
    EXPECT_NE(client->lostReason(), "");
}

TEST(AgwEngineStart, NoEngineListeningIsAFailedStart) {
    int port = 0;
    {
        // The engine is destroyed at the end of this block, so nothing listens on the port by the
        // time the client tries it.
        FakeEngine gone;
        port = gone.port();
    }
    EXPECT_FALSE(makeAgwTcpEngine("127.0.0.1", port, 500)->AGWStartPoll("N0CALL", "Topband"));
}

// Direwolf with no sound card: audio on its standard input, ALSA's null device for output.
class Direwolf {
public:
    Direwolf(const testing::TempFolder& folder, int agwPort) {
        // ARATE matches the 44100 rate that gen_packets is given below. AGWPORT is the port chosen
        // by freeAgwPort.
        folder.write("dw.conf",
                     "ADEVICE stdin null\nARATE 44100\nACHANNELS 1\nCHANNEL 0\nMYCALL N0CALL\n"
                     "MODEM 1200\nAGWPORT " +
                         std::to_string(agwPort) + "\nKISSPORT 0\n");
        // A socket pair rather than a pipe: a direwolf that died makes a send fail, not a SIGPIPE.
        int audio[2];
        // If the socket pair cannot be made, pid_ stays -1, so started() reports false.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, audio) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, the socket's first end becomes standard input. Standard output goes to
        // direwolf.log, and standard error is duplicated onto it, so both land in the log that
        // failed assertions print.
        posix_spawn_file_actions_adddup2(&actions, audio[0], 0);
        const std::string log = folder.file("direwolf.log");
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::string program = "/usr/bin/direwolf", config = folder.file("dw.conf"), c = "-c", t = "-t", zero = "0";
        char* argv[] = {program.data(), c.data(), config.data(), t.data(), zero.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(audio[0]);
        audio_ = audio[1];
    }
    // Closing the audio socket ends direwolf's input. It is then killed and reaped so that no
    // child outlives the test.
    ~Direwolf() {
        if (audio_ >= 0) ::close(audio_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Direwolf(const Direwolf&) = delete;
    Direwolf& operator=(const Direwolf&) = delete;
    bool started() const { return pid_ > 0; }
    bool play(const std::string& samples) const {
        // True only when one send writes every byte. MSG_NOSIGNAL turns a dead peer into a failed
        // send.
        return ::send(audio_, samples.data(), samples.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(samples.size());
    }

private:
    pid_t pid_ = -1;
    int audio_ = -1;
};

// Direwolf takes AGW ports below 49152 only, where the system hands out none by itself: a
// free one is looked for from a place that differs between test runs.
int freeAgwPort() {
    // The search starts at 20000 plus the process id modulo 20000, so it begins between 20000 and
    // 39999 and ends at most 199 ports later, all below 49152. For example, process id 12345
    // starts at 32345. The function returns 0 when all 200 ports are taken.
    for (int port = 20000 + ::getpid() % 20000, tries = 0; tries < 200; ++port, ++tries) {
        const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);  // where direwolf listens
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        const bool free = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(probe);
        if (free) return port;
    }
    return 0;
}

TEST(AgwDirewolf, AMonitoredSpotReachesTheStore) {
    // The test is skipped unless both direwolf and gen_packets are present.
    if (!std::filesystem::exists("/usr/bin/direwolf") || !std::filesystem::exists("/usr/bin/gen_packets"))
        GTEST_SKIP() << "direwolf is not installed";
    testing::TempFolder folder;
    // The first line of the TLF recording, sent as a UI frame the way a cluster node beacons it.
    folder.write("spot.txt", "DL3DTH-2>DX:DX de DL3DTH-#:   1816.5  ON7PQ        CW 30 dB 23 WPM CQ             2201Z");
    const std::string make = "gen_packets -r 44100 -o " + folder.file("spot.wav") + " " + folder.file("spot.txt") +
                             " >/dev/null 2>&1";
    // gen_packets writes the spot as a WAV file at 44100 samples a second, the rate the direwolf
    // configuration expects.
    ASSERT_EQ(std::system(make.c_str()), 0);
    const int port = freeAgwPort();
    ASSERT_NE(port, 0);
    Direwolf direwolf(folder, port);
    ASSERT_TRUE(direwolf.started());

    const auto client = makeAgwTcpEngine("127.0.0.1", port, 500);
    bool up = false;
    // Retries a start every 100 ms, up to 50 times, while direwolf comes up and begins listening
    // on the AGW port.
    for (int tries = 0; tries < 50 && !up; ++tries) {
        up = client->AGWStartPoll("N0CALL", "Topband");
        if (!up) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(up) << folder.read("direwolf.log");
    // Direwolf looks at a new client's requests about once a second: monitoring is on before the
    // frame is heard. Silence after the frame lets the decoder finish.
    std::this_thread::sleep_for(1500ms);
    // 44100 zero bytes of silence follow the recording.
    const std::string sound = folder.read("spot.wav") + std::string(44100, '\0');
    ASSERT_TRUE(direwolf.play(sound));

    TrafficDisplay display;
    SpotState spots;
    const PrefixTable noCountries;
    // Each spot the receiver hands on is posted to the store through an empty prefix table.
    SpotReceiver receiver(display, [&](const ReceivedSpot& spot) {
        postSpot(spots, noCountries, "N0CALL", spot.call, spot.frequencyText, readSpotLine(spot.line).record, {});
    });
    const SpotStore& store = spots.store;
    std::string connectedCall;
    // Slot kSpotSlots - 1 of band 0 holds the newest spot. The loop ends once it is filled or
    // after 100 polls of 100 ms.
    for (int polls = 0; polls < 100 && store.band(0)[kSpotSlots - 1].empty(); ++polls) {
        while (const auto frame = client->AGWGetData()) receiver.receiveFrame(*frame, connectedCall, false);
        if (polls == 30) direwolf.play(sound);  // a slow start missed it: the repeat test drops a second copy
        std::this_thread::sleep_for(100ms);
    }
    const Spot& newest = store.band(0)[kSpotSlots - 1];
    EXPECT_EQ(newest.call, "ON7PQ") << folder.read("direwolf.log");
    // 1816.5 kHz in the beacon is 1.8165 MHz.
    EXPECT_FLOAT_EQ(newest.freqMHz, 1.8165f);
    EXPECT_EQ(client->lostReason(), "");
}

}  // namespace
}  // namespace topband
