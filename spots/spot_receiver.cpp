#include "spots/spot_receiver.h"

#include <algorithm>
#include <optional>

#include "core/letter_case.h"
#include "core/number_text.h"

namespace topband {
namespace {

// Every CR and every LF becomes CR LF; NUL and BEL go (the engine ends a monitored frame with
// a NUL its length counts) and other control characters become blanks, as on the other paths.
std::string withLineBreaks(std::string_view payload) {
    std::string text;
    text.reserve(payload.size() + payload.size() / 8);
    for (const char c : payload) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '\r' || c == '\n')
            text += "\r\n";
        else if (c == '\0' || c == '\a')
            continue;
        else
            text += (code < 0x20 && c != '\t') || code == 0x7F ? ' ' : c;
    }
    return text;
}

// The text of a monitored frame without the engine's header line (" 1:Fm K1ABC To DX <UI ...>")
// and without the empty line some engines put after it, so that a spot line comes first.
std::string withoutHeaderLine(const std::string& body) {
    const std::size_t lineFeed = body.find('\n');
    std::string_view rest = lineFeed == std::string::npos ? std::string_view(body)
                                                          : std::string_view(body).substr(lineFeed + 1);
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t\r\n")));
    return std::string(trimBlanks(rest));
}

// Where the spot line of a frame's body begins: its first or second character.
std::optional<std::size_t> spotLineStart(std::string_view body) {
    if (isSpotLine(body)) return 0;
    if (body.size() > 1 && isSpotLine(body.substr(1))) return 1;
    return std::nullopt;
}

constexpr std::string_view kLineEnd = "\r\n";

// A node's or a TNC's prompt: "N0CALL de GB7DXC 2201Z >", "cmd:".
bool isPrompt(std::string_view line) {
    line = trimBlanks(line);
    return line.ends_with('>') || endsWithIgnoringCase(line, "cmd:");
}

}  // namespace

SpotReceiver::SpotReceiver(TrafficDisplay& display, std::function<void(const ReceivedSpot&)> onSpot)
    : display_(display), onSpot_(std::move(onSpot)) {}

void SpotReceiver::receiveText(std::string_view text, bool listDxOnly) {
    for (const std::string& line : text_.take(text)) handleLine(line, listDxOnly);
    // A prompt without a line end ("login: ") must show, or nobody would answer it.
    display_.setPending(listDxOnly ? std::string_view{} : std::string_view(text_.pending()));
}

void SpotReceiver::finish(bool listDxOnly) {
    for (const std::string& line : text_.take("\n")) handleLine(line, listDxOnly);
    display_.setPending({});
}

void SpotReceiver::answerIdle() {
    if (answer_ == Answer::None) return;
    answer_ = text_.pending().empty() && connectedData_.pending().empty() ? Answer::None : Answer::LastLine;
}

void SpotReceiver::handleLine(const std::string& line, bool listDxOnly) {
    // An empty line would always be found in the display; it shows nothing either way.
    if (line.empty()) return;
    const std::string shown = line + std::string(kLineEnd);
    const bool repeat = display_.showsRecently(shown);
    const bool answer = answer_ != Answer::None;
    if (answer_ == Answer::LastLine || isPrompt(line)) answer_ = Answer::None;
    if (repeat && !answer) return;
    const bool spot = isSpotLine(line);
    if (spot || !listDxOnly) display_.append(shown);
    if (spot && !repeat) handOn(line);
}

void SpotReceiver::handOn(std::string_view line) {
    line = line.substr(0, line.find_first_of("\r\n"));
    SpotLineItems items = readSpotLine(line);
    onSpot_(ReceivedSpot{std::move(items.frequencyText), std::move(items.call), std::string(line),
                         std::move(items.record)});
}

LinkChange SpotReceiver::receiveFrame(const AgwFrame& frame, std::string& connectedCall, bool listDxOnly) {
    const LinkChange change = handleFrame(frame, connectedCall, listDxOnly);
    // Monitored frames shown in between keep the connected station's unfinished line below them.
    display_.setPending(listDxOnly ? std::string_view{} : std::string_view(connectedData_.pending()));
    return change;
}

LinkChange SpotReceiver::handleFrame(const AgwFrame& frame, std::string& connectedCall, bool listDxOnly) {
    const std::string& sender = frame.callFrom;
    const bool fromConnected = !connectedCall.empty() && equalsIgnoringCase(sender, connectedCall);
    // Data of the connected station arrives in pieces that need not end at a line end, and
    // packet radio ends its lines with CR alone.
    if (frame.kind == 'D' && fromConnected) {
        for (const std::string& line : connectedData_.take(frame.data)) handleLine(line, listDxOnly);
        return LinkChange::None;
    }

    const std::string payload = withLineBreaks(frame.data);
    std::string body = connectedCall.empty() ? withoutHeaderLine(payload) : payload;
    if (body == kLineEnd) body.clear();
    // The engine's own CR after an info field that ends in one leaves a line end too many.
    if (body.size() > 4 && body.ends_with("\r\n\r\n")) body.resize(body.size() - 2);

    if (const auto spotStart = spotLineStart(body); spotStart && !display_.showsRecently(body)) {
        display_.append(body);
        handOn(std::string_view(body).substr(*spotStart));
    }
    if (!listDxOnly && !body.empty() && !isSpotLine(body)) {
        const std::string fullText = std::string(1, frame.kind) + sender + " " + payload;
        if (fromConnected || (connectedCall.empty() && fullText.find("DX ") == std::string::npos))
            display_.append(body);
    }

    if (frame.kind == 'd' && fromConnected) {
        display_.append("\r\n** Disconnected from " + connectedCall + " **\r\n");
        connectedCall.clear();
        connectedData_.clear();
        return LinkChange::Disconnected;
    }
    if (frame.kind == 'c' && connectedCall.empty() && !sender.empty()) {
        connectedCall = sender;
        connectedData_.clear();
        display_.append("** Connected to " + connectedCall + " **");
        return LinkChange::Connected;
    }
    return LinkChange::None;
}

void SpotReceiver::cutOff() {
    display_.keepPending();
    text_.clear();
}

void SpotReceiver::reset() {
    answer_ = Answer::None;
    text_.clear();
    connectedData_.clear();
    display_.setPending({});
}

}  // namespace topband
