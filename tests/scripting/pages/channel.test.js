// The page's side of the web channel: each signal of the program gets its answer, broken
// files are reported without harm, pose blocks fill themselves from the program's answers,
// the selected block is handed over for single steps, and the page speaks the language of
// its query and fetches nothing from outside.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const {openPage, runBlockCode, waitFor} = require('./pagehost');

const PREAMBLE = 'from kelvary import *\nfrom time import sleep\napi=Kelvary()\n';
const fixture = (name) => fs.readFileSync(path.join(__dirname, 'fixtures', name), 'utf8');

// A small program: move, pick, wait, inside a loop.
const SMALL = `<xml xmlns="https://developers.google.com/blockly/xml">
  <block type="Home" x="20" y="20"><next>
  <block type="controls_repeat_ext">
    <value name="TIMES"><shadow type="math_number"><field name="NUM">2</field></shadow></value>
    <statement name="DO">
      <block type="MoveTo"><field name="motion">MOVL</field><field name="location">relative</field>
        <value name="x"><shadow type="math_number"><field name="NUM">10</field></shadow></value>
        <value name="y"><shadow type="math_number"><field name="NUM">0</field></shadow></value>
        <value name="z"><shadow type="math_number"><field name="NUM">-5.25</field></shadow></value>
        <value name="f"><shadow type="math_number"><field name="NUM">900</field></shadow></value>
        <next><block type="SuctionCup"><field name="SuctionCup">On</field>
        <next><block type="Delay"><value name="t"><shadow type="math_number"><field name="NUM">0.5</field></shadow></value>
        </block></next></block></next>
      </block>
    </statement>
    <next><block type="text_print"><value name="TEXT"><shadow type="text"><field name="TEXT">done</field></shadow></value></block></next>
  </block></next></block>
</xml>`;

test('the answers the program awaits: count, code, workspace XML; clear and new', async (t) => {
    const page = await openPage('six');
    t.after(() => page.close());
    assert.deepEqual(await page.ask('getBlocklyCount', [], 'recvBlocklyCount'), [0]);
    assert.deepEqual(await page.ask('getPythonCode', [], 'recvForRunCode'), [PREAMBLE]);

    page.content.LoadBlocklyXml.emit(SMALL);
    assert.deepEqual(page.calls('receiveJsError'), []);
    assert.deepEqual(await page.ask('getBlocklyCount', [], 'recvBlocklyCount'), [6],
        'blocks without their number shadows');
    const [code] = await page.ask('getPythonCode', [], 'recvForRunCode');
    assert.equal(code, PREAMBLE + [
        'api.home_simultaneous()',
        'for count in range(2):',
        '  api.move_by(10, 0, -5.25, 0, 0, 0, speed=900, linear=True)',
        '  api.suction(True)',
        '  api.wait(0.5)',
        "api.log('done')",
        '',
    ].join('\n'));

    // Saved, cleared, and loaded again from what was saved: the same program.
    const [xml] = await page.ask('saveBlockly', [], 'recvSaveBlockly');
    assert.match(xml, /^<xml[^>]*>/);
    assert.match(xml, /<block type="MoveTo"[^>]*>\s*<field name="motion">MOVL<\/field>\s*<field name="location">relative<\/field>/);
    page.content.clearContent.emit();
    assert.deepEqual(await page.ask('getBlocklyCount', [], 'recvBlocklyCount'), [0]);
    page.content.LoadBlocklyXml.emit(xml);
    assert.deepEqual(await page.ask('getPythonCode', [], 'recvForRunCode'), [code]);
    // The program saves what it gets; saving twice gives the same text.
    assert.deepEqual(await page.ask('saveBlockly', [], 'recvSaveBlockly'), [xml]);
});

