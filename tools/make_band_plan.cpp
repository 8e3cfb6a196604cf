// Makes the installed privileges-chart data BandPlan.txt from the privileges table in
// tools/sources/us-privileges/privileges.md: the effective date, then for every row one record
// per licence class it names ("G, A, E" gives three), its mode reduced to "CW" or "PH". Each
// row's source stays in the table's last column, not in BandPlan.txt, whose format is fixed.
//
// The table holds 160 m to 23 cm, 60 m with its channels among them; 2200 m and 630 m are left
// out of it, as its notes explain. Technician Plus ("P") must have exactly the Technician
// records. Rows marked S were checked against secondary sources only: they are kept, and listed
// on every run so that nobody mistakes them for rows read in the regulation.
//
//   make_band_plan TABLE OUTPUT
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "auxwin/band_plan.h"
#include "core/number_text.h"
#include "core/record_file.h"
#include "platform/files.h"

namespace topband {
namespace {

constexpr std::uintmax_t kMaxTableBytes = 1u << 20;
constexpr std::string_view kEffectiveDateLine = "Effective date:";
constexpr std::string_view kSecondaryOnly = "S";
const std::set<std::string> kClassLetters{"N", "T", "P", "G", "A", "E"};

struct TableRow {
    int line = 0;
    std::string band;
    std::vector<std::string> classes;
    std::string mode;  // "CW" or "PH"; empty for the band's edges
    float low = 0, high = 0;
    std::string source;
};

struct Table {
    std::string effectiveDate;
    std::vector<TableRow> rows;
};

class TableError : public std::runtime_error {
public:
    TableError(int line, const std::string& why) : std::runtime_error("line " + std::to_string(line) + ": " + why) {}
};

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(trimBlanks(text.substr(start, end - start)));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The first word of a cell: "PH (whole band also RTTY/data)" gives "PH".
std::string firstWord(std::string_view cell) { return std::string(cell.substr(0, cell.find_first_of(" (;"))); }

float frequency(const std::string& cell, int line) {
    const std::optional<double> value = parseNumber(cell);
    if (!value || *value <= 0) throw TableError(line, "\"" + cell + "\" is not a frequency in kHz");
    return static_cast<float>(*value);
}

// Sources are separated by ";"; one that is just S, or S followed by a remark, marks the row.
bool secondaryOnly(const std::string& source) {
    for (const std::string& part : split(source, ';'))
        if (firstWord(part) == kSecondaryOnly) return true;
    return false;
}

TableRow tableRow(const std::vector<std::string>& cells, int line) {
    // "| a | b |" splits into an empty cell before the first bar and after the last.
    if (cells.size() != 8) throw TableError(line, "a row holds six cells: band, class, mode, low, high, source");
    TableRow row{line,
                 cells[1],
                 split(cells[2], ','),
                 firstWord(cells[3]),
                 frequency(cells[4], line),
                 frequency(cells[5], line),
                 cells[6]};
    const bool edges = row.classes == std::vector<std::string>{std::string(kBandEdgesClass)};
    for (const std::string& letter : row.classes)
        if (!edges && !kClassLetters.contains(letter)) throw TableError(line, "\"" + letter + "\" is not a class");
    if (edges != row.mode.empty()) throw TableError(line, "only the band's edges (class O) have no mode");
    if (!edges && row.mode != "CW" && row.mode != "PH") throw TableError(line, "the mode is neither CW nor PH");
    if (!(row.low < row.high)) throw TableError(line, "the range ends before it begins");
    if (row.source.empty()) throw TableError(line, "the row names no source");
    return row;
}

Table readTable(const std::string& content) {
    Table table;
    std::istringstream lines(content);
    std::string text;
    for (int line = 1; std::getline(lines, text); ++line) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.starts_with(kEffectiveDateLine))
            table.effectiveDate = trimBlanks(std::string_view(text).substr(kEffectiveDateLine.size()));
        if (!text.starts_with('|')) continue;
        const std::vector<std::string> cells = split(text, '|');
        if (cells.size() > 1 && (cells[1] == "Band" || cells[1].starts_with("---"))) continue;
        table.rows.push_back(tableRow(cells, line));
    }
    if (table.effectiveDate.empty()) throw std::runtime_error("no \"Effective date:\" line");
    if (table.rows.empty()) throw std::runtime_error("no table rows");
    return table;
}

