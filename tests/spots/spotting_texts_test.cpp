/*
 * Checks the fixed texts the spotting code shows: socket error messages looked up by number, the
 * help text assembled from paragraph groups for each spot source, and the two failure messages
 * shown when the packet engine cannot be reached. The help and failure texts are compared by
 * paragraph: each paragraph must end in CR LF CR LF, and the tests check which groups appear and
 * in what order. The download line constant is shared by the help text and both failure messages,
 * so a change to it shows up in all three.
 */
#include <gtest/gtest.h>

#include <string>

#include "spots/spotting_texts.h"

namespace topband {
namespace {

TEST(SocketErrorTexts, NameEveryListedNumberAndTheOthersByNumber) {
    EXPECT_EQ(socketErrorText(7), "ERROR: Out of memory.");
    EXPECT_EQ(socketErrorText(10037), "ERROR: The operation is completed. No blocking operation in progress");
    EXPECT_EQ(socketErrorText(10054), "ERROR: The connection is reset by remote side.!");
    EXPECT_EQ(socketErrorText(10058), "ERROR: Socket has been shut down.");
    EXPECT_EQ(socketErrorText(10060), "ERROR: Socket has been shut down.");
    EXPECT_EQ(socketErrorText(10061), "ERROR: Connection is forcefully rejected.");
    EXPECT_EQ(socketErrorText(11004), "ERROR: Valid name, no data record of requested type.");
    EXPECT_EQ(socketErrorText(10059), "Error number 10059");
    EXPECT_EQ(socketErrorText(0), "Error number 0");
    EXPECT_EQ(socketErrorText(-1), "Error number -1");
    int listed = 0;
    // Scans a wide range of codes and counts the texts starting with "ERROR: " to pin the number
    // of listed codes at exactly 30; any other code, including 0 and negatives, falls back to
    // "Error number N".
    for (int code = -100; code < 20000; ++code)
        if (socketErrorText(code).rfind("ERROR: ", 0) == 0) ++listed;
    EXPECT_EQ(listed, 30);
}

// The first words of each paragraph, in order.
std::string paragraphStarts(const std::string& help) {
    std::string starts;
    for (std::size_t at = 0; at < help.size();) {
        const std::size_t end = help.find("\r\n\r\n", at);
        // Without the break, a missing terminator would leave `at` unchanged and the loop would
        // never end.
        EXPECT_NE(end, std::string::npos) << "every paragraph ends in CR LF CR LF";
        if (end == std::string::npos) break;
        // Twelve characters are enough to tell the paragraphs apart; a shorter paragraph simply
        // contributes fewer characters.
        starts += help.substr(at, 12) + "|";
        at = end + 4;
    }
    return starts;
}

TEST(SpottingHelp, ShowsTheParagraphGroupsOfTheSelectedSource) {
    const std::string telnet = "If you have |";
    const std::string tnc = "To use a Pac|One nice fea|";
    const std::string engine =
        "This program|- Download t|The file to |- Run the Pa|- Click Open|To send a co|:C KELVO    |and press en|";
    const std::string closing = "When you hav|If the list |";
    const std::string hardware = "This code wa|";
    // "None" shows three paragraphs of its own and then every group, with the shared closing group
    // placed before the hardware note.
    EXPECT_EQ(paragraphStarts(spottingHelp("None")),
              "Use this for|The list wil|The program |" + telnet + tnc + engine + closing + hardware);
    EXPECT_EQ(paragraphStarts(spottingHelp("TNC")), tnc + closing + hardware);
    // Telnet leaves out the hardware note, and source names must match exactly, so "telnet" gives
    // an empty text.
    EXPECT_EQ(paragraphStarts(spottingHelp("Telnet")), telnet + closing);
    EXPECT_EQ(paragraphStarts(spottingHelp("AGW Packet Engine")), engine + closing + hardware);
    EXPECT_EQ(spottingHelp(""), "");
    EXPECT_EQ(spottingHelp("telnet"), "");
    EXPECT_NE(spottingHelp("AGW Packet Engine")
                  .find(std::string(kPacketEngineDownloadLine) +
                        "\r\n\r\nThe file to download is AGWPE.zip.  Instructions for use "
                        "are on this website as well.\r\n\r\n"),
              std::string::npos);
}

TEST(PacketEngineFailure, NamesWhereTheEngineIsFound) {
    EXPECT_EQ(std::string(kPacketEngineDownloadLine),
              "- Download the freely available software from https://www.sv2agw.com/downloads/ (or use Direwolf, "
              "https://github.com/wb2osz/direwolf, which offers the same interface on TCP port 8000).");
    const std::string lead =
        "Unable to connect to the AGW Packet Engine.  To use the AGW Packet Engine to send and receive packet with "
        "your soundcard or devices such a Baypac:";
    EXPECT_EQ(packetEngineFailedMessage(), lead + "\r\n\r\n" + kPacketEngineDownloadLine +
                                               "\r\n\r\n- Make sure the AGW Packet Engine software is running and "
                                               "configure it as described on the AGW Packet Engine website.");
    // The traffic message shares the lead and download line with the other message, but it ends
    // with two different steps and a final blank line.
    EXPECT_EQ(packetEngineFailedTraffic(), lead + "\r\n\r\n" + kPacketEngineDownloadLine +
                                               "\r\n\r\n- Run the Packet Engine software and configure it as described "
                                               "on the AGW Packet Engine website for your sound card or TNC.\r\n\r\n- "
                                               "Click Open from this program.\r\n\r\n");
}

}  // namespace
}  // namespace topband
