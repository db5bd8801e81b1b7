// Writes the shipped block examples through the block pages themselves: each program is
// built in its family's page (opened in jsdom as the program's web view opens it) and written
// as the page answers saveBlockly, so the files are exactly what the page saves.
//
//     node tools/make_block_examples.js
'use strict';

const fs = require('fs');
const path = require('path');
const {openPage, APP, EXAMPLE_FOLDERS} = require('../tests/scripting/pages/pagehost');

const AXES = ['x', 'y', 'z', 'rx', 'ry', 'rz'];

const number = (value) => ({shadow: {type: 'math_number', fields: {NUM: value}}});

// One block of the little program notation below, without its next block.
function block(step) {
    const [kind, ...args] = step;
    const point = (type, motion, values, speed) => {
        const inputs = {f: number(speed)};
        AXES.forEach((name, i) => {
            inputs[name] = number(values[i] || 0);
        });
        return {type, fields: {motion, location: 'absolute'}, inputs};
    };
    switch (kind) {
    case 'move': return point('MoveTo', ...args);
    case 'turn': return point('TurnTo', ...args);
    case 'home': return {type: 'Home'};
    case 'suction': return {type: 'SuctionCup', fields: {SuctionCup: args[0]}};
    case 'gripper': return {type: 'Gripper', fields: {Gripper: args[0]}};
    case 'wait': return {type: 'Delay', inputs: {t: number(args[0])}};
    case 'slider': return {type: 'SliderMoveTo', inputs: {d: number(args[0]), f: number(args[1])}};
    case 'conveyor': return {type: 'ConveyorMoveTo', fields: {location: args[0]},
        inputs: {d: number(args[1]), f: number(args[2])}};
    case 'repeat': return {type: 'controls_repeat_ext', inputs: {TIMES: number(args[0]),
        DO: {block: stack(args[1])}}};
    case 'log': return {type: 'text_print', inputs: {TEXT: {shadow: {type: 'text', fields: {TEXT: args[0]}}}}};
    default: throw new Error('unknown step ' + kind);
    }
}

// A stack of steps as blockly's JSON state, built from the end.
function stack(steps) {
    let next = null;
    for (let i = steps.length - 1; i >= 0; --i) {
        const b = block(steps[i]);
        if (next)
            b.next = {block: next};
        next = b;
    }
    return next;
}

function square(corners, z, up) {
    const [x0, y0, x1, y1] = corners;
    return [
        ['home'],
        ['move', 'MOVJ', [x0, y0, z + up], 2000],
        ['move', 'MOVL', [x0, y0, z], 1000],
        ['repeat', 2, [
            ['move', 'MOVL', [x1, y0, z], 1000],
            ['move', 'MOVL', [x1, y1, z], 1000],
            ['move', 'MOVL', [x0, y1, z], 1000],
            ['move', 'MOVL', [x0, y0, z], 1000],
        ]],
        ['move', 'MOVL', [x0, y0, z + up], 1000],
        ['log', 'square done'],
    ];
}

function pickAndPlace(tool, pick, place, up) {
    const lift = (p) => [p[0], p[1], p[2] + up];
    return [
        ['home'],
        [tool, 'Off'],
        ['move', 'MOVJ', lift(pick), 2000],
        ['move', 'MOVL', pick, 800],
        [tool, 'On'],
        ['wait', 1],
        ['move', 'MOVL', lift(pick), 800],
        ['move', 'JUMP', lift(place), 2000],
        ['move', 'MOVL', place, 800],
        [tool, 'Off'],
        ['wait', 1],
        ['move', 'MOVL', lift(place), 800],
        ['log', 'picked and placed'],
    ];
}

function conveyor(tool, pick, place, up) {
    const lift = (p) => [p[0], p[1], p[2] + up];
    return [
        ['home'],
        ['repeat', 3, [
            ['conveyor', 'relative', 200, 600],
            ['wait', 1],
            ['move', 'MOVJ', lift(pick), 2000],
            ['move', 'MOVL', pick, 800],
            [tool, 'On'],
            ['wait', 0.5],
            ['move', 'MOVL', lift(pick), 800],
            ['move', 'JUMP', place, 2000],
            [tool, 'Off'],
            ['wait', 0.5],
        ]],
        ['log', 'three parts taken off the belt'],
    ];
}

function slider(pick, place, up) {
    const lift = (p) => [p[0], p[1], p[2] + up];
    return [
        ['home'],
        ['slider', 0, 2000],
        ['move', 'MOVJ', lift(pick), 2000],
        ['move', 'MOVL', pick, 800],
        ['suction', 'On'],
        ['wait', 1],
        ['move', 'MOVL', lift(pick), 800],
        ['slider', 300, 1500],
        ['move', 'MOVL', place, 800],
        ['suction', 'Off'],
        ['wait', 1],
        ['move', 'MOVL', lift(place), 800],
        ['slider', 0, 2000],
        ['log', 'carried along the rail'],
    ];
}

const EXAMPLES = {
    six: {
        'square.blockly': square([180, -40, 260, 40], 80, 40),
        'conveyor.blockly': conveyor('gripper', [220, 0, 45, 0, 0, 0], [200, 150, 80, 0, 0, 0], 60),
    },
    four: {
        'pick_and_place.blockly': pickAndPlace('suction', [210, -80, 30, 0], [210, 80, 30, 0], 40),
        'square.blockly': square([170, -40, 250, 40], 60, 40),
        'slider.blockly': slider([200, -60, 40, 0], [200, 60, 40, 0], 40),
    },
    three: {
        'pick_and_place.blockly': pickAndPlace('gripper', [190, -70, 30], [190, 70, 30], 40),
        'square.blockly': square([160, -40, 230, 40], 50, 40),
        'conveyor.blockly': conveyor('suction', [180, 0, 30], [160, 120, 60], 50),
    },
};

async function main() {
    for (const [family, files] of Object.entries(EXAMPLES)) {
        const page = await openPage(family);
        try {
            for (const [name, steps] of Object.entries(files)) {
                const top = stack(steps);
                top.x = 20;
                top.y = 20;
                page.window.Blockly.serialization.workspaces.load(
                    {blocks: {languageVersion: 0, blocks: [top]}}, page.workspace());
                const [xml] = await page.ask('saveBlockly', [], 'recvSaveBlockly');
                const file = path.join(APP, EXAMPLE_FOLDERS[family], name);
                fs.mkdirSync(path.dirname(file), {recursive: true});
                fs.writeFileSync(file, xml);
                console.log('wrote', path.relative(process.cwd(), file));
            }
        } finally {
            page.close();
        }
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
