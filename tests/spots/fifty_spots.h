#pragma once
// Fifty spots across 1.800-1.860 MHz, as a busy contest night gives them: calls of every length,
// some on one frequency, newest last.
#include <QLabel>
#include <QRect>
#include <string>
#include <vector>

namespace topband::testing {

struct TestSpot {
    std::string call;
    std::string kHz;
    float mhz;
};

inline std::vector<TestSpot> fiftySpotsOn160() {
    const char* prefixes[] = {"K1", "VP2E", "W3", "G3", "DL1", "JA1", "4X6", "K9", "N2", "OH2"};
    const char* suffixes[] = {"ABC", "XY", "LPL", "ZZT/P", "BH"};
    std::vector<TestSpot> spots;
    for (int i = 0; i < 50; ++i) {
        // Spread over 1800.5-1859.3 kHz in a shuffled order, a few tenths apart here and there.
        const int tenthsKHz = 18005 + (i * 23 % 50) * 12 + i % 3;
        spots.push_back({std::string(prefixes[i % 10]) + suffixes[i / 10],
                         std::to_string(tenthsKHz / 10) + "." + std::to_string(tenthsKHz % 10),
                         static_cast<float>(tenthsKHz) / 10000});
    }
    return spots;
}

// Pairs of visible labels whose rectangles meet, named for the failure message.
inline std::vector<std::string> overlappingLabels(const std::vector<QLabel*>& labels) {
    std::vector<std::string> met;
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            if (labels[i]->isVisible() && labels[j]->isVisible() &&
                labels[i]->geometry().intersects(labels[j]->geometry()))
                met.push_back(labels[i]->text().toStdString() + " / " + labels[j]->text().toStdString());
    return met;
}

}  // namespace topband::testing
