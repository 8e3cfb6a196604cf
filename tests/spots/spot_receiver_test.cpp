#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "spots/spot_receiver.h"
#include "tests/spots/cluster_fixtures.h"
#include "tests/support/case_printing.h"

namespace topband {
namespace {

using testing::clusterFixtureLines;
using testing::kClusterFixtureFiles;

const std::string kTopBandSpot = "DX de DL3DTH-#:   1816.5  ON7PQ        CW 30 dB 23 WPM CQ             2201Z";

// A receiver with its display and the spots it handed on.
struct Receiving {
    TrafficDisplay display;
    std::vector<ReceivedSpot> spots;
    SpotReceiver receiver{display, [this](const ReceivedSpot& spot) { spots.push_back(spot); }};

    std::string spotText() const {
        std::string text;
        for (const ReceivedSpot& s : spots) text += s.frequencyText + " " + s.call + " | " + s.line + "\n";
        return text;
    }
};

// All recorded traffic as a cluster sends it, line ends chosen by `lineEnd`, with the DXSpider
// log-in prompt first.
std::string recordedTraffic(const std::string& lineEnd) {
    std::string traffic;
    for (const char* file : kClusterFixtureFiles)
        for (const std::string& line : clusterFixtureLines(file)) traffic += line + lineEnd;
    return traffic;
}

TEST(ReceivingText, GivesTheSameSpotsAndDisplayWhateverTheChunking) {
    const std::string traffic = recordedTraffic("\r\n");
    Receiving whole;
    whole.receiver.receiveText(traffic, false);
    // Every recorded spot, and "DX de DF2MX", a spot line that gives no frequency.
    ASSERT_EQ(whole.spots.size(), 20u) << whole.spotText();
    EXPECT_EQ(whole.spots[0].call, "ON7PQ");
    EXPECT_EQ(whole.spots[0].frequencyText, "1816.5");
    EXPECT_EQ(whole.spots[0].line, kTopBandSpot);
    EXPECT_EQ(whole.spots[0].record, kTopBandSpot.substr(3));
    EXPECT_NE(whole.display.text().find("WWV de VA6AAA <18>:   SFI=74, A=5, K=0, No Storms -> No Storms\r\n"),
              std::string::npos);

    std::mt19937 random(160);
    for (int run = 0; run < 50; ++run) {
        Receiving chunked;
        std::uniform_int_distribution<std::size_t> size(1, run < 25 ? 8 : 300);
        for (std::size_t at = 0; at < traffic.size();) {
            const std::size_t piece = size(random);
            chunked.receiver.receiveText(std::string_view(traffic).substr(at, piece), false);
            at += piece;
        }
        ASSERT_EQ(chunked.spotText(), whole.spotText()) << "run " << run;
        ASSERT_EQ(chunked.display.text(), whole.display.text()) << "run " << run;
    }
}

TEST(ReceivingText, JoinsALineSplitAtAnyPoint) {
    const std::string traffic = "login: MY1CALL\r\n" + kTopBandSpot + "\r\nWWV de VA6AAA <18>:   SFI=74\r\n";
    Receiving whole;
    whole.receiver.receiveText(traffic, false);
    for (std::size_t split = 0; split <= traffic.size(); ++split) {
        Receiving two;
        two.receiver.receiveText(traffic.substr(0, split), false);
        two.receiver.receiveText(traffic.substr(split), false);
        ASSERT_EQ(two.spotText(), whole.spotText()) << split;
        ASSERT_EQ(two.display.text(), whole.display.text()) << split;
    }
    EXPECT_EQ(whole.display.text(), traffic);
}

TEST(ReceivingText, TakesLineFeedsAloneAndDropsBells) {
    Receiving crLf, lf;
    crLf.receiver.receiveText(recordedTraffic("\r\n"), false);
    lf.receiver.receiveText(recordedTraffic("\n"), false);
    EXPECT_EQ(lf.spotText(), crLf.spotText());
    EXPECT_EQ(lf.display.text(), crLf.display.text());

    // DXSpider's set/beep rings twice before the line end.
    Receiving beeps;
    beeps.receiver.receiveText(kTopBandSpot + "\a\a\r\nTo ALL de EA8CEN-9: hi\a\a\r\n", false);
    EXPECT_EQ(beeps.display.text(), kTopBandSpot + "\r\nTo ALL de EA8CEN-9: hi\r\n");
    ASSERT_EQ(beeps.spots.size(), 1u);
    EXPECT_EQ(beeps.spots[0].line, kTopBandSpot);
}

TEST(ReceivingText, TurnsOtherControlCharactersIntoBlanks) {
    Receiving r;
    const char bytes[] =
        "a\x01"
        "b\tc\x1B"
        "d\x7F"
        "e\0f\r\ng";
    r.receiver.receiveText(std::string_view(bytes, sizeof bytes - 1), false);
    EXPECT_EQ(r.display.text(), "a b\tc d ef\r\ng");
    r.receiver.receiveText("h\n", false);
    EXPECT_EQ(r.display.text(), "a b\tc d ef\r\ngh\r\n");
}

// CR, LF and CR LF each end one line, whatever the pieces the text arrives in: a TNC that ends
// its lines with CR alone gives every spot.
TEST(ReceivingText, EveryKindOfLineEndEndsALine) {
    const std::string spots[] = {kTopBandSpot, "DX de K1TTT:      1825.0  N1NEW        CW  2201Z",
                                 "DX de W3LPL:      1831.5  VE3XYZ       CW  2202Z"};
    for (const char* lineEnd : {"\r", "\n", "\r\n"}) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{1000}}) {
            Receiving r;
            std::string text;
            for (const std::string& spot : spots) text += spot + lineEnd;
            for (std::size_t at = 0; at < text.size(); at += piece)
                r.receiver.receiveText(text.substr(at, piece), false);
            EXPECT_EQ(r.spots.size(), 3u) << ::testing::PrintToString(lineEnd) << " in pieces of " << piece;
            EXPECT_EQ(r.display.text(), spots[0] + "\r\n" + spots[1] + "\r\n" + spots[2] + "\r\n");
        }
    }
}

