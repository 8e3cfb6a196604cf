/*
 * Holds the spotting window's fixed texts and builds its help and failure messages from them. The
 * socket error table maps numbers to messages by a linear search. The help is made of paragraph
 * groups that spottingHelp chooses by the selected source and joins with paragraphs. The lead,
 * download, run and open lines are shared, so the packet-engine help, the failure message box and
 * the traffic display all show the same wording.
 */
#include "spots/spotting_texts.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace topband {
namespace {

// One row of the socket error table: a number and the message shown for it.
struct SocketError {
    int code;
    const char* text;
};

// Searched from the top by socketErrorText, so if a number appeared twice only its first row would
// ever be shown.
constexpr SocketError kSocketErrors[] = {
    {7, "ERROR: Out of memory."},
    {380, "ERROR: The property value is invalid."},
    {383, "ERROR: The property is read-only."},
    {394, "ERROR: The property can't be read."},
    {1004, "ERROR: The operation was canceled."},
    {10014, "ERROR: The requested address is a broadcast address, but flag is not set."},
    {10035, "ERROR: Socket is non-blocking and the specified operation will block."},
    {10036, "ERROR: A blocking Winsock operation in progress."},
    {10037, "ERROR: The operation is completed. No blocking operation in progress"},
    {10038, "ERROR: The descriptor is not a socket."},
    {10040, "ERROR: The datagram is too large to fit into the buffer and is truncated."},
    {10043, "ERROR: The specified port is not supported."},
    {10048, "ERROR: Address in use."},
    {10049, "ERROR: Address not available from the local machine."},
    {10050, "ERROR: Network subsystem failed."},
    {10051, "ERROR: The network cannot be reached from this host at this time."},
    {10052, "ERROR: Connection has timed out when SO_KEEPALIVE is set."},
    {10053, "ERROR: Connection is aborted due to timeout or other failure."},
    {10054, "ERROR: The connection is reset by remote side.!"},
    {10055, "ERROR: No buffer space is available."},
    {10056, "ERROR: Socket is already connected."},
    {10057, "ERROR: Socket is not connected."},
    {10058, "ERROR: Socket has been shut down."},
    {10060, "ERROR: Socket has been shut down."},
    {10061, "ERROR: Connection is forcefully rejected."},
    {10093, "ERROR: WinsockInit should be called first."},
    {11001, "ERROR: Authoritative answer: Host not found."},
    {11002, "ERROR: Non-Authoritative answer: Host not found."},
    {11003, "ERROR: Non-recoverable errors."},
    {11004, "ERROR: Valid name, no data record of requested type."},
};

using Paragraphs = std::initializer_list<const char*>;

// Shown only when "None" is selected, ahead of every source's own help.
const Paragraphs kGeneralHelp = {
    "Use this form to configure your DX spotting options.  After you make your selections, a list or band map "
    "will display on the main form (as selected here) to keep you updated on the latest packet spots.",
    "The list will show the last 2-3 posts on the main form depending on your screen size.  The band map will "
    "display the prefixes posted for your current band.  To see the whole call and frequency, move your mouse "
    "over the prefix and observe either the tool tip or the Possible Duplicates box.",
    "The program keeps the last 50 DX posts regardless of band in memory. Your band map will cycle through these "
    "posts as they are received.  Posts received within the last 10 minutes will be yellow; posts 10-30 minutes "
    "old will be white and posts 30-60 minutes old will be gray.",
};

// Help for the Telnet source, used on its own and within the "None" help.
const Paragraphs kTelnetHelp = {
    "If you have an Internet connection (either telephone line or high speed), the Telnet option is very easy to "
    "implement.  Just connect to the Internet by your regular ISP and click Open on this form.  Type your call "
    "sign when prompted and press enter.",
};

// Help for the TNC source, used by the "TNC" and "None" selections.
const Paragraphs kTncHelp = {
    "To use a Packet TNC, you will have to check your modem documentation for the proper serial port settings.  "
    "Use either Crtl C or the Esc key to send the Hex character to put your TNC in command mode (you do not have "
    "to press enter to send the Hex character).  Otherwise, just type and press enter to send text.",
    "One nice feature with the packet option is that you don't actually have to connect to another packet "
    "station.  Just click the DX Only check box so that only packets identified as DX will be displayed.  As long "
    "as DX posts are being transmitted the software will check recent posts to eliminate duplicate posts.  Even "
    "if you are connected, it is a good idea to check this box to eliminate miscellaneous comments, etc.",
};

// Shared by the packet-engine help and the traffic text of a failed connection, so the two name
// the same steps.
constexpr const char* kPacketEngineRunLine =
    "- Run the Packet Engine software and configure it as described on the AGW Packet Engine website for your "
    "sound card or TNC.";
constexpr const char* kClickOpenLine = "- Click Open from this program.";

// Each entry becomes its own paragraph, so the steps and the connect example each end in a blank
// line. The download line is the exported one defined below.
const Paragraphs kPacketEngineHelp = {
    "This program will also interface with the AGW Packet Engine.  The AGW Packet engine will interface with your "
    "existing sound card (or TNC including Baypac) to send and receive Packet.  To use the AGW Packet Engine:",
    kPacketEngineDownloadLine,
    "The file to download is AGWPE.zip.  Instructions for use are on this website as well.",
    kPacketEngineRunLine,
    kClickOpenLine,
    "To send a connect request using the AGW packet engine, type in the format of",
    ":C KELVO     or to disconnect :D",
    "and press enter (you can also use the Esc key to add a colon).",
};

// Ends the help of every selection, with closing instructions for the window.
const Paragraphs kClosingHelp = {
    "When you have configured your DX spotting options, click Open to initiate the communication.  Then click "
    "Done to return to the main form.",
    "If the list is being displayed on the main form, you can click on it to quickly return to this form.  To "
    "return the main form to the original display, select None from the spotting options.",
};

// Added to every selection except Telnet.
const Paragraphs kHardwareHelp = {
    "This code was developed and tested with a Kantronics KPC3+ TNC.  I look forward to hearing about your "
    "experiences with different hardware.",
};

// Starts both the message box and the traffic text of a failed packet-engine connection.
constexpr const char* kPacketEngineFailedLead =
    "Unable to connect to the AGW Packet Engine.  To use the AGW Packet Engine to send and receive packet with "
    "your soundcard or devices such a Baypac:";

// Each paragraph followed by CR LF CR LF.
std::string paragraphs(std::initializer_list<const Paragraphs*> groups) {
    // For two groups of two paragraphs the result is four paragraphs, each followed by CR LF CR
    // LF, including the last one.
    std::string text;
    for (const Paragraphs* group : groups)
        for (const char* paragraph : *group) text.append(paragraph).append("\r\n\r\n");
    return text;
}

}  // namespace

