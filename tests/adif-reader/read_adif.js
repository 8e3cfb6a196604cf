// Reads an ADIF file with adif-parser-ts, a parser Topband does not share, and compares each
// record with the expected fields. The expectations are tab-separated, one record a line, the
// first line naming the fields (call, qso_date, time_on, ...); an empty cell means the record
// must not carry that field.
//
//   node read_adif.js FILE.adi EXPECTED.tsv
'use strict';
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');

if (process.argv.length !== 4) {
  console.error('usage: node read_adif.js FILE.adi EXPECTED.tsv');
  process.exit(2);
}
const [adiPath, expectedPath] = process.argv.slice(2);
const bytes = fs.readFileSync(adiPath);
const problems = [];

// ADIF text is ASCII: the declared lengths count bytes, which a byte-per-character read keeps.
bytes.forEach((b, at) => {
  if (!(b === 10 || b === 13 || (b >= 32 && b <= 126))) problems.push(`byte ${at} is ${b}, not ASCII text`);
});

const parsed = AdifParser.parseAdi(bytes.toString('latin1'));
const [names, ...rows] = fs
  .readFileSync(expectedPath, 'utf8')
  .split('\n')
  .filter((line) => line.trim() !== '')
  .map((line) => line.replace(/\r$/, '').split('\t'));
const records = parsed.records || [];
if (records.length !== rows.length) problems.push(`${records.length} records read, ${rows.length} expected`);
rows.forEach((cells, i) => {
  const record = records[i] || {};
  names.forEach((name, column) => {
    const expected = cells[column] || undefined;
    if (record[name] !== expected)
      problems.push(`record ${i + 1} ${name}: read ${JSON.stringify(record[name])}, expected ${JSON.stringify(expected)}`);
  });
});

if (problems.length > 0) {
  console.error(problems.join('\n'));
  process.exit(1);
}
console.log(`${records.length} records read back by adif-parser-ts`);