// Each band opens with its edges, holds its rows together, and keeps its ranges inside its edges.
void checkBands(const Table& table) {
    std::set<std::string> finished;
    const TableRow* edges = nullptr;
    for (const TableRow& row : table.rows) {
        if (edges == nullptr || row.band != edges->band) {
            if (edges != nullptr) finished.insert(edges->band);
            if (finished.contains(row.band)) throw TableError(row.line, row.band + " appears a second time");
            if (!row.mode.empty()) throw TableError(row.line, row.band + " does not begin with its edges (class O)");
            edges = &row;
        } else if (row.mode.empty()) {
            throw TableError(row.line, row.band + " has its edges twice");
        } else if (row.low < edges->low || row.high > edges->high) {
            throw TableError(row.line, "the range reaches past the edges of " + row.band);
        }
    }
}

std::vector<BandPlanRecord> records(const Table& table) {
    std::vector<BandPlanRecord> made;
    for (const TableRow& row : table.rows)
        for (const std::string& letter : row.classes) made.push_back({row.band, letter, row.mode, row.low, row.high});
    return made;
}

// Technician Plus is drawn as Technician: the two must have the same ranges. No class may have
// more bands than the chart has bars.
void checkClasses(const std::vector<BandPlanRecord>& made) {
    using Range = std::tuple<std::string, std::string, float, float>;
    std::map<std::string, std::set<Range>> ranges;
    std::map<std::string, std::set<std::string>> bands;
    for (const BandPlanRecord& r : made) {
        ranges[r.licenceClass].insert({r.band, r.mode, r.low, r.high});
        bands[r.licenceClass].insert(r.band);
    }
    if (ranges["P"] != ranges["T"]) throw std::runtime_error("Technician Plus (P) differs from Technician (T)");
    for (const auto& [letter, held] : bands)
        if (held.size() > kMaxChartBars)
            throw std::runtime_error("class " + letter + " has more bands than the chart has bars");
}

std::string bandPlanFile(const Table& table, const std::vector<BandPlanRecord>& made) {
    RecordWriter writer;
    writer.text(table.effectiveDate).endRecord();
    for (const BandPlanRecord& r : made)
        writer.text(r.band).text(r.licenceClass).text(r.mode).number(r.low).number(r.high).endRecord();
    if (!writer.ok()) throw std::runtime_error("\"" + writer.refusedText() + "\" cannot stand in a quoted field");
    // The file must read back whole, as the chart will read it.
    const BandPlan readBack = parseBandPlan(writer.content());
    if (!readBack.error.empty()) throw std::runtime_error("the file made does not read back: " + readBack.error);
    return writer.content();
}

void listSecondaryRows(const Table& table) {
    bool listed = false;
    for (const TableRow& row : table.rows) {
        if (!secondaryOnly(row.source)) continue;
        if (!std::exchange(listed, true))
            std::printf("make_band_plan: rows checked against secondary sources only (S), kept:\n");
        std::string classes;
        for (const std::string& letter : row.classes) classes += (classes.empty() ? "" : ", ") + letter;
        std::printf("  line %d: %s %s %s %s-%s: %s\n", row.line, row.band.c_str(), classes.c_str(), row.mode.c_str(),
                    formatNumber(row.low).c_str(), formatNumber(row.high).c_str(), row.source.c_str());
    }
}

}  // namespace
}  // namespace topband

int main(int argc, char** argv) {
    using namespace topband;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TABLE OUTPUT\n", argv[0]);
        return 2;
    }
    try {
        RealFiles files;
        std::string error;
        const auto content = files.readAll(argv[1], error, kMaxTableBytes);
        if (!content) throw std::runtime_error(std::string(argv[1]) + ": " + error);
        Table table;
        try {
            table = readTable(*content);
            checkBands(table);
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string(argv[1]) + ", " + e.what());
        }
        const std::vector<BandPlanRecord> made = records(table);
        checkClasses(made);
        const std::string file = bandPlanFile(table, made);
        if (const IoResult written = files.replaceAtomically(argv[2], file); !written)
            throw std::runtime_error(std::string(argv[2]) + ": " + written.error);
        listSecondaryRows(table);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_band_plan: %s\n", e.what());
        return 1;
    }
    return 0;
}