TEST(ReceivingText, TheEndOfTheInputCompletesTheLastLine) {
    Receiving r;
    r.receiver.receiveText(kTopBandSpot, false);
    EXPECT_TRUE(r.spots.empty());
    r.receiver.finish(false);
    ASSERT_EQ(r.spots.size(), 1u);
    EXPECT_EQ(r.spots[0].call, "ON7PQ");
    EXPECT_EQ(r.display.text(), kTopBandSpot + "\r\n");
}

// An over-long line is cut before a UTF-8 character whose bytes do not all fit, and the traffic
// display, trimmed from its front, never begins inside one.
TEST(ReceivingText, UnicodeIsNeverCutInsideACharacter) {
    const std::string euro = "\xE2\x82\xAC";
    for (std::size_t before = 0; before < 3; ++before) {
        LineSplitter splitter(10);
        const std::vector<std::string> lines = splitter.take(std::string(7 + before, 'a') + euro + "b\r\n");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], before == 0 ? std::string(7, 'a') + euro : std::string(7 + before, 'a')) << before;
    }
    for (std::size_t shift = 0; shift < 3; ++shift) {
        TrafficDisplay display;
        std::string text(shift, 'x');
        while (text.size() <= kTrafficMaxLength) text += euro;
        display.append(text);
        const std::string kept = display.text();
        EXPECT_EQ(static_cast<unsigned char>(kept.front()), 0xE2) << shift;
        EXPECT_LE(kept.size(), kTrafficKeptLength);
    }
}

