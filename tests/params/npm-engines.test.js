// The npm packages of the lock file (the box's flasher, the block pages and their tests) run on
// the Node that Debian 12 ships: every package that names the Node versions it runs on must
// take that one. npm itself only warns about a mismatch, and the set-up hides its warnings.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const DEBIAN_NODE = '18.20.4';

const parse = (v) => {
  const m = /^v?(\d+)(?:\.(\d+|x|\*))?(?:\.(\d+|x|\*))?/.exec(v.trim());
  if (!m) throw new Error(`not a version: "${v}"`);
  return [m[1], m[2], m[3]].map((p) => (p === undefined || p === 'x' || p === '*' ? null : Number(p)));
};
const compare = (a, b) => {
  for (let i = 0; i < 3; ++i) if ((a[i] || 0) !== (b[i] || 0)) return (a[i] || 0) - (b[i] || 0);
  return 0;
};

// The range forms that package files use: alternatives joined by "||", each a list of
// comparators ("<", "<=", ">", ">=", "=", "^", "~", a bare or partial version, "*").
function satisfies(version, range) {
  const v = parse(version);
  const tidy = range.replace(/(<=|>=|<|>|=|\^|~)\s+/g, '$1');
  return tidy.split('||').some((alternative) => alternative.trim().split(/\s+/).every((c) => {
    if (c === '' || c === '*' || c === 'x') return true;
    const m = /^(<=|>=|<|>|=|\^|~)?(.*)$/.exec(c);
    const op = m[1] || '';
    const w = parse(m[2]);
    const d = compare(v, w);
    switch (op) {
    case '>=': return d >= 0;
    case '>': return d > 0;
    case '<=': return d <= 0;
    case '<': return d < 0;
    case '^': return d >= 0 && v[0] === w[0] && (w[0] !== 0 || w[1] === null || v[1] === w[1]);
    case '~': return d >= 0 && v[0] === w[0] && (w[1] === null || v[1] === w[1]);
    default: return w.every((p, i) => p === null || p === v[i]);
    }
  }));
}

test('the range reader', () => {
  for (const [range, yes] of [['>=18', true], ['>=20.0.0', false], ['^12.22 || ^14.13 || >=16', true],
    ['>=14.17.0 <19', true], ['^18.17.0', true], ['^16 || ^18 || >=20', true], ['~18.19', false],
    ['18.x', true], ['<18.20.4', false], ['*', true], ['>= 14', true], ['>=v12.22.7', true]])
    assert.strictEqual(satisfies(DEBIAN_NODE, range), yes, range);
});

test(`every package of the lock file runs on Node ${DEBIAN_NODE}`, () => {
  const root = path.join(__dirname, '..', '..');
  const lock = require(path.join(root, 'package-lock.json'));
  const refused = Object.entries(lock.packages)
    .filter(([, p]) => p.engines && typeof p.engines.node === 'string')
    .filter(([, p]) => !satisfies(DEBIAN_NODE, p.engines.node))
    .map(([name, p]) => `${name || 'package.json'} ${p.version || ''} wants Node ${p.engines.node}`);
  assert.deepStrictEqual(refused, []);
});
