// Reads an ADIF file with adif-parser-ts and prints it as JSON.
// ADIF counts field lengths in bytes, the parser in characters: the file is
// read one character per byte and each value decoded as UTF-8 afterwards.
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');

const raw = fs.readFileSync(process.argv[2]).toString('latin1');
const parsed = AdifParser.parseAdi(raw);
const utf8 = (text) => Buffer.from(text, 'latin1').toString('utf8');
const decode = (fields) => Object.fromEntries(Object.entries(fields || {}).map(([k, v]) => [k.toUpperCase(), utf8(v)]));
process.stdout.write(JSON.stringify({
  header: decode(parsed.header),
  records: (parsed.records || []).map(decode),
}));
