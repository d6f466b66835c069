// Node's side of json_side_by_side: JSON.parse of the same snapshot bytes and the same reads as
// JsonBenchmark (every value of every row). Prints the median time per message in nanoseconds.
'use strict';
const fs = require('fs');

const bytes = fs.readFileSync(process.argv[2]);
const rounds = 5;
const perRound = 20000;

function parseAndRead() {
  const message = JSON.parse(bytes.toString('utf8'));
  if (message.t !== 'snap') {
    throw new Error('not a snapshot');
  }
  let sum = message.tm;
  for (const key of ['p', 'e', 'x', 'f']) {
    for (const row of message[key]) {
      for (const value of row) {
        sum += value;
      }
    }
  }
  return sum;
}

let checksum = 0;
for (let i = 0; i < perRound; ++i) {
  checksum += parseAndRead();
}
const times = [];
for (let round = 0; round < rounds; ++round) {
  const start = process.hrtime.bigint();
  for (let i = 0; i < perRound; ++i) {
    checksum += parseAndRead();
  }
  times.push(Number(process.hrtime.bigint() - start) / perRound);
}
times.sort((a, b) => a - b);
if (!(checksum > 0)) {
  throw new Error('reads gave nothing');
}
console.log(times[Math.floor(rounds / 2)].toFixed(0));