test('signals the program sends while the page is still starting are answered in order', async (t) => {
    let workspaceThen = 'not connected';
    const page = await openPage('six', 'en', (content, window) => {
        workspaceThen = window.document.querySelector('.injectionDiv');
        content.LoadBlocklyXml.emit(SMALL);
        content.getBlocklyCount.emit();
        content.getPythonCode.emit();
    });
    t.after(() => page.close());
    assert.equal(workspaceThen, null, 'the channel is there before the workspace');
    await waitFor(() => page.calls('recvForRunCode').length, 'the code');
    assert.deepEqual(page.calls('recvBlocklyCount').map((c) => c.args), [[6]]);
    assert.match(page.calls('recvForRunCode')[0].args[0], /api\.home_simultaneous\(\)/);
});

test('a variable the user names api does not replace the arm', async (t) => {
    const page = await openPage('six');
    t.after(() => page.close());
    page.content.LoadBlocklyXml.emit(`<xml><variables><variable id="v">api</variable></variables>
        <block type="variables_set"><field name="VAR" id="v">api</field>
          <value name="VALUE"><block type="math_number"><field name="NUM">3</field></block></value>
          <next><block type="Home"></block></next></block></xml>`);
    const [code] = await page.ask('getPythonCode', [], 'recvForRunCode');
    assert.match(code, /^api2 = None$/m);
    assert.match(code, /^api2 = 3\napi\.home_simultaneous\(\)$/m);
    assert.deepEqual(runBlockCode('six', code), ['$h']);
});

test('every change hands the program the new code for its script pane', async (t) => {
    const page = await openPage('six');
    t.after(() => page.close());
    const updates = () => page.calls('recvUpdateCode').map((c) => c.args[0]);
    assert.equal(updates().at(-1), PREAMBLE, 'an empty workspace right after the start');
    page.content.LoadBlocklyXml.emit(SMALL);
    await waitFor(() => updates().at(-1).includes('api.home_simultaneous()'), 'the loaded code');

    const workspace = page.workspace();
    const move = workspace.getAllBlocks(false).find((b) => b.type === 'MoveTo');
    move.getInputTargetBlock('f').setFieldValue(1200, 'NUM');
    await waitFor(() => updates().at(-1).includes('speed=1200'), 'the edited speed');
    workspace.getAllBlocks(false).find((b) => b.type === 'Home').dispose(true);
    await waitFor(() => !updates().at(-1).includes('home'), 'the code without the deleted block');
    page.content.clearContent.emit();
    await waitFor(() => updates().at(-1) === PREAMBLE, 'the code of the cleared workspace');
});

test('a file that cannot be loaded is reported and leaves the workspace as it was', async (t) => {
    const page = await openPage('six');
    t.after(() => page.close());
    page.content.LoadBlocklyXml.emit(SMALL);
    const [before] = await page.ask('getPythonCode', [], 'recvForRunCode');

    const broken = [
        ['cut off', SMALL.slice(0, 300)],
        ['not XML at all', '\u00ff\u00fe garbage <<<'],
        ['an unknown block', '<xml><block type="Teleport"></block></xml>'],
        ['an unknown block deep inside', fixture('three_points.xml').replace('type="Gripper"', 'type="Laser"')],
    ];
    for (const [what, text] of broken) {
        const errors = page.calls('receiveJsError').length;
        page.content.LoadBlocklyXml.emit(text);
        assert.equal(page.calls('receiveJsError').length, errors + 1, what + ' is reported once');
        assert.match(page.calls('receiveJsError').at(-1).args[0], /^The block program could not be loaded: ./);
        assert.deepEqual(page.calls('recvBlocksLoaded').at(-1).args, [false], what + ' is answered as not loaded');
        assert.deepEqual(await page.ask('getPythonCode', [], 'recvForRunCode'), [before],
            what + ' leaves the program as it was');
    }

    // An empty text (a file that could not be read) empties the workspace without a report.
    const errors = page.calls('receiveJsError').length;
    page.content.LoadBlocklyXml.emit('');
    assert.deepEqual(await page.ask('getBlocklyCount', [], 'recvBlocklyCount'), [0]);
    assert.equal(page.calls('receiveJsError').length, errors);

    // And the page still works.
    page.content.LoadBlocklyXml.emit(SMALL);
    assert.deepEqual(await page.ask('getBlocklyCount', [], 'recvBlocklyCount'), [6]);
    assert.deepEqual(page.calls('recvBlocksLoaded').map((c) => c.args[0]),
        [true, false, false, false, false, true, true]);
});

