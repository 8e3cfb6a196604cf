/*
 * Reads the recorded cluster traffic kept under tests/fixtures/cluster in the source tree, either
 * as one string or as lines, for the spot tests.
 */
#pragma once
// The recorded cluster traffic of tests/fixtures/cluster, line by line.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace topband::testing {

// Each name is relative to tests/fixtures/cluster under TOPBAND_SOURCE_DIR, which the build has to
// define for either reader below to compile.
inline constexpr const char* kClusterFixtureFiles[] = {"tlf_test_wwv_lines.txt",        "dxclparser_test_lines.txt",
                                                       "pyhamtools_test_lines.txt",     "pydxs_test_lines.txt",
                                                       "banner_dxspider_2018.txt",      "banner_arcluster_hamclock.txt",
                                                       "constructed_negative_lines.txt"};

// Binary mode keeps every CR byte as it was recorded. A file that fails to open inserts no
// characters, so the result is an empty string.
inline std::string clusterFixture(const std::string& name) {
    std::ifstream in(std::string(TOPBAND_SOURCE_DIR) + "/tests/fixtures/cluster/" + name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The lines of a fixture without their LF.
inline std::vector<std::string> clusterFixtureLines(const std::string& name) {
    std::vector<std::string> lines;
    std::istringstream in(clusterFixture(name));
    // getline removes only the LF, so a CR LF line keeps its CR at the end, and a last line with
    // no LF is still returned.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace topband::testing