// Outside the unnamed namespace because the header declares it extern, so other files show the
// same line.
const char* const kPacketEngineDownloadLine =
    "- Download the freely available software from https://www.sv2agw.com/downloads/ (or use Direwolf, "
    "https://github.com/wb2osz/direwolf, which offers the same interface on TCP port 8000).";

// Gives the table's message for a listed number, and "Error number 12345" for the number 12345,
// which the table lacks.
std::string socketErrorText(int code) {
    const auto found = std::find_if(std::begin(kSocketErrors), std::end(kSocketErrors),
                                    [code](const SocketError& e) { return e.code == code; });
    return found != std::end(kSocketErrors) ? found->text : "Error number " + std::to_string(code);
}

// The comparisons are exact and case-sensitive, matching the names in kSpotSources. "TNC" gives
// the TNC, closing and hardware groups. Any other text, the empty one included, gives an empty
// string.
std::string spottingHelp(std::string_view selectedItem) {
    if (selectedItem == "None")
        return paragraphs({&kGeneralHelp, &kTelnetHelp, &kTncHelp, &kPacketEngineHelp, &kClosingHelp, &kHardwareHelp});
    if (selectedItem == "TNC") return paragraphs({&kTncHelp, &kClosingHelp, &kHardwareHelp});
    if (selectedItem == "Telnet") return paragraphs({&kTelnetHelp, &kClosingHelp});
    if (selectedItem == "AGW Packet Engine") return paragraphs({&kPacketEngineHelp, &kClosingHelp, &kHardwareHelp});
    return {};
}

// Joins three pieces with CR LF CR LF between them but not after the last. The final step is its
// own wording, not kPacketEngineRunLine.
std::string packetEngineFailedMessage() {
    return std::string(kPacketEngineFailedLead) + "\r\n\r\n" + kPacketEngineDownloadLine + "\r\n\r\n" +
           "- Make sure the AGW Packet Engine software is running and configure it as described on the AGW Packet "
           "Engine website.";
}

// Built with paragraphs, so unlike the message box each of the four lines, the last included, ends
// in CR LF CR LF.
std::string packetEngineFailedTraffic() {
    const Paragraphs lines = {kPacketEngineFailedLead, kPacketEngineDownloadLine, kPacketEngineRunLine, kClickOpenLine};
    return paragraphs({&lines});
}

}  // namespace topband