test('the selected block is handed over as the single-step line', async (t) => {
    const page = await openPage('six');
    t.after(() => page.close());
    page.content.LoadBlocklyXml.emit(fixture('three_points.xml'));
    const workspace = page.workspace();
    const steps = () => page.calls('receJsLineCode').map((c) => c.args[0]);
    const select = async (block, expected) => {
        page.Blockly.common.setSelected(block);
        await waitFor(() => steps().at(-1) === expected, JSON.stringify(expected));
    };
    const all = workspace.getAllBlocks(false);
    await select(all.find((b) => b.type === 'TurnTo'),
        'api.move_joints(10, 20, 30, 40, 50, 60, speed=1500, linear=True)');
    await select(all.find((b) => b.type === 'Delay'), 'api.wait(1.5)');
    await select(all.find((b) => b.type === 'ConveyorMoveTo'), 'api.conveyor(10, speed=500, relative=True)');
    // A number is no step of its own.
    const loose = workspace.newBlock('math_number');
    loose.initSvg();
    loose.render();
    await select(loose, '');
    await select(all.find((b) => b.type === 'Gripper'), 'api.gripper(False)');
    // Each change of selection first takes the old line back.
    assert.equal(steps().filter((s) => s === '').length >= 4, true, JSON.stringify(steps()));
});

const POSES = [
    // family, block, request, values the page sends, answer signal, answer, the six values
    // afterwards (the four- and three-axis blocks keep the hidden values of a converted point)
    ['six', 'MoveTo', 'getRovanaCartesian', [200, 0, 150, 0, 0, 0], 'setBlocklyCartesian',
        [201.5, -3, 99, 10, 20, 30], [201.5, -3, 99, 10, 20, 30]],
    ['six', 'TurnTo', 'getRovanaAngle', [10, 20, 30, 40, 50, 60], 'setBlocklyAngle',
        [1, 2, 3, 4, 5, 6], [1, 2, 3, 4, 5, 6]],
    ['four', 'TurnTo', 'getRovanaAngle', [10, 20, 30, 40, 50, 60], 'setBlocklyAngle',
        [1, 2, 3, 4, 5, 6], [1, 2, 3, 4, 50, 60]],
    ['four', 'MoveTo', 'getRovanaCartesian', [200, 0, 150, 0, 0, 0], 'setBlocklyCartesian',
        [180, 20, 90, 45, 7, 7], [180, 20, 90, 45, 0, 0]],
    ['three', 'TurnTo', 'get3AxisRovanaAngle', [10, 20, 30], 'set3AxisBlocklyAngle',
        [5, 15, 25], [5, 15, 25, 40, 50, 60]],
    ['three', 'MoveTo', 'get3AxisRovanaCartesian', [200, 0, 150], 'set3AxisBlocklyCartesian',
        [160, -40, 90], [160, -40, 90, 0, 0, 0]],
];

