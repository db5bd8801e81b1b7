// The Scratch pages' code generators, run headless on the blockly package: the exact code that
// the program's code panes and the board tools receive for small programs.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

global.Blockly = require('blockly');
const pages = path.join(__dirname, '..', '..', 'res', 'app', 'scratch');
require(path.join(pages, 'common', 'arm-blocks.js'));
require(path.join(pages, 'common', 'generator-common.js'));
require(path.join(pages, 'scratch-arduino', 'arduino-generator.js'));
require(path.join(pages, 'scratch-rovana', 'micropython-generator.js'));

const num = (v) => ({ block: { type: 'math_number', fields: { NUM: v } } });
const text = (t) => ({ block: { type: 'text', fields: { TEXT: t } } });
// Blocks joined one under the other.
const chain = (...blocks) => blocks.reduceRight((next, b) => (next ? { ...b, next: { block: next } } : b), null);
const program = (type, inputs) => ({ blocks: { languageVersion: 0, blocks: [{ type, x: 0, y: 0, inputs }] } });

function generate(generator, state) {
  const ws = new Blockly.Workspace();
  Blockly.serialization.workspaces.load(state, ws);
  try {
    return generator.workspaceToCode(ws);
  } finally {
    ws.dispose();
  }
}

test('arduino: an empty program is the bare sketch', () => {
  assert.strictEqual(generate(Blockly.arduinoGenerator, program('arduino_program', {})),
    'void setup() {\n}\n\nvoid loop() {\n}\n');
});

test('arduino: arm blocks send their lines on Serial1 and wait for "ok"', () => {
  const code = generate(Blockly.arduinoGenerator, program('arduino_program', {
    SETUP: { block: chain({ type: 'arm_home' }, { type: 'arm_gripper', fields: { STATE: 'OPEN' } }) },
    LOOP: { block: chain(
      { type: 'arm_move_to', inputs: { X: num(200), Y: num(-5), Z: num(150), SPEED: num(2000) } },
      { type: 'arm_send', fields: { LINE: 'M3S"500\\' } },
      { type: 'board_sleep', inputs: { SECONDS: num(0.5) } }) },
  }));
  assert.match(code, /^\/\/ Sends one command line to the arm[\s\S]*bool armSend\(const String& line\) \{/);
  assert.strictEqual(code.match(/bool armSend/g).length, 1, 'the helper is defined once');
  assert.ok(code.endsWith([
    'void setup() {',
    '  Serial1.begin(115200);',
    '  armSend("$h");',
    '  armSend("M3S0");',
    '}',
    '',
    'void loop() {',
    '  armSend(String("M20 G90 G00") + " X" + String((double)(200), 2) + " Y" + String((double)(-5), 2) + " Z" + String((double)(150), 2) + " F" + String((double)(2000), 2));',
    '  armSend("M3S\\"500\\\\");',
    '  delay((unsigned long)(0.5 * 1000));',
    '}',
    ''].join('\n')), code);
});

test('arduino: expressions keep their precedence, variables are declared, text is quoted', () => {
  const minus = (a, b) => ({ block: { type: 'math_arithmetic', fields: { OP: 'MINUS' }, inputs: { A: a, B: b } } });
  const state = program('arduino_program', {
    LOOP: { block: chain(
      { type: 'variables_set', fields: { VAR: { id: 'v1' } }, inputs: { VALUE: minus(num(1), minus(num(2), num(3))) } },
      { type: 'controls_if', inputs: {
        IF0: { block: { type: 'logic_compare', fields: { OP: 'LT' }, inputs: { A: { block: { type: 'variables_get', fields: { VAR: { id: 'v1' } } } }, B: num(0) } } },
        DO0: { block: { type: 'text_print', inputs: { TEXT: text('a <b> & "c"\n') } } } } }) },
  });
  state.variables = [{ name: 'level', id: 'v1' }];
  const code = generate(Blockly.arduinoGenerator, state);
  assert.strictEqual(code, [
    'float level = 0;',
    '',
    'void setup() {',
    '  Serial.begin(9600);',
    '}',
    '',
    'void loop() {',
    '  level = 1 - (2 - 3);',
    '  if (level < 0) {',
    '    Serial.println(String("a <b> & \\"c\\"\\n"));',
    '  }',
    '}',
    ''].join('\n'));
});

test('micropython: the program uses the arm module and imports only what it needs', () => {
  const code = generate(Blockly.microPythonGenerator, program('rovana_program', {
    DO: { block: chain(
      { type: 'arm_home' },
      { type: 'controls_repeat_ext', inputs: { TIMES: num(3), DO: { block: chain(
        { type: 'arm_move_joints', inputs: { J1: num(10), J2: num(0), J3: num(0), J4: num(0), J5: num(0), J6: num(-90), SPEED: num(1500) } },
        { type: 'board_sleep', inputs: { SECONDS: num(1) } }) } } },
      { type: 'controls_whileUntil', fields: { MODE: 'UNTIL' }, inputs: { BOOL: { block: { type: 'board_pin_read', fields: { PIN: 4 } } } } },
      { type: 'text_print', inputs: { TEXT: text("it's done\\") } }) },
  }));
  assert.strictEqual(code, [
    'from kelvary import Kelvary',
    'import time',
    'from machine import Pin',
    '',
    'arm = Kelvary()',
    '',
    'arm.home()',
    'for count in range(int(3)):',
    '    arm.move_joints(10, 0, 0, 0, 0, -90, speed=1500)',
    '    time.sleep(1)',
    'while not (Pin(4, Pin.IN).value() == 1):',
    '    pass',
    "print('it\\'s done\\\\')",
    ''].join('\n'));
});

test('micropython: blocks outside the program block give no code', () => {
  const state = program('rovana_program', { DO: { block: { type: 'arm_gripper', fields: { STATE: 'CLOSE' } } } });
  state.blocks.blocks.push({ type: 'arm_home', x: 300, y: 0, enabled: false });
  const code = generate(Blockly.microPythonGenerator, state);
  assert.strictEqual(code, 'from kelvary import Kelvary\n\narm = Kelvary()\n\narm.gripper(True)\n');
});