// A command's answer lists spots already shown; it is shown whole, with the prompt after it, but
// its spots are not handed on again. After the prompt a repeat is hidden again.
TEST(ReceivingText, TheAnswerToATypedLineAndItsPromptAreNeverHidden) {
    Receiving r;
    const std::string prompt = "W1XYZ de GB7DXC 22-Dec-2023 2201Z dxspider >";
    r.receiver.receiveText(kTopBandSpot + "\r\n" + prompt + "\r\n", false);
    r.receiver.operatorSent();
    r.receiver.receiveText(kTopBandSpot + "\r\n" + prompt, false);
    EXPECT_TRUE(r.receiver.answering()) << "the prompt is still arriving";
    r.receiver.receiveText("\r\n" + kTopBandSpot + "\r\n", false);
    EXPECT_FALSE(r.receiver.answering());
    const std::string once = kTopBandSpot + "\r\n" + prompt + "\r\n";
    EXPECT_EQ(r.display.text(), once + once);
    EXPECT_EQ(r.spots.size(), 1u);
}

// A node without a prompt: the answer ends when the source falls quiet, except for the line
// that was already showing as it arrived.
TEST(ReceivingText, AQuietSourceEndsTheAnswerAfterTheLineShowing) {
    Receiving r;
    const std::string line = "To ALL de EA8CEN-9: hi";
    r.receiver.receiveText(line + "\r\n", false);
    r.receiver.operatorSent();
    r.receiver.receiveText(line, false);
    r.receiver.answerIdle();
    EXPECT_TRUE(r.receiver.answering());
    r.receiver.receiveText("\r\n" + line + "\r\n", false);
    EXPECT_FALSE(r.receiver.answering());
    EXPECT_EQ(r.display.text(), line + "\r\n" + line + "\r\n");
}

TEST(ReceivingText, ShowsAndStoresARepeatWithinTheLast800CharactersOnce) {
    Receiving r;
    r.receiver.receiveText(kTopBandSpot + "\r\n", false);
    r.receiver.receiveText("WWV de VA6AAA <18>:   SFI=74\r\n", false);
    // Letter case does not make it new.
    std::string lower = kTopBandSpot;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    r.receiver.receiveText(kTopBandSpot + "\r\n" + lower + "\r\n", false);
    EXPECT_EQ(r.spots.size(), 1u);
    EXPECT_EQ(r.display.text(), kTopBandSpot + "\r\nWWV de VA6AAA <18>:   SFI=74\r\n");

    // Once 800 characters of other traffic have passed, it is news again.
    for (int i = 0; i < 20; ++i)
        r.receiver.receiveText("To ALL de EA8CEN-9: announcement " + std::to_string(i) + " ...........\r\n", false);
    r.receiver.receiveText(kTopBandSpot + "\r\n", false);
    EXPECT_EQ(r.spots.size(), 2u);
}

TEST(ReceivingText, ShowsAPromptWithoutALineEndOnce) {
    Receiving r;
    r.receiver.receiveText("running DXSpider V1.55 build 0.166\r\nlogin: ", false);
    EXPECT_EQ(r.display.text(), "running DXSpider V1.55 build 0.166\r\nlogin: ");
    EXPECT_TRUE(r.display.changed());
    // The echo of what the operator typed completes the line.
    r.receiver.receiveText("MY1CALL\r\n", false);
    EXPECT_EQ(r.display.text(), "running DXSpider V1.55 build 0.166\r\nlogin: MY1CALL\r\n");
    r.receiver.receiveText("Please enter your call: ", false);
    r.receiver.reset();
    EXPECT_EQ(r.display.text(), "running DXSpider V1.55 build 0.166\r\nlogin: MY1CALL\r\n");
}

// A connection lost after half a spot line: the half stays shown, is no spot, and never joins
// the first line of the next connection.
TEST(ReceivingText, AHalfLineCutOffStaysShownAndStartsNothing) {
    const std::string half = kTopBandSpot.substr(0, 28);
    for (const bool listDxOnly : {false, true}) {
        Receiving r;
        r.receiver.receiveText(half, listDxOnly);
        r.receiver.cutOff();
        r.display.append("\r\n** lost **\r\n");
        r.receiver.receiveText(kTopBandSpot + "\r\n", listDxOnly);
        ASSERT_EQ(r.spots.size(), 1u) << r.spotText();
        EXPECT_EQ(r.spots[0].call, "ON7PQ");
        EXPECT_EQ(r.display.text(), (listDxOnly ? "" : half) + "\r\n** lost **\r\n" + kTopBandSpot + "\r\n");
    }
}

