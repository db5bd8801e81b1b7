// Big taught programs on the block page: only the stacks in and near the view are built, yet the
// program's code, its block count and its saved XML take every point in order; a stack the user
// changes stays as changed; a broken file or New leave no stacks behind.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {openPage, waitFor} = require('./pagehost');

const STACK = 20;

function number(name, value) {
    return `<value name="${name}">   <shadow type = "math_number" id="same">     ` +
        `<field name = "NUM">${value}</field>   </shadow> </value>`;
}

// Points as the converter writes them: a MoveTo block (x the point's number) whose Delay block
// waits the point's number of seconds, twenty points to a stack, no places.
function converted(points) {
    let xml = '<xml>';
    for (let first = 0; first < points; first += STACK) {
        let close = '';
        for (let i = first; i < Math.min(points, first + STACK); ++i) {
            xml += (i > first ? '<next>' : '') + '<block type="MoveTo" id="same">' +
                '<field name="motion">MOVL</field><field name="location">absolute</field>' +
                number('x', i) + ['y', 'z', 'rx', 'ry', 'rz'].map((n) => number(n, 0)).join('') +
                number('f', 2000) + '<next><block type="Delay" id="same">2' + number('t', i);
            close = '</block></next></block>' + (i > first ? '</next>' : '') + close;
        }
        xml += close;
    }
    return xml + '</xml>';
}

// The program's code as the points run: one move and one wait per point.
function taught(points) {
    const lines = [];
    for (let i = 0; i < points; ++i)
        lines.push(`api.move_to(${i}, 0, 0, 0, 0, 0, speed=2000, linear=True)`, `api.wait(${i})`);
    return lines;
}

const statements = (code) => code.split('\n').filter((l) => l.startsWith('api.'));
const built = (page) => page.workspace().getBlocksByType('Delay', false).length;
// Whether the point of that number is built.
const hasPoint = (page, i) => page.workspace().getBlocksByType('Delay', false)
    .some((b) => b.getInputTargetBlock('t').getFieldValue('NUM') === i);

async function openBig(points) {
    const page = await openPage('six');
    // jsdom lays nothing out: the view is given a size, as a window would have.
    page.workspace().setCachedParentSvgSize(800, 600);
    page.content.LoadBlocklyXml.emit(converted(points));
    assert.deepEqual(page.calls('receiveJsError'), []);
    return page;
}

test('a big program builds the stacks near the view and runs every point in order', async (t) => {
    const POINTS = 300;
    const page = await openBig(POINTS);
    t.after(() => page.close());
    assert.ok(built(page) >= STACK && built(page) < POINTS / 2,
        `${built(page)} of ${POINTS} points built`);

    const [code] = await page.ask('getPythonCode', [], 'recvForRunCode');
    assert.deepEqual(statements(code), taught(POINTS));
    const [count] = await page.ask('getBlocklyCount', [], 'recvBlocklyCount');
    assert.equal(count, 2 * POINTS);

    // Scrolled to the end: the last stacks are built, the first ones taken down.
    const workspace = page.workspace();
    const box = workspace.getBlocksBoundingBox();
    workspace.scroll(0, -(box.bottom - 300) * workspace.scale);
    await waitFor(() => hasPoint(page, POINTS - 1), 'the last point to be built', 120000);
    await waitFor(() => !hasPoint(page, 0), 'the first point to be taken down', 120000);
    assert.deepEqual(await page.ask('getPythonCode', [], 'recvForRunCode'), [code]);

    // Stacks lie top to bottom in program order, apart, whether built or not.
    const [saved] = await page.ask('saveBlockly', [], 'recvSaveBlockly');
    const tops = [...saved.matchAll(/<block type="MoveTo" id="[^"]*" x="(-?\d+)" y="(-?\d+)">/g)]
        .map((m) => ({x: Number(m[1]), y: Number(m[2])})).sort((a, b) => a.y - b.y);
    assert.equal(tops.length, POINTS / STACK);
    assert.ok(tops.every((p) => p.x === tops[0].x));
    for (let i = 1; i < tops.length; ++i)
        assert.ok(tops[i].y - tops[i - 1].y > 20 * 40, 'a stack of twenty points lies between');

    // The saved file opens as the same program.
    page.content.LoadBlocklyXml.emit(saved);
    assert.deepEqual(page.calls('receiveJsError'), []);
    assert.deepEqual(await page.ask('getPythonCode', [], 'recvForRunCode'), [code]);
    assert.deepEqual(await page.ask('getBlocklyCount', [], 'recvBlocklyCount'), [2 * POINTS]);
});

test('a stack the user changed stays built and keeps the change', async (t) => {
    const POINTS = 200;
    const page = await openBig(POINTS);
    t.after(() => page.close());
    const workspace = page.workspace();
    const delay = workspace.getBlocksByType('Delay', false)
        .find((b) => b.getInputTargetBlock('t').getFieldValue('NUM') === 3);
    delay.getInputTargetBlock('t').setFieldValue(42, 'NUM');
    await page.settle();

    const box = workspace.getBlocksBoundingBox();
    workspace.scroll(0, -(box.bottom - 300) * workspace.scale);
    await waitFor(() => hasPoint(page, POINTS - 1), 'the last point to be built', 120000);
    await waitFor(() => !hasPoint(page, STACK), 'the second stack to be taken down', 120000);
    assert.ok(!delay.isDisposed(), 'the changed stack is still there');

    const expected = taught(POINTS);
    expected[7] = 'api.wait(42)';
    const [code] = await page.ask('getPythonCode', [], 'recvForRunCode');
    assert.deepEqual(statements(code), expected);
});

test('a broken file keeps the big program; New empties it', async (t) => {
    const POINTS = 100;
    const page = await openBig(POINTS);
    t.after(() => page.close());
    const [before] = await page.ask('getPythonCode', [], 'recvForRunCode');

    page.content.LoadBlocklyXml.emit(converted(POINTS).replace('type="Delay"', 'type="Laser"'));
    assert.equal(page.calls('receiveJsError').length, 1);
    assert.deepEqual(await page.ask('getPythonCode', [], 'recvForRunCode'), [before]);
    assert.deepEqual(await page.ask('getBlocklyCount', [], 'recvBlocklyCount'), [2 * POINTS]);

    page.content.clearContent.emit();
    assert.deepEqual(await page.ask('getBlocklyCount', [], 'recvBlocklyCount'), [0]);
    const [empty] = await page.ask('getPythonCode', [], 'recvForRunCode');
    assert.deepEqual(statements(empty), []);
    const [saved] = await page.ask('saveBlockly', [], 'recvSaveBlockly');
    assert.doesNotMatch(saved, /<block/);
});
