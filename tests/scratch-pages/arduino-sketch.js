// Prints the sketch that the Scratch page's Arduino generator makes of a program using every
// block of the page's toolbox, for the test that builds it with the real Arduino tool.
//   node arduino-sketch.js
'use strict';
const path = require('node:path');

global.Blockly = require('blockly');
const pages = path.join(__dirname, '..', '..', 'res', 'app', 'scratch');
require(path.join(pages, 'common', 'arm-blocks.js'));
require(path.join(pages, 'common', 'generator-common.js'));
require(path.join(pages, 'scratch-arduino', 'arduino-generator.js'));

const num = (v) => ({ block: { type: 'math_number', fields: { NUM: v } } });
const chain = (...blocks) => blocks.reduceRight((next, b) => (next ? { ...b, next: { block: next } } : b), null);
const variable = { type: 'variables_get', fields: { VAR: { id: 'v1' } } };

const state = {
  variables: [{ name: 'count', id: 'v1' }],
  blocks: { languageVersion: 0, blocks: [{ type: 'arduino_program', x: 0, y: 0, inputs: {
    SETUP: { block: chain(
      { type: 'arm_home' },
      { type: 'arm_gripper', fields: { STATE: 'OPEN' } },
      { type: 'arm_suction', fields: { STATE: 'ON' } },
      { type: 'board_pin_write', fields: { PIN: 13, LEVEL: 'HIGH' } }) },
    LOOP: { block: chain(
      { type: 'arm_move_to', inputs: { X: num(200), Y: num(-5.5), Z: num(150), SPEED: num(2000) } },
      { type: 'arm_move_joints', inputs: { J1: num(10), J2: num(0), J3: num(0), J4: num(0),
        J5: num(0), J6: num(0), SPEED: num(1500) } },
      { type: 'arm_slider_to', inputs: { POSITION: num(100), SPEED: num(2000) } },
      { type: 'arm_send', fields: { LINE: 'M3S"500\\' } },
      { type: 'variables_set', fields: { VAR: { id: 'v1' } }, inputs: { VALUE: { block: {
        type: 'math_arithmetic', fields: { OP: 'ADD' }, inputs: { A: { block: variable }, B: num(1) } } } } },
      { type: 'controls_repeat_ext', inputs: { TIMES: num(3), DO: { block:
        { type: 'text_print', inputs: { TEXT: { block: { type: 'text', fields: { TEXT: 'a <b> & "c"\n' } } } } } } } },
      { type: 'controls_whileUntil', fields: { MODE: 'UNTIL' }, inputs: { BOOL: { block: {
        type: 'board_pin_read', fields: { PIN: 2 } } } } },
      { type: 'controls_if', inputs: {
        IF0: { block: { type: 'logic_operation', fields: { OP: 'AND' }, inputs: {
          A: { block: { type: 'logic_compare', fields: { OP: 'GT' }, inputs: { A: { block: variable }, B: num(10) } } },
          B: { block: { type: 'logic_negate', inputs: { BOOL: { block: { type: 'logic_boolean', fields: { BOOL: 'FALSE' } } } } } } } } },
        DO0: { block: { type: 'variables_set', fields: { VAR: { id: 'v1' } }, inputs: { VALUE: num(0) } } } } },
      { type: 'board_sleep', inputs: { SECONDS: num(0.5) } }) },
  } }] },
};

const ws = new Blockly.Workspace();
Blockly.serialization.workspaces.load(state, ws);
process.stdout.write(Blockly.arduinoGenerator.workspaceToCode(ws));
ws.dispose();
