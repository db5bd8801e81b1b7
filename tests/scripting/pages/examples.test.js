// The shipped block examples: each loads in its family's page, is saved by that page as it
// stands (the files are the page's own saves), and its code runs under the family's API
// module, sending only lines the arm and its accessories know.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const {openPage, runBlockCode, APP, EXAMPLE_FOLDERS} = require('./pagehost');

// Written by hand before the page existed; they load but keep their own layout.
const HAND_WRITTEN = new Set(['example_1.blockly', 'example_2.blockly']);

const KNOWN_LINE = new RegExp([
    String.raw`\$h`,
    String.raw`M2[01] G9[01] G0[015]( [XYZABC]-?\d+\.\d\d){AXES} F\d+\.\d\d`,
    String.raw`M3S(0|500|1000)`,
    String.raw`G4 P[\d.e-]+`,
    String.raw`G9[01] G0[01] D-?\d+\.\d\d F\d+\.\d\d`,
    String.raw`log: .+`,
].map((p) => '(' + p + ')').join('|'));

function examples(family) {
    const folder = path.join(APP, EXAMPLE_FOLDERS[family]);
    return fs.readdirSync(folder).filter((f) => f.endsWith('.blockly')).sort()
        .map((f) => ({name: f, file: path.join(folder, f)}));
}

for (const [family, axes] of [['six', 6], ['four', 4], ['three', 3]]) {
    test(`the ${family}-axis examples load, save as they stand and run`, async (t) => {
        const files = examples(family);
        assert.ok(files.length >= 3, 'a pick and place, a square and a rail or belt program');
        const known = new RegExp('^(' + KNOWN_LINE.source.replace('{AXES}', '{' + axes + '}') + ')$');
        const page = await openPage(family);
        t.after(() => page.close());
        for (const {name, file} of files) {
            const text = fs.readFileSync(file, 'utf8');
            page.content.LoadBlocklyXml.emit(text);
            assert.deepEqual(page.calls('receiveJsError'), [], name);
            const [count] = await page.ask('getBlocklyCount', [], 'recvBlocklyCount');
            assert.ok(count > 5, name);
            if (!HAND_WRITTEN.has(name))
                assert.deepEqual(await page.ask('saveBlockly', [], 'recvSaveBlockly'), [text], name);
            const [code] = await page.ask('getPythonCode', [], 'recvForRunCode');
            const lines = runBlockCode(family, code);
            const moves = lines.filter((l) => /^M2[01] /.test(l));
            assert.ok(moves.length >= 4, name + ' moves the arm');
            for (const line of lines)
                assert.match(line, known, name);
        }
    });
}

test('the first six-axis example picks up with the suction cup and sets down', async (t) => {
    const page = await openPage('six');
    t.after(() => page.close());
    page.content.LoadBlocklyXml.emit(fs.readFileSync(path.join(APP, 'example/blockly/example_1.blockly'), 'utf8'));
    const [code] = await page.ask('getPythonCode', [], 'recvForRunCode');
    const pose = (x, y, z, f, g = 'G00') => `M20 G90 ${g} X${x}.00 Y${y}.00 Z${z}.00 A0.00 B0.00 C0.00 F${f}.00`;
    assert.deepEqual(runBlockCode('six', code), [
        pose(200, 0, 150, 2000), pose(200, -80, 120, 2000), pose(200, -80, 45, 800, 'G01'),
        'M3S1000', 'G4 P1', pose(200, -80, 120, 800, 'G01'),
        pose(200, 80, 120, 2000), pose(200, 80, 45, 800, 'G01'),
        'M3S0', 'G4 P1', pose(200, 80, 120, 800, 'G01'), pose(200, 0, 150, 2000),
    ]);
});
