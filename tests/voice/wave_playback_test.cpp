// The real wave player heard through a PulseAudio server of the test's own, whose only output is
// a null sink: its monitor is recorded with parec and compared with the file played. Nothing of
// a user's sound session is touched.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/qt_wave_player.h"
#include "platform/wave_file.h"
#include "tests/voice/wave_builder.h"

namespace topband {
namespace {

using namespace std::chrono_literals;

std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

WaveSound shipped(const char* name) {
    std::string error;
    const auto sound =
        decodeWave(readFile(QStringLiteral(TOPBAND_SOURCE_DIR "/data/%1.wav").arg(QLatin1String(name))), error);
    EXPECT_TRUE(sound) << name << ": " << error;
    return sound.value_or(WaveSound{});
}

void stopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// pulseaudio in a temporary folder with a null sink and a socket there; stopped when destroyed.
class PrivateSoundServer {
public:
    PrivateSoundServer() {
        const QString root = folder_.path();
        std::ofstream((root + QStringLiteral("/client.conf")).toStdString()) << "autospawn = no\n";
        // Its own home and runtime folders, and no desktop session bus to announce itself on.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), root + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), root + QStringLiteral("/state"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("DISPLAY"));
        daemon_.setProcessEnvironment(env);
        daemon_.setStandardOutputFile(root + QStringLiteral("/daemon.log"));
        daemon_.setStandardErrorFile(root + QStringLiteral("/daemon.log"), QIODevice::Append);
        // As root too: without --system it only warns that it was not meant to be run so. Should
        // this test die, the server ends itself once it has had no client for ten seconds.
        daemon_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                       QStringLiteral("--exit-idle-time=10"), QStringLiteral("--use-pid-file=no"),
                       QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                       QStringLiteral("--disable-shm=yes"),
                       QStringLiteral("--load=module-null-sink sink_name=nullsink"),
                       QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket()});
        daemon_.waitForStarted(5000);
        for (int i = 0; i < 100 && daemon_.state() == QProcess::Running && !QFile::exists(socket()); ++i)
            std::this_thread::sleep_for(50ms);
    }
    ~PrivateSoundServer() {
        stopProcess(recorder_);
        stopProcess(daemon_);
    }

    bool running() const { return daemon_.state() == QProcess::Running && QFile::exists(socket()); }
    std::string log() const { return readFile(folder_.path() + QStringLiteral("/daemon.log")); }
    QString socket() const { return folder_.path() + QStringLiteral("/native"); }
    QString clientConfig() const { return folder_.path() + QStringLiteral("/client.conf"); }
    QString folder() const { return folder_.path(); }

    // The null sink's output, mono 16-bit at `sampleRate`, from now until stopRecording().
    bool startRecording(int sampleRate) {
        const QString file = folder_.path() + QStringLiteral("/recording.raw");
        QFile::remove(file);
        recorder_.setStandardOutputFile(file);
        recorder_.start(QStringLiteral("parec"),
                        {QStringLiteral("--server=unix:") + socket(), QStringLiteral("--device=nullsink.monitor"),
                         QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                         QStringLiteral("--rate=%1").arg(sampleRate), QStringLiteral("--latency-msec=20")});
        recorder_.waitForStarted(5000);
        for (int i = 0; i < 100 && QFileInfo(file).size() == 0; ++i) std::this_thread::sleep_for(20ms);
        return QFileInfo(file).size() > 0;
    }
    std::vector<std::int16_t> stopRecording() {
        stopProcess(recorder_);
        const std::string raw = readFile(folder_.path() + QStringLiteral("/recording.raw"));
        std::vector<std::int16_t> samples(raw.size() / 2);
        std::memcpy(samples.data(), raw.data(), samples.size() * 2);
        return samples;
    }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QProcess recorder_;
};

