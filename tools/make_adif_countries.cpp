// Makes the installed DXCC table ADIFCnt.txt: every country name of the prefix file with its
// DXCC entity number. The names come from cty.dat by the prefix converter's own naming, so they
// are spelled as arrlpre2.txt spells them; the numbers from cty.csv. Each number must be a
// current entity of the ADIF enumeration DXCC_Entity_Code.
//
//   make_adif_countries CTY_DAT CTY_CSV ADIF_JSON OUTPUT
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "core/prefix_convert.h"
#include "core/record_file.h"
#include "platform/files.h"
#include "reports/dxcc_table.h"

namespace topband {
namespace {

// The ADIF data export, every field and enumeration of the standard, is under a megabyte today.
constexpr std::uintmax_t kMaxAdifJsonBytes = 16u << 20;

std::string readSource(const Files& files, const std::string& path, std::uintmax_t maxBytes) {
    std::string error;
    auto content = files.readAll(path, error, maxBytes);
    if (!content) throw std::runtime_error(path + ": " + error);
    return std::move(*content);
}

// The codes of the entities the enumeration lists and does not mark deleted.
std::set<int> currentAdifEntities(const std::string& json, const std::string& source) {
    QJsonParseError parseError;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &parseError);
    if (document.isNull())
        throw std::runtime_error(
            source + ": " + parseError.errorString().toStdString() + " at byte " + std::to_string(parseError.offset));
    const QJsonObject records = document
                                    .object()[QStringLiteral("Adif")][QStringLiteral("Enumerations")]
                                             [QStringLiteral("DXCC_Entity_Code")][QStringLiteral("Records")]
                                    .toObject();
    if (records.isEmpty()) throw std::runtime_error(source + ": no Adif.Enumerations.DXCC_Entity_Code.Records");
    std::set<int> codes;
    for (const auto& value : records) {
        const QJsonObject entity = value.toObject();
        bool isNumber = false;
        const int code = entity[QStringLiteral("Entity Code")].toString().toInt(&isNumber);
        if (!isNumber) throw std::runtime_error(source + ": an entity code is not a number");
        if (entity[QStringLiteral("Deleted")].toString() != QStringLiteral("true")) codes.insert(code);
    }
    return codes;
}

std::string makeTable(const std::string& ctyDat, const std::string& ctyCsv, const std::set<int>& adifEntities) {
    std::vector<CountryEntity> entities = parseCtyDat(ctyDat, "cty.dat");
    addDxccNumbers(entities, ctyCsv, "cty.csv");
    const std::vector<std::string> names = countryNames(entities, "cty.dat");
    std::map<std::string, int> numbers;  // sorted byte-wise by name
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const CountryEntity& e = entities[i];
        if (!adifEntities.contains(e.dxcc))
            throw CountrySourceError("cty.csv", 0,
                                     "gives " + e.name + " the DXCC number " + std::to_string(e.dxcc) +
                                         ", which ADIF lists as no current entity");
        const auto [at, added] = numbers.emplace(names[i], e.dxcc);
        if (!added && at->second != e.dxcc)
            throw CountrySourceError(
                "cty.dat", e.line,
                names[i] + " has the DXCC numbers " + std::to_string(at->second) + " and " + std::to_string(e.dxcc));
    }
    if (numbers.size() > MaxDxccEntries)
        throw std::runtime_error(std::to_string(numbers.size()) + " countries are more than the table holds");
    RecordWriter writer;
    for (const auto& [name, number] : numbers) writer.text(name).integer(number).endRecord();
    return writer.content();
}

}  // namespace
}  // namespace topband

int main(int argc, char** argv) {
    using namespace topband;
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s CTY_DAT CTY_CSV ADIF_JSON OUTPUT\n", argv[0]);
        return 2;
    }
    try {
        RealFiles files;
        const std::string content = makeTable(
            readSource(files, argv[1], kMaxCountryFileBytes), readSource(files, argv[2], kMaxCountryFileBytes),
            currentAdifEntities(readSource(files, argv[3], kMaxAdifJsonBytes), argv[3]));
        if (const IoResult written = files.replaceAtomically(argv[4], content); !written)
            throw std::runtime_error(std::string(argv[4]) + ": " + written.error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_adif_countries: %s\n", e.what());
        return 1;
    }
    return 0;
}