TEST(ReceivingText, ListDxOnlyShowsNothingButSpotLines) {
    Receiving r;
    r.receiver.receiveText(recordedTraffic("\r\n") + "login: ", true);
    EXPECT_EQ(r.spots.size(), 20u);
    std::string expected;
    for (const char* file : kClusterFixtureFiles)
        for (const std::string& line : clusterFixtureLines(file))
            if (line.rfind("DX", 0) == 0) expected += line + "\r\n";
    EXPECT_EQ(r.display.text(), expected);
}

TEST(ReceivingText, StaysBoundedWhateverArrives) {
    Receiving r;
    const std::string megabyte(1 << 20, 'A');
    for (std::size_t at = 0; at < megabyte.size(); at += 4096)
        r.receiver.receiveText(std::string_view(megabyte).substr(at, 4096), false);
    EXPECT_LE(r.display.text().size(), kTrafficMaxLength + kMaxLineLength);
    // The rest of the endless line is dropped; the next line is read as usual.
    r.receiver.receiveText("AAAA\r\n" + kTopBandSpot + "\r\n", false);
    ASSERT_EQ(r.spots.size(), 1u);
    EXPECT_EQ(r.spots[0].call, "ON7PQ");

    for (int i = 0; i < 2000; ++i)
        r.receiver.receiveText("To ALL de EA8CEN-9: line " + std::to_string(i) + "\r\n", false);
    EXPECT_LE(r.display.text().size(), kTrafficMaxLength);
    EXPECT_TRUE(r.display.text().ends_with("\r\nTo ALL de EA8CEN-9: line 1999\r\n"));
}

// The monitored frame of a 160 m spot exactly as Direwolf sends it.
AgwFrame direwolfSpotFrame() {
    AgwFrame frame;
    frame.kind = 'U';
    frame.callFrom = "DL3DTH-2";
    frame.callTo = "DX";
    frame.data = std::string(" 1:Fm DL3DTH-2 To DX <UI pid=F0 Len=76 PF=0 >[10:31:12]\r") + kTopBandSpot + "\r\r" +
                 std::string(1, '\0');
    return frame;
}

AgwFrame frameOf(char kind, const std::string& from, const std::string& data) {
    AgwFrame frame;
    frame.kind = kind;
    frame.callFrom = from;
    frame.data = data;
    return frame;
}

TEST(ReceivingFrames, TakesTheSpotOfAMonitoredFrameOnce) {
    Receiving r;
    std::string connected;
    EXPECT_EQ(r.receiver.receiveFrame(direwolfSpotFrame(), connected, false), LinkChange::None);
    ASSERT_EQ(r.spots.size(), 1u);
    EXPECT_EQ(r.spots[0].frequencyText, "1816.5");
    EXPECT_EQ(r.spots[0].call, "ON7PQ");
    EXPECT_EQ(r.spots[0].record, kTopBandSpot.substr(3));
    EXPECT_EQ(r.display.text(), kTopBandSpot + "\r\n");

    r.receiver.receiveFrame(direwolfSpotFrame(), connected, false);
    EXPECT_EQ(r.spots.size(), 1u);
    EXPECT_EQ(r.display.text(), kTopBandSpot + "\r\n");
    // The same spot from a cluster connection is a repeat too.
    r.receiver.receiveText(kTopBandSpot + "\r\n", false);
    EXPECT_EQ(r.spots.size(), 1u);
}

TEST(ReceivingFrames, FindsTheSpotBehindAnEmptyLineAfterTheHeader) {
    Receiving r;
    std::string connected;
    AgwFrame frame = direwolfSpotFrame();
    frame.data = " 1:Fm DL3DTH-2 To DX <UI pid=F0 Len=76 PF=0 >[10:31:12]\r\r" + kTopBandSpot + "\r";
    r.receiver.receiveFrame(frame, connected, true);
    ASSERT_EQ(r.spots.size(), 1u);
    EXPECT_EQ(r.spots[0].call, "ON7PQ");
    EXPECT_EQ(r.display.text(), kTopBandSpot + "\r\n");
}