// RMS of each 10 ms stretch.
std::vector<double> envelope(const std::vector<std::int16_t>& samples, int sampleRate) {
    const std::size_t stretch = static_cast<std::size_t>(sampleRate / 100);
    std::vector<double> rms;
    for (std::size_t start = 0; start + stretch <= samples.size(); start += stretch) {
        double sum = 0;
        for (std::size_t i = start; i < start + stretch; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        rms.push_back(std::sqrt(sum / static_cast<double>(stretch)));
    }
    return rms;
}

template <typename T>
double correlation(const std::vector<T>& a, const std::vector<T>& b, std::size_t bOffset) {
    const std::size_t n = a.size();
    double meanA = 0, meanB = 0;
    for (std::size_t i = 0; i < n; ++i) meanA += a[i], meanB += b[bOffset + i];
    meanA /= static_cast<double>(n);
    meanB /= static_cast<double>(n);
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = a[i] - meanA, y = b[bOffset + i] - meanB;
        ab += x * y, aa += x * x, bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Milliseconds from the first to the last 10 ms stretch louder than a tenth of the loudest.
int soundingMs(const std::vector<double>& env) {
    if (env.empty()) return 0;
    const double threshold = *std::max_element(env.begin(), env.end()) / 10;
    const auto loud = [threshold](double v) { return v > threshold; };
    const auto first = std::find_if(env.begin(), env.end(), loud);
    const auto last = std::find_if(env.rbegin(), env.rend(), loud);
    return first == env.end() ? 0 : static_cast<int>((env.rend() - last) - (first - env.begin())) * 10;
}

// How the recording compares with the sound: where it matches best, how well and how loud.
struct Heard {
    double envelopeMatch = 0;  // loudness over time, 10 ms at a time
    double waveMatch = 0;
    double loudness = 0;  // recording's RMS over the sound's, where they match
    int soundingMs = 0;
};

Heard compare(const WaveSound& sound, const std::vector<std::int16_t>& recording) {
    Heard heard;
    const std::vector<double> want = envelope(sound.samples, sound.sampleRate);
    const std::vector<double> got = envelope(recording, sound.sampleRate);
    if (got.size() < want.size() || want.empty()) return heard;
    std::size_t bestStretch = 0;
    double bestMatch = 0;
    for (std::size_t at = 0; at + want.size() <= got.size(); ++at) {
        const double match = correlation(want, got, at);
        if (match > bestMatch) bestMatch = match, bestStretch = at;
    }
    // The exact sample offset lies within a stretch of the envelopes' best.
    const std::size_t stretch = static_cast<std::size_t>(sound.sampleRate / 100);
    const std::size_t from = bestStretch > 0 ? (bestStretch - 1) * stretch : 0;
    std::size_t bestOffset = from;
    for (std::size_t at = from; at <= from + 2 * stretch && at + sound.samples.size() <= recording.size(); ++at) {
        const double match = correlation(sound.samples, recording, at);
        if (match > heard.waveMatch) heard.waveMatch = match, bestOffset = at;
    }
    double wantEnergy = 0, gotEnergy = 0;
    for (std::size_t i = 0; i < sound.samples.size() && bestOffset + i < recording.size(); ++i) {
        wantEnergy += static_cast<double>(sound.samples[i]) * sound.samples[i];
        gotEnergy += static_cast<double>(recording[bestOffset + i]) * recording[bestOffset + i];
    }
    heard.loudness = wantEnergy > 0 ? std::sqrt(gotEnergy / wantEnergy) : 0;
    const auto alignedEnd = recording.begin() +
                            static_cast<std::ptrdiff_t>(std::min(bestOffset + sound.samples.size(), recording.size()));
    const std::vector<double> aligned =
        envelope({recording.begin() + static_cast<std::ptrdiff_t>(bestOffset), alignedEnd}, sound.sampleRate);
    if (aligned.size() == want.size()) heard.envelopeMatch = correlation(want, aligned, 0);
    heard.soundingMs = soundingMs(got);
    return heard;
}

class WavePlaybackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
            return;
        server = std::make_unique<PrivateSoundServer>();
        // Before the first use of Qt's audio in this process, which connects to the server once.
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + server->socket()).toUtf8());
        qputenv("PULSE_CLIENTCONFIG", server->clientConfig().toUtf8());
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        if (!server) GTEST_SKIP() << "pulseaudio and parec (packages pulseaudio, pulseaudio-utils) are not installed";
        ASSERT_TRUE(server->running()) << server->log();
    }

    // Records while a file plays to its end, asking isPlaying() the way the main window waits:
    // sleeping, processing no events. Also says how long isPlaying() held.
    std::vector<std::int16_t> playAndRecord(const QString& path, std::chrono::milliseconds& saidPlaying) {
        EXPECT_TRUE(server->startRecording(22050));
        std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(player->open(path.toStdString())) << path.toStdString();
        const auto start = std::chrono::steady_clock::now();
        player->play();
        EXPECT_TRUE(player->isPlaying()) << "the sink did not start";
        const auto deadline = start + std::chrono::milliseconds(player->lengthMs()) + 10s;
        while (player->isPlaying() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
        EXPECT_FALSE(player->isPlaying()) << "still playing long after the end";
        saidPlaying = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        std::this_thread::sleep_for(300ms);
        return server->stopRecording();
    }

    static std::unique_ptr<PrivateSoundServer> server;
    std::unique_ptr<WavePlayer> player = makeQtWavePlayer();
};

std::unique_ptr<PrivateSoundServer> WavePlaybackTest::server;

