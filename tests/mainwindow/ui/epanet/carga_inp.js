// Loads an EPANET input file with EPANET's own engine, solves the hydraulics
// and prints one line per node: its Id, a tab and its head in metres.
// Exit code 2 when the engine refuses the file, 3 when it reads it but
// finds no hydraulic solution.
'use strict';
const fs = require('fs');
const path = require('path');
const { Project, Workspace } = require('epanet-js');

const entrada = process.argv[2];
if (!entrada) {
  console.error('uso: node carga_inp.js fichero.inp');
  process.exit(1);
}
async function principal() {
const ws = new Workspace();
await ws.loadModule();
const model = new Project(ws);
// The .inp names its map file by full path; the engine reads it only in the
// GUI, so the in-memory file system needs just the input.
ws.writeFile('red.inp', fs.readFileSync(entrada, 'utf8'));
try {
  model.open('red.inp', 'red.rpt', 'red.out');
} catch (e) {
  console.error('EPANET: ' + (e && e.message ? e.message : e));
  try { console.error(ws.readFile('red.rpt')); } catch (_) { /* no report */ }
  process.exit(2);
}
try {
  model.solveH();
} catch (e) {
  // The file was read; the network has no hydraulic solution (for instance a
  // part fed only through an element EPANET did not receive).
  console.error('EPANET sin solución: ' + (e && e.message ? e.message : e));
  process.exit(3);
}
const n = model.getCount(0);
for (let i = 1; i <= n; ++i) {
  console.log(model.getNodeId(i) + '\t' + model.getNodeValue(i, 10));
}
model.close();
}

principal().catch((e) => {
  console.error('EPANET: ' + (e && e.message ? e.message : e));
  process.exit(2);
});
