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

// A stack of Delay blocks without a position, as the converter writes each part of a long
// program; the waits number the points, so the code shows their order.
function unplacedStack(first, count) {
    let open = '';
    let close = '';
    for (let i = first; i < first + count; ++i) {
        open += (i > first ? '<next>' : '') + '<block type="Delay" id="same">2<value name="t">' +
            `<shadow type="math_number" id="same"><field name="NUM">${i}</field></shadow></value>`;
        close = '</block>' + (i > first ? '</next>' : '') + close;
    }
    return open + close;
}

test('stacks without a position go below the placed blocks, one under the other in file order',
    async (t) => {
        const page = await openPage('six');
        t.after(() => page.close());
        // A placed block between the stacks in the file, and one far to the right.
        page.content.LoadBlocklyXml.emit('<xml>' + unplacedStack(1, 3) +
            '<block type="Home" x="300" y="40"></block>' + unplacedStack(4, 5) +
            '<block type="Home" x="900" y="200"></block>' + unplacedStack(9, 2) + '</xml>');
        assert.deepEqual(page.calls('receiveJsError'), []);

        const workspace = page.workspace();
        const tops = Array.from(workspace.getTopBlocks(true));
        assert.deepEqual(tops.map((b) => b.type), ['Home', 'Home', 'Delay', 'Delay', 'Delay']);
        const [home1, home2, ...stacks] = tops;
        assert.deepEqual([home1.getRelativeToSurfaceXY().x, home1.getRelativeToSurfaceXY().y], [300, 40]);
        assert.deepEqual([home2.getRelativeToSurfaceXY().x, home2.getRelativeToSurfaceXY().y], [900, 200]);
        const placedBottom = Math.max(home1.getBoundingRectangle().bottom, home2.getBoundingRectangle().bottom);
        let above = placedBottom;
        for (const stack of stacks) {
            const box = stack.getBoundingRectangle();
            assert.equal(box.left, 300, 'aligned with the leftmost placed block');
            assert.ok(box.top > above + 28, 'apart from the block above by more than the snap radius');
            above = box.bottom;
        }

        const [code] = await page.ask('getPythonCode', [], 'recvForRunCode');
        const waits = code.split('\n').filter((l) => l.startsWith('api.wait(')).map((l) => l.slice(9, -1));
        assert.deepEqual(waits, ['1', '2', '3', '4', '5', '6', '7', '8', '9', '10']);
        assert.equal((code.match(/api\.home_simultaneous\(\)/g) || []).length, 2);
        assert.ok(code.indexOf('api.home_simultaneous()') < code.indexOf('api.wait(1)'),
            'the placed blocks stand above the stacks and run first');

        // Saved, the stacks keep the places the page gave them.
        const [saved] = await page.ask('saveBlockly', [], 'recvSaveBlockly');
        page.content.LoadBlocklyXml.emit(saved);
        assert.deepEqual(await page.ask('getPythonCode', [], 'recvForRunCode'), [code]);
    });

test('a chain of thousands of statements generates its code without running out of stack',
    async (t) => {
        const page = await openPage('six');
        t.after(() => page.close());
        const {Blockly, window} = page;
        const workspace = new Blockly.Workspace();
        // Events would record the chain as XML, and disposing of it takes it apart, both by
        // recursion too: events stay off, and the chain goes from its end.
        Blockly.Events.disable();
        t.after(() => {
            const chain = workspace.getBlocksByType('Delay', false);
            for (let i = chain.length - 1; i >= 0; --i)
                chain[i].dispose(false);
            workspace.dispose();
            Blockly.Events.enable();
        });
        const generator = window.python.pythonGenerator;
        const POINTS = 20000;
        let previous = null;
        for (let i = 0; i < POINTS; ++i) {
            const block = workspace.newBlock('Delay');
            const number = workspace.newBlock('math_number');
            number.setFieldValue(i, 'NUM');
            block.getInput('t').connection.connect(number.outputConnection);
            if (previous)
                previous.nextConnection.connect(block.previousConnection);
            previous = block;
        }
        // A disabled block in the chain is left out, the blocks after it are not.
        workspace.getBlocksByType('Delay', true)[5].setDisabledReason(true, 'test');

        const waits = generator.workspaceToCode(workspace).split('\n').filter((l) => l);
        assert.equal(waits.length, POINTS - 1);
        assert.equal(waits[4], 'api.wait(4)');
        assert.equal(waits[5], 'api.wait(6)');
        assert.equal(waits.at(-1), `api.wait(${POINTS - 1})`);
        // A statement inside a loop is walked the same way.
        const loop = workspace.newBlock('controls_repeat_ext');
        const first = workspace.getBlocksByType('Delay', true)[0];
        loop.getInput('DO').connection.connect(first.previousConnection);
        const looped = generator.workspaceToCode(workspace);
        assert.match(looped, /^for count in range\(0\):\n {2}api\.wait\(0\)\n {2}api\.wait\(1\)\n/m);
        assert.ok(looped.trimEnd().endsWith(`  api.wait(${POINTS - 1})`));
    });