TEST_F(WavePlaybackTest, PlaysShippedAndMuLawAnnouncementsWholeAndUnchanged) {
    const WaveSound section = shipped("Section");
    const QString muLawSection = server->folder() + QStringLiteral("/Section-mulaw.wav");
    std::ofstream(muLawSection.toStdString(), std::ios::binary)
        << testing::monoMuLawWave(section.samples, static_cast<std::uint32_t>(section.sampleRate));
    const struct {
        const char* name;
        QString path;
        WaveSound sound;
    } cases[] = {
        {"NavEn.wav", QStringLiteral(TOPBAND_SOURCE_DIR "/data/NavEn.wav"), shipped("NavEn")},
        {"Section as mu-law", muLawSection, section},
    };
    for (const auto& c : cases) {
        std::chrono::milliseconds saidPlaying{};
        const Heard heard = compare(c.sound, playAndRecord(c.path, saidPlaying));
        // A wait on the sound lasts the sound, and not much longer.
        EXPECT_GE(saidPlaying.count(), c.sound.lengthMs()) << c.name;
        EXPECT_LT(saidPlaying.count(), c.sound.lengthMs() + 2000) << c.name;
        EXPECT_GT(heard.envelopeMatch, 0.95) << c.name;
        EXPECT_GT(heard.waveMatch, 0.9) << c.name;
        EXPECT_GT(heard.loudness, 0.7) << c.name;
        EXPECT_LT(heard.loudness, 1.4) << c.name;
        EXPECT_NEAR(heard.soundingMs, soundingMs(envelope(c.sound.samples, c.sound.sampleRate)), 60) << c.name;
    }
}

// The window waits for a sound, then the next one cuts in at once: the first must have been heard
// whole by then, or an operator with voice on would never hear "Dupe" before "Call".
TEST_F(WavePlaybackTest, ASoundWaitedForIsHeardWholeBeforeTheNextCutsIn) {
    ASSERT_TRUE(server->startRecording(22050));
    std::this_thread::sleep_for(100ms);
    for (const char* name : {"Dupe", "Call"}) {
        ASSERT_TRUE(player->open(std::string(TOPBAND_SOURCE_DIR "/data/") + name + ".wav"));
        player->play();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(player->lengthMs()) + 10s;
        while (player->isPlaying() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
        player->close();
    }
    std::this_thread::sleep_for(300ms);
    const std::vector<std::int16_t> recording = server->stopRecording();
    for (const char* name : {"Dupe", "Call"}) {
        const Heard heard = compare(shipped(name), recording);
        EXPECT_GT(heard.envelopeMatch, 0.95) << name;
        EXPECT_GT(heard.waveMatch, 0.9) << name;
    }
}

TEST_F(WavePlaybackTest, CloseStopsTheSoundAtOnce) {
    ASSERT_TRUE(server->startRecording(22050));
    ASSERT_TRUE(player->open(TOPBAND_SOURCE_DIR "/data/NavDis.wav"));
    ASSERT_GT(player->lengthMs(), 1500);
    player->play();
    std::this_thread::sleep_for(500ms);
    player->close();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->lengthMs(), 0);
    std::this_thread::sleep_for(700ms);
    const int heardMs = soundingMs(envelope(server->stopRecording(), 22050));
    EXPECT_GT(heardMs, 200);
    EXPECT_LT(heardMs, 1000);
}

// Without a sound server the file still opens, plays nothing and nothing waits. Qt connects to
// the server once per process, so this runs in a child process of its own.
TEST(WavePlaybackWithoutServer, OpensPlaysNothingAndNeverWaits) {
    if (qEnvironmentVariableIsSet("TOPBAND_NO_SOUND_SERVER")) {
        const std::unique_ptr<WavePlayer> player = makeQtWavePlayer();
        EXPECT_FALSE(player->open(TOPBAND_SOURCE_DIR "/data/missing.wav"));
        ASSERT_TRUE(player->open(TOPBAND_SOURCE_DIR "/data/NavDis.wav"));
        ASSERT_GT(player->lengthMs(), 1500);
        player->play();
        // The audio side reports that no device took the sound, long before its length is up.
        const auto reportBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(player->lengthMs());
        while (player->isPlaying() && std::chrono::steady_clock::now() < reportBy) std::this_thread::sleep_for(5ms);
        EXPECT_FALSE(player->isPlaying());
        player->close();
        return;
    }
    QTemporaryDir folder;
    std::ofstream((folder.path() + QStringLiteral("/client.conf")).toStdString()) << "autospawn = no\n";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOPBAND_NO_SOUND_SERVER"), QStringLiteral("1"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + folder.path() + QStringLiteral("/none"));
    env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), folder.path() + QStringLiteral("/client.conf"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WavePlaybackWithoutServer.OpensPlaysNothingAndNeverWaits")});
    ASSERT_TRUE(child.waitForFinished(20000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}

}  // namespace
}  // namespace topband