TEST(ReceivingFrames, ShowsOtherMonitoredTrafficUnlessListDxOnly) {
    const AgwFrame beacon = frameOf('U', "W1AW-1", " 1:Fm W1AW-1 To ID <UI pid=F0 Len=10 >[10:31:12]\rW1AW/B FN31\r\r");
    Receiving shown, hidden;
    std::string connected;
    shown.receiver.receiveFrame(beacon, connected, false);
    EXPECT_EQ(shown.display.text(), "W1AW/B FN31\r\n");
    hidden.receiver.receiveFrame(beacon, connected, true);
    EXPECT_EQ(hidden.display.text(), "");
    // A frame to DX that holds no spot line is left out.
    shown.receiver.receiveFrame(frameOf('U', "K1ABC", " 1:Fm K1ABC To DX <UI>\rnothing new\r"), connected, false);
    EXPECT_EQ(shown.display.text(), "W1AW/B FN31\r\n");
    EXPECT_TRUE(shown.spots.empty());
}

TEST(ReceivingFrames, FollowsTheLinkToOneConnectedStation) {
    Receiving r;
    std::string connected;
    EXPECT_EQ(
        r.receiver.receiveFrame(frameOf('c', "K1ABC-5", "*** CONNECTED With Station K1ABC-5\r"), connected, false),
        LinkChange::Connected);
    EXPECT_EQ(connected, "K1ABC-5");
    EXPECT_EQ(r.display.text(), "** Connected to K1ABC-5 **");
    // A second station cannot take over, nor disconnect the first.
    EXPECT_EQ(r.receiver.receiveFrame(frameOf('c', "W2XYZ", ""), connected, false), LinkChange::None);
    EXPECT_EQ(r.receiver.receiveFrame(frameOf('d', "W2XYZ", ""), connected, false), LinkChange::None);
    EXPECT_EQ(connected, "K1ABC-5");
    EXPECT_EQ(r.receiver.receiveFrame(frameOf('d', "k1abc-5", ""), connected, false), LinkChange::Disconnected);
    EXPECT_EQ(connected, "");
    EXPECT_EQ(r.display.text(), "** Connected to K1ABC-5 **\r\n** Disconnected from K1ABC-5 **\r\n");
    // Without a connection a "d" changes nothing.
    EXPECT_EQ(r.receiver.receiveFrame(frameOf('d', "K1ABC-5", ""), connected, false), LinkChange::None);
}

TEST(ReceivingFrames, CutsConnectedDataIntoLinesAcrossFrames) {
    Receiving r;
    std::string connected = "K1ABC-5";
    const std::string spot = "DX de W1AW:       1825.0  K1ABC        CW                             2201Z";
    r.receiver.receiveFrame(frameOf('D', "K1ABC-5", "Hello MY1CALL\r" + spot.substr(0, 20)), connected, false);
    EXPECT_TRUE(r.spots.empty());
    EXPECT_EQ(r.display.text(), "Hello MY1CALL\r\n" + spot.substr(0, 20));
    r.receiver.receiveFrame(frameOf('D', "K1ABC-5", spot.substr(20) + "\r" + kTopBandSpot + "\r\nK1ABC-5 de "),
                            connected, false);
    ASSERT_EQ(r.spots.size(), 2u);
    EXPECT_EQ(r.spots[0].frequencyText, "1825.0");
    EXPECT_EQ(r.spots[1].call, "ON7PQ");
    EXPECT_EQ(r.display.text(), "Hello MY1CALL\r\n" + spot + "\r\n" + kTopBandSpot + "\r\nK1ABC-5 de ");
    // Data of another station is no part of the connection.
    r.receiver.receiveFrame(frameOf('D', "W2XYZ", "DX de W2XYZ:  1830.0  N0CALL\r"), connected, false);
    EXPECT_EQ(r.spots.size(), 3u);
    EXPECT_EQ(r.spots.back().call, "N0CALL");
}

}  // namespace
}  // namespace topband