for (const [family, type, request, sent, answer, values, filled] of POSES) {
    test(`a ${type} block of the ${family}-axis page asks ${request} and takes ${answer}`, async (t) => {
        const page = await openPage(family);
        t.after(() => page.close());
        page.content.LoadBlocklyXml.emit(fixture('three_points.xml'));
        const workspace = page.workspace();
        const block = workspace.getAllBlocks(false).find((b) => b.type === type);
        const read = () => ['x', 'y', 'z', 'rx', 'ry', 'rz'].map(
            (name) => Number(block.getInputTargetBlock(name).getFieldValue('NUM')));
        const before = read();

        // An answer nobody asked for, or of the other kind, changes nothing.
        const other = answer.replace(/Angle|Cartesian/, (m) => (m === 'Angle' ? 'Cartesian' : 'Angle'));
        page.content[answer].emit(...values.map((v) => v + 1000));
        page.window.RovanaBlocks.hooks.requestPose(block);
        assert.deepEqual(page.calls(request).at(-1).args, sent);
        assert.equal(page.calls(request).length, 1);
        page.content[other].emit(...values.map((v) => v + 1000));
        assert.deepEqual(read(), before);

        page.content[answer].emit(...values);
        assert.deepEqual(read(), filled);
        page.content[answer].emit(...values.map((v) => v + 1000));
        assert.deepEqual(read(), filled, 'one answer per request');
        const [code] = await page.ask('getPythonCode', [], 'recvForRunCode');
        assert.ok(code.includes(filled.slice(0, {six: 6, four: 4, three: 3}[family]).join(', ')), code);
    });
}

test('a pose block taken from the toolbox fills itself with the arm\'s pose', async (t) => {
    const page = await openPage('three');
    t.after(() => page.close());
    const toolbox = page.workspace().getToolbox();
    toolbox.setSelectedItem(toolbox.getToolboxItems()[0]);
    const flyout = toolbox.getFlyout();
    const turn = flyout.getWorkspace().getTopBlocks(false).find((b) => b.type === 'TurnTo');
    flyout.createBlock(turn); // what a drag out of the toolbox does first
    await waitFor(() => page.calls('get3AxisRovanaAngle').length, 'the pose request');
    assert.deepEqual(page.calls('get3AxisRovanaAngle')[0].args, [0, 0, 0]);
    page.content.set3AxisBlocklyAngle.emit(12, 34, 56);
    const [code] = await page.ask('getPythonCode', [], 'recvForRunCode');
    assert.equal(code, PREAMBLE + 'api.move_joints(12, 34, 56, speed=2000)\n');

    // Its copy, and the same block loaded from a file, keep their values.
    const [xml] = await page.ask('saveBlockly', [], 'recvSaveBlockly');
    page.content.LoadBlocklyXml.emit(xml);
    const copied = page.Blockly.clipboard.copy(page.workspace().getTopBlocks(false)[0]);
    assert.ok(page.Blockly.clipboard.paste(copied, page.workspace()));
    await page.settle();
    assert.equal(page.calls('get3AxisRovanaAngle').length, 1);
});

test('the page speaks the language of its query and loads nothing from outside', async (t) => {
    const cases = [
        ['en', 'Arm', 'move to'],
        ['zh-hans', '机械臂', '移动到'],
        ['ko', '로봇 팔', '이동'],
        ['ja', 'アーム', '移動'],
        ['xx', 'Arm', 'move to'],
        ['../../etc', 'Arm', 'move to'],
    ];
    for (const [lang, category, moveTo] of cases) {
        const page = await openPage('four', lang);
        try {
            const labels = [...page.window.document.querySelectorAll('.blocklyTreeLabel, .blocklyToolboxCategoryLabel')]
                .map((e) => e.textContent);
            assert.ok(labels.includes(category), `${lang}: ${labels.join(', ')}`);
            const block = page.workspace().newBlock('MoveTo');
            assert.equal(block.inputList[0].fieldRow[0].getText(), moveTo);
            const expected = lang === 'xx' || lang.includes('/') ? 'en' : lang;
            assert.ok(page.fetched.some((u) => u.endsWith('/vendor/blockly/msg/' + expected + '.js')), lang);
            assert.deepEqual(page.refused, []);
            assert.deepEqual(page.fetched.filter((u) => !/^(file|qrc):/.test(u)), []);
        } finally {
            page.close();
        }
    }
});
