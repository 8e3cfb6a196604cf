#pragma once
// The receive side of the three spot sources: text from a TNC or a cluster cut into lines,
// frames from the packet engine, the repeat test against the traffic display, and what reaches
// the display. Spot lines found are handed to `onSpot`; the window posts them to the main
// window, the command line prints them.
#include <functional>
#include <string>
#include <string_view>

#include "platform/packet_engine.h"
#include "spots/line_splitter.h"
#include "spots/spot_line.h"
#include "spots/traffic_display.h"

namespace topband {

struct ReceivedSpot {
    std::string frequencyText;
    std::string call;
    std::string line;    // the spot line as received, without its line end
    std::string record;  // the line without its first three characters, blanks trimmed
};

// What a packet-engine frame did to the link with a connected station.
enum class LinkChange { None, Connected, Disconnected };

class SpotReceiver {
public:
    SpotReceiver(TrafficDisplay& display, std::function<void(const ReceivedSpot&)> onSpot);

    // Text from the TNC port or the cluster socket, in whatever pieces it arrives. Each complete
    // line not shown in the last 800 characters of the display is shown (unless `listDxOnly`
    // and it is no spot line) and, when it is a spot line, handed on. The line still arriving is
    // shown as the display's pending tail unless `listDxOnly`.
    void receiveText(std::string_view text, bool listDxOnly);

    // One frame from the packet engine. Monitored frames (while nobody is connected) lose their
    // header line and are shown whole; one holding a spot line at its first or second character
    // is handed on unless shown in the last 800 characters. Connected data ("D" from the
    // connected station) is cut into lines as receiveText does. A "c" while nobody is connected
    // sets `connectedCall`; a "d" from the connected station empties it. The caller beeps and
    // sets the window caption by the result.
    LinkChange receiveFrame(const AgwFrame& frame, std::string& connectedCall, bool listDxOnly);

    // The text source ended (the end of standard input): a line still arriving is complete.
    void finish(bool listDxOnly);

    // Answers are never hidden. The repeat test is meant for a TNC that monitors the same spot
    // from several digipeaters, but it would also hide the answer to a command the operator
    // typed (SH/DX lists what was just shown) and the node's prompt after it. So after
    // operatorSent() every complete line is shown, repeat or not, until the prompt that ends
    // the answer: a line whose last non-blank character is '>' ("N0CALL de GB7DXC 2201Z >") or
    // that ends in "cmd:" (a TNC's command mode). A prompt still waiting for its line end keeps
    // the answer going until it completes. When the source falls quiet instead (answerIdle()),
    // the answer ends there, but for a line already shown as arriving, which is shown when it
    // completes. Spot lines of an answer are still handed on once only.
    void operatorSent() { answer_ = Answer::Lines; }
    void answerIdle();
    bool answering() const { return answer_ != Answer::None; }

    // Forgets half-received lines (a source closed or reopened).
    void reset();
    // The text source stopped in the middle of a line (a connection lost): the part that came
    // stays shown, is never handed on, and the next text starts a line of its own.
    void cutOff();

private:
    void handleLine(const std::string& line, bool listDxOnly);
    LinkChange handleFrame(const AgwFrame& frame, std::string& connectedCall, bool listDxOnly);
    void handOn(std::string_view line);
    enum class Answer { None, Lines, LastLine };

    TrafficDisplay& display_;
    std::function<void(const ReceivedSpot&)> onSpot_;
    LineSplitter text_;
    LineSplitter connectedData_;
    Answer answer_ = Answer::None;
};

}  // namespace topband
