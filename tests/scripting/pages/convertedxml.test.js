// Point files converted into blocks: every block type the converter makes loads into each
// family's page from the converter's own XML (one id for every block, the stray "2" after
// the Delay head, blanks inside the number inputs, six axis values whatever the family),
// and the page's code drives the arm as the teaching player would.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const {openPage, runBlockCode} = require('./pagehost');

const fixture = (name) => fs.readFileSync(path.join(__dirname, 'fixtures', name), 'utf8');

// fixtures/three_points.xml is the converter's text for these point lines:
//   1, p1,10.00,20.00,30.00,40.00,50.00,60.00,1500.00,1.50,Gripper,Off,None,||,0
//   2, p2,200.00,0.00,150.00,0.00,0.00,0.00,2000.00,0.00,SuctionCup,On,Conveyor,Relative|10.00|500.00,1
//   7, p3,210.00,-5.50,120.00,0.00,0.00,0.00,800.00,2.00,None,,Slider,|300.00|1000.00,1
const CHAIN = ['TurnTo', 'Delay', 'Gripper', 'MoveTo', 'Delay', 'SuctionCup', 'ConveyorMoveTo',
    'MoveTo', 'Delay', 'SliderMoveTo'];

const FAMILIES = [
    {
        family: 'six',
        code: [
            'api.move_joints(10, 20, 30, 40, 50, 60, speed=1500, linear=True)',
            'api.move_to(200, 0, 150, 0, 0, 0, speed=2000, jump=True)',
            'api.move_to(210, -5.5, 120, 0, 0, 0, speed=800)',
        ],
        lines: [
            'M21 G90 G01 X10.00 Y20.00 Z30.00 A40.00 B50.00 C60.00 F1500.00',
            'M20 G90 G05 X200.00 Y0.00 Z150.00 A0.00 B0.00 C0.00 F2000.00',
            'M20 G90 G00 X210.00 Y-5.50 Z120.00 A0.00 B0.00 C0.00 F800.00',
        ],
    },
    {
        family: 'four',
        code: [
            'api.move_joints(10, 20, 30, 40, speed=1500, linear=True)',
            'api.move_to(200, 0, 150, 0, speed=2000, jump=True)',
            'api.move_to(210, -5.5, 120, 0, speed=800)',
        ],
        lines: [
            'M21 G90 G01 X10.00 Y20.00 Z30.00 A40.00 F1500.00',
            'M20 G90 G05 X200.00 Y0.00 Z150.00 A0.00 F2000.00',
            'M20 G90 G00 X210.00 Y-5.50 Z120.00 A0.00 F800.00',
        ],
    },
    {
        family: 'three',
        code: [
            'api.move_joints(10, 20, 30, speed=1500, linear=True)',
            'api.move_to(200, 0, 150, speed=2000, jump=True)',
            'api.move_to(210, -5.5, 120, speed=800)',
        ],
        lines: [
            'M21 G90 G01 X10.00 Y20.00 Z30.00 F1500.00',
            'M20 G90 G05 X200.00 Y0.00 Z150.00 F2000.00',
            'M20 G90 G00 X210.00 Y-5.50 Z120.00 F800.00',
        ],
    },
];

function chainOf(workspace) {
    const tops = workspace.getTopBlocks(true);
    assert.equal(tops.length, 1, 'a converted file is one stack');
    const types = [];
    for (let b = tops[0]; b; b = b.getNextBlock())
        types.push(b.type);
    return types;
}

for (const {family, code, lines} of FAMILIES) {
    test(`the ${family}-axis page loads converted points and runs them as taught`, async (t) => {
        const page = await openPage(family);
        t.after(() => page.close());
        page.content.LoadBlocklyXml.emit(fixture('three_points.xml'));
        assert.deepEqual(page.calls('receiveJsError'), []);

        const workspace = page.workspace();
        assert.deepEqual(chainOf(workspace), CHAIN);
        const all = workspace.getAllBlocks(false);
        assert.equal(new Set(all.map((b) => b.id)).size, all.length, 'repeated ids are made unique');
        const [turn] = workspace.getTopBlocks(true);
        assert.equal(turn.getFieldValue('motion'), 'MOVL');
        assert.equal(turn.getFieldValue('location'), 'absolute');
        const conveyor = all.find((b) => b.type === 'ConveyorMoveTo');
        assert.equal(conveyor.getFieldValue('location'), 'relative');
        assert.equal(all.find((b) => b.type === 'Gripper').getFieldValue('Gripper'), 'Off');
        assert.equal(all.find((b) => b.type === 'SuctionCup').getFieldValue('SuctionCup'), 'On');
        const third = all.filter((b) => b.type === 'MoveTo')[1];
        assert.equal(third.getFieldValue('motion'), 'MOVJ', 'a point without motion code moves MOVJ');

        const [generated] = await page.ask('getPythonCode', [], 'recvForRunCode');
        assert.equal(generated, [
            'from kelvary import *',
            'from time import sleep',
            'api=Kelvary()',
            code[0],
            'api.wait(1.5)',
            'api.gripper(False)',
            code[1],
            'api.wait(0)',
            'api.suction(True)',
            'api.conveyor(10, speed=500, relative=True)',
            code[2],
            'api.wait(2)',
            'api.slider_to(300, speed=1000)',
            '',
        ].join('\n'));

        // Saved and loaded again: the same program, with the six values of each point kept
        // even where the arm has fewer axes.
        const [saved] = await page.ask('saveBlockly', [], 'recvSaveBlockly');
        assert.equal((saved.match(/<value name="rz">/g) || []).length, 3);
        page.content.LoadBlocklyXml.emit(saved);
        assert.deepEqual(page.calls('receiveJsError'), []);
        assert.deepEqual(await page.ask('getPythonCode', [], 'recvForRunCode'), [generated]);

        assert.deepEqual(runBlockCode(family, generated), [
            lines[0], 'G4 P1.5', 'M3S0',
            lines[1], 'M3S1000', 'G91 G01 D10.00 F500.00',
            lines[2], 'G4 P2', 'G90 G00 D300.00 F1000.00',
        ]);
    });
}

test('conveyor blocks with and without a location, tiny pauses and an empty document', async (t) => {
    const page = await openPage('six');
    t.after(() => page.close());
    page.content.LoadBlocklyXml.emit(fixture('conveyor_forms.xml'));
    assert.deepEqual(page.calls('receiveJsError'), []);
    const [generated] = await page.ask('getPythonCode', [], 'recvForRunCode');
    assert.match(generated, /^api\.conveyor\(150, speed=500, relative=True\)$/m,
        'a conveyor without a location moves relative');
    assert.match(generated, /^api\.conveyor\(5, speed=100, relative=False\)$/m);
    assert.match(generated, /^api\.wait\(0\.000012\)$/m);
    assert.deepEqual(runBlockCode('six', generated).filter((l) => l.startsWith('G4')), ['G4 P1.2e-05']);

    page.content.LoadBlocklyXml.emit(fixture('empty.xml'));
    const [count] = await page.ask('getBlocklyCount', [], 'recvBlocklyCount');
    assert.equal(count, 0);
    assert.deepEqual(page.calls('receiveJsError'), []);
});
